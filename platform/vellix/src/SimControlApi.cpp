// Control and inspection exports (VellixSim.h).
#include "VellixSim.h"

#include "SimAlarmService.h"
#include "SimDecoderService.h"
#include "SimDownloadService.h"
#include "SimFaceService.h"
#include "SimOutputService.h"
#include "SimPatternPainter.h"
#include "SimPictures.h"
#include "SimPlaybackService.h"
#include "SimRuntime.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <climits>
#include <cstring>

namespace {

// Runs init() on each use, so an export finds the simulator started whichever one a client calls
// first. VellixSim_configure takes the instance directly instead.
SimRuntime *runtime()
{
    SimRuntime *instance = SimRuntime::instance();
    instance->init();
    return instance;
}

// Returns the full length in bytes, without the terminator, even when the text was cut. A caller
// can pass a null buffer to learn the length and come back with that length plus one. Ten bytes
// into a buffer of size 4 give three bytes, a terminator and the answer 10.
int writeText(const QByteArray &text, char *buffer, int size)
{
    if (buffer && size > 0) {
        const int length = qMin(text.size(), size - 1);
        std::memcpy(buffer, text.constData(), size_t(length));
        buffer[length] = '\0';
    }
    return text.size();
}

// A cut text is no longer valid JSON, so the caller must compare the result with its buffer size
// before parsing.
int writeJson(const QJsonArray &array, char *buffer, int size)
{
    return writeText(QJsonDocument(array).toJson(QJsonDocument::Compact), buffer, size);
}

// Null becomes an empty string. Where null must mean something else, the pointer has to be tested
// first, as VellixSim_injectSmart does.
QString utf8(const char *text)
{
    return QString::fromUtf8(text ? text : "");
}

// What `what` answers for the device at address and port (or of that serial
// number); -1 when the site has none.
template <typename Do> int onDevice(const char *address, int port, Do what)
{
    const QString where = utf8(address);
    return runtime()->withCore([&](SimCore &core) {
        const int device = core.site().findDevice(where, port);
        // The index counts into the site's device list and holds only inside this call, since a
        // later configure can renumber the devices. An action may answer -1 itself, so -1 alone
        // does not prove that the device is missing.
        return device < 0 ? -1 : what(core, device);
    });
}

} // namespace

// Takes either the JSON text itself or the path of a file that holds it. Null, an unreadable file
// and a refused site all give -1, the last two with a warning.
VELLIX_SIM_API int VellixSim_configure(const char *jsonOrPath)
{
    if (!jsonOrPath)
        return -1;
    QByteArray json(jsonOrPath);
    // Leading white space is skipped and the next character decides. Text that starts with a brace
    // is not tried as a path, even when the JSON behind it is broken.
    if (!json.trimmed().startsWith('{')) {
        QFile file(QString::fromUtf8(jsonOrPath));
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("vellix-sim: cannot read the site %s", jsonOrPath);
            return -1;
        }
        json = file.readAll();
    }
    QString error;
    if (!SimRuntime::instance()->configure(json, &error)) {
        qWarning("vellix-sim: site refused: %s", qPrintable(error));
        return -1;
    }
    return 0;
}

VELLIX_SIM_API int VellixSim_advance(int64_t milliseconds)
{
    return runtime()->advance(milliseconds);
}

// Answers in milliseconds, while VellixSim_setTime takes seconds.
VELLIX_SIM_API int64_t VellixSim_now(void)
{
    return runtime()->readCore([](SimCore &core) { return core.nowMs(); });
}

VELLIX_SIM_API void VellixSim_setTime(int64_t secondsSince1970)
{
    runtime()->setTime(secondsSince1970);
}

VELLIX_SIM_API int VellixSim_waitIdle(int timeoutMilliseconds)
{
    return runtime()->waitIdle(timeoutMilliseconds);
}

VELLIX_SIM_API int VellixSim_injectAlarm(const char *address, int port, int channel, int type, int raised)
{
    return onDevice(address, port, [&](SimCore &core, int device) { return core.alarms().injectAlarm(device, channel, type, raised); });
}

// A null smart injects an event with the defaults of SimSmartSpec.
VELLIX_SIM_API int VellixSim_injectSmart(const char *address, int port, int channel, int type,
                                         const VellixSimSmart *smart)
{
    SimSmartSpec spec;
    if (smart) {
        spec.itemCount = qMax(1, smart->itemCount);
        spec.person = utf8(smart->person);
        // Only the low 16 bits of a positive seed count, so 65537 is the same as 1. Zero and
        // negative seeds become -1.
        spec.personSeed = smart->personSeed > 0 ? smart->personSeed & 0xffff : -1;
        // For this field and the three below, null keeps the default of the spec while an empty
        // string replaces it.
        if (smart->plateNumber)
            spec.plateNumber = utf8(smart->plateNumber);
        if (smart->plateColor)
            spec.plateColor = utf8(smart->plateColor);
        if (smart->vehicleType)
            spec.vehicleType = utf8(smart->vehicleType);
        if (smart->lane)
            spec.lane = utf8(smart->lane);
        spec.raw = smart->raw != 0;
        spec.value = smart->value;
        // The flag is negative so that a structure filled with zeros still asks for a snapshot.
        spec.snapshot = smart->noSnapshot == 0;
    }
    return onDevice(address, port, [&](SimCore &core, int device) { return core.alarms().injectSmart(device, channel, type, spec); });
}

VELLIX_SIM_API int VellixSim_injectRaw(const LogicMessage *message)
{
    if (!message)
        return -1;
    return runtime()->withCore([&](SimCore &core) {
        SimNotice notice;
        notice.block = *message;
        // The empty key puts the notice in no order, and the latency is 0. SimCore::send writes
        // its running number into param6, so the caller's own value there does not arrive.
        core.send(notice, QString(), 0);
        return 0;
    });
}

VELLIX_SIM_API int VellixSim_setOnline(const char *address, int port, int online)
{
    return onDevice(address, port, [&](SimCore &core, int device) {
        core.setDeviceOnline(device, online != 0);
        return 0;
    });
}

// A negative noticeAfterMs sets no time at which the loss is noticed. A device that is already
// offline is left as it is, and the answer is still 0.
VELLIX_SIM_API int VellixSim_dropLink(const char *address, int port, int noticeAfterMs)
{
    return onDevice(address, port, [&](SimCore &core, int device) {
        core.dropLinkSilently(device, noticeAfterMs);
        return 0;
    });
}

// Also -1 when the device is known but its link was not dropped with VellixSim_dropLink.
VELLIX_SIM_API int VellixSim_restoreLink(const char *address, int port)
{
    return onDevice(address, port, [&](SimCore &core, int device) { return core.restoreLink(device) ? 0 : -1; });
}

VELLIX_SIM_API int VellixSim_moveDevice(const char *address, int port, const char *newAddress, int newPort)
{
    const QString to = utf8(newAddress);
    return onDevice(address, port, [&](SimCore &core, int device) {
        // Refused with -1 for an empty new address, or when another device already has the new
        // address and port.
        return !to.isEmpty() && core.moveDevice(device, to, newPort) ? 0 : -1;
    });
}

// Only replaces what the site expects from now on; sessions already open are not ended.
VELLIX_SIM_API int VellixSim_setCredentials(const char *address, int port, const char *user, const char *password)
{
    return onDevice(address, port, [&](SimCore &core, int device) {
        core.setCredentials(device, utf8(user), utf8(password));
        return 0;
    });
}

VELLIX_SIM_API int VellixSim_setDeviceClock(const char *address, int port, int64_t offsetSeconds)
{
    return onDevice(address, port, [&](SimCore &core, int device) {
        // The bound comes before the multiplication: at most 1000000000000 seconds become
        // 1000000000000000 milliseconds, which still fits 64 bits. An hour, 3600, becomes 3600000.
        core.setDeviceClock(device, qBound<qint64>(-1000000000000LL, offsetSeconds, 1000000000000LL) * 1000);
        return 0;
    });
}

VELLIX_SIM_API void VellixSim_shapeDownloads(int keepPercent, int stall, int times)
{
    runtime()->withCore([&](SimCore &core) { core.downloads().shape(keepPercent, stall != 0, times); });
}

// A negative delayMs drops the replies, and a result of 0 leaves the answer to the service. With
// times at 0 or less nothing is queued.
VELLIX_SIM_API void VellixSim_override(int code, int result, int delayMs, int times)
{
    runtime()->withCore([&](SimCore &core) { core.addOverride(code, result, delayMs, times); });
}

// The moment is one of the machine's clock, not of the simulated one, and it has no effect while
// the simulated clock is manual.
VELLIX_SIM_API void VellixSim_holdReplies(int code, int64_t untilMachineMs, int times)
{
    runtime()->withCore([&](SimCore &core) { core.holdReplies(code, untilMachineMs, times); });
}

VELLIX_SIM_API void VellixSim_refusePosts(int code, int times)
{
    runtime()->withCore([&](SimCore &core) { core.refusePosts(code, times); });
}

VELLIX_SIM_API void VellixSim_lateReplies(int code, int delayMs, int times)
{
    // INT_MIN leaves the result to the service. A negative delay would drop the reply, so it is
    // raised to 0. The last argument gives these replies an order of their own, so they do not
    // hold back later ones.
    runtime()->withCore([&](SimCore &core) { core.addOverride(code, INT_MIN, qMax(0, delayMs), times, true); });
}

VELLIX_SIM_API void VellixSim_postResult(int code, int result, int times)
{
    runtime()->withCore([&](SimCore &core) { core.setPostResult(code, result, times); });
}

VELLIX_SIM_API int VellixSim_answerLogoutLocally(const char *address, int port, int locally)
{
    return onDevice(address, port, [&](SimCore &core, int device) {
        core.setLogoutAnsweredLocally(device, locally != 0);
        return 0;
    });
}

VELLIX_SIM_API void VellixSim_honourSearchStop(int honour)
{
    runtime()->withCore([&](SimCore &core) { core.playback().setHonourSearchStop(honour != 0); });
}

VELLIX_SIM_API int VellixSim_honourSearchStopOf(const char *address, int port, int honour)
{
    return onDevice(address, port, [&](SimCore &core, int device) {
        core.playback().setHonourSearchStop(device, honour != 0);
        return 0;
    });
}

VELLIX_SIM_API int VellixSim_interleaveSearches(const char *address, int port, int interleave)
{
    return onDevice(address, port, [&](SimCore &core, int device) {
        core.playback().setInterleaved(device, interleave != 0);
        return 0;
    });
}

VELLIX_SIM_API void VellixSim_shapeSearches(int pauseAfterBatch, int pauseMs, int loseEnd, int times)
{
    runtime()->withCore([&](SimCore &core) {
        core.playback().shapeSearches(pauseAfterBatch, pauseMs, loseEnd != 0, times);
    });
}

VELLIX_SIM_API int VellixSim_searchBatchSize(const char *address, int port, int records)
{
    return onDevice(address, port, [&](SimCore &core, int device) {
        core.playback().setBatchSize(device, records);
        return 0;
    });
}

VELLIX_SIM_API int VellixSim_wholeRecords(const char *address, int port, int whole)
{
    return onDevice(address, port, [&](SimCore &core, int device) {
        core.playback().setWholeRecords(device, whole != 0);
        return 0;
    });
}

VELLIX_SIM_API int VellixSim_addRecording(const char *address, int port, int channel, int64_t start, int64_t end,
                                          int type)
{
    return onDevice(address, port, [&](SimCore &core, int device) {
        // The channel counts from 1 here and from 0 in validChannel, hence the minus one;
        // addRecording below gets the number that counts from 1. An empty or reversed time span is
        // refused.
        if (!core.validChannel(device, channel - 1) || end <= start || type < 0 || type > 255)
            return -1;
        SimSegment segment;
        segment.start = start;
        segment.end = end;
        segment.type = type;
        core.addRecording(device, channel, segment);
        return 0;
    });
}

VELLIX_SIM_API void VellixSim_setNextMatch(int count, const int *personIds, const int *similarities)
{
    QVector<int> ids;
    QVector<int> values;
    // Both arrays must hold count entries. If either is null, or count is not positive, two empty
    // lists are passed on.
    for (int i = 0; i < count && personIds && similarities; ++i) {
        ids.append(personIds[i]);
        values.append(similarities[i]);
    }
    runtime()->withCore([&](SimCore &core) { core.faces().setNextMatch(ids, values); });
}

// Out is filled even when the window shows nothing; all its fields are then zero and the answer is
// 0.
VELLIX_SIM_API int VellixSim_windowInfo(int window, VellixSimWindowInfo *out)
{
    VellixSimWindowInfo info;
    const bool shows = runtime()->readCore([&](SimCore &core) { return core.windowInfo(window, &info); });
    if (out)
        *out = info;
    return shows ? 1 : 0;
}

VELLIX_SIM_API int VellixSim_windowPicture(int window, int width, int height, uint32_t *pixels)
{
    SimPatternSpec spec;
    const bool shows = runtime()->readCore([&](SimCore &core) { return core.windowPattern(window, &spec); });
    // With no usable size or no buffer, the call only tells whether the window shows something.
    // The pixels stay untouched whenever no picture is drawn.
    if (!shows || width <= 0 || height <= 0 || !pixels)
        return shows ? 1 : 0;
    const QImage picture = SimPatternPainter::frame(spec, QSize(width, height), SimPatternPainter::movingClock(spec, 0))
                               .convertToFormat(QImage::Format_RGB32);
    // The target is width times height pixels of four bytes with no gap between rows. The offset
    // is computed in 64 bits because y times width can pass the range of int: 50000 times 50000 is
    // 2500000000.
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels + qint64(y) * width, picture.constScanLine(y), size_t(width) * 4);
    return 1;
}

VELLIX_SIM_API uint32_t VellixSim_channelColour(int channel)
{
    return SimPictures::channelColour(channel);
}

// One JSON object per line, oldest first, with a line end after the last one too.
VELLIX_SIM_API int VellixSim_requestLog(char *buffer, int size)
{
    const QStringList lines = runtime()->readCore([](SimCore &core) { return core.requestLog(); });
    QByteArray text;
    for (const QString &line : lines)
        text += line.toUtf8() + '\n';
    return writeText(text, buffer, size);
}

VELLIX_SIM_API void VellixSim_clearLog(void)
{
    runtime()->withCore([](SimCore &core) { core.clearRequestLog(); });
}

VELLIX_SIM_API int VellixSim_outputHistory(char *buffer, int size)
{
    return writeJson(runtime()->readCore([](SimCore &core) { return core.outputs().history(); }), buffer, size);
}

// The next VellixSim_configure that is accepted sets the log again from the environment or the
// site, so call this after it.
VELLIX_SIM_API void VellixSim_shareOutputLog(const char *path)
{
    const QString file = QString::fromUtf8(path ? path : "");
    runtime()->withCore([&](SimCore &core) { core.outputs().shareLog(file); });
}

VELLIX_SIM_API int VellixSim_outputState(const char *address, int port, int output)
{
    // Outputs are looked up by the serial number of the device and not by its index.
    return onDevice(address, port, [&](SimCore &core, int device) { return core.outputs().heard(core.site().devices.at(device).serial, output); });
}

VELLIX_SIM_API int VellixSim_decoderWindow(const char *decoderId, int window, void *block)
{
    const QByteArray id(decoderId ? decoderId : "");
    QByteArray copy;
    const int found = runtime()->readCore([&](SimCore &core) { return core.decoders().windowBlock(id, window, &copy); });
    // The caller's block must have room for DECODER_WINDOW_BLOCK_SIZE bytes. Null asks for the
    // result alone.
    if (block)
        std::memcpy(block, copy.constData(), DECODER_WINDOW_BLOCK_SIZE);
    return found;
}

VELLIX_SIM_API int VellixSim_faceLibrary(char *buffer, int size)
{
    return writeJson(runtime()->readCore([](SimCore &core) { return core.faces().library(); }), buffer, size);
}

VELLIX_SIM_API int VellixSim_files(char *buffer, int size)
{
    return writeJson(runtime()->readCore([](SimCore &core) { return core.files().toJson(); }), buffer, size);
}

VELLIX_SIM_API int VellixSim_socketName(char *buffer, int size)
{
    return writeText(runtime()->socketName().toUtf8(), buffer, size);
}
