/*
 * Drives the play library for one file and shows what it decodes. Play registers the callbacks,
 * takes a port, then opens and starts the file; from there frames and the end of the file arrive
 * on library threads and are posted to the window's thread, where all widget and counter changes
 * happen. The library's callbacks find the window through one global pointer, so this serves a
 * single window at a time. A timer polls the port for the status line.
 */
#include "PlayHostWindow.h"

#include "RVPlayPlus.h"

#include <QDateTime>
#include <QFile>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

#include <atomic>

namespace {

// The plug-in calls back on the play library's threads: frames are copied and
// handed to the window's thread. The window clears this after its port is closed.
std::atomic<PlayHostWindow *> hostWindow{nullptr};

// Frames are dropped unless they are RGB32 and the buffer holds width * height * 4 bytes; a 352 x
// 288 picture needs 405504.
void PLAYSDK_CALL decoded(int32_t, const char *data, int32_t size, const PlaySDK_FrameInfo *frame, uint32_t, int)
{
    PlayHostWindow *window = hostWindow.load();
    if (!window || !frame || frame->type != PLAYSDK_FRAME_RGB32 || size < frame->width * frame->height * 4)
        return;
    // QImage only wraps the given buffer, so copy() gives the picture pixels of its own that
    // remain valid until the queued call runs.
    const QImage picture = QImage(reinterpret_cast<const uchar *>(data), frame->width, frame->height,
                                  QImage::Format_RGB32).copy();
    // With the window as context object, Qt discards calls still queued when the window is
    // destroyed.
    QMetaObject::invokeMethod(window, [window, picture] { window->showFrame(picture); }, Qt::QueuedConnection);
}

void PLAYSDK_CALL ended(int32_t, uint32_t, int)
{
    if (PlayHostWindow *window = hostWindow.load())
        QMetaObject::invokeMethod(window, &PlayHostWindow::fileEnded, Qt::QueuedConnection);
}

} // namespace

PlayHostWindow::PlayHostWindow(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(tr("RVPlayPlus host"));
    m_picture = new QLabel(this);
    m_picture->setMinimumSize(352, 288);
    m_picture->setAlignment(Qt::AlignCenter);
    m_status = new QLabel(this);
    auto *pause = new QPushButton(tr("&Pause"), this);
    auto *step = new QPushButton(tr("&Step"), this);
    auto *slower = new QPushButton(tr("S&lower"), this);
    auto *faster = new QPushButton(tr("&Faster"), this);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {pause, step, slower, faster})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_picture, 1);
    layout->addWidget(m_status);
    layout->addLayout(buttons);

    connect(pause, &QPushButton::clicked, this, [this, pause] {
        m_paused = !m_paused;
        int err = 0;
        if (!PlaySDK_Pause(m_port, m_paused, &err))
            failed(tr("Pause"), err);
        pause->setText(m_paused ? tr("&Resume") : tr("&Pause"));
    });
    connect(step, &QPushButton::clicked, this, [this] {
        int err = 0;
        if (!PlaySDK_PlayOneByOne(m_port, &err))
            failed(tr("Step"), err);
    });
    connect(slower, &QPushButton::clicked, this, [this] {
        int err = 0;
        if (!PlaySDK_Slow(m_port, &err))
            failed(tr("Slower"), err);
    });
    connect(faster, &QPushButton::clicked, this, [this] {
        int err = 0;
        if (!PlaySDK_Fast(m_port, &err))
            failed(tr("Faster"), err);
    });
    // The flag is set first, so the text already includes the end of the file. With --until-end,
    // main reads that text from a queued connection, which runs after this direct one.
    connect(this, &PlayHostWindow::fileEnded, this, [this] {
        m_ended = true;
        refreshStatus();
    });
    // Only the interval is set here. Play starts the timer once all steps have succeeded, so after
    // a refusal no refresh overwrites the reason shown.
    m_refresh.setInterval(200);
    connect(&m_refresh, &QTimer::timeout, this, &PlayHostWindow::refreshStatus);
}

PlayHostWindow::~PlayHostWindow()
{
    // A negative port means play never obtained one, and there is nothing to give back. Otherwise
    // the steps of play are undone in reverse: stop, close, release.
    if (m_port >= 0) {
        // Closing waits for the library's thread, so no callback runs after this.
        PlaySDK_Stop(m_port, nullptr);
        PlaySDK_CloseFile(m_port, nullptr);
        PlaySDK_ReleasePort(m_port, nullptr);
    }
    hostWindow = nullptr;
}

bool PlayHostWindow::play(const QString &path)
{
    int err = 0;
    // The pointer and both callbacks are in place before playing starts, so the first frame
    // already finds its window.
    hostWindow = this;
    PlaySDK_Init(1);
    PlaySDK_SetGlobalDecCallBack(decoded);
    PlaySDK_SetGlobalFileEndCallBack(ended);
    if (!PlaySDK_GetFreePort(&m_port, &err)) {
        // Restores the "no port" mark that the destructor and refreshStatus test. Later failures
        // keep the port, and the destructor releases it.
        m_port = -1;
        failed(tr("No free port"), err);
        return false;
    }
    if (!PlaySDK_OpenFile(m_port, QFile::encodeName(path).constData(), &err)) {
        failed(tr("Cannot open %1").arg(path), err);
        return false;
    }
    PlaySDK_SetFileEndCallBack(m_port, 0, nullptr);
    // No window handle: the picture comes through the decode callback and is shown here.
    if (!PlaySDK_Play(m_port, 0, false, &err)) {
        failed(tr("Cannot play %1").arg(path), err);
        return false;
    }
    setWindowTitle(tr("RVPlayPlus host: %1").arg(path));
    m_refresh.start();
    refreshStatus();
    return true;
}

// Each step is one call to the library, with its result ignored; zero or a negative count does
// nothing.
void PlayHostWindow::speedUp(int steps)
{
    for (int i = 0; i < steps; ++i)
        PlaySDK_Fast(m_port, nullptr);
}

void PlayHostWindow::showFrame(const QImage &frame)
{
    // Runs in the window's thread through the queued call, so the counter needs no lock and the
    // pixmap is made where Qt allows it.
    ++m_framesShown;
    m_picture->setPixmap(QPixmap::fromImage(frame));
}

void PlayHostWindow::refreshStatus()
{
    if (m_port < 0)
        return;
    const float position = PlaySDK_GetPlayPos(m_port, nullptr);
    const qint64 time = PlaySDK_GetPlayingTime(m_port, nullptr);
    // The position is a fraction, shown as a percentage with one decimal: 0.256 becomes 25.6. The
    // time is taken as seconds since the epoch and shown in local time.
    m_status->setText(tr("Position %1 %, frame %2 of %3, %4 frames shown, %5%6")
                          .arg(double(position) * 100.0, 0, 'f', 1)
                          .arg(PlaySDK_GetCurrentFrameNum(m_port, nullptr))
                          .arg(PlaySDK_GetFileTotalFrames(m_port, nullptr))
                          .arg(m_framesShown)
                          .arg(QDateTime::fromSecsSinceEpoch(time).toString(Qt::ISODate))
                          .arg(m_ended ? tr(", end of file") : QString()));
}

// The status label is the only place the reason is kept; main prints it from there when play
// returns false.
void PlayHostWindow::failed(const QString &what, int error)
{
    m_status->setText(tr("%1: play library error %2").arg(what).arg(error));
}
