#include "playback/VideoDisplayWidget.h"

#include "playback/EventRealvideoWidget.h"
#include "playback/EventRecordvideoWidget.h"
#include "playback/PlayFileVideoWidget.h"
#include "widgets/WindowPlacement.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

VideoDisplayWidget::VideoDisplayWidget(QWidget *parent)
    : QWidget(parent), m_closeButton(new QPushButton), m_pages(new QStackedWidget),
      m_live(new EventRealvideoWidget), m_record(new EventRecordvideoWidget), m_file(new PlayFileVideoWidget)
{
    resize(640, 480);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    WindowPlacement::centreOnFirstShow(this);
    // A top-level window is a native window already; the pages' video areas have their own.
    setAttribute(Qt::WA_TranslucentBackground, false);

    m_closeButton->setFixedSize(20, 20);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_closeButton->setStyleSheet(QStringLiteral(
        "QPushButton{ background:transparent;image:url(:/sysButton/exit); }QPushButton::hover{ "
        "image:url(:/sysButton/exit-hover); }QPushButton::pressed{ image:url(:/sysButton/exit-pressed); }"));
    m_closeButton->setToolTip(tr("close"));
    m_closeButton->setAccessibleName(tr("close"));

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addStretch();
    top->addWidget(m_closeButton);
    m_pages->addWidget(m_live);
    m_pages->addWidget(m_record);
    m_pages->addWidget(m_file);
    m_pages->setCurrentIndex(0);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(1);
    layout->setContentsMargins(5, 0, 5, 10);
    layout->addLayout(top);
    layout->addWidget(m_pages, 1);

    connect(m_closeButton, &QPushButton::clicked, this, &VideoDisplayWidget::onSlotExitDialog);
    connect(m_file, &PlayFileVideoWidget::signalUpdateList, this, &VideoDisplayWidget::signalUpdateList);
    connect(m_live, &EventRealvideoWidget::signalClosePlayingOk, this, &VideoDisplayWidget::onSlotUpdatePlayingStatus);
    connect(m_record, &EventRecordvideoWidget::signalClosePlayingOk, this,
            &VideoDisplayWidget::onSlotUpdatePlayingStatus);
    connect(m_file, &PlayFileVideoWidget::signalClosePlayingOk, this, &VideoDisplayWidget::onSlotUpdatePlayingStatus);
}

void VideoDisplayWidget::setPlayMode(int mode)
{
    m_pages->setCurrentIndex(mode == 1 || mode == 2 ? mode : 0);
}

int VideoDisplayWidget::currentPage() const
{
    return m_pages->currentIndex();
}

void VideoDisplayWidget::playLocalFile(const QString &path)
{
    startWhenClosed([this, path] {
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
    std::function<void()> start = std::move(m_pendingStart);
    m_pendingStart = nullptr;
    ++m_pendingGeneration;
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

void VideoDisplayWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(QStringLiteral("#ffffff")));
    painter.fillRect(QRect(0, 0, width(), 20), QColor(QStringLiteral("#3b9ffc")));
    painter.setPen(Qt::gray);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void VideoDisplayWidget::mousePressEvent(QMouseEvent *event)
{
    // A frameless window is moved by the window system from its empty areas.
    if (event->button() == Qt::LeftButton && !childAt(event->pos()) && windowHandle()) {
        windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void VideoDisplayWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_closeButton->setToolTip(tr("close"));
        m_closeButton->setAccessibleName(tr("close"));
    }
    QWidget::changeEvent(event);
}
