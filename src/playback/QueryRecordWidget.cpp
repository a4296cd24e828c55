/*
 * Frames the playback page as a window area that is either embedded or dragged out. Mode changes
 * go to the base frame first and then to the page's dragout flag, while the layout step adds or
 * removes the alarm bar and sets the window's size. Whether the bar is in the outer layout is the
 * only record of its state.
 */
#include "playback/QueryRecordWidget.h"

#include "playback/PlaybackWidget.h"
#include "shell/BottomWidget.h"

#include <QEvent>
#include <QScreen>
#include <QVBoxLayout>

QueryRecordWidget::QueryRecordWidget(QWidget *parent)
    : AreaWindowFrame(parent), m_page(new PlaybackWidget), m_content(new QWidget), m_outer(new QVBoxLayout(this)),
      m_alarmBar(new BottomWidget(this))
{
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    m_content->setStyleSheet(QStringLiteral("QWidget{ background:#dededf; }"));
    m_content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setSpacing(0);
    contentLayout->setContentsMargins(4, 4, 4, 4);
    m_outer->setSpacing(0);
    // The frame goes in empty, so that the page is restyled once, as it goes in.
    m_outer->addWidget(m_content);
    contentLayout->addWidget(m_page);
    // The bar is a child outside the layout as yet; unless hidden, it would appear together with
    // the window.
    m_alarmBar->hide();

    setTitleIcon(QStringLiteral(":/toolWidget/yuan-playback"));
    setTitleText(tr("Playback"));
    setVideoUpdates([this](bool enabled) { setScreenUpdatesEnabled(enabled); });
    setPageLayout(m_outer, QMargins(0, 0, 0, 0), QMargins(0, TitleStripHeight, 0, 0));
}

void QueryRecordWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        setTitleText(tr("Playback"));
    AreaWindowFrame::changeEvent(event);
}

bool QueryRecordWidget::hasAlarmBar() const
{
    // Asks the layout and not the bar's visibility, which is also false while the whole window is
    // hidden.
    return m_outer->indexOf(m_alarmBar) >= 0;
}

void QueryRecordWidget::setDragoutMode()
{
    AreaWindowFrame::setDragoutMode();
    m_page->setDragoutFlag(true);
}

void QueryRecordWidget::setEmbeddedMode()
{
    AreaWindowFrame::setEmbeddedMode();
    m_page->setDragoutFlag(false);
}

void QueryRecordWidget::closePlayback(bool stopAll)
{
    m_page->closePlayback(stopAll);
}

void QueryRecordWidget::setScreenUpdatesEnabled(bool enabled)
{
    m_page->setWndUpdatesEnabled(enabled);
}

void QueryRecordWidget::queryrecordSlot()
{
    setScreenUpdatesEnabled(true);
}

void QueryRecordWidget::modeLayoutChanged()
{
    if (!isDragoutMode()) {
        if (hasAlarmBar()) {
            m_outer->removeWidget(m_alarmBar);
            // Leaving the layout does not change the bar's parent, so without this it would stay
            // visible at its last place.
            m_alarmBar->hide();
        }
        return;
    }
    // A dragged-out window that is not full screen keeps its one size, cut to
    // the free area of its screen: its time line, Cut and Down stay on it.
    QSize wanted(DragoutWidth, DragoutHeight);
    if (const QScreen *shownOn = screen())
        wanted = wanted.boundedTo(shownOn->availableGeometry().size());
    if (!isFullScreenMode() && size() != wanted)
        resize(wanted);
    // Repeated calls in dragged-out mode find the bar in place and don't add it twice.
    if (!hasAlarmBar()) {
        m_outer->addWidget(m_alarmBar);
        m_alarmBar->show();
    }
}
