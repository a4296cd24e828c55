/*
 * Runs live views in windows and captures pictures of channels, answering each request it handles
 * with a notice of the same code. m_views maps a window to its view: start fills it, while close,
 * sessionEnded and reset take entries out and hide their windows. A view holds what was asked for
 * and when; picture, size and data rate are worked out from it and the site configuration on
 * demand. start and stop free a window through the core, and windowReleased is where this service
 * drops its own entry.
 */
#include "SimLiveService.h"

#include <memory>

#include "SimCore.h"
#include "SimPtzService.h"
#include "SimRecorderService.h"
#include "SimAudioService.h"
#include "SimTalkService.h"
#include "VellixSim.h"

#include <QDateTime>
#include <QFile>

#include <cstring>

void SimLiveService::handle(const LogicMessage &request)
{
    switch (request.code) {
    case CMD_START_REAL_PLAY:
        start(request);
        break;
    case CMD_STOP_REAL_PLAY:
        stop(request);
        break;
    case CMD_CAPTURE:
        capture(request);
        break;
    default:
        break;
    }
}

// The request has the stream in param1, the zero-based channel in param2 and the window in param3.
// The reply puts the result in param1 and moves the window to param4.
void SimLiveService::start(const LogicMessage &request)
{
    const QByteArray id = simFieldBytes(request.text1, sizeof request.text1);
    const int device = core().onlineDevice(id);
    const int window = request.param3;
    SimNotice reply(CMD_START_REAL_PLAY);
    reply.block.param2 = request.param2;
    reply.block.param4 = window;
    reply.setText(1, id);
    // The device is tested first so that validChannel never gets a negative index. Window 0 is
    // refused and so never becomes a key of m_views.
    if (device < 0 || !core().validChannel(device, request.param2) || window == 0) {
        reply.block.param1 = -1;
    } else {
        // This has to come before the insert, because windowReleased removes whatever view is
        // stored for the window.
        core().releaseWindow(window);
        // Stream is 1 when param1 is 1; any other value gives 0.
        SimLiveView view{id, device, request.param2, request.param1 == 1 ? 1 : 0, core().nowMs()};
        m_views.insert(window, view);
        core().presenter().show(window, pattern(view));
        reply.block.param1 = 0;
    }
    // Sent on failure too, so the client gets an answer either way.
    core().send(reply, QString::fromUtf8(id), core().latency(CMD_START_REAL_PLAY, device, 20));
}

void SimLiveService::stop(const LogicMessage &request)
{
    const QByteArray id = simFieldBytes(request.text1, sizeof request.text1);
    const int window = request.param3;
    SimNotice reply(CMD_STOP_REAL_PLAY);
    // Looked up before the release below, which may take the entry away. A window without a live
    // view is answered with -1.
    reply.block.param1 = m_views.contains(window) ? 0 : -1;
    reply.block.param2 = request.param2;
    reply.block.param4 = window;
    reply.setText(1, id);
    if (m_views.contains(window))
        core().releaseWindow(window);
    core().send(reply, QString::fromUtf8(id), core().latency(CMD_STOP_REAL_PLAY, core().sessions().deviceOf(id), 20));
}

void SimLiveService::capture(const LogicMessage &request)
{
    const QByteArray id = simFieldBytes(request.text1, sizeof request.text1);
    const int device = core().onlineDevice(id);
    const int channel0 = request.param1;
    SimNotice reply(CMD_CAPTURE);
    // This -1 stands when a check below fails, as no completion is attached then.
    reply.block.param1 = -1;
    reply.block.param2 = channel0;
    reply.setText(1, id);
    const QString folder = SimFiles::prepareFolder(QString::fromUtf8(simFieldBytes(request.text2, sizeof request.text2)));
    if (device >= 0 && core().validChannel(device, channel0) && !folder.isEmpty()) {
        // The window's picture when it shows this channel, else the channel's own.
        SimLiveView view{id, device, channel0, request.param2 == 1 ? 1 : 0, core().nowMs()};
        // A match also replaces the requested stream: when stream 1 is asked for and the window
        // shows this channel on stream 0, the capture is of stream 0.
        if (const SimLiveView *shown = this->view(request.param3))
            if (shown->id == id && shown->channel0 == channel0)
                view = *shown;
        // The name and the file entry carry the device's clock, while writePictureLater gets the
        // core's. Session "ABC" and channel 2 give "ABC_2_" followed by 14 digits of date and
        // time.
        const qint64 seconds = core().deviceTimeMs(device) / 1000;
        const QString base = QStringLiteral("%1_%2_%3").arg(QString::fromUtf8(id)).arg(channel0)
                                 .arg(QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyyMMddhhmmss")));
        // The reply keeps its place among the session's replies; what it
        // says is known once the picture is written.
        auto result = std::make_shared<int>(-1);
        // The lambda can run after this function has returned, so the result lives in a shared_ptr
        // that it and the reply both hold.
        core().writePictureLater(folder, base, pattern(view), core().nowMs() / 1000,
                                 [this, result, seconds](const QString &path) {
                                     if (path.isEmpty())
                                         return;
                                     // A picture has no time span, so start and end are the same
                                     // second.
                                     core().files().add({path, QStringLiteral("capture"), true, seconds, seconds});
                                     *result = 0;
                                 });
        // Fills in the result when the reply is completed. That has to come after the write
        // callback, or the client is told -1.
        reply.complete = [result](LogicMessage &block) { block.param1 = *result; };
    }
    core().send(reply, QString::fromUtf8(id), core().latency(CMD_CAPTURE, device, 20));
}

// remove() tells whether a view was there, so a window that shows something other than live video
// is not hidden from here.
void SimLiveService::close(int window)
{
    if (m_views.remove(window))
        core().presenter().hide(window);
}

void SimLiveService::sessionEnded(const QByteArray &id)
{
    for (auto it = m_views.begin(); it != m_views.end();) {
        if (it->id == id) {
            core().presenter().hide(it.key());
            // erase() returns the next entry, so the iterator is advanced in the other branch
            // alone.
            it = m_views.erase(it);
        } else {
            ++it;
        }
    }
}

void SimLiveService::reset()
{
    for (auto it = m_views.begin(); it != m_views.end(); ++it)
        core().presenter().hide(it.key());
    m_views.clear();
}

void SimLiveService::windowReleased(int window)
{
    close(window);
}

// False leaves info untouched, which tells the caller that the window is not live.
bool SimLiveService::describeWindow(int window, VellixSimWindowInfo *info) const
{
    const SimLiveView *shown = view(window);
    if (!shown)
        return false;
    info->kind = VELLIX_SIM_WINDOW_LIVE;
    qstrncpy(info->id, shown->id.constData(), sizeof info->id);
    // Channels are zero-based inside and one-based in what is shown: channel0 0 is reported as 1.
    info->channel = shown->channel0 + 1;
    info->stream = shown->stream;
    info->speed = 25;
    // Frames are not counted anywhere; the number follows from the time since the view was opened.
    info->frames = simFramesAfter(core().nowMs() - shown->openedMs);
    const QSize natural = size(*shown);
    info->width = natural.width();
    info->height = natural.height();
    info->recording = core().recorder().recording(shown->id, shown->channel0, shown->stream) ? 1 : 0;
    core().ptz().head(shown->device, shown->channel0, &info->pan, &info->tilt, &info->zoom);
    return true;
}

// The pointer leads into m_views, so use it at once and do not keep it across an insert or a
// removal.
const SimLiveView *SimLiveService::view(int window) const
{
    auto it = m_views.constFind(window);
    return it == m_views.constEnd() ? nullptr : &it.value();
}

int SimLiveService::count(const QByteArray &id) const
{
    int views = 0;
    for (const SimLiveView &view : m_views)
        views += view.id == id ? 1 : 0;
    return views;
}

// Session, channel and stream must all match; the same channel open on its other stream does not
// count.
bool SimLiveService::playing(const QByteArray &id, int channel0, int stream) const
{
    for (const SimLiveView &view : m_views) {
        if (view.id == id && view.channel0 == channel0 && view.stream == stream)
            return true;
    }
    return false;
}

// Starts from pattern() and adds what belongs to the open window, such as sound, recording and
// talk. Captures use pattern() alone and go without these.
bool SimLiveService::describePattern(int window, SimPatternSpec *spec) const
{
    const SimLiveView *shown = view(window);
    if (!shown)
        return false;
    *spec = pattern(*shown);
    const SimDeviceConfig &device = core().site().devices.at(shown->device);
    // value() gives an empty name when the channel has none configured, where at() would need a
    // valid index.
    spec->channelName = device.channelNames.value(shown->channel0);
    spec->framesPerSecond = (shown->stream == 0 ? device.mainStream : device.subStream).framesPerSecond;
    spec->preset = core().ptz().preset(shown->device, shown->channel0);
    spec->recording = core().recorder().recording(shown->id, shown->channel0, shown->stream);
    spec->talking = core().talk().talking(shown->id, shown->channel0);
    spec->soundOpen = core().audio().soundOn(window);
    spec->volume = core().audio().volume(window);
    return true;
}

// The view's device must be a valid index into the site's devices; start and capture see to that
// before they build a view.
SimPatternSpec SimLiveService::pattern(const SimLiveView &view) const
{
    const SimDeviceConfig &device = core().site().devices.at(view.device);
    SimPatternSpec spec;
    spec.serial = device.serial;
    spec.address = device.address;
    spec.channel = view.channel0 + 1;
    spec.stream = view.stream;
    spec.mode = QStringLiteral("LIVE");
    spec.timeMs = core().deviceTimeMs(view.device);
    spec.noSignal = device.noSignal.contains(view.channel0 + 1);
    spec.size = size(view);
    core().ptz().head(view.device, view.channel0, &spec.pan, &spec.tilt, &spec.zoom);
    return spec;
}

int SimLiveService::bytesPerSecond(const SimLiveView &view) const
{
    const SimDeviceConfig &device = core().site().devices.at(view.device);
    // The noSignal list holds one-based channels. Such a channel sends no data, though size()
    // still gives its configured size.
    if (device.noSignal.contains(view.channel0 + 1))
        return 0;
    return (view.stream == 0 ? device.mainStream : device.subStream).bytesPerSecond();
}

QSize SimLiveService::size(const SimLiveView &view) const
{
    const SimDeviceConfig &device = core().site().devices.at(view.device);
    const SimStreamSize &stream = view.stream == 0 ? device.mainStream : device.subStream;
    return QSize(stream.width, stream.height);
}
