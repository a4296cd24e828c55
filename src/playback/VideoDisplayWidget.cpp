/*
 * Hosts three video pages in one modal dialog and lets one video follow another without blocking
 * the GUI thread. A request to play runs at once when nothing is marked as running; otherwise it
 * is parked as a closure until a page reports its close or a short timer expires. The running
 * flag, the parked closure and a generation counter are the state that ties requests, close
 * reports and timers together.
 */
#include "playback/VideoDisplayWidget.h"

#include "playback/EventRealvideoWidget.h"
#include "playback/EventRecordvideoWidget.h"
#include "playback/PlayFileVideoWidget.h"
#include "widgets/PushButton.h"
#include "widgets/WindowPlacement.h"

#include <QEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

VideoDisplayWidget::VideoDisplayWidget(QWidget *parent)
    : AreaWindowFrame(parent), m_pages(new QStackedWidget),
      m_live(new EventRealvideoWidget), m_record(new EventRecordvideoWidget), m_file(new PlayFileVideoWidget)
{
    resize(640, 480);
    setDialogStrip({Qt::white, Qt::gray, true});
    setWindowModality(Qt::ApplicationModal);
    WindowPlacement::centreOnFirstShow(this);
    closeButton()->setCursor(Qt::PointingHandCursor);
    closeButton()->setToolTip(tr("close"));
    closeButton()->setAccessibleName(tr("close"));

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(1);
    // The stack goes in empty, so that each page is restyled once, as it goes in.
    layout->addWidget(m_pages, 1);
    // The order of insertion fixes the page numbers: live 0, record 1, file 2. setPlayMode() and
    // onSlotExitDialog() rely on them.
    m_pages->addWidget(m_live);
    m_pages->addWidget(m_record);
    m_pages->addWidget(m_file);
    m_pages->setCurrentIndex(0);
    // The pages start one pixel below the strip.
    const QMargins margins(5, kDialogStripHeight + 1, 5, 10);
    setPageLayout(layout, margins, margins);

    connect(m_file, &PlayFileVideoWidget::signalUpdateList, this, &VideoDisplayWidget::signalUpdateList);
    connect(m_live, &EventRealvideoWidget::signalClosePlayingOk, this, &VideoDisplayWidget::onSlotUpdatePlayingStatus);
    connect(m_record, &EventRecordvideoWidget::signalClosePlayingOk, this,
            &VideoDisplayWidget::onSlotUpdatePlayingStatus);
    connect(m_file, &PlayFileVideoWidget::signalClosePlayingOk, this, &VideoDisplayWidget::onSlotUpdatePlayingStatus);
}

QPushButton *VideoDisplayWidget::closeButton() const
{
    return AreaWindowFrame::closeButton();
}

void VideoDisplayWidget::setPlayMode(int mode)
{
    // Any mode but 1 or 2 shows the live page, so 7 or -1 gives page 0.
    m_pages->setCurrentIndex(mode == 1 || mode == 2 ? mode : 0);
}

int VideoDisplayWidget::currentPage() const
{
    return m_pages->currentIndex();
}

void VideoDisplayWidget::playLocalFile(const QString &path)
{
    startWhenClosed([this, path] {
        // A file that is refused leaves m_running false, so the next request starts without
        // waiting.
        if (!m_file->setFile(path))
            return;
        m_file->onClickedPlay();
        m_running = true;
    });
}

void VideoDisplayWidget::previewChannel(int deviceId, int channel)
{
    startWhenClosed([this, deviceId, channel] {
        EventDBInfo info;
        info.dev = deviceId;
        info.chan = channel;
        m_live->setEventInfo(&info);
        m_live->playRealVideo(deviceId, channel);
        m_running = true;
    });
}

void VideoDisplayWidget::startWhenClosed(std::function<void()> start)
{
    if (!m_running) {
        start();
        return;
    }
    // No sleeping on the GUI thread: start when the close is reported, or after a short wait.
    m_pendingStart = std::move(start);
    // Only the latest request survives. If a second arrives within the wait, the counter goes from
    // 1 to 2, and the first timer, holding 1, does nothing.
    const quint64 generation = ++m_pendingGeneration;
    QTimer::singleShot(kCloseWaitMs, this, [this, generation] {
        if (generation == m_pendingGeneration)
            runPendingStart();
    });
}

void VideoDisplayWidget::runPendingStart()
{
    if (!m_pendingStart)
        return;
    // Emptied before the call, so a request parked by start() itself is not wiped afterwards.
    std::function<void()> start = std::move(m_pendingStart);
    m_pendingStart = nullptr;
    // Outdates the timer still ticking when the close report came first.
    ++m_pendingGeneration;
    // After a timeout the flag is still set; start() sets it again only if it gets to playing.
    m_running = false;
    start();
}

void VideoDisplayWidget::onSlotUpdatePlayingStatus()
{
    m_running = false;
    if (m_pendingStart)
        runPendingStart();
}

void VideoDisplayWidget::onSlotExitDialog()
{
    // Stops the visible page only. m_running stays as it is until the page reports its close.
    switch (m_pages->currentIndex()) {
    case 0:
        m_live->stopRealVideo();
        m_live->repaint();
        break;
    case 1:
        m_record->onClickedStop();
        m_record->repaint();
        break;
    default:
        m_file->onClickedStop();
        m_file->repaint();
        break;
    }
    hide();
}

void VideoDisplayWidget::changeEvent(QEvent *event)
{
    AreaWindowFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        closeButton()->setToolTip(tr("close"));
        closeButton()->setAccessibleName(tr("close"));
    }
}
