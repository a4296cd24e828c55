/*
 * Asks the core for a picture of a window and reports how far the request got. take() checks the
 * device, then the folder, then posts the live or playback request, and starts the flash and the
 * wait for a reply after the request was accepted. takeOrTell() wraps it and turns a failure into
 * a message box. The reply timeout is shared by all windows.
 */
#include "videogrid/WindowCapture.h"

#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "videogrid/SingleScreen.h"
#include "videogrid/VideoGridLogging.h"
#include "widgets/YMessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {

constexpr int kCaptureFlashMs = 300;
int replyTimeoutMs = WindowCapture::kReplyTimeoutMs;

QString captureFolder()
{
    QString folder;
    GlobalDataCenter::instance()->getCaptureFilePath(folder);
    return folder;
}

bool folderUsable(const QString &folder)
{
    // mkpath also succeeds for a folder that already exists. Writability is asked afterwards,
    // since a missing folder would not count as writable.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    return QFileInfo(folder).isWritable();
}

} // namespace

WindowCapture::Result WindowCapture::take(SingleScreen *window, bool playback)
{
    PLAYDATA play = window->playData();
    if (play.deviceId.isEmpty())
        return NoDevice;
    const QString folder = captureFolder();
    if (!folderUsable(folder)) {
        qCWarning(lcVideoGrid) << "the capture folder" << folder << "cannot be written";
        return FolderUnusable;
    }
    // The core takes addresses, so it gets those of local copies and not of the window's own data.
    int waynum = play.waynum;
    int posted = -1;
    if (playback) {
        int handle = window->videoHwnd();
        posted = CCommon::Instance()->capturePlaybackPicture(play.deviceId, &waynum, &handle, folder, play.stream);
    } else {
        int stream = play.stream;
        posted = CCommon::Instance()->capturePicture(&waynum, &stream, &play, play.deviceId, folder);
    }
    if (posted != 0)
        return Refused;
    // Only the live capture has a reply that tells whether it was written.
    if (!playback)
        window->awaitCaptureReply(replyTimeoutMs);
    window->showCaptureFlash(true);
    // The window is the timer's context: if it is destroyed within the 300 ms, the call is
    // dropped.
    QTimer::singleShot(kCaptureFlashMs, window, &SingleScreen::captureShotFlash);
    return Posted;
}

void WindowCapture::setReplyTimeoutMs(int ms)
{
    replyTimeoutMs = ms;
}

QString WindowCapture::failureText(Result result, const QString &folder)
{
    switch (result) {
    case Posted: return QString();
    case NoDevice: return tr("Capture failed: this window shows no device!");
    case FolderUnusable: return tr("Capture failed: the capture folder %1 cannot be written!").arg(folder);
    case Refused: return tr("Capture failed: the device is not online!");
    }
    return QString();
}

WindowCapture::Result WindowCapture::takeOrTell(SingleScreen *window, bool playback)
{
    // The folder is read again for the text, and failureText uses it for FolderUnusable alone.
    const Result result = take(window, playback);
    if (result != Posted)
        YMessageBox::showMessage(nullptr, tr("Alarm"), failureText(result, captureFolder()), YMessageBox::Ok);
    return result;
}
