// The contents of a device reply, read by the receivers after the bridge copied
// the block: a code and a logic-library block whose records are as long as they
// claim, turned into the notice the bridge emits and handed to each receiver as
// it reads it: the alarm intake (items, faces, plates, raw bytes), the record
// search of the playback windows, a decoder window block, the online search and
// the face-library match lists. Each must stay within what the notice carries.

#include "FuzzSupport.h"

#include "core/DEVICENOTICE.h"
#include "core/DeviceNoticeBuilder.h"
#include "core/LogicBuffer.h"
#include "core/QueuedNotice.h"
#include "core/ReplyNumbers.h"
#include "event/AlarmIntake.h"
#include "playback/PlaybackRecordModel.h"
#include "resource/OnlineDeviceRecord.h"
#include "tvwall/DecoderBlocks.h"
#include "visitor/VisitorMatchRules.h"

#include "Vellix.h"

#include <QSet>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const int32_t kCodes[] = {NTF_SMART_ALARM, NTF_ALARM, CMD_SEARCH_RECORD, CMD_DECODER_INFO, CMD_SEARCH_DEVICES,
                          CMD_FACE_MATCH};
constexpr size_t kCodeCount = sizeof kCodes / sizeof kCodes[0];

// Match lists longer than this are not made (the library's lists hold what it found).
constexpr int64_t kMaxListEntries = 1 << 16;
// Blocks between this and the copy limit are skipped: filling them costs most of a
// run, and how they are copied is what device_notice tries.
constexpr int64_t kLargestBlock = 4 * 1024 * 1024;

bool copyAllowed(int64_t bytes)
{
    return bytes > 0 && bytes <= LogicBuffer::kCopyLimit;
}

// The bytes the library puts behind each pointer of the block.
void claimsOf(const LogicMessage &block, int64_t bytes[3])
{
    bytes[0] = bytes[1] = bytes[2] = 0;
    switch (block.code) {
    case CMD_SEARCH_DEVICES:
        bytes[0] = int64_t(block.param3) * ONLINE_DEVICE_RECORD_SIZE;
        break;
    case CMD_SEARCH_RECORD:
        bytes[0] = int64_t(block.count) * RECORD_ATTRIBUTE_SIZE;
        break;
    case CMD_DECODER_INFO:
        if (block.param2 == 4)
            bytes[0] = DECODER_WINDOW_BLOCK_SIZE;
        else if (block.param2 == 3)
            bytes[0] = SPLIT_BLOCK_SIZE;
        break;
    case NTF_SMART_ALARM: {
        const bool plates = block.param1 == 161 || block.param1 == 162;
        bytes[0] = int64_t(block.param2) * (plates ? PLATE_RECORD_SIZE : SMART_ITEM_SIZE);
        bytes[1] = int64_t(block.param2) * FACE_RECORD_SIZE;
        bytes[2] = block.param5;
        break;
    }
    case CMD_FACE_MATCH:
        // The two candidate lists, one int per candidate.
        if (block.param2 > 0 && block.param2 <= kMaxListEntries)
            bytes[1] = bytes[2] = int64_t(block.param2) * int64_t(sizeof(int));
        break;
    default:
        break;
    }
}

void intake(const DEVICENOTICE &notice)
{
    EventDBInfo record;
    const AlarmIntake::LevelLookup levelOf = [](int, int, int) { return 1; };
    if (!AlarmIntake::buildEventRecord(notice, levelOf, record))
        return;
    FuzzSupport::require(record.itemcount >= 0 && (record.itemcount == 0) == (record.items == nullptr),
                         "event items and their count disagree");
    FuzzSupport::require(record.datalen >= 0 && (record.datalen == 0) == (record.data == nullptr),
                         "event raw bytes and their length disagree");
    // Every stored text ends inside its field.
    const auto ends = [](const char *text, size_t capacity) { return memchr(text, '\0', capacity) != nullptr; };
    FuzzSupport::require(ends(record.platetext1, sizeof record.platetext1)
                             && ends(record.platetext2, sizeof record.platetext2)
                             && ends(record.platetext3, sizeof record.platetext3)
                             && ends(record.platetext4, sizeof record.platetext4)
                             && ends(record.platetext5, sizeof record.platetext5),
                         "a plate text without its end");
}

void searchRecords(const DEVICENOTICE &notice)
{
    // As the playback page binds a window and hands the answers to its model.
    PlaybackRecordModel model;
    PlaybackRecordModel::Binding binding;
    binding.wndIndex = 1;
    binding.deviceId = notice.deviceId.toInt();
    binding.channel = ReplyNumbers::channelNumber(notice.channel);
    model.addQuery(binding);
    const auto *records = static_cast<const RecordAttribute *>(notice.data);
    const PlaybackRecordModel::Delivery delivery =
        model.deliver(binding.deviceId, binding.channel, notice.count > 0 ? records : nullptr, notice.count);
    FuzzSupport::require(delivery.records <= std::max(0, notice.count), "more records taken than answered");
    if (notice.count > 0)
        model.deliver(binding.deviceId, binding.channel, nullptr, 0);
    const int kept = model.recordCount(1);
    FuzzSupport::require(kept == delivery.records, "kept records differ from the delivered ones");
    if (kept > 0 && records) {
        const QDate day = QDateTime::fromSecsSinceEpoch(records[0].startTime()).date();
        if (day.isValid()) {
            model.recordsOfDay(1, day);
            model.firstDayWithRecords(day.addDays(-1), day.addDays(1));
        }
    }
}

void decoderWindow(const DEVICENOTICE &notice)
{
    if (notice.type != CMD_DECODER_INFO || notice.channel != 4 || !notice.data)
        return;
    const auto *block = static_cast<const char *>(notice.data);
    DecoderBlocks::windowIndex(block);
    FuzzSupport::require(DecoderBlocks::entries(block).size() <= DecoderBlocks::kMaxEntries,
                         "more window sources than a block holds");
}

void onlineSearch(const DEVICENOTICE &notice)
{
    if (notice.result != 1 || notice.count <= 0 || !notice.data)
        return;
    const auto *records = static_cast<const char *>(notice.data);
    QSet<QByteArray> seen;
    for (int index = 0; index < notice.count; ++index) {
        const OnlineDeviceRecord record = OnlineDeviceRecord::read(records + index * OnlineDeviceRecord::kSize);
        seen.insert(record.identity);
        listedOnPage(record.typeText, 1);
        listedOnPage(record.typeText, 2);
    }
}

void faceMatch(const DEVICENOTICE &notice)
{
    const auto *ids = static_cast<const int *>(notice.list1);
    const auto *similarities = static_cast<const int *>(notice.list2);
    const int count = notice.value2;
    const VisitorMatch::Candidate chosen = count >= 1 ? VisitorMatch::best(ids, similarities, count)
                                                      : VisitorMatch::Candidate();
    VisitorMatch::verdict(count, chosen, chosen.personId != 0, 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    LogicMessage block;
    memset(&block, 0, sizeof block);
    memcpy(&block, data + 1, std::min(size - 1, sizeof block));
    block.code = kCodes[data[0] % kCodeCount];
    const uint8_t *payload = data + 1 + std::min(size - 1, sizeof block);
    const size_t payloadSize = size - size_t(payload - data);

    // The reserved field says which pointers the library filled in; each is as
    // long as the block claims, or a tiny block when the claim is past the copy limit.
    int64_t claims[3];
    claimsOf(block, claims);
    for (int64_t claim : claims) {
        if (claim > kLargestBlock && claim <= LogicBuffer::kCopyLimit)
            return 0;
    }
    std::vector<unsigned char> sources[3];
    void *pointers[3] = {nullptr, nullptr, nullptr};
    for (int slot = 0; slot < 3; ++slot) {
        if (claims[slot] == 0 || !(block.reserved & (1 << slot)))
            continue;
        sources[slot].resize(copyAllowed(claims[slot]) ? size_t(claims[slot]) : 1);
        for (size_t i = 0; payloadSize > 0 && i < sources[slot].size(); ++i)
            sources[slot][i] = payload[i % payloadSize];
        pointers[slot] = sources[slot].data();
    }
    // A match list the library did not fill is not there.
    if (block.code == CMD_FACE_MATCH && (!pointers[1] || !pointers[2]))
        pointers[1] = pointers[2] = nullptr;
    block.data1 = pointers[0];
    block.data2 = pointers[1];
    block.data3 = pointers[2];

    // The alarm lists' notice, built in the callback.
    if (DEVICENOTICE *alarm = DeviceNoticeBuilder::buildAlarmNotice(block)) {
        intake(*alarm);
        delete alarm;
    }

    // The pump's notice, as every receiver gets it.
    PumpedNotice pumped = DeviceNoticeBuilder::buildForPump(QueuedNotice(block), 1);
    DEVICENOTICE *notice = pumped.notice;
    FuzzSupport::require(notice != nullptr, "no notice built");
    switch (notice->type) {
    case CMD_SEARCH_RECORD:
        if (notice->subType == 1010)
            searchRecords(*notice);
        break;
    case CMD_DECODER_INFO:
        decoderWindow(*notice);
        break;
    case CMD_SEARCH_DEVICES:
        onlineSearch(*notice);
        break;
    case CMD_FACE_MATCH:
        faceMatch(*notice);
        break;
    default:
        break;
    }
    notice->Release();
    return 0;
}
