/*
 * Runs text commands against the simulator: one JSON object comes in, one compact JSON object goes
 * out. execute looks up the "cmd" value in the table from handlers(), and the handler found there
 * reads its fields, calls a VellixSim_ export and turns the return value into an answer. Every
 * answer carries "ok", and a failed one also carries "error". Fields missing from a command fall
 * back to defaults in the handlers, so a command can name just what it wants to change. Nothing is
 * kept here between commands except the table itself.
 */
#include "SimCommandInterpreter.h"

#include "SimNotice.h"
#include "SimRecords.h"
#include "SimSite.h"
#include "VellixSim.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using Handler = std::function<QJsonObject(const QJsonObject &)>;

// Inserts "ok" last, so a field of that name passed in by a handler would be overwritten.
QJsonObject ok(QJsonObject fields = {})
{
    fields.insert(QStringLiteral("ok"), true);
    return fields;
}

QJsonObject failed(const QString &message)
{
    return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), message}};
}

// A negative count means failure, while zero is a success: a known device without sessions answers
// {"ok":true,"sent":0}.
QJsonObject countResult(int count, const QString &unknown)
{
    return count < 0 ? failed(unknown) : ok({{QStringLiteral("sent"), count}});
}

// Reads a text-returning export into JSON.
QJsonValue readJson(int (*reader)(char *, int))
{
    // The first call, without a buffer, just asks for the length. The second gets one byte more
    // for the terminating zero, and chop removes that byte because the JSON parser would take it
    // for trailing garbage. A text of 10 bytes thus uses a buffer of 11. Text that isn't a JSON
    // array comes back as an empty array.
    const int length = reader(nullptr, 0);
    QByteArray text(length + 1, '\0');
    reader(text.data(), text.size());
    text.chop(1);
    return QJsonDocument::fromJson(text).array();
}

// A missing key or a value that isn't a string gives an empty array, never null data. Handlers
// pass constData() of the result straight into a call, which works because the temporary lives
// until the full expression ends.
QByteArray utf8(const QJsonObject &command, const char *key)
{
    return command.value(QLatin1String(key)).toString().toUtf8();
}

// Sets a device's knob from the command's address and port; fails for an unknown device.
QJsonObject deviceSetting(int (*set)(const char *, int, int), const QJsonObject &command, int value)
{
    // A missing port is passed on as 0.
    const int result = set(utf8(command, "address").constData(), command.value(QStringLiteral("port")).toInt(0), value);
    return result < 0 ? failed(QStringLiteral("unknown device")) : ok();
}

// The command's "on" (true when absent) as 1 or 0.
int onOf(const QJsonObject &command)
{
    return command.value(QStringLiteral("on")).toBool(true) ? 1 : 0;
}

QJsonObject injectSmart(const QJsonObject &command)
{
    // These arrays need names of their own: smart holds bare pointers into them, so they must live
    // until VellixSim_injectSmart returns. Temporaries would be gone by then.
    const QByteArray person = utf8(command, "person");
    const QByteArray plate = utf8(command, "plate");
    const QByteArray colour = utf8(command, "color");
    const QByteArray vehicle = utf8(command, "vehicle");
    const QByteArray lane = utf8(command, "lane");
    VellixSimSmart smart{};
    smart.itemCount = command.value(QStringLiteral("items")).toInt(1);
    // An absent text and an empty one look alike here, and both are passed as null instead of an
    // empty string. The same goes for the plate, colour, vehicle and lane below.
    smart.person = person.isEmpty() ? nullptr : person.constData();
    smart.personSeed = command.value(QStringLiteral("seed")).toInt(0);
    smart.plateNumber = plate.isEmpty() ? nullptr : plate.constData();
    smart.plateColor = colour.isEmpty() ? nullptr : colour.constData();
    smart.vehicleType = vehicle.isEmpty() ? nullptr : vehicle.constData();
    smart.lane = lane.isEmpty() ? nullptr : lane.constData();
    smart.raw = command.value(QStringLiteral("raw")).toBool(false) ? 1 : 0;
    smart.value = command.value(QStringLiteral("value")).toInt(0);
    // The command's flag is inverted: "snapshot" is on by default, and that matches 0 in the
    // zeroed struct.
    smart.noSnapshot = command.value(QStringLiteral("snapshot")).toBool(true) ? 0 : 1;
    // Without further fields this raises type 151 on channel 1.
    return countResult(VellixSim_injectSmart(utf8(command, "address").constData(), command.value(QStringLiteral("port")).toInt(0),
                                             command.value(QStringLiteral("channel")).toInt(1),
                                             command.value(QStringLiteral("type")).toInt(151), &smart),
                       QStringLiteral("unknown device"));
}

QJsonObject injectRaw(const QJsonObject &command)
{
    LogicMessage block;
    // Clears the fields no command key reaches, so that no stack contents travel in the block.
    std::memset(&block, 0, sizeof block);
    block.code = command.value(QStringLiteral("code")).toInt();
    block.param1 = command.value(QStringLiteral("p1")).toInt();
    block.param2 = command.value(QStringLiteral("p2")).toInt();
    block.param3 = command.value(QStringLiteral("p3")).toInt();
    block.param4 = command.value(QStringLiteral("p4")).toInt();
    // Read as a double because toInt would give the default for values beyond 32 bits. Whole
    // numbers stay exact up to 2^53.
    block.param5 = qint64(command.value(QStringLiteral("p5")).toDouble());
    block.count = command.value(QStringLiteral("count")).toInt();
    // The size of the target field goes along with each text, as the fields are fixed arrays and
    // the command's text can be of any length.
    simCopyText(block.text1, sizeof block.text1, utf8(command, "t1"));
    simCopyText(block.text2, sizeof block.text2, utf8(command, "t2"));
    simCopyText(block.text3, sizeof block.text3, utf8(command, "t3"));
    VellixSim_injectRaw(&block);
    return ok();
}

QJsonObject windowInfo(const QJsonObject &command)
{
    VellixSimWindowInfo info;
    // The result fills just "shows"; a window that shows nothing still gets an "ok" answer, not a
    // failure.
    const int shows = VellixSim_windowInfo(command.value(QStringLiteral("window")).toInt(), &info);
    static const char *const kinds[] = {"none", "live", "playback", "file", "zoom"};
    // The clamp keeps the index inside the five names, so a kind of 7 would read "zoom". The
    // 64-bit position and frame count are turned into doubles below, since JSON numbers are
    // doubles in Qt.
    return ok({{QStringLiteral("kind"), QLatin1String(kinds[qBound(0, info.kind, 4)])},
               {QStringLiteral("shows"), shows == 1},
               {QStringLiteral("id"), QString::fromUtf8(info.id)},
               {QStringLiteral("channel"), info.channel},
               {QStringLiteral("stream"), info.stream},
               {QStringLiteral("position"), double(info.position)},
               {QStringLiteral("paused"), info.paused},
               {QStringLiteral("step"), info.step},
               {QStringLiteral("speed"), info.speed},
               {QStringLiteral("frames"), double(info.frames)},
               {QStringLiteral("pan"), info.pan},
               {QStringLiteral("tilt"), info.tilt},
               {QStringLiteral("zoom"), info.zoom},
               {QStringLiteral("width"), info.width},
               {QStringLiteral("height"), info.height},
               {QStringLiteral("recording"), info.recording},
               {QStringLiteral("file"), QString::fromUtf8(info.file)}});
}

QJsonObject decoderWindow(const QJsonObject &command)
{
    // The block is a flat byte layout: the index at offset 0, the number of entries at 4, and the
    // entries from offset 8 on, each DECODER_SOURCE_ENTRY_SIZE bytes long. It starts zeroed, so
    // bytes the export leaves alone read as 0.
    QByteArray block(DECODER_WINDOW_BLOCK_SIZE, '\0');
    const int found = VellixSim_decoderWindow(utf8(command, "decoder").constData(),
                                              command.value(QStringLiteral("window")).toInt(), block.data());
    // Negative means the decoder isn't known; 1 means the window has been set, and any other value
    // still answers "ok" but with "set" false.
    if (found < 0)
        return failed(QStringLiteral("unknown decoder"));
    QJsonArray entries;
    // The count comes out of the block itself, so it is held to 0 to 16 before it steers reads
    // from the buffer.
    const int count = qBound(0, SimRecords::int32At(block.constData(), 4), 16);
    for (int i = 0; i < count; ++i) {
        const char *entry = block.constData() + 8 + DECODER_SOURCE_ENTRY_SIZE * i;
        // The offsets count from the start of the entry: the address takes 128 bytes from 20 and
        // ends at 148, where the port begins; the user's 16 bytes follow at 152. The channel is
        // stored zero-based and answered one-based, so a stored 2 reads as 3.
        entries.append(QJsonObject{{QStringLiteral("channel"), SimRecords::int32At(entry, 4) + 1},
                                   {QStringLiteral("frameType"), SimRecords::int32At(entry, 8)},
                                   {QStringLiteral("playTime"), SimRecords::int32At(entry, 12)},
                                   {QStringLiteral("address"), QString::fromUtf8(simFieldBytes(entry + 20, 128))},
                                   {QStringLiteral("port"), SimRecords::int32At(entry, 148)},
                                   {QStringLiteral("user"), QString::fromUtf8(simFieldBytes(entry + 152, 16))}});
    }
    return ok({{QStringLiteral("set"), found == 1},
               {QStringLiteral("index"), SimRecords::int32At(block.constData(), 0)},
               {QStringLiteral("entries"), entries}});
}

QJsonObject addRecording(const QJsonObject &command)
{
    qint64 startMs = 0;
    qint64 endMs = 0;
    // An absent type is turned into 0 before the lookup, so simSegmentType never sees an undefined
    // value. A type that is present goes in as it is, number or text.
    const int type = simSegmentType(command.value(QStringLiteral("type")).isUndefined()
                                        ? QJsonValue(0) : command.value(QStringLiteral("type")));
    // Both times must parse before anything is added; there is no default span.
    if (!parseSimTime(command.value(QStringLiteral("start")), &startMs)
        || !parseSimTime(command.value(QStringLiteral("end")), &endMs))
        return failed(QStringLiteral("start and end must be seconds since 1970 or \"yyyy-MM-dd hh:mm:ss\""));
    // The parsed times are in milliseconds and the export takes seconds, so a fraction of a second
    // is dropped: 1999 becomes 1.
    const int result = VellixSim_addRecording(utf8(command, "address").constData(), command.value(QStringLiteral("port")).toInt(0),
                                              command.value(QStringLiteral("channel")).toInt(1), startMs / 1000,
                                              endMs / 1000, type);
    return result < 0 ? failed(QStringLiteral("unknown device, channel or type, or an empty span")) : ok();
}

QJsonObject setNextMatch(const QJsonObject &command)
{
    const QJsonArray ids = command.value(QStringLiteral("ids")).toArray();
    const QJsonArray similarities = command.value(QStringLiteral("similarities")).toArray();
    std::vector<int> idValues;
    std::vector<int> similarityValues;
    // Ids and similarities pair up by position, and the longer list is cut to the shorter: three
    // ids with two similarities give two matches. The two vectors therefore have equal length, as
    // the single count passed below requires.
    for (int i = 0; i < ids.size() && i < similarities.size(); ++i) {
        idValues.push_back(ids.at(i).toInt());
        similarityValues.push_back(similarities.at(i).toInt());
    }
    VellixSim_setNextMatch(int(idValues.size()), idValues.data(), similarityValues.data());
    return ok();
}

// Gives the one table that both the lookup and "help" use, so a new entry is callable and listed
// at once.
const std::vector<std::pair<const char *, Handler>> &handlers()
{
    // Built at the first call and then kept, so references to it stay valid. The order here is the
    // order in which "help" lists the names.
    static const std::vector<std::pair<const char *, Handler>> table = {
        {"configure", [](const QJsonObject &c) {
             // An inline "site" object is turned back into JSON text and wins over "path"; the
             // same argument of the export carries either one.
             const QByteArray site = c.contains(QStringLiteral("site"))
                 ? QJsonDocument(c.value(QStringLiteral("site")).toObject()).toJson(QJsonDocument::Compact)
                 : utf8(c, "path");
             return VellixSim_configure(site.constData()) == 0 ? ok() : failed(QStringLiteral("site refused"));
         }},
        {"advance", [](const QJsonObject &c) {
             // The new time is read after the advance, so the answer shows where the clock ended
             // up.
             return VellixSim_advance(qint64(c.value(QStringLiteral("ms")).toDouble())) == 0
                 ? ok({{QStringLiteral("now"), double(VellixSim_now())}})
                 : failed(QStringLiteral("refused"));
         }},
        {"now", [](const QJsonObject &) { return ok({{QStringLiteral("now"), double(VellixSim_now())}}); }},
        {"setTime", [](const QJsonObject &c) {
             VellixSim_setTime(qint64(c.value(QStringLiteral("seconds")).toDouble()));
             return ok({{QStringLiteral("now"), double(VellixSim_now())}});
         }},
        {"waitIdle", [](const QJsonObject &c) {
             // Running into the timeout is not a failure: the answer is "ok" with "idle" false, so
             // the caller has to look at "idle".
             return ok({{QStringLiteral("idle"), VellixSim_waitIdle(c.value(QStringLiteral("timeoutMs")).toInt(5000)) == 1}});
         }},
        {"injectAlarm", [](const QJsonObject &c) {
             return countResult(VellixSim_injectAlarm(utf8(c, "address").constData(), c.value(QStringLiteral("port")).toInt(0),
                                                      c.value(QStringLiteral("channel")).toInt(1),
                                                      c.value(QStringLiteral("type")).toInt(2),
                                                      c.value(QStringLiteral("raised")).toInt(1)),
                                QStringLiteral("unknown device"));
         }},
        {"injectSmart", injectSmart},
        {"injectRaw", injectRaw},
        {"setOnline", [](const QJsonObject &c) {
             // Has its own key instead of "on", but is likewise true when absent.
             return deviceSetting(VellixSim_setOnline, c, c.value(QStringLiteral("online")).toBool(true) ? 1 : 0);
         }},
        {"dropLink", [](const QJsonObject &c) {
             // Without "noticeAfterMs" the value passed is -1, which keeps "not given" apart from
             // a notice after 0 ms.
             return deviceSetting(VellixSim_dropLink, c, c.value(QStringLiteral("noticeAfterMs")).toInt(-1));
         }},
        {"restoreLink", [](const QJsonObject &c) {
             const int result = VellixSim_restoreLink(utf8(c, "address").constData(), c.value(QStringLiteral("port")).toInt(0));
             return result < 0 ? failed(QStringLiteral("unknown device or link not dropped")) : ok();
         }},
        {"moveDevice", [](const QJsonObject &c) {
             const int result = VellixSim_moveDevice(utf8(c, "address").constData(), c.value(QStringLiteral("port")).toInt(0),
                                                     utf8(c, "newAddress").constData(),
                                                     c.value(QStringLiteral("newPort")).toInt(8000));
             return result < 0 ? failed(QStringLiteral("unknown device, or another device at the new address")) : ok();
         }},
        {"setCredentials", [](const QJsonObject &c) {
             const int result = VellixSim_setCredentials(utf8(c, "address").constData(), c.value(QStringLiteral("port")).toInt(0),
                                                         utf8(c, "user").constData(), utf8(c, "password").constData());
             return result < 0 ? failed(QStringLiteral("unknown device")) : ok();
         }},
        {"setDeviceClock", [](const QJsonObject &c) {
             // Either an offset in seconds or the time the device's clock is to show now.
             qint64 offset = qint64(c.value(QStringLiteral("offsetSeconds")).toDouble());
             qint64 timeMs = 0;
             if (c.contains(QStringLiteral("time"))) {
                 // A "time" that doesn't parse ends the command before the device's clock is
                 // touched, even if a usable "offsetSeconds" is present.
                 if (!parseSimTime(c.value(QStringLiteral("time")), &timeMs))
                     return failed(QStringLiteral("time must be seconds since 1970 or \"yyyy-MM-dd hh:mm:ss\""));
                 // The offset is measured against simulated time, not the machine's: with the
                 // simulator at 10:00:00, a time of 10:00:30 gives 30. It replaces any
                 // "offsetSeconds" in the command and drops fractions of a second.
                 offset = (timeMs - VellixSim_now()) / 1000;
             }
             const int result = VellixSim_setDeviceClock(utf8(c, "address").constData(), c.value(QStringLiteral("port")).toInt(0), offset);
             // Answers the offset actually passed on, which tells a caller who gave a time what it
             // came to.
             return result < 0 ? failed(QStringLiteral("unknown device")) : ok({{QStringLiteral("offsetSeconds"), double(offset)}});
         }},
        {"shapeDownloads", [](const QJsonObject &c) {
             VellixSim_shapeDownloads(c.value(QStringLiteral("keepPercent")).toInt(100), c.value(QStringLiteral("stall")).toBool(false) ? 1 : 0,
                                      c.value(QStringLiteral("times")).toInt(1));
             return ok();
         }},
        {"override", [](const QJsonObject &c) {
             const QJsonValue result = c.value(QStringLiteral("result"));
             // A result that is missing or not a number becomes VELLIX_SIM_KEEP_RESULT. That way a
             // command can set just a delay, and 0 stays usable as a real result.
             VellixSim_override(c.value(QStringLiteral("code")).toInt(), result.isDouble() ? result.toInt() : VELLIX_SIM_KEEP_RESULT,
                                c.value(QStringLiteral("delayMs")).toInt(0), c.value(QStringLiteral("times")).toInt(1));
             return ok();
         }},
        {"holdReplies", [](const QJsonObject &c) {
             // The time is in machine milliseconds, too large for toInt, hence the double.
             VellixSim_holdReplies(c.value(QStringLiteral("code")).toInt(), int64_t(c.value(QStringLiteral("untilMachineMs")).toDouble()),
                                   c.value(QStringLiteral("times")).toInt(1));
             return ok();
         }},
        {"refusePosts", [](const QJsonObject &c) {
             VellixSim_refusePosts(c.value(QStringLiteral("code")).toInt(), c.value(QStringLiteral("times")).toInt(1));
             return ok();
         }},
        {"lateReplies", [](const QJsonObject &c) {
             VellixSim_lateReplies(c.value(QStringLiteral("code")).toInt(), c.value(QStringLiteral("delayMs")).toInt(0),
                                   c.value(QStringLiteral("times")).toInt(1));
             return ok();
         }},
        {"postResult", [](const QJsonObject &c) {
             VellixSim_postResult(c.value(QStringLiteral("code")).toInt(), c.value(QStringLiteral("result")).toInt(1),
                                  c.value(QStringLiteral("times")).toInt(1));
             return ok();
         }},
        {"answerLogoutLocally", [](const QJsonObject &c) { return deviceSetting(VellixSim_answerLogoutLocally, c, onOf(c)); }},
        {"outputState", [](const QJsonObject &c) {
             const int value = VellixSim_outputState(utf8(c, "address").constData(), c.value(QStringLiteral("port")).toInt(0),
                                                     c.value(QStringLiteral("output")).toInt(0));
             // Negative values are taken for an unknown device, so an output's own value has to be
             // 0 or more to be answered.
             return value < 0 ? failed(QStringLiteral("unknown device")) : ok({{QStringLiteral("value"), value}});
         }},
        {"honourSearchStop", [](const QJsonObject &c) {
             // With an address one device's, else the library's default.
             if (c.contains(QStringLiteral("address")))
                 return deviceSetting(VellixSim_honourSearchStopOf, c, onOf(c));
             VellixSim_honourSearchStop(onOf(c));
             return ok();
         }},
        {"interleaveSearches", [](const QJsonObject &c) { return deviceSetting(VellixSim_interleaveSearches, c, onOf(c)); }},
        {"shapeSearches", [](const QJsonObject &c) {
             // "pauseAfterBatch" is -1 when absent, so it differs from batch 0. The shape applies
             // once unless "times" says otherwise.
             VellixSim_shapeSearches(c.value(QStringLiteral("pauseAfterBatch")).toInt(-1),
                                     c.value(QStringLiteral("pauseMs")).toInt(0),
                                     c.value(QStringLiteral("loseEnd")).toBool(false) ? 1 : 0,
                                     c.value(QStringLiteral("times")).toInt(1));
             return ok();
         }},
        {"searchBatchSize", [](const QJsonObject &c) {
             return deviceSetting(VellixSim_searchBatchSize, c, c.value(QStringLiteral("records")).toInt(0));
         }},
        {"wholeRecords", [](const QJsonObject &c) { return deviceSetting(VellixSim_wholeRecords, c, onOf(c)); }},
        {"addRecording", addRecording},
        {"setNextMatch", setNextMatch},
        {"windowInfo", windowInfo},
        {"requestLog", [](const QJsonObject &) {
             // Sized in two calls like readJson, which doesn't fit here because the log is one
             // JSON object per line, not one array.
             const int length = VellixSim_requestLog(nullptr, 0);
             QByteArray text(length + 1, '\0');
             VellixSim_requestLog(text.data(), text.size());
             text.chop(1);
             QJsonArray requests;
             for (const QByteArray &line : text.split('\n')) {
                 // A newline at the end of the log leaves an empty last piece, which would
                 // otherwise show up as an empty request.
                 if (!line.isEmpty())
                     requests.append(QJsonDocument::fromJson(line).object());
             }
             return ok({{QStringLiteral("requests"), requests}});
         }},
        {"clearLog", [](const QJsonObject &) {
             VellixSim_clearLog();
             return ok();
         }},
        {"outputHistory", [](const QJsonObject &) { return ok({{QStringLiteral("outputs"), readJson(VellixSim_outputHistory)}}); }},
        {"shareOutputLog", [](const QJsonObject &c) {
             VellixSim_shareOutputLog(utf8(c, "path").constData());
             return ok();
         }},
        {"decoderWindow", decoderWindow},
        {"faceLibrary", [](const QJsonObject &) { return ok({{QStringLiteral("persons"), readJson(VellixSim_faceLibrary)}}); }},
        {"files", [](const QJsonObject &) { return ok({{QStringLiteral("files"), readJson(VellixSim_files)}}); }},
    };
    return table;
}

} // namespace

namespace SimCommandInterpreter {

QByteArray execute(const QByteArray &line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    QJsonObject answer;
    // Catches both text that doesn't parse and valid JSON of another kind, such as an array;
    // either way the caller gets an answer.
    if (!document.isObject()) {
        answer = failed(QStringLiteral("not a JSON object: ") + error.errorString());
    } else {
        const QJsonObject command = document.object();
        const QString name = command.value(QStringLiteral("cmd")).toString();
        // Stands as the answer unless "help" or a table entry replaces it below.
        answer = failed(QStringLiteral("unknown command: ") + name);
        // Not in the table, so it isn't among the names it lists, and the loop below finds no
        // match that would overwrite its answer.
        if (name == QLatin1String("help")) {
            QJsonArray names;
            for (const auto &entry : handlers())
                names.append(QLatin1String(entry.first));
            answer = ok({{QStringLiteral("commands"), names}});
        }
        // The search runs on after a match, so names in the table must be unique: a duplicate
        // would run both handlers and answer with the last.
        for (const auto &entry : handlers()) {
            if (name == QLatin1String(entry.first))
                answer = entry.second(command);
        }
    }
    // Compact form has no line breaks, as those inside strings are escaped, so an answer fits on
    // one line; none is added at its end.
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

} // namespace SimCommandInterpreter
