/*
 * Turns a device notice into a record for storing. buildEventRecord() first asks route() about the
 * code and leaves the record alone if it is dropped; plain notices get a type, a level and a fixed
 * picture, while intelligent ones can also bring raw data, items and plate texts. No state is kept
 * between calls. Item and data arrays are allocated with new[] and belong to the record
 * afterwards, so whoever disposes of it must free them, and a record passed in with arrays would
 * lose them.
 */
#include "event/AlarmIntake.h"

#include "core/DEVICENOTICE.h"
#include "core/ReplyNumbers.h"
#include "event/EventText.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

// Copies go byte by byte into EventExtraItem, which must therefore be a plain struct of at least
// 16 bytes.
constexpr int kItemBytes = 16;
constexpr int kFaceRecordBytes = 244;
constexpr int kFaceItemOffset = 200;
constexpr int kPlateRecordBytes = 292;

struct PlateField
{
    int offset;
    int width;
};
// Each field starts where the last one ends: after the plate's own 16-byte item, 16 + 64 = 80 and
// so on to 228 + 64 = 292, the full kPlateRecordBytes.
const PlateField kPlateFields[5] = {{16, 64}, {80, 64}, {144, 64}, {208, 20}, {228, 64}};

bool inRange(int code, int first, int last)
{
    return code >= first && code <= last;
}

// Records the notice really carries: never more than its count, nor than its buffer holds.
int availableRecords(int count, const void *buffer, qint64 bytes, int recordBytes)
{
    if (count <= 0 || !buffer)
        return 0;
    // A record cut off by the buffer's end is not counted: a count of 5 with 40 bytes of 16-byte
    // records gives 2.
    return int(std::min<qint64>(count, bytes / recordBytes));
}

void takeItems(const DEVICENOTICE &notice, int code, EventDBInfo &record)
{
    const bool plainItems = inRange(code, 50, 50) || inRange(code, 52, 55) || inRange(code, 57, 62)
                            || inRange(code, 101, 117) || inRange(code, 181, 200) || inRange(code, 171, 174);
    if (plainItems) {
        const int count = availableRecords(notice.itemCount, notice.items, notice.itemsBytes(), kItemBytes);
        if (count == 0)
            return;
        record.items = new EventExtraItem[count];
        std::memcpy(record.items, notice.items, size_t(count) * kItemBytes);
        record.itemcount = count;
        return;
    }
    if (code == 51 || inRange(code, 151, 156)) {
        const int count =
            availableRecords(notice.itemCount, notice.faceItems, notice.faceItemsBytes(), kFaceRecordBytes);
        if (count == 0)
            return;
        record.items = new EventExtraItem[count];
        const auto *faces = static_cast<const unsigned char *>(notice.faceItems);
        // The item sits inside each face record, so the one of record 1 is read from 244 + 200 =
        // 444.
        for (int i = 0; i < count; ++i)
            std::memcpy(&record.items[i], faces + i * kFaceRecordBytes + kFaceItemOffset, kItemBytes);
        record.itemcount = count;
        return;
    }
    if (inRange(code, 161, 164)) {
        const int plates =
            availableRecords(notice.itemCount, notice.smartItems, notice.smartItemsBytes(), kPlateRecordBytes);
        const int items = availableRecords(notice.itemCount, notice.items, notice.itemsBytes(), kItemBytes);
        // Plate records win when present; plain items are the fallback, and they bring no plate
        // texts.
        const int count = plates > 0 ? plates : items;
        if (count == 0)
            return;
        record.items = new EventExtraItem[count];
        record.itemcount = count;
        if (plates > 0) {
            const auto *plate = static_cast<const char *>(notice.smartItems);
            std::memcpy(&record.items[0], plate, kItemBytes);
            char *texts[5] = {record.platetext1, record.platetext2, record.platetext3, record.platetext4,
                              record.platetext5};
            const int capacities[5] = {int(sizeof record.platetext1), int(sizeof record.platetext2),
                                       int(sizeof record.platetext3), int(sizeof record.platetext4),
                                       int(sizeof record.platetext5)};
            for (int i = 0; i < 5; ++i) {
                const char *field = plate + kPlateFields[i].offset;
                // A field that fills its width has no terminator, so the length search stops at
                // the width.
                const QByteArray raw(field, int(strnlen(field, size_t(kPlateFields[i].width))));
                // The - 1 leaves a byte for the terminator: a field 20 wide gives at most 19 bytes
                // of text, or fewer if the record's array is smaller.
                const QByteArray cut = EventText::cutUtf8(raw, std::min(capacities[i], kPlateFields[i].width) - 1);
                std::memcpy(texts[i], cut.constData(), size_t(cut.size()));
                texts[i][cut.size()] = '\0';
            }
        } else {
            std::memcpy(&record.items[0], notice.items, kItemBytes);
        }
    }
    // 56 and codes of no family carry no items.
}

int levelFor(const AlarmIntake::LevelLookup &levelOf, int code, int device, int channel)
{
    // Without a lookup the plan level is -1, which storedLevel() turns into 1.
    return AlarmIntake::storedLevel(levelOf ? levelOf(code, device, ReplyNumbers::channelNumber(channel)) : -1);
}

} // namespace

namespace AlarmIntake {

Route route(int alarmCode)
{
    // Zero and negative codes count as plain too; 6 to 49 and anything above 233 are dropped.
    if (alarmCode <= 5 || inRange(alarmCode, 231, 233))
        return Route::Plain;
    if (inRange(alarmCode, 50, 230))
        return Route::Intelligent;
    return Route::Drop;
}

int plainStoredType(int alarmCode)
{
    switch (alarmCode) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 2;
    case 4: return 7;
    case 231: return 4;
    case 232: return 5;
    case 233: return 6;
    // Codes such as 0 and 5 end here, yet route() takes them as plain, so they are recorded with
    // type 0.
    default: return 0;
    }
}

int intelligentStoredType(int alarmCode)
{
    if (inRange(alarmCode, 50, 62))
        return 100;
    if (inRange(alarmCode, 101, 117))
        return 101;
    if (inRange(alarmCode, 181, 200))
        return 102;
    if (inRange(alarmCode, 151, 156))
        return 103;
    if (inRange(alarmCode, 161, 164))
        return 104;
    if (inRange(alarmCode, 171, 174))
        return 105;
    // The gaps between families, such as 63 to 100, still pass route() as intelligent; their
    // record has type 0 and no items.
    return 0;
}

int storedLevel(int planLevel)
{
    switch (planLevel) {
    case 0: return 4;
    case 1: return 3;
    case 2: return 2;
    default: return 1;
    }
}

qint64 alarmSeconds(const QString &alarmTime)
{
    const QDateTime time = QDateTime::fromString(alarmTime, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return time.isValid() ? time.toSecsSinceEpoch() : 0;
}

QString preAlarmPath(const QString &snapshotPath)
{
    const QFileInfo file(snapshotPath);
    return file.absolutePath() + QStringLiteral("/pre_") + file.baseName() + file.suffix();
}

bool buildEventRecord(const DEVICENOTICE &notice, const LevelLookup &levelOf, EventDBInfo &record)
{
    const int code = notice.subType;
    const Route way = route(code);
    if (way == Route::Drop)
        return false;
    // toInt() gives 0 when the id is not a number.
    record.dev = notice.deviceId.toInt();
    record.chan = notice.channel;
    EventText::copy(record.alarmtime, notice.text);
    if (way == Route::Plain) {
        record.alarmtype = plainStoredType(code);
        record.alarmsubtype = record.alarmtype;
        record.alarmlevel = record.lastlevel = levelFor(levelOf, code, record.dev, record.chan);
        EventText::copy(record.picture, QStringLiteral(":/event/alarm-test"));
        return true;
    }
    EventText::copy(record.picture, notice.text3);
    // No snapshot, no pre-alarm snapshot: a bare "/pre_" would name nothing.
    if (!notice.text3.isEmpty())
        EventText::copy(record.hispicture, preAlarmPath(notice.text3));
    const qint64 rawBytes = notice.rawDataBytes() > 0 ? std::min<qint64>(notice.rawLength, notice.rawDataBytes())
                                                       : qint64(notice.rawLength);
    // The record gets its own copy of the bytes, apart from the notice's buffer; without bytes,
    // data and datalen stay as the cleared record had them.
    if (rawBytes > 0 && notice.rawData) {
        record.data = new unsigned char[size_t(rawBytes)];
        std::memcpy(record.data, notice.rawData, size_t(rawBytes));
        record.datalen = int(rawBytes);
    }
    record.alarmtype = intelligentStoredType(code);
    if (record.alarmtype != 0) {
        record.alarmsubtype = notice.result;
        takeItems(notice, code, record);
    }
    record.alarmlevel = record.lastlevel = levelFor(levelOf, code, record.dev, record.chan);
    return true;
}

} // namespace AlarmIntake
