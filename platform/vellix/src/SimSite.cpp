/*
 * Turns JSON text into a SimSite and answers lookups on the result. loadDefault picks the text,
 * fromJson walks the root object and hands each device and scenario step to its own parser, and
 * those share the small number, time and duration parsers. A parser that fails returns false, and
 * from parseRecording up to fromJson it also leaves a message that is passed on unchanged. Absent
 * keys mostly keep the defaults of the structs. findDevice and personSeed then search the finished
 * lists in site order.
 */
#include "SimSite.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <limits>

namespace {

// This text goes through fromJson like a site file, and loadDefault does not check the outcome. An
// edit that no longer parses would leave a site without devices or persons.
const char *const builtInSite = R"JSON({"seed": 7, "clock": {"mode": "realtime", "start": null},
 "faceFeatureLength": 128, "maxTalks": 1, "emptyIdOnline": true,
 "devices": [
  {"address": "192.168.1.10", "port": 8000, "user": "admin", "password": "907385",
   "serial": "SIM-NVR-0001", "typeText": "NVR-4", "deviceType": 1, "style": 1,
   "channels": 4, "alarmInputs": 4, "alarmOutputs": 2, "online": true,
   "discover": {"pass": 1, "mac": "00:11:22:00:00:10", "reverse": false},
   "streams": {"main": [1920, 1080, 4096], "sub": [704, 576, 512]}, "noSignal": [4],
   "recording": {"days": 7, "continuous": true, "chunkMinutes": 60,
     "events": [{"type": "motion", "at": "10:15:00", "seconds": 120, "channels": [1, 2]},
                {"type": "card", "at": "11:00:00", "seconds": 60, "channels": [3], "card": "6222000011112222"}]}},
  {"address": "192.168.1.20", "port": 8000, "user": "admin", "password": "zelka", "serial": "SIM-IPC-0020",
   "typeText": "IPC-FACE", "channels": 1, "faceCapture": true, "discover": {"pass": 2, "mac": "00:11:22:00:00:20"}},
  {"address": "192.168.1.50", "port": 8000, "user": "admin", "password": "907385", "serial": "SIM-NVD-0050",
   "typeText": "NVD-0404", "style": 2, "channels": 4, "decoder": {"split": 4}, "discover": {"pass": 1, "mac": "00:11:22:00:00:50"}}],
 "persons": [{"key": "alice", "seed": 101}, {"key": "bob", "seed": 102}]})JSON";

// Seconds, durations and offsets a site may name: some 31 700 years either way,
// so that milliseconds of them, and sums of those, stay well inside qint64.
constexpr qint64 kLongestSeconds = 1000000000000LL;

// A JSON number within [lowest, highest], any fraction dropped; false for anything
// else (NaN or a value the integer cannot hold).
bool boundedNumber(const QJsonValue &value, qint64 lowest, qint64 highest, qint64 *number)
{
    // Both range tests sit inside the negation because NaN compares false with everything and so
    // is refused. The range is checked before the fraction is dropped: with a limit of 4096,
    // 4095.5 gives 4095 but 4096.5 fails.
    const double given = value.toDouble();
    if (!value.isDouble() || !(given >= double(lowest) && given <= double(highest)))
        return false;
    *number = qint64(given);
    return true;
}

} // namespace

// Numbers are seconds and lose any fraction, so 1.9 becomes 1000 ms; text is read as local time.
// Null, a missing value or any other kind reads as empty text and fails, which is why callers with
// an optional time test for that first. The output is written only on success.
bool parseSimTime(const QJsonValue &value, qint64 *ms)
{
    if (value.isDouble()) {
        qint64 seconds = 0;
        if (!boundedNumber(value, -kLongestSeconds, kLongestSeconds, &seconds))
            return false;
        *ms = seconds * 1000;
        return true;
    }
    const QDateTime time = QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!time.isValid())
        return false;
    *ms = time.toMSecsSinceEpoch();
    return true;
}

// Numbers are accepted as they are, so type 4, which has no name here, can still be given as 4. A
// missing value reads as an empty name and gives -1, which the recording parser turns into an
// error.
int simSegmentType(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double type = value.toDouble();
        return type >= 0 && type <= 255 ? int(type) : -1;
    }
    const QString name = value.toString();
    if (name == QLatin1String("regular"))
        return 0;
    if (name == QLatin1String("external"))
        return 1;
    if (name == QLatin1String("motion"))
        return 2;
    if (name == QLatin1String("alarm"))
        return 3;
    if (name == QLatin1String("card"))
        return 5;
    return -1;
}

namespace {

// Keys are request codes written as text, for example {"401": 200}. A key that is not a number
// becomes code 0, and a value that is not a whole number becomes 0 ms.
QHash<int, int> parseLatency(const QJsonObject &object)
{
    QHash<int, int> latency;
    for (auto it = object.begin(); it != object.end(); ++it)
        latency.insert(it.key().toInt(), it.value().toInt());
    return latency;
}

// Reads [width, height, kilobits per second, pictures per second], the last two optional. With
// fewer than two entries, or no array at all, the whole fallback is kept. [704, 576, 512] over the
// default sub stream therefore keeps its 10 pictures per second.
SimStreamSize parseStream(const QJsonValue &value, SimStreamSize fallback)
{
    const QJsonArray array = value.toArray();
    if (array.size() < 2)
        return fallback;
    SimStreamSize size;
    size.width = array.at(0).toInt();
    size.height = array.at(1).toInt();
    size.kilobitsPerSecond = array.size() > 2 ? array.at(2).toInt() : fallback.kilobitsPerSecond;
    // Pictures per second; a rate outside 1..60 keeps the stream's default.
    const int rate = array.size() > 3 ? array.at(3).toInt() : 0;
    size.framesPerSecond = rate >= 1 && rate <= 60 ? rate : fallback.framesPerSecond;
    return size;
}

// Keeps order and duplicates; an entry that is not a whole number becomes 0. A missing array gives
// an empty list, which for a recording event means every channel.
QVector<int> intList(const QJsonValue &value)
{
    QVector<int> list;
    for (const QJsonValue &item : value.toArray())
        list.append(item.toInt());
    return list;
}

// Fills the plan in place over its defaults, so after a failure it may be half filled; the caller
// then gives up the whole device.
bool parseRecording(const QJsonObject &object, SimRecordingPlan *plan, QString *error)
{
    plan->days = object.value(QStringLiteral("days")).toInt(plan->days);
    plan->continuous = object.value(QStringLiteral("continuous")).toBool(plan->continuous);
    // At least one minute, so that a chunk always has a length.
    plan->chunkMinutes = qMax(1, object.value(QStringLiteral("chunkMinutes")).toInt(plan->chunkMinutes));
    for (const QJsonValue &item : object.value(QStringLiteral("events")).toArray()) {
        const QJsonObject eventObject = item.toObject();
        SimRecordingEvent event;
        event.segmentType = simSegmentType(eventObject.value(QStringLiteral("type")));
        const QTime at = QTime::fromString(eventObject.value(QStringLiteral("at")).toString(), QStringLiteral("hh:mm:ss"));
        if (event.segmentType < 0 || !at.isValid()) {
            *error = QStringLiteral("recording event needs a known type and an \"at\" of hh:mm:ss");
            return false;
        }
        // Whole seconds since midnight: 10:15:00 is 36900000 ms and becomes 36900.
        event.secondOfDay = at.msecsSinceStartOfDay() / 1000;
        event.seconds = qMax(1, eventObject.value(QStringLiteral("seconds")).toInt(60));
        event.channels = intList(eventObject.value(QStringLiteral("channels")));
        event.card = eventObject.value(QStringLiteral("card")).toString();
        plan->events.append(event);
    }
    // An object keyed by channel number, each value a list of spans, such as {"1": [[1000, 1060,
    // "motion"]]}.
    const QJsonObject segments = object.value(QStringLiteral("segments")).toObject();
    for (auto it = segments.begin(); it != segments.end(); ++it) {
        QVector<SimFixedSegment> list;
        for (const QJsonValue &item : it.value().toArray()) {
            // [start, end], optionally followed by the type and a card number.
            const QJsonArray span = item.toArray();
            qint64 start = 0;
            qint64 end = 0;
            // The size is tested first, then both times are parsed, and only then are they
            // compared, since start and end hold real values only once both parses have succeeded.
            // An empty span, with end equal to start, is refused too.
            if (span.size() < 2 || span.size() > 4 || !parseSimTime(span.at(0), &start)
                || !parseSimTime(span.at(1), &end) || end <= start) {
                *error = QStringLiteral("recording segment must be [start, end, type, card] with end after start");
                return false;
            }
            SimFixedSegment segment;
            // parseSimTime delivers milliseconds, while fixed segments are kept in seconds.
            segment.start = start / 1000;
            segment.end = end / 1000;
            // A span of two entries is a regular recording. A third entry must be a valid type, so
            // a card number can only follow an explicit type.
            segment.type = span.size() > 2 ? simSegmentType(span.at(2)) : 0;
            segment.card = span.size() > 3 ? span.at(3).toString() : QString();
            if (segment.type < 0) {
                *error = QStringLiteral("recording segment type must be regular, external, motion, alarm, card or 0-255");
                return false;
            }
            list.append(segment);
        }
        // An empty list is stored as well, so a channel can be named with no recordings at all.
        plan->fixed.insert(it.key().toInt(), list);
    }
    return true;
}

// Expects a freshly constructed device: several lines pass the field's current value as the
// default, and channel names and recording events are appended. Most wrongly typed values quietly
// fall back to a default; the address, batch size, search-stop flag, clock offset and recording
// can fail the device.
bool parseDevice(const QJsonObject &object, SimDeviceConfig *device, QString *error)
{
    device->address = object.value(QStringLiteral("address")).toString();
    if (device->address.isEmpty()) {
        *error = QStringLiteral("every device needs an address");
        return false;
    }
    device->port = object.value(QStringLiteral("port")).toInt(device->port);
    device->user = object.value(QStringLiteral("user")).toString(device->user);
    device->password = object.value(QStringLiteral("password")).toString();
    device->serial = object.value(QStringLiteral("serial")).toString(QStringLiteral("SIM-") + device->address);
    device->typeText = object.value(QStringLiteral("typeText")).toString(QStringLiteral("IPC"));
    device->deviceType = object.value(QStringLiteral("deviceType")).toInt(0);
    device->style = object.value(QStringLiteral("style")).toInt(1);
    device->channels = qBound(0, object.value(QStringLiteral("channels")).toInt(1), 256);
    device->alarmInputs = object.value(QStringLiteral("alarmInputs")).toInt(0);
    device->alarmOutputs = object.value(QStringLiteral("alarmOutputs")).toInt(0);
    device->online = object.value(QStringLiteral("online")).toBool(true);
    device->interleaveSearches = object.value(QStringLiteral("interleaveSearches")).toBool(false);
    const QJsonValue batch = object.value(QStringLiteral("searchBatchSize"));
    // Starts from the struct's default, so an absent key leaves the size at 64. The limit of
    // kMaxSearchBatch also makes the cast to int below lossless.
    qint64 batchSize = device->searchBatchSize;
    if (!batch.isUndefined() && !boundedNumber(batch, 1, kMaxSearchBatch, &batchSize)) {
        *error = QStringLiteral("searchBatchSize of %1 must be 1 to %2 records").arg(device->address).arg(kMaxSearchBatch);
        return false;
    }
    device->searchBatchSize = int(batchSize);
    device->wholeRecords = object.value(QStringLiteral("wholeRecords")).toBool(false);
    device->answerLogoutLocally = object.value(QStringLiteral("answerLogoutLocally")).toBool(false);
    const QJsonValue honour = object.value(QStringLiteral("honourSearchStop"));
    // A value of the wrong type is refused rather than ignored, because it would otherwise end up
    // as -1, the same as a key left out.
    if (!honour.isUndefined() && !honour.isBool()) {
        *error = QStringLiteral("honourSearchStop of %1 must be true or false").arg(device->address);
        return false;
    }
    device->honourSearchStop = honour.isBool() ? int(honour.toBool()) : -1;
    device->loginResult = object.value(QStringLiteral("loginResult")).toInt(0);
    device->locked = object.value(QStringLiteral("locked")).toBool(false);
    device->blacklisted = object.value(QStringLiteral("blacklisted")).toBool(false);
    device->busy = object.value(QStringLiteral("busy")).toBool(false);
    // The presence of the key is what makes the device discoverable; an empty object is enough and
    // gives pass 1.
    if (object.contains(QStringLiteral("discover"))) {
        const QJsonObject discover = object.value(QStringLiteral("discover")).toObject();
        device->discoverable = true;
        device->discoverPass = discover.value(QStringLiteral("pass")).toInt(1);
        device->mac = discover.value(QStringLiteral("mac")).toString();
        device->reverse = discover.value(QStringLiteral("reverse")).toBool(false);
    }
    const QJsonObject streams = object.value(QStringLiteral("streams")).toObject();
    // Each stream falls back on its own, so a site may give only "main" and keep the default sub
    // stream.
    device->mainStream = parseStream(streams.value(QStringLiteral("main")), device->mainStream);
    device->subStream = parseStream(streams.value(QStringLiteral("sub")), device->subStream);
    device->noSignal = intList(object.value(QStringLiteral("noSignal")));
    for (const QJsonValue &name : object.value(QStringLiteral("channelNames")).toArray())
        device->channelNames.append(name.toString());
    // Without the key the device keeps the default plan: seven days, continuous, in chunks of 60
    // minutes.
    if (object.contains(QStringLiteral("recording"))
        && !parseRecording(object.value(QStringLiteral("recording")).toObject(), &device->recording, error))
        return false;
    device->faceCapture = object.value(QStringLiteral("faceCapture")).toBool(false);
    if (object.contains(QStringLiteral("decoder"))) {
        const QJsonObject decoder = object.value(QStringLiteral("decoder")).toObject();
        // A split above 0 is what marks a decoder, so the lower bound keeps that mark even when
        // "split" is 0 or missing.
        device->decoderSplit = qMax(1, decoder.value(QStringLiteral("split")).toInt(1));
        device->decoderWindows = decoder.value(QStringLiteral("windows")).toInt(0);
        // Has to come after "style" is read above, because a decoder is style 2 whatever the site
        // says there.
        device->style = 2;
    }
    const QJsonValue clockOffset = object.value(QStringLiteral("clockOffset"));
    // Negative offsets are allowed and mean a device clock running behind. The bound keeps the
    // later step to milliseconds within qint64.
    if (!clockOffset.isUndefined()
        && !boundedNumber(clockOffset, -kLongestSeconds, kLongestSeconds, &device->clockOffsetSeconds)) {
        *error = QStringLiteral("clockOffset of %1 must be seconds within 10^12 either way").arg(device->address);
        return false;
    }
    device->latency = parseLatency(object.value(QStringLiteral("latency")).toObject());
    return true;
}

// A step is an object whose key names its kind and whose value is the body, with "at" and "every"
// beside it. With neither time given, the step stays at offset 0 from the start.
bool parseStep(const QJsonObject &object, SimScenarioStep *step, QString *error)
{
    // The key texts a step is recognised by. The same table supplies the list in the error
    // message, so a kind added here shows up in both.
    static const char *const kinds[] = {"alarm", "face", "smart", "offline", "online", "dropLink", "restoreLink", "move",
                                        "credentials", "deviceClock", "refusePosts", "override", "postResult", "lateReplies",
                                        "honourSearchStop", "shapeSearches", "shapeDownloads"};
    // The loop does not stop at the first match: a step with several kinds takes the last one in
    // table order, so "offline" together with "online" becomes "online". A body that is not an
    // object is stored as an empty one.
    for (const char *kind : kinds) {
        if (object.contains(QLatin1String(kind))) {
            step->kind = QLatin1String(kind);
            step->body = object.value(QLatin1String(kind)).toObject();
        }
    }
    if (step->kind.isEmpty()) {
        QStringList known;
        for (const char *kind : kinds)
            known << QLatin1String(kind);
        *error = QStringLiteral("scenario step of none of the kinds ") + known.join(QStringLiteral(", "));
        return false;
    }
    const QString at = object.value(QStringLiteral("at")).toString();
    const QString every = object.value(QStringLiteral("every")).toString();
    if (!every.isEmpty()) {
        // Zero is refused as well, since everyMs of 0 means that the step does not repeat.
        if (!parseSimDuration(every, &step->everyMs) || step->everyMs <= 0) {
            *error = QStringLiteral("bad scenario \"every\": ") + every;
            return false;
        }
        // A repeating step first falls due after one full interval, unless "at" below replaces
        // this. "every": "10s" alone gives 10000 for both; with "at": "+2s" the first time is 2000
        // and the interval stays 10000.
        step->atMs = step->everyMs;
    }
    if (!at.isEmpty()) {
        // The plus sign alone separates an offset from an absolute time. "10s" without it is tried
        // as a date and fails.
        if (at.startsWith(QLatin1Char('+'))) {
            if (!parseSimDuration(at, &step->atMs)) {
                *error = QStringLiteral("bad scenario \"at\": ") + at;
                return false;
            }
        } else if (!parseSimTime(at, &step->atMs)) {
            *error = QStringLiteral("bad scenario \"at\": ") + at;
            return false;
        } else {
            // Cleared only for an absolute time, since atMs then counts from 1970 and no longer
            // from the start.
            step->relative = false;
        }
    }
    return true;
}

} // namespace

// Takes digits with an optional plus sign before them and one unit after them. Without a unit they
// are seconds, so "90" gives 90000 and "+500ms" gives 500. Signs other than plus, fractions and
// combinations such as "1h30m" do not match.
bool parseSimDuration(const QString &text, qint64 *milliseconds)
{
    static const QRegularExpression pattern(QStringLiteral("^\\+?(\\d+)(ms|s|m|h)?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return false;
    bool isNumber = false;
    // More digits than qint64 can hold still match the pattern; isNumber then turns false and the
    // text is refused below.
    const qint64 value = match.captured(1).toLongLong(&isNumber);
    const QString unit = match.captured(2);
    qint64 unitMs = 1000;
    if (unit == QLatin1String("ms"))
        unitMs = 1;
    else if (unit == QLatin1String("m"))
        unitMs = 60000;
    else if (unit == QLatin1String("h"))
        unitMs = 3600000;
    // Dividing the limit instead of multiplying the value keeps the test itself from overflowing.
    // For hours the largest value is 10^15 / 3600000, which is 277777777.
    if (!isNumber || value > kLongestSeconds * 1000 / unitMs)
        return false;
    *milliseconds = value * unitMs;
    return true;
}

// Everything is collected in a local result and copied out only at the end, so after a failure
// *site is as it was. loadDefault relies on this when it parses the built-in text into the same
// object. One bad device or step rejects the whole site.
bool SimSite::fromJson(const QByteArray &json, SimSite *site, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject()) {
        *error = QStringLiteral("site is not a JSON object: ") + parseError.errorString();
        return false;
    }
    const QJsonObject root = document.object();
    SimSite result;
    const QJsonValue seed = root.value(QStringLiteral("seed"));
    if (!seed.isUndefined()) {
        qint64 number = 0;
        // The upper limit is the largest quint32, so the cast below loses nothing but a fraction
        // already dropped.
        if (!boundedNumber(seed, 0, std::numeric_limits<quint32>::max(), &number)) {
            *error = QStringLiteral("seed must be a number from 0 to 4294967295");
            return false;
        }
        result.seed = quint32(number);
    }
    const QJsonObject clock = root.value(QStringLiteral("clock")).toObject();
    result.clockMode = clock.value(QStringLiteral("mode")).toString(result.clockMode);
    // A missing mode has already become the default "realtime"; other spellings, including
    // different case, are refused.
    if (result.clockMode != QLatin1String("realtime") && result.clockMode != QLatin1String("manual")) {
        *error = QStringLiteral("clock mode must be realtime or manual");
        return false;
    }
    const QJsonValue start = clock.value(QStringLiteral("start"));
    // Null and a missing key both keep -1, the wall clock at start. They must be tested before
    // parseSimTime, which would refuse them.
    if (!start.isNull() && !start.isUndefined() && !parseSimTime(start, &result.clockStartMs)) {
        *error = QStringLiteral("clock start must be \"yyyy-MM-dd hh:mm:ss\" or seconds since 1970");
        return false;
    }
    // Out-of-range values are pulled to the nearest limit rather than refused: 1 becomes 3 and
    // 100000 becomes 65536.
    result.faceFeatureLength = qBound(3, root.value(QStringLiteral("faceFeatureLength")).toInt(128), 65536);
    result.maxTalks = root.value(QStringLiteral("maxTalks")).toInt(1);
    result.emptyIdOnline = root.value(QStringLiteral("emptyIdOnline")).toBool(true);
    result.downloadRate = qMax(1, root.value(QStringLiteral("downloadRate")).toInt(300));
    result.latency = parseLatency(root.value(QStringLiteral("latency")).toObject());
    result.outputLog = root.value(QStringLiteral("outputLog")).toString();
    for (const QJsonValue &item : root.value(QStringLiteral("devices")).toArray()) {
        SimDeviceConfig device;
        if (!parseDevice(item.toObject(), &device, error))
            return false;
        result.devices.append(device);
    }
    for (const QJsonValue &item : root.value(QStringLiteral("persons")).toArray()) {
        const QJsonObject object = item.toObject();
        SimPerson person;
        person.key = object.value(QStringLiteral("key")).toString();
        // Only the low 16 bits are kept, so 65537 becomes 1 and -1 becomes 65535. A stored seed is
        // thus never negative and cannot be mistaken for the -1 that personSeed returns for an
        // unknown key.
        person.seed = object.value(QStringLiteral("seed")).toInt() & 0xffff;
        result.persons.append(person);
    }
    for (const QJsonValue &item : root.value(QStringLiteral("scenario")).toArray()) {
        SimScenarioStep step;
        if (!parseStep(item.toObject(), &step, error))
            return false;
        result.scenario.append(step);
    }
    *site = result;
    return true;
}

QByteArray SimSite::builtInJson()
{
    return QByteArray(builtInSite);
}

// Always returns a site and names its origin in *source, which must not be null. A file that
// cannot be read or parsed costs a warning and leads to the built-in site, not to the next
// candidate.
SimSite SimSite::loadDefault(QString *source)
{
    QString path = qEnvironmentVariable("VELLIX_SIM_SITE");
    // The program's directory is known only once an application object exists, so without one this
    // candidate is skipped. A path from the environment is not tested for existence and, if wrong,
    // ends in the warning below.
    if (path.isEmpty() && QCoreApplication::instance()) {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vellix-site.json"));
        if (QFile::exists(beside))
            path = beside;
    }
    SimSite site;
    QString error;
    if (!path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && fromJson(file.readAll(), &site, &error)) {
            *source = path;
            return site;
        }
        // fromJson sets a message whenever it fails, so an empty one means the file did not open
        // and the file's own error is shown.
        qWarning("vellix-sim: cannot use site file %s (%s); using the built-in site", qPrintable(path),
                 qPrintable(error.isEmpty() ? file.errorString() : error));
    }
    fromJson(builtInJson(), &site, &error);
    *source = QStringLiteral("built-in");
    return site;
}

int SimSite::findDevice(const QString &address, int port) const
{
    for (int i = 0; i < devices.size(); ++i) {
        const SimDeviceConfig &device = devices.at(i);
        if ((device.address == address && (port == 0 || device.port == port)) || device.serial == address)
            return i;
    }
    return -1;
}

// The comparison is exact, including case, and the first of several equal keys wins.
int SimSite::personSeed(const QString &key) const
{
    for (const SimPerson &person : persons) {
        if (person.key == key)
            return person.seed;
    }
    return -1;
}
