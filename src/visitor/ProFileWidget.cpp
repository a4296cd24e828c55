/*
 * Puts the guest page and the blacklist page under a tab strip inside a work-area frame. The
 * strip's index goes straight to the stack, so pages and tab texts must keep the same order: 0
 * guest, 1 blacklist.
 */
#include "visitor/ProFileWidget.h"

#include "visitor/BlackGuestWindow.h"
#include "visitor/GuestInfoWindow.h"
#include "widgets/YTabTitle.h"

#include <QStackedWidget>
#include <QVBoxLayout>

ProFileWidget::ProFileWidget(QWidget *parent) : AreaWindowFrame(parent)
{
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    setPanel(Panel::GreyEdge);
    // The visitor windows keep their own blue under the default skin.
    setStripColour(QColor(7, 130, 237));
    setTitleIcon(QStringLiteral(":/toolWidget/profile"));
    setTitleText(tr("Profile"));

    m_blackPage = new BlackGuestWindow;
    m_stack = new QStackedWidget;
    m_guestPage = new GuestInfoWindow;
    m_stack->addWidget(m_guestPage);
    m_stack->addWidget(m_blackPage);
    m_stack->setCurrentIndex(0);

    m_tabTitle = new YTabTitle;
    m_tabTitle->setTabCount(2);
    m_tabTitle->setTabText(0, tr("Guest"));
    m_tabTitle->setTabText(1, tr("Black"));

    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_tabTitle);
    m_layout->addWidget(m_stack);
    // The two sets of margins differ only at the top, where the second also leaves room for the
    // title strip.
    setPageLayout(m_layout, QMargins(5, 5, 5, 5), QMargins(5, TitleStripHeight + 5, 5, 5));

    // Connected once both pages are in the stack, so that setting up the tabs above cannot switch
    // pages.
    connect(m_tabTitle, &YTabTitle::signalCurrentTabChange, m_stack, &QStackedWidget::setCurrentIndex);
}

void ProFileWidget::setWindowMode(bool windowMode)
{
    if (windowMode)
        setDragoutMode();
    else
        setEmbeddedMode();
}
