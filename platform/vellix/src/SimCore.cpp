/*
 * Holds the state of one simulated site and passes each client request to the service that answers
 * it. A request enters at handleRequest, which applies queued refusals, post results and
 * overrides; the service or a failure reply then answers through send, which puts the notice on
 * the schedule with a delay and an order key. Devices are known by their index in the site, so
 * online flags, clock offsets, sessions and added recordings must be renumbered or rebuilt
 * together when configure brings a new site. When a device is lost, its sessions get their offline
 * notice first and end after it.
 */
#include "SimCore.h"

#include "SimAlarmService.h"
#include "SimAudioService.h"
#include "SimDecoderService.h"
#include "SimDownloadService.h"
#include "SimFaceService.h"
#include "SimFilePlayer.h"
#include "SimLiveService.h"
#include "SimMessageText.h"
#include "SimOutputService.h"
#include "SimPictures.h"
#include "SimPlaybackService.h"
#include "SimPtzService.h"
#include "SimRecorderService.h"
#include "SimZoomService.h"
#include "SimScenario.h"
#include "SimService.h"
#include "SimSessionService.h"
#include "SimTalkService.h"
#include "VellixSim.h"

#include <QDateTime>
#include <QDir>
#include <QJsonDocument>

#include <climits>
#include <cstring>

// A plain presenter is installed from the start, because windowInfo uses m_presenter without a
// null check.
SimCore::SimCore()
    : m_presenter(new SimPresenter), m_scenario(new SimScenario(*this))
{
    addService<SimSessionService>();
    m_alarms = addService<SimAlarmService>();
    m_audio = addService<SimAudioService>();
    m_live = addService<SimLiveService>();
    m_recorder = addService<SimRecorderService>();
    m_zoom = addService<SimZoomService>();
    m_playback = addService<SimPlaybackService>();
    m_downloads = addService<SimDownloadService>();
    m_filePlayer = addService<SimFilePlayer>();
    m_ptz = addService<SimPtzService>();
    m_talk = addService<SimTalkService>();
    m_outputs = addService<SimOutputService>();
    m_faces = addService<SimFaceService>();
    m_decoders = addService<SimDecoderService>();
}

// Scheduled callbacks hold this object's pointer, so they are dropped before the members they use
// are destroyed.
SimCore::~SimCore()
{
    m_schedule.clear();
}

// Built anew on each call from the current alarm marks, the added recordings and the device's own
// clock in seconds. The device must be a valid index.
SimRecordingModel SimCore::recordingModel(int device) const
{
    return SimRecordingModel(m_site.devices.at(device), device, m_alarms->marks(), m_addedRecordings,
                             deviceTimeMs(device) / 1000);
}

void SimCore::setTime(qint64 ms)
{
    // Taken before the clock changes. From 10000 to 4000 the delta is -6000, and an entry due at
    // 12000 moves to 6000, still 2000 ahead. Without the shift it would wait 8000. After a jump
    // forward nothing needs moving.
    const qint64 delta = ms - m_clock.nowMs();
    m_clock.setMs(ms);
    if (delta >= 0)
        return;
    m_schedule.shift(delta);
    for (const auto &service : m_services)
        service->clockSetBack(delta);
}

void SimCore::addRecording(int device, int channel, const SimSegment &segment)
{
    m_addedRecordings.append({device, channel, segment});
}

// Gives -1 when the link is down, also after a silent drop, while sessionState still answers 1 for
// the same session.
int SimCore::onlineDevice(const QByteArray &id) const
{
    const int device = m_sessions.deviceOf(id);
    return deviceOnline(device) ? device : -1;
}

// The channel counts from 0: a device with 4 channels accepts 0 to 3.
bool SimCore::validChannel(int device, int channel0) const
{
    return device >= 0 && device < m_site.devices.size() && channel0 >= 0 && channel0 < m_site.devices.at(device).channels;
}

void SimCore::releaseWindow(int window)
{
    for (const auto &service : m_services)
        service->windowReleased(window);
}

// The first service that claims the window describes it. Info must not be null; it is zeroed
// first, so a service need only fill in the fields it knows.
bool SimCore::windowInfo(int window, VellixSimWindowInfo *info) const
{
    std::memset(info, 0, sizeof *info);
    for (const auto &service : m_services) {
        if (service->describeWindow(window, info)) {
            // A negative count means the presenter has none to offer, and the service's own number
            // stays.
            const qint64 painted = m_presenter->framesPainted(window);
            if (painted >= 0)
                info->frames = painted;
            return true;
        }
    }
    // A service that declined may have written some fields before it did, so they are cleared
    // again.
    std::memset(info, 0, sizeof *info);
    return false;
}

// Nothing is cleared here, so the caller should pass a fresh spec and use it only when the answer
// is true.
bool SimCore::windowPattern(int window, SimPatternSpec *spec) const
{
    for (const auto &service : m_services) {
        if (service->describePattern(window, spec))
            return true;
    }
    return false;
}

// Takes ownership. Null brings back the plain presenter, so m_presenter is never empty.
void SimCore::setPresenter(std::unique_ptr<SimPresenter> presenter)
{
    m_presenter = presenter ? std::move(presenter) : std::make_unique<SimPresenter>();
}

// The first call sets everything up, the clock included. Later calls replace the site under a
// running simulator: the clock runs on, and the clock mode and start time of the new site are not
// used.
void SimCore::configure(const SimSite &site)
{
    // Several simulators (one per client process) may share one log of the
    // output switches they hear: their devices are then one site's.
    m_outputs->shareLog(qEnvironmentVariable("VELLIX_SIM_OUTPUT_LOG", site.outputLog));
    if (!m_configured) {
        m_configured = true;
        m_site = site;
        const QString mode = qEnvironmentVariable("VELLIX_SIM_CLOCK", site.clockMode);
        // The current time is cut to a whole second: 12345 becomes 12000. A start time of 0 or
        // more in the site is taken as it is.
        const qint64 start = site.clockStartMs >= 0 ? site.clockStartMs
                                                    : QDateTime::currentMSecsSinceEpoch() / 1000 * 1000;
        m_clock.start(mode == QLatin1String("manual") ? SimClock::Manual : SimClock::Realtime, start);
        m_online.clear();
        m_clockOffsetMs.clear();
        for (const SimDeviceConfig &device : m_site.devices) {
            m_online.append(device.online);
            m_clockOffsetMs.append(device.clockOffsetSeconds * 1000);
        }
        m_random.reseed(site.seed);
        return;
    }
    // Losses not yet noticed are settled now, while the indexes still belong to the old site. The
    // loop walks a copy of the keys, since noticeLoss removes entries.
    for (int device : m_silentDrops.keys())
        noticeLoss(device);
    // A new site: devices that stay (same address and port) keep their sessions.
    QVector<int> newIndexOfOld;
    // For each old index, its index in the new site or -1. Old devices A, B, C against new devices
    // C, A give 1, -1, 0.
    for (const SimDeviceConfig &old : m_site.devices) {
        int mapped = -1;
        for (int i = 0; i < site.devices.size() && mapped < 0; ++i) {
            if (site.devices.at(i).address == old.address && site.devices.at(i).port == old.port)
                mapped = i;
        }
        newIndexOfOld.append(mapped);
    }
    // Collected first and ended afterwards, so the session list does not change while it is
    // walked.
    QList<QByteArray> gone;
    for (const QByteArray &id : m_sessions.ids()) {
        const int device = m_sessions.deviceOf(id);
        if (device < 0 || device >= newIndexOfOld.size() || newIndexOfOld.at(device) < 0)
            gone.append(id);
    }
    for (const QByteArray &id : gone) {
        // Sent before the session ends, since the device is looked up from the session, and before
        // the site is replaced, since that index belongs to the old one.
        m_alarms->sendOffline(id, m_sessions.deviceOf(id));
        endSession(id);
    }
    // The new scenario does not start here; startScenario does that.
    m_scenario->stop();
    m_site = site;
    m_sessions.remap(newIndexOfOld);
    QVector<SimAddedRecording> kept;
    // Added recordings follow their device to its new index, and those of a device that is gone
    // are dropped.
    for (SimAddedRecording added : qAsConst(m_addedRecordings)) {
        added.device = added.device < newIndexOfOld.size() ? newIndexOfOld.at(added.device) : -1;
        if (added.device >= 0)
            kept.append(added);
    }
    m_addedRecordings = kept;
    // Online state and clock offset come from the new site for devices that stay as well, so
    // earlier changes by setDeviceOnline or setDeviceClock are lost.
    m_online.clear();
    m_clockOffsetMs.clear();
    for (const SimDeviceConfig &device : m_site.devices) {
        m_online.append(device.online);
        m_clockOffsetMs.append(device.clockOffsetSeconds * 1000);
    }
    // A device of the new site that is unreachable loses its remaining sessions.
    for (int device = 0; device < m_site.devices.size(); ++device) {
        if (!m_online.at(device)) {
            for (const QByteArray &id : m_sessions.ofDevice(device)) {
                m_alarms->sendOffline(id, device);
                endSession(id);
            }
        }
    }
    m_random.reseed(site.seed);
}

void SimCore::startScenario()
{
    m_scenario->start(m_site.scenario);
}

// Sessions end and services reset before the schedule is cleared, so whatever they still put on it
// goes too. The site, the clock and the request log stay.
void SimCore::reset()
{
    m_scenario->stop();
    for (const QByteArray &id : m_sessions.ids())
        endSession(id);
    for (const auto &service : m_services)
        service->reset();
    m_schedule.clear();
    m_overrides.clear();
    m_refusals.clear();
    m_postResults.clear();
    m_localLogouts.clear();
    m_silentDrops.clear();
    m_addedRecordings.clear();
    m_activeOverride = nullptr;
}

// The return value is only the answer to the post: -1 when refused, otherwise the queued post
// result or 0. The real reply comes later through send. A refused request uses up neither a post
// result nor an override.
int SimCore::handleRequest(const LogicMessage &request)
{
    SimService *service = m_routes.value(request.code);
    auto refusal = m_refusals.find(request.code);
    if (refusal != m_refusals.end()) {
        // A count of 2 refuses two requests; the second one removes the entry, and the third goes
        // through.
        if (--refusal.value() <= 0)
            m_refusals.erase(refusal);
        logRequest(request, true);
        if (service)
            service->refused(request);
        return -1;
    }
    int postResult = 0;
    QList<QPair<int, int>> &results = m_postResults[request.code];
    if (!results.isEmpty()) {
        // Entries are used in the order they were set. Result 5 twice and then 7 once gives 5, 5,
        // 7, and after that 0.
        postResult = results.first().first;
        if (--results.first().second <= 0)
            results.removeFirst();
    }
    logRequest(request, false, postResult);
    // A code that no service handles is logged and gets its post result, but no reply, and its
    // overrides stay queued.
    if (!service)
        return postResult;
    m_currentPostResult = postResult;
    SimOverride override;
    bool overridden = false;
    QList<SimOverride> &pending = m_overrides[request.code];
    if (!pending.isEmpty()) {
        // Copied, because the entry may be removed just below while m_activeOverride must stay
        // valid until the service has returned.
        override = pending.first();
        overridden = true;
        if (--pending.first().times <= 0)
            pending.removeFirst();
    }
    if (overridden) {
        m_activeOverride = &override;
        // A new number for each request gives it an order key that no other request shares.
        if (override.apart)
            m_apartKey = QStringLiteral("/apart/%1").arg(++m_apartRequests);
    }
    // INT_MIN and 0 both let the service answer as usual, with only the timing changed. With
    // another result the service never sees the request; if failureReply has no form for the code,
    // nothing is sent.
    if (overridden && override.result != INT_MIN && override.result != 0) {
        SimNotice reply;
        if (failureReply(request, override.result, &reply))
            send(reply, orderKey(request), latency(request.code, -1, 20));
    } else {
        service->handle(request);
    }
    // Cleared before the local copy goes away. Notices sent later from scheduled work are
    // therefore not shaped by this override.
    m_activeOverride = nullptr;
    m_currentPostResult = 0;
    return postResult;
}

// A manual clock has no latency. Otherwise the device's own value wins over the site's, and the
// site's over the fallback: with 200, 50 and 20 that device takes 200 and the others 50.
qint64 SimCore::latency(int code, int device, qint64 fallbackMs) const
{
    if (m_clock.isManual())
        return 0;
    if (device >= 0 && device < m_site.devices.size() && m_site.devices.at(device).latency.contains(code))
        return m_site.devices.at(device).latency.value(code);
    return m_site.latency.value(code, int(fallbackMs));
}

// The active override applies to each notice sent while its request is handled, not just to the
// first.
qint64 SimCore::send(SimNotice notice, const QString &key, qint64 latencyMs)
{
    QString order = key;
    if (m_activeOverride) {
        // A negative delay means no reply at all. The notice never reaches the schedule, so its
        // hand-off is released here.
        if (m_activeOverride->delayMs < 0) {
            notice.releaseHandOff();
            return -1;
        }
        latencyMs += m_activeOverride->delayMs;
        // A hold only lengthens the wait: with the machine at 99400 and the hold until 100000, a
        // latency of 20 becomes 600. It counts machine time, so a manual clock ignores it.
        if (m_activeOverride->notBeforeMachineMs > 0 && !m_clock.isManual())
            latencyMs = qMax(latencyMs, m_activeOverride->notBeforeMachineMs - SimClock::machineMs());
        // In an order of their own: each request's replies still keep theirs.
        if (m_activeOverride->apart && !key.isEmpty())
            order += m_apartKey;
    }
    // Counts the notices in the order they were sent, which need not be the order they arrive in.
    // Dropped replies take no number.
    notice.block.param6 = int(++m_noticeSequence);
    return m_schedule.send(std::move(notice), m_clock.nowMs(), latencyMs, order);
}

// Replies with the same key keep their order. The key lies in a different text field depending on
// the command, and failureReply copies back the same fields, so a new command may need a case in
// both.
QString SimCore::orderKey(const LogicMessage &request)
{
    switch (request.code) {
    case CMD_LOGIN:
    case CMD_GET_DEVICE_INFO:
        return QString::fromUtf8(simFieldBytes(request.text3, sizeof request.text3));
    case CMD_LOGOUT:
        return QString::fromUtf8(simFieldBytes(request.text2, sizeof request.text2));
    case CMD_SEARCH_DEVICES:
        return QStringLiteral("search");
    case CMD_FACE_INIT:
    case CMD_FACE_RESET:
    case CMD_FACE_ADD:
    case CMD_FACE_MATCH:
        return QStringLiteral("face");
    default:
        return QString::fromUtf8(simFieldBytes(request.text1, sizeof request.text1));
    }
}

// Each command has its own reply layout, and the values that let a client match the reply to its
// request must land in the right fields. Returns false and leaves reply alone for a command
// without a case.
bool SimCore::failureReply(const LogicMessage &request, int result, SimNotice *reply) const
{
    SimNotice notice(request.code);
    LogicMessage &block = notice.block;
    block.param1 = result;
    const QByteArray text1 = simFieldBytes(request.text1, sizeof request.text1);
    switch (request.code) {
    case CMD_START_REAL_PLAY:
    case CMD_STOP_REAL_PLAY:
        block.param2 = request.param2;
        // The request's param3 comes back in param4 for these two commands.
        block.param4 = request.param3;
        notice.setText(1, text1);
        break;
    case CMD_START_RECORD:
    case CMD_STOP_RECORD:
    case CMD_CAPTURE:
    case CMD_PAUSE_PLAYBACK:
    case CMD_START_TALK:
    case CMD_STOP_TALK:
        // The talk commands bring in param2 what the others of this group bring in param1; the
        // reply has it in param2 for all of them.
        block.param2 = request.code == CMD_START_TALK || request.code == CMD_STOP_TALK ? request.param2 : request.param1;
        notice.setText(1, text1);
        break;
    case CMD_MAGNIFY_RECT:
    case CMD_MAGNIFY_OPEN:
    case CMD_MAGNIFY_RECT_PLAYBACK:
    case CMD_MAGNIFY_OPEN_PLAYBACK:
        block.param2 = request.param2;
        block.data1 = request.data1;
        notice.setText(1, text1);
        break;
    case CMD_LOGIN:
    case CMD_GET_DEVICE_INFO:
        block.param5 = request.param5;
        notice.setText(3, simFieldBytes(request.text3, sizeof request.text3));
        break;
    case CMD_LOGOUT:
        notice.setText(2, simFieldBytes(request.text2, sizeof request.text2));
        break;
    case CMD_SEARCH_DEVICES:
        break;
    case CMD_SYNC_TIME:
        notice.setText(1, text1);
        break;
    case CMD_SEARCH_RECORD:
        // A failed search is a final answer with no records.
        block.param1 = 0;
        block.param2 = request.param2;
        notice.setText(1, text1);
        break;
    case CMD_START_PLAYBACK:
    case CMD_PLAYBACK_CONTROL:
        block.param2 = request.param1;
        block.param3 = request.param3;
        notice.setText(1, text1);
        break;
    case CMD_DOWNLOAD_RECORD:
    case CMD_STOP_DOWNLOAD:
        block.param2 = request.param2;
        notice.setText(1, text1);
        // Copied byte by byte at its fixed size, zero bytes included, and not as text.
        std::memcpy(block.text3, request.text3, RECORD_ATTRIBUTE_SIZE);
        break;
    case CMD_PTZ:
    case CMD_PTZ_LENS:
        block.param2 = request.param2;
        block.param3 = request.param3;
        block.param4 = request.param4;
        notice.setText(1, text1);
        break;
    case CMD_FACE_INIT:
        break;
    case CMD_FACE_ADD:
        block.data1 = request.data1;
        break;
    case CMD_FACE_MATCH:
        block.param2 = 0;
        block.param3 = request.param1;
        block.data1 = request.data1;
        break;
    case CMD_DECODER_INFO:
    case CMD_DECODER_PLAY:
        block.param2 = request.param1;
        if (request.code == CMD_DECODER_PLAY)
            block.data1 = request.data1;
        notice.setText(1, text1);
        break;
    case CMD_DECODER_SPLIT:
        block.param3 = request.param3;
        block.data1 = request.data1;
        notice.setText(1, text1);
        break;
    default:
        return false;
    }
    *reply = notice;
    return true;
}

// The drawing and writing run off the lock, so that step captures copies only and not this object.
// The second step reports the path through the shared string; it is empty when the file could not
// be written, and done is called in that case too.
void SimCore::writePictureLater(const QString &folder, const QString &base, const SimPatternSpec &spec,
                                qint64 stampSeconds, std::function<void(const QString &)> done)
{
    auto written = std::make_shared<QString>();
    m_schedule.atOffLock(
        m_clock.nowMs(),
        [folder, base, spec, stampSeconds, written] {
            // The name is chosen here: an earlier picture of the same second
            // is on the disk by now.
            const QString path = SimFiles::uniquePath(folder, base, QStringLiteral(".jpg"));
            if (SimFiles::writeWhole(path, SimPictures::jpeg(SimPictures::pattern(spec)))) {
                SimFiles::stampTime(path, stampSeconds);
                *written = path;
            }
        },
        [written, done] { done(*written); });
}

// The session is removed first, so services that are told of the end no longer find it in the
// list.
void SimCore::endSession(const QByteArray &id)
{
    m_sessions.remove(id);
    for (const auto &service : m_services)
        service->sessionEnded(id);
}

void SimCore::setDeviceOnline(int device, bool online)
{
    // A silent drop still open is settled first. A device brought back online after one therefore
    // starts without its old sessions, and its clients must log in again.
    if (m_silentDrops.contains(device))
        noticeLoss(device);
    if (device < 0 || device >= m_online.size() || m_online.at(device) == online)
        return;
    m_online[device] = online;
    if (online)
        return;
    for (const QByteArray &id : m_sessions.ofDevice(device)) {
        m_alarms->sendOffline(id, device);
        endSession(id);
    }
    for (const auto &service : m_services)
        service->deviceOffline(device);
}

// The device stops answering as online but its sessions stay, so clients see no loss until
// noticeLoss runs. With a negative time that waits for setDeviceOnline, moveDevice or a new site.
void SimCore::dropLinkSilently(int device, qint64 noticeAfterMs)
{
    if (!deviceOnline(device))
        return;
    m_online[device] = false;
    const quint64 drop = ++m_dropCount;
    m_silentDrops.insert(device, drop);
    if (noticeAfterMs < 0)
        return;
    m_schedule.at(m_clock.nowMs() + noticeAfterMs, [this, device, drop] {
        // Each drop has its own number. If the link is restored and dropped again before the timer
        // of drop 1 fires, the map holds 2 and that timer does nothing.
        if (m_silentDrops.value(device) == drop)
            noticeLoss(device);
    });
}

// The entry in m_silentDrops stays, so the loss is still noticed at its time and the device's
// sessions end then, even though the link is back.
bool SimCore::restoreLink(int device)
{
    if (!m_silentDrops.contains(device) || device < 0 || device >= m_online.size())
        return false;
    m_online[device] = true;
    return true;
}

// The index of the device does not change, so whatever is kept by index stays valid. Moving to its
// own present address is allowed, but still ends its sessions.
bool SimCore::moveDevice(int device, const QString &address, int port)
{
    if (device < 0 || device >= m_site.devices.size())
        return false;
    for (int other = 0; other < m_site.devices.size(); ++other) {
        const SimDeviceConfig &config = m_site.devices.at(other);
        if (other != device && config.address == address && config.port == port)
            return false;
    }
    // Its link at the old address ends.
    noticeLoss(device);
    m_site.devices[device].address = address;
    m_site.devices[device].port = port;
    return true;
}

void SimCore::setCredentials(int device, const QString &user, const QString &password)
{
    if (device < 0 || device >= m_site.devices.size())
        return;
    m_site.devices[device].user = user;
    m_site.devices[device].password = password;
}

// Ends the sessions and tells the services, but leaves the online flag to the callers.
void SimCore::noticeLoss(int device)
{
    m_silentDrops.remove(device);
    for (const QByteArray &id : m_sessions.ofDevice(device)) {
        m_alarms->sendOffline(id, device);
        endSession(id);
    }
    for (const auto &service : m_services)
        service->deviceOffline(device);
}

bool SimCore::deviceOnline(int device) const
{
    return device >= 0 && device < m_online.size() && m_online.at(device);
}

// A silently dropped device still counts as online here, because the client has not been told. An
// empty id gets the answer the site prescribes.
int SimCore::sessionState(const QByteArray &id) const
{
    if (id.isEmpty())
        return m_site.emptyIdOnline ? 1 : 0;
    const int device = m_sessions.deviceOf(id);
    return deviceOnline(device) || linkDroppedSilently(device) ? 1 : 0;
}

// The simulated clock plus the device's offset; an unknown device has offset 0.
qint64 SimCore::deviceTimeMs(int device) const
{
    const qint64 offset = device >= 0 && device < m_clockOffsetMs.size() ? m_clockOffsetMs.at(device) : 0;
    return m_clock.nowMs() + offset;
}

void SimCore::resetDeviceClock(int device)
{
    setDeviceClock(device, 0);
}

void SimCore::setDeviceClock(int device, qint64 offsetMs)
{
    if (device >= 0 && device < m_clockOffsetMs.size())
        m_clockOffsetMs[device] = offsetMs;
}

QString SimCore::deviceTimeText(int device) const
{
    // The text is in the local time zone of the machine the simulator runs on.
    return QDateTime::fromMSecsSinceEpoch(deviceTimeMs(device)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Overrides of one code queue up: each serves its number of requests before the next one begins.
void SimCore::addOverride(int code, int result, int delayMs, int times, bool apart)
{
    if (times <= 0)
        return;
    m_overrides[code].append({result, delayMs, times, apart});
}

void SimCore::holdReplies(int code, qint64 untilMachineMs, int times)
{
    if (times <= 0)
        return;
    // An override that keeps the service's own result and adds no delay, only an earliest moment.
    // It waits in the same queue as the other overrides of this code.
    SimOverride hold{INT_MIN, 0, times, false};
    hold.notBeforeMachineMs = untilMachineMs;
    m_overrides[code].append(hold);
}

void SimCore::setPostResult(int code, int result, int times)
{
    if (times > 0)
        m_postResults[code].append({result, times});
}

void SimCore::setLogoutAnsweredLocally(int device, bool locally)
{
    m_localLogouts.insert(device, locally);
}

bool SimCore::logoutAnsweredLocally(int device) const
{
    // A value set at run time wins over the site's, in both directions.
    const bool bySite = device >= 0 && device < m_site.devices.size() && m_site.devices.at(device).answerLogoutLocally;
    return m_localLogouts.value(device, bySite);
}

// Counts add up: 2 and then 3 refuse the next five requests.
void SimCore::refusePosts(int code, int times)
{
    if (times > 0)
        m_refusals[code] += times;
}

void SimCore::logRequest(const LogicMessage &request, bool refused, int postResult)
{
    QJsonObject object = SimMessageText::request(request);
    // JSON numbers are doubles, which hold milliseconds exactly up to 2 to the power of 53.
    object.insert(QStringLiteral("time"), double(m_clock.nowMs()));
    if (refused)
        object.insert(QStringLiteral("refused"), true);
    if (postResult != 0)
        object.insert(QStringLiteral("postResult"), postResult);
    // Entry 100001 makes the oldest 10000 go at once, leaving 90001, so the costly move of the
    // list happens rarely.
    m_requestLog.append(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    // A long-running client must not grow this without end.
    if (m_requestLog.size() > 100000)
        m_requestLog.erase(m_requestLog.begin(), m_requestLog.begin() + 10000);
}

// Backslashes become slashes, so Windows paths from a client also work on other systems.
void SimCore::setAlarmFolders(const QString &pictures, const QString &videos)
{
    m_pictureFolder = pictures;
    m_pictureFolder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    m_videoFolder = videos;
    m_videoFolder.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString SimCore::pictureFolder() const
{
    // Without a folder set, pictures go to AlarmPicture below the current directory at the time of
    // the call.
    return m_pictureFolder.isEmpty() ? QDir::current().filePath(QStringLiteral("AlarmPicture")) : m_pictureFolder;
}
