#include "core/DeviceRequests.h"

#include "core/CoreLogging.h"
#include "core/LogicLibraryCalls.h"
#include "core/LogicRequest.h"
#include "core/RequestPoster.h"

#include <algorithm>
#include <functional>

using LogicRequest::valueOf;

namespace {
// How soon an off the library refused is posted again: at once a second, then
// twice as long after each round still refused, up to once a minute, so that a
// device that keeps refusing is not asked 86,400 times a day.
constexpr int kRefusedOffRetryMs = 1000;
constexpr int kRefusedOffRetryLongestMs = 60000;
} // namespace

static_assert(DeviceRequests::kOffRepeatMs * DeviceRequests::kOffRepeats > DeviceRequests::kUnnoticedDeadLinkMs,
              "the last repeat of an off comes after a dead link is noticed or back");

DeviceRequests::DeviceRequests(RequestPoster &poster, const LogicLibraryCalls &calls, const QString &outputsFile,
                               std::function<int(const QString &)> connectionOf)
    : m_poster(poster),
      m_calls(calls),
      m_switchedOn(outputsFile),
      m_connectionOf(std::move(connectionOf))
{
    m_clock.start();
    // Another client's opening is timed on the clock this client's offs follow.
    m_switchedOn.setClock([this] { return now(); });
    m_retryTimer.setInterval(kRefusedOffRetryMs);
    QObject::connect(&m_retryTimer, &QTimer::timeout, [this] { retryRefusedOffs(); });
    if (!outputsFile.isEmpty()) {
        m_leaseTimer.setInterval(SwitchedOnOutputs::kLeaseRenewMs);
        QObject::connect(&m_leaseTimer, &QTimer::timeout, [this] { takeOverEndedClients(); });
        m_leaseTimer.start();
    }
}

void DeviceRequests::takeOverEndedClients()
{
    m_switchedOn.renewLease();
    // Liveness from openings first: an opening past its time is shut whoever
    // opened it; the lease takes over what an ended client still owes.
    if (!m_switchedOn.takeOverLeftOn())
        return;
    // Not only at the next login: a door a killed client left open on a
    // steady link would stay open.
    for (auto it = m_serials.cbegin(); it != m_serials.cend(); ++it) {
        if (!m_calls.isOnline(it.key()))
            continue;
        QList<int> elsewhere;
        for (int output : m_switchedOn.owedAtLogin(it.key(), it.value(), &elsewhere, serialShared(it.key())))
            switchOutputOff(it.key(), output);
    }
}

bool DeviceRequests::serialShared(const QString &deviceId) const
{
    const QString serial = m_serials.value(deviceId);
    if (serial.isEmpty())
        return false;
    for (auto it = m_serials.cbegin(); it != m_serials.cend(); ++it) {
        if (it.key() != deviceId && it.value() == serial)
            return true;
    }
    return false;
}

namespace {

const int32_t *rectangleOrZero(const int32_t *rectangle)
{
    static const int32_t zero[4] = {0, 0, 0, 0};
    return rectangle ? rectangle : zero;
}

// An unreadable time would go out as 1970: such a request is refused instead.
bool timesReadable(const QString &start, const QString &end)
{
    bool startOk = false, endOk = false;
    LogicRequest::localTimeToSeconds(start, &startOk);
    LogicRequest::localTimeToSeconds(end, &endOk);
    return startOk && endOk;
}

// The zoom requests: the online check, then the block built around a copy of the
// rectangle (all zero when none is given) and posted.
int postZoom(const LogicLibraryCalls &calls, RequestPoster &poster, const QString &deviceId,
             const int32_t *rectangle, int wait,
             const std::function<LogicMessage(const LogicRequest::Rectangle &)> &build)
{
    // Checked before the rectangle block is made: an offline device gets nothing.
    if (!calls.isOnline(deviceId))
        return -1;
    const int32_t *r = rectangleOrZero(rectangle);
    const LogicRequest::Rectangle copy = {r[0], r[1], r[2], r[3]};
    LogicMessage block = build(copy);
    // A post the library refused is not taken.
    return poster.post(block, LogicRequest::waitFlag(block.code, wait)) == 0 ? 0 : -1;
}

} // namespace

int DeviceRequests::startRealPlay(int *window, int *stream, int *channel, const QString &deviceId)
{
    LogicMessage block = LogicRequest::startRealPlay(deviceId, valueOf(channel), valueOf(stream), valueOf(window));
    return m_poster.postIfOnline(deviceId, block, LogicRequest::waitFlag(CMD_START_REAL_PLAY));
}

int DeviceRequests::stopRealPlay(int *window, int *stream, int *channel, const QString &deviceId)
{
    LogicMessage block = LogicRequest::stopRealPlay(deviceId, valueOf(channel), valueOf(stream), valueOf(window));
    m_poster.post(block, LogicRequest::waitFlag(CMD_STOP_REAL_PLAY));
    return 0;
}

int DeviceRequests::startRecord(int *channel, int *window, const QString &deviceId, const QString &filePath, int *value,
                                int wait)
{
    LogicMessage block =
        LogicRequest::startRecord(deviceId, valueOf(channel), valueOf(window), filePath, valueOf(value));
    return m_poster.postIfOnline(deviceId, block, LogicRequest::waitFlag(CMD_START_RECORD, wait));
}

int DeviceRequests::stopRecord(int *channel, int *window, const QString &deviceId, int wait)
{
    LogicMessage block = LogicRequest::stopRecord(deviceId, valueOf(channel), valueOf(window));
    m_poster.post(block, LogicRequest::waitFlag(CMD_STOP_RECORD, wait));
    return 0;
}

int DeviceRequests::capturePicture(int *channel, int *stream, PLAYDATA *play, const QString &deviceId,
                                   const QString &picturePath)
{
    LogicMessage block =
        LogicRequest::capturePicture(deviceId, valueOf(channel), valueOf(stream), play ? play->hwnd : 0, picturePath);
    return m_poster.postIfOnline(deviceId, block, LogicRequest::waitFlag(CMD_CAPTURE));
}

int DeviceRequests::capturePlaybackPicture(const QString &deviceId, int *channel, int *window,
                                           const QString &picturePath, int stream)
{
    LogicMessage block =
        LogicRequest::capturePlaybackPicture(deviceId, valueOf(channel), valueOf(window), picturePath, stream);
    return m_poster.postIfOnline(deviceId, block, LogicRequest::waitFlag(CMD_CAPTURE_PLAYBACK));
}

int DeviceRequests::openMagnify(int *stream, int *open, const QString &deviceId, int *videoWindow, int *magnifierWindow,
                                const int32_t *rectangle, int playback, int wait)
{
    return postZoom(m_calls, m_poster, deviceId, rectangle, wait, [&](const LogicRequest::Rectangle &copy) {
        return LogicRequest::openMagnify(deviceId, valueOf(stream), valueOf(open), valueOf(videoWindow),
                                         valueOf(magnifierWindow), copy, playback == 1);
    });
}

int DeviceRequests::setMagnifyRect(const QString &deviceId, int *param2, int *param1, int *param3, int *param4,
                                   const int32_t *rectangle, int playback, int wait)
{
    return postZoom(m_calls, m_poster, deviceId, rectangle, wait, [&](const LogicRequest::Rectangle &copy) {
        return LogicRequest::setMagnifyRect(deviceId, valueOf(param1), valueOf(param2), valueOf(param3),
                                            valueOf(param4), copy, playback == 1);
    });
}

int DeviceRequests::searchRecord(int *recordClass, int *subType, int *channel, const QString &start, const QString &end,
                                 const QString &deviceId, const QString &cardText, int flag)
{
    if (!timesReadable(start, end))
        return -1;
    LogicMessage block = LogicRequest::searchRecord(deviceId, valueOf(recordClass), valueOf(subType), valueOf(channel),
                                                    start, end, cardText, flag);
    m_poster.post(block, LogicRequest::waitFlag(CMD_SEARCH_RECORD));
    return 0;
}

int DeviceRequests::startPlayback(int *window, int *channel, const QString &deviceId, const RecordAttribute &descriptor,
                                  int value)
{
    LogicMessage block = LogicRequest::startPlayback(deviceId, valueOf(channel), valueOf(window), descriptor, value);
    return m_poster.postIfOnline(deviceId, block, LogicRequest::waitFlag(CMD_START_PLAYBACK));
}

int DeviceRequests::startPlaybackByTime(const QString &deviceId, int channel, int window, const QString &start,
                                        const QString &end)
{
    if (!timesReadable(start, end))
        return -1;
    LogicMessage block = LogicRequest::startPlaybackByTime(deviceId, channel, window, start, end);
    return m_poster.postIfOnline(deviceId, block, LogicRequest::waitFlag(CMD_START_PLAYBACK));
}

void DeviceRequests::stopPlayback(const QString &deviceId, int *channel, int window)
{
    LogicMessage block = LogicRequest::stopPlayback(deviceId, valueOf(channel), window);
    m_poster.post(block, LogicRequest::waitFlag(CMD_STOP_PLAYBACK));
}

int DeviceRequests::pausePlayback(int *channel, int *window, const QString &deviceId, int value)
{
    LogicMessage block = LogicRequest::pausePlayback(deviceId, valueOf(channel), valueOf(window), value);
    return m_poster.postIfOnline(deviceId, block, LogicRequest::waitFlag(CMD_PAUSE_PLAYBACK));
}

int DeviceRequests::controlPlayback(const QString &deviceId, int channel, int param3, int wait, int param4)
{
    LogicMessage block = LogicRequest::controlPlayback(deviceId, channel, param3, param4);
    return m_poster.postIfOnline(deviceId, block, LogicRequest::waitFlag(CMD_PLAYBACK_CONTROL, wait));
}

int DeviceRequests::synchPlayback(const QString &deviceId, int *param3, int *channel, int *param4)
{
    LogicMessage block = LogicRequest::synchPlayback(deviceId, valueOf(channel), valueOf(param3), valueOf(param4));
    return m_poster.postIfOnline(deviceId, block, LogicRequest::waitFlag(CMD_SYNCH_PLAYBACK));
}

void DeviceRequests::saveRecordAs(int param3, int param4, const QString &deviceId)
{
    LogicMessage block = LogicRequest::saveRecordAs(deviceId, param3, param4);
    m_poster.post(block, LogicRequest::waitFlag(CMD_SAVE_RECORD_AS));
}

void DeviceRequests::stopSaveRecordAs(int key)
{
    LogicMessage block = LogicRequest::stopSaveRecordAs(key);
    m_poster.post(block, LogicRequest::waitFlag(CMD_STOP_SAVE_RECORD_AS));
}

void DeviceRequests::downloadRecord(const QString &deviceId, int channel, const RecordAttribute &descriptor,
                                    const QString &targetPath)
{
    LogicMessage block = LogicRequest::downloadRecord(deviceId, channel, descriptor, targetPath);
    m_poster.post(block, LogicRequest::waitFlag(CMD_DOWNLOAD_RECORD));
}

void DeviceRequests::stopDownloadRecord(const QString &deviceId, int *channel, const RecordAttribute &descriptor)
{
    LogicMessage block = LogicRequest::stopDownloadRecord(deviceId, valueOf(channel), descriptor);
    m_poster.post(block, LogicRequest::waitFlag(CMD_STOP_DOWNLOAD));
}

void DeviceRequests::ptzControl(const QString &deviceId, int *direction, int *channel, int *speed, int start)
{
    LogicMessage block =
        LogicRequest::ptzControl(deviceId, valueOf(channel), valueOf(direction), valueOf(speed), start);
    m_poster.post(block, LogicRequest::waitFlag(CMD_PTZ));
}

void DeviceRequests::ptzLensControl(const QString &deviceId, int *channel, int *plusOrMinus, int *lensGroup, int *speed,
                                    int start)
{
    LogicMessage block = LogicRequest::ptzLensControl(deviceId, valueOf(channel), valueOf(plusOrMinus),
                                                      valueOf(lensGroup), valueOf(speed), start);
    m_poster.post(block, LogicRequest::waitFlag(CMD_PTZ_LENS));
}

void DeviceRequests::presetControl(const QString &deviceId, int *channel, int *command, const QString &presetName,
                                   int *presetNumber)
{
    LogicMessage block =
        LogicRequest::presetControl(deviceId, valueOf(channel), valueOf(command), presetName, valueOf(presetNumber));
    m_poster.post(block, LogicRequest::waitFlag(CMD_PRESET));
}

void DeviceRequests::ptz3DPosition(const QString &deviceId, int channel, int param1, int param3, int param4)
{
    LogicMessage block = LogicRequest::ptz3DPosition(deviceId, channel, param1, param3, param4);
    m_poster.post(block, LogicRequest::waitFlag(CMD_PTZ_3D));
}

int DeviceRequests::startTalk(const QString &deviceId, int *param1, int *channel)
{
    LogicMessage block = LogicRequest::startTalk(deviceId, valueOf(channel), valueOf(param1));
    return m_poster.postIfOnline(deviceId, block, LogicRequest::waitFlag(CMD_START_TALK));
}

void DeviceRequests::stopTalk(const QString &deviceId, int *channel)
{
    LogicMessage block = LogicRequest::stopTalk(deviceId, valueOf(channel));
    m_poster.post(block, LogicRequest::waitFlag(CMD_STOP_TALK));
}

int DeviceRequests::setAlarmOutput(int output, int value, const QString &deviceId)
{
    if (value == 0)
        return switchOutputOff(deviceId, output) ? 0 : -1;
    if (!m_calls.isOnline(deviceId))
        return -1;
    // An opening still running keeps its own off, at its time.
    const bool opening = m_switchedOn.isOn(deviceId, output);
    // Written down before it goes out: a client that ends while the output is
    // on still knows to switch it off at the next start.
    m_switchedOn.switchedOn(deviceId, m_serials.value(deviceId), output);
    LogicMessage block = LogicRequest::setAlarmOutput(deviceId, output, value);
    const int posted = m_poster.post(block, LogicRequest::waitFlag(CMD_ALARM_OUTPUT));
    if (posted == 0)
        return 0;
    // What the library answered does not say whether it took the post: the
    // output may be on, told as not opened. Its off goes at once, unless an
    // opening runs there.
    qCWarning(lcCore) << "the switch-on of output" << output << "of device" << deviceId << "came back" << posted;
    if (!opening)
        switchOutputOff(deviceId, output);
    return -1;
}

bool DeviceRequests::switchOutputOff(const QString &deviceId, int output)
{
    // Another device answers under this id: the off stays owed to its own.
    if (!m_switchedOn.heldBy(deviceId, output, m_serials.value(deviceId))) {
        m_switchedOn.owe(deviceId, output);
        return false;
    }
    const int connection = m_connectionOf ? m_connectionOf(deviceId) : 0;
    // Another client's opening there: its own off comes at its end. This one
    // waits, but no longer than that opening should last.
    const qint64 waits = m_switchedOn.offTurn(deviceId, output, m_serials.value(deviceId), connection);
    if (waits > 0) {
        qCInfo(lcCore) << "the off of output" << output << "of device" << deviceId << "waits" << waits
                       << "ms: another client of the folder has it on";
        deferOff(deviceId, output, waits);
        return true;
    }
    LogicMessage block = LogicRequest::setAlarmOutput(deviceId, output, 0);
    const bool takenOver = m_switchedOn.takenOver(deviceId, output);
    const qint64 opened = m_switchedOn.openedAt(deviceId, output);
    const QString openedBy = m_switchedOn.openedBy(deviceId, output);
    if (m_poster.postIfOnline(deviceId, block, LogicRequest::waitFlag(CMD_ALARM_OUTPUT)) == 0) {
        // Taken is not heard: a link dead but not yet known takes it too.
        m_switchedOn.sent(deviceId, output, connection);
        offTaken(deviceId, output);
        if (takenOver && m_othersOpeningSwitchedOff)
            m_othersOpeningSwitchedOff(deviceId, output, opened, openedBy);
        return true;
    }
    m_switchedOn.owe(deviceId, output);
    // Refused while the device is there: no login may come to carry it.
    const QPair<QString, int> refused{deviceId, output};
    if (m_calls.isOnline(deviceId) && !m_refusedOffs.contains(refused)) {
        m_refusedOffs.append(refused);
        if (!m_retryTimer.isActive())
            m_retryTimer.start();
        qCWarning(lcCore) << "the off of output" << output << "of device" << deviceId << "was refused; it goes again in"
                          << m_retryTimer.interval() << "ms";
    }
    return false;
}

void DeviceRequests::deferOff(const QString &deviceId, int output, qint64 waits)
{
    m_deferredOffs.insert({deviceId, output}, now() + waits);
}

void DeviceRequests::sendDeferredOffs()
{
    if (m_deferredOffs.isEmpty())
        return;
    const qint64 at = now();
    QList<QPair<QString, int>> due;
    for (auto it = m_deferredOffs.cbegin(); it != m_deferredOffs.cend(); ++it) {
        if (it.value() <= at)
            due << it.key();
    }
    for (const auto &off : qAsConst(due)) {
        m_deferredOffs.remove(off);
        // Switched on again since (its own off takes over), or sent at a login.
        if (m_switchedOn.contains(off.first, off.second) && !m_switchedOn.owedBy(off.first).contains(off.second))
            continue;
        // Offline: owed, the login carries it.
        if (m_calls.isOnline(off.first))
            switchOutputOff(off.first, off.second);
    }
}

qint64 DeviceRequests::nextOffDueMs() const
{
    qint64 next = -1;
    for (qint64 due : m_deferredOffs) {
        if (next < 0 || due < next)
            next = due;
    }
    for (const Repeat &repeat : m_repeats) {
        const qint64 due = repeat.sentAtMs + qint64(repeat.repeated + 1) * kOffRepeatMs;
        if (next < 0 || due < next)
            next = due;
    }
    return next;
}

qint64 DeviceRequests::now() const
{
    return m_now ? m_now() : m_clock.elapsed();
}

void DeviceRequests::offTaken(const QString &deviceId, int output)
{
    m_repeats.insert({deviceId, output}, Repeat{now(), 0});
}

void DeviceRequests::sendDueOffs()
{
    sendDeferredOffs();
    if (m_repeats.isEmpty())
        return;
    const qint64 at = now();
    QList<QPair<QString, int>> due;
    for (auto it = m_repeats.cbegin(); it != m_repeats.cend(); ++it) {
        if (at >= it->sentAtMs + qint64(it->repeated + 1) * kOffRepeatMs)
            due << it.key();
    }
    for (const auto &off : qAsConst(due))
        repeatOff(off.first, off.second);
}

void DeviceRequests::repeatOff(const QString &deviceId, int output)
{
    const QPair<QString, int> key{deviceId, output};
    Repeat &repeat = m_repeats[key];
    // Switched on again (its own off takes over), or its link's loss told
    // (owed: the next login carries it), or forgotten.
    if (!m_switchedOn.contains(deviceId, output) || m_switchedOn.isOn(deviceId, output)
        || m_switchedOn.owedBy(deviceId).contains(output) || !m_calls.isOnline(deviceId)) {
        m_repeats.remove(key);
        return;
    }
    const int connection = m_connectionOf ? m_connectionOf(deviceId) : 0;
    // Another client's opening began since: its own offs take over, and this
    // one is done.
    if (m_switchedOn.offTurn(deviceId, output, m_serials.value(deviceId), connection) > 0) {
        m_repeats.remove(key);
        m_switchedOn.remove(deviceId, output);
        return;
    }
    LogicMessage block = LogicRequest::setAlarmOutput(deviceId, output, 0);
    m_poster.postIfOnline(deviceId, block, LogicRequest::waitFlag(CMD_ALARM_OUTPUT));
    if (++repeat.repeated < kOffRepeats)
        return;
    // Past the bound of a link dead unnoticed: had this link died, its loss
    // would have been told (and the off owed). Nothing more is owed.
    m_repeats.remove(key);
    m_switchedOn.remove(deviceId, output);
}

void DeviceRequests::retryRefusedOffs()
{
    const QList<QPair<QString, int>> refused = m_refusedOffs;
    m_refusedOffs.clear();
    // Set first, so that an off refused again is told when it goes next.
    m_retryTimer.setInterval(std::min(m_retryTimer.interval() * 2, kRefusedOffRetryLongestMs));
    for (const auto &off : refused) {
        // Sent since (a login), switched on again, or its device went: the
        // login of the device carries what is still owed.
        if (m_switchedOn.owedBy(off.first).contains(off.second) && m_calls.isOnline(off.first))
            switchOutputOff(off.first, off.second);
    }
    if (m_refusedOffs.isEmpty()) {
        m_retryTimer.stop();
        m_retryTimer.setInterval(kRefusedOffRetryMs);
    }
}

void DeviceRequests::connectionsEnded(const QString &deviceId, int endsBelow)
{
    // Whatever ended them, their offs may not have been heard: owed, sent
    // at the next login (the repeats stop).
    if (endsBelow > 0)
        m_switchedOn.connectionsEnded(deviceId, endsBelow);
}

QList<int> DeviceRequests::letGoOfOutputs(const QString &deviceId)
{
    // None of them is proven off, and nothing reaches the device any more.
    // One whose device's serial is known stays owed: the device added again
    // (under any id) gets it at its login.
    const QList<int> outputs = m_switchedOn.outputsOf(deviceId);
    for (int output : outputs) {
        m_switchedOn.letGo(deviceId, output);
        m_refusedOffs.removeAll({deviceId, output});
    }
    // Gone: a device added again with its serial is that device, not another.
    m_serials.remove(deviceId);
    return outputs;
}

void DeviceRequests::switchOffAllOutputs()
{
    for (const QString &deviceId : m_switchedOn.devices())
        switchOffOutputsOf(deviceId);
}

void DeviceRequests::switchOffOutputsOf(const QString &deviceId, const QList<int> &spared)
{
    for (int output : m_switchedOn.outputsOf(deviceId)) {
        if (!spared.contains(output))
            switchOutputOff(deviceId, output);
    }
}

QList<int> DeviceRequests::sendOwedOffs(const QString &deviceId, const QString &serial)
{
    m_serials.insert(deviceId, serial);
    QList<int> elsewhere;
    for (int output : m_switchedOn.owedAtLogin(deviceId, serial, &elsewhere, serialShared(deviceId)))
        switchOutputOff(deviceId, output);
    for (int output : qAsConst(elsewhere))
        m_refusedOffs.removeAll({deviceId, output});
    return elsewhere;
}

void DeviceRequests::initFaceLibrary(const QString &configurationFile)
{
    LogicMessage block = LogicRequest::initFaceLibrary(configurationFile);
    m_poster.post(block, LogicRequest::waitFlag(CMD_FACE_INIT));
}

int DeviceRequests::resetFaceLibrary()
{
    LogicMessage block = LogicRequest::resetFaceLibrary();
    return m_poster.post(block, LogicRequest::waitFlag(CMD_FACE_RESET));
}

int DeviceRequests::addFaceFeature(int personId, void *feature)
{
    LogicMessage block = LogicRequest::addFaceFeature(personId, feature);
    return m_poster.post(block, LogicRequest::waitFlag(CMD_FACE_ADD));
}

int DeviceRequests::matchFaceFeature(int param1, void *feature, int param2, int param3)
{
    LogicMessage block = LogicRequest::matchFaceFeature(param1, feature, param2, param3);
    return m_poster.post(block, LogicRequest::waitFlag(CMD_FACE_MATCH));
}

void DeviceRequests::getDecoderInfo(int param3, int param4, int decoderId)
{
    LogicMessage block = LogicRequest::getDecoderInfo(decoderId, param3, param4);
    m_poster.post(block, LogicRequest::waitFlag(CMD_DECODER_INFO));
}

void DeviceRequests::getDecoderConfig(int param3, int param4, int decoderId)
{
    LogicMessage block = LogicRequest::getDecoderConfig(decoderId, param3, param4);
    m_poster.post(block, LogicRequest::waitFlag(CMD_DECODER_INFO));
}

void DeviceRequests::setDecoderSplit(int param3, int windowCount, int decoderId)
{
    LogicMessage block = LogicRequest::setDecoderSplit(decoderId, param3, windowCount);
    m_poster.post(block, LogicRequest::waitFlag(CMD_DECODER_SPLIT));
}

void DeviceRequests::decodeSetWindow(void *windowBlock, int decoderId, int param3, int param4)
{
    LogicMessage block = LogicRequest::decodeSetWindow(windowBlock, decoderId, param3, param4);
    m_poster.post(block, LogicRequest::waitFlag(CMD_DECODER_PLAY));
}

void DeviceRequests::decodeStartPlay(void *decoderBlock, int decoderId)
{
    LogicMessage block = LogicRequest::decodeStartPlay(decoderBlock, decoderId);
    m_poster.post(block, LogicRequest::waitFlag(CMD_DECODER_PLAY));
}

void DeviceRequests::decodeStopAll(int decoderId)
{
    LogicMessage block = LogicRequest::decodeStopAll(decoderId);
    m_poster.post(block, LogicRequest::waitFlag(CMD_DECODER_PLAY));
}

void DeviceRequests::decodeStopPlay(int param3, int param4, int decoderId)
{
    LogicMessage block = LogicRequest::decodeStopPlay(decoderId, param3, param4);
    m_poster.post(block, LogicRequest::waitFlag(CMD_DECODER_PLAY));
}

TourRule::Actions DeviceRequests::tourActions()
{
    TourRule::Actions actions;
    actions.channelPlaying = [this](const QString &deviceId, int waynum, int stream) {
        int playing = -1;
        m_calls.getChannelPlayState(deviceId, waynum, stream, &playing, nullptr, nullptr, nullptr);
        return playing > 0;
    };
    actions.close = [this](const PLAYDATA &current) {
        int window = current.hwnd;
        int stream = current.stream;
        int channel = current.waynum;
        stopRealPlay(&window, &stream, &channel, current.deviceId);
    };
    actions.open = [this](const PLAYDATA &next) {
        int window = next.hwnd;
        int stream = next.stream;
        int channel = next.waynum;
        startRealPlay(&window, &stream, &channel, next.deviceId);
    };
    return actions;
}
