/*
 * Passes the grid page's calls on to the wall view, while the wall count comes straight from the
 * store.
 */
#include "tvwall/TvWallPage.h"

#include "tvwall/RichScreen.h"
#include "tvwall/TvWallManage.h"

TvWallPage::TvWallPage(QWidget *parent) : m_view(new RichScreen(parent))
{
}

QWidget *TvWallPage::widget()
{
    return m_view;
}

int TvWallPage::wallCount()
{
    return TvWallManage::Instance()->GetTvWallCount();
}

void TvWallPage::splitScreen(int walls)
{
    // The stack that owns the view may delete it before this object; the QPointer is null from
    // then on.
    if (m_view)
        m_view->splitScreen(walls);
}

void TvWallPage::refreshTvWallList()
{
    if (m_view)
        m_view->refreshTvWallList();
}

void TvWallPage::setShowMode(int mode)
{
    if (m_view)
        m_view->setShowMode(mode);
}

void TvWallPage::setBackHandler(std::function<void()> back)
{
    // With the view as context, the connection ends when the view is destroyed.
    if (m_view)
        QObject::connect(m_view, &RichScreen::signalBack, m_view, std::move(back));
}
