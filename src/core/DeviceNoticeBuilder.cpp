/*
 * Each message code has its own row in the switch of fill, and a row copies the block's parameters
 * and texts into the fields its receivers read. On the pump road the QueuedNotice is passed along
 * by value, so whatever a row does not take out of it goes when fill returns. The alarm road only
 * borrows its block, and copies texts, items and raw data before it returns. Plain alarms go
 * through fillAlarm on both roads, so they look alike to a receiver.
 */
#include "core/DeviceNoticeBuilder.h"

#include "core/DecoderSplit.h"
#include "core/LogicText.h"
#include "records/SharedRecords.h"

#include <QCoreApplication>
#include <QThread>

#include <cstring>

namespace {

// The library reports 0 for success; most replies carry its result plus one. The
// sum is taken without signed overflow.
int32_t plusOne(int32_t value)
{
    // 0 gives 1 and -1 gives 0; 2147483647 wraps round to -2147483648.
    return int32_t(uint32_t(value) + 1u);
}

QString text1(const LogicMessage &block)
{
    return LogicText::read(block.text1);
}

QString text2(const LogicMessage &block)
{
    return LogicText::read(block.text2);
}

QString text3(const LogicMessage &block)
{
    return LogicText::read(block.text3);
}

// The 616-byte descriptor that a download request carried in text3, echoed back.
LogicBuffer echoedDescriptor(const LogicMessage &block)
{
    static_assert(sizeof(block.text3) >= RECORD_ATTRIBUTE_SIZE, "descriptor fits text3");
    return LogicBuffer::copyOf(block.text3, 1, RECORD_ATTRIBUTE_SIZE);
}

// A download notification brings its time span as two parameters, not as a descriptor. One is
// built here so that its data has the same layout as that of the download replies.
LogicBuffer descriptorForSpan(int64_t start, int64_t end)
{
    RecordAttribute descriptor;
    descriptor.setStartTime(start);
    descriptor.setEndTime(end);
    return LogicBuffer::copyOf(descriptor.bytes, 1, sizeof descriptor.bytes);
}

// Here param2 is the result as it stands, without the plus one of the command replies.
void fillAlarm(DEVICENOTICE &notice, const LogicMessage &block)
{
    notice.deviceId = text1(block);
    notice.channel = block.param3;
    notice.subType = block.param1;
    notice.result = block.param2;
    notice.text = text2(block);
}

// param1 serves three times: as sub-type, as result, and to choose the buffer and record size of
// the items.
void fillSmartAlarm(DEVICENOTICE &notice, const LogicMessage &block)
{
    notice.deviceId = text1(block);
    notice.channel = block.param3;
    notice.subType = block.param1;
    notice.result = block.param1;
    notice.text = text2(block);
    notice.value3 = block.param4;
    notice.text3 = text3(block);
    notice.itemCount = block.param2;
    // param5 is a length in bytes, hence elements of size 1. At zero or below no raw data is set.
    if (block.param5 > 0)
        notice.adoptRawData(LogicBuffer::copyOf(block.data3, block.param5, 1));
    // The record size has to fit the sub-type, or the copy would have the wrong length. With
    // param2 at 3, sub-type 151 copies three face records from data2, 161 three plate records from
    // data1, and an unlisted one three general items from data1.
    switch (block.param1) {
    case 51:
    case 151:
    case 152:
        notice.adoptFaceItems(LogicBuffer::copyOf(block.data2, block.param2, FACE_RECORD_SIZE));
        break;
    case 161:
    case 162:
        notice.adoptSmartItems(LogicBuffer::copyOf(block.data1, block.param2, PLATE_RECORD_SIZE));
        break;
    default:
        notice.adoptItems(LogicBuffer::copyOf(block.data1, block.param2, SMART_ITEM_SIZE));
        break;
    }
}

} // namespace

PumpedNotice DeviceNoticeBuilder::buildForPump(QueuedNotice entry, int64_t createTime)
{
    PumpedNotice pumped;
    pumped.notice = new DEVICENOTICE;
    pumped.notice->AddRef();
    pumped.notice->createTime = createTime;
    // The entry is given up here: nothing below may read it. The next line relies on the type and
    // value1 that fill has just set.
    pumped.shouldEmit = fill(*pumped.notice, std::move(entry));
    pumped.dataReadInSlot = pumped.notice->type == CMD_DECODER_INFO && pumped.notice->value1 == 4;
    return pumped;
}

bool DeviceNoticeBuilder::fill(DEVICENOTICE &notice, QueuedNotice entry)
{
    const LogicMessage &block = entry.block();
    // Set before the switch, so that a notice that is not emitted still carries its code.
    notice.type = block.code;

    switch (block.code) {
    case NTF_CODE_ZERO:
        // Receivers see this one under the status code, not under the code it came with.
        notice.type = NTF_STATUS;
        notice.result = plusOne(block.param1);
        notice.value1 = block.param2;
        notice.value2 = block.param3;
        return true;
    case CMD_START_REAL_PLAY:
    case CMD_STOP_REAL_PLAY:
        notice.deviceId = text1(block);
        // The channel is raised by one too: 0 in the block is channel 1 in the notice. The capture
        // row below passes it unchanged.
        notice.channel = plusOne(block.param2);
        notice.result = plusOne(block.param1);
        notice.value1 = block.param4;
        return true;
    case CMD_START_RECORD:
    case CMD_STOP_RECORD:
        notice.deviceId = text1(block);
        notice.channel = plusOne(block.param2);
        notice.result = plusOne(block.param1);
        return true;
    case CMD_CAPTURE:
        notice.deviceId = text1(block);
        notice.channel = block.param2;
        notice.result = plusOne(block.param1);
        return true;
    case CMD_MAGNIFY_RECT:
    case CMD_MAGNIFY_RECT_PLAYBACK:
    case CMD_MAGNIFY_OPEN_PLAYBACK:
        // Only the rectangle matters: it is freed with the entry.
        return false;
    case CMD_MAGNIFY_OPEN:
        notice.deviceId = text1(block);
        notice.value1 = block.param2;
        notice.result = plusOne(block.param1);
        return entry.hadRequestBlock();
    case CMD_LOGIN:
    case CMD_GET_DEVICE_INFO:
        notice.deviceId = text3(block);
        notice.userName = text2(block);
        notice.channel = block.param3;
        notice.value2 = block.param4;
        // Keeps the low 32 bits of param5; -1 stays -1.
        notice.option = int32_t(uint32_t(uint64_t(block.param5)));
        // Only 0 is turned into 1, the success value of the other rows. Another code passes
        // unchanged: 5 stays 5, where plusOne would make it 6.
        notice.result = block.param1 != 0 ? block.param1 : 1;
        return true;
    case CMD_LOGOUT:
        notice.deviceId = text2(block);
        notice.result = plusOne(block.param1);
        return true;
    case CMD_SYNC_TIME:
        notice.deviceId = text1(block);
        notice.result = plusOne(block.param1);
        return true;
    case CMD_SEARCH_DEVICES:
        notice.result = plusOne(block.param1);
        notice.count = block.param3;
        // Records are taken only from a successful reply that found something; otherwise they stay
        // with the entry.
        if (notice.result == 1 && notice.count > 0)
            notice.adoptData(entry.takeRecords());
        return true;
    case CMD_SEARCH_RECORD:
        notice.deviceId = text1(block);
        // A fixed sub-type, not read from the block. This row sets no result either, so the count
        // alone decides whether records are taken.
        notice.subType = 1010;
        notice.channel = block.param2;
        notice.count = block.count;
        if (notice.count > 0)
            notice.adoptData(entry.takeRecords());
        return true;
    case CMD_START_PLAYBACK:
    case CMD_PLAYBACK_CONTROL:
        notice.deviceId = text1(block);
        notice.channel = block.param2;
        notice.value1 = block.param3;
        notice.result = plusOne(block.param1);
        return true;
    case CMD_PAUSE_PLAYBACK:
        notice.deviceId = text1(block);
        notice.channel = block.param2;
        notice.result = plusOne(block.param1);
        return true;
    case NTF_PROGRESS:
        notice.value1 = block.param1;
        notice.value2 = block.param4;
        notice.count = block.param3;
        return true;
    // A download reply is a stop reply with text2 added, so it runs on into the next row.
    case CMD_DOWNLOAD_RECORD:
        notice.text2 = text2(block);
        Q_FALLTHROUGH();
    case CMD_STOP_DOWNLOAD:
        notice.deviceId = text1(block);
        notice.channel = block.param2;
        notice.result = plusOne(block.param1);
        notice.adoptData(echoedDescriptor(block));
        return true;
    case NTF_DOWNLOAD:
        notice.deviceId = text1(block);
        notice.channel = block.param2;
        // param1 goes into value2 as it is; the result is not set here.
        notice.value2 = block.param1;
        notice.text2 = text2(block);
        notice.adoptData(descriptorForSpan(block.param3, block.param4));
        return true;
    case NTF_FILE_PLAY:
    case NTF_FILE_PLAY2:
        notice.value1 = block.param3;
        // The block's third text lands in the notice's second.
        notice.text2 = text3(block);
        notice.result = plusOne(block.param1);
        return true;
    case CMD_PTZ:
    case CMD_PTZ_LENS:
        notice.deviceId = text1(block);
        notice.channel = block.param2;
        notice.value1 = block.param3;
        notice.value2 = block.param4;
        notice.result = plusOne(block.param1);
        return true;
    case NTF_PTZ:
        notice.deviceId = text1(block);
        notice.channel = block.param3;
        return false;
    case CMD_START_TALK:
    case CMD_STOP_TALK:
        notice.deviceId = text1(block);
        notice.channel = plusOne(block.param2);
        notice.result = plusOne(block.param1);
        return true;
    case NTF_TALK:
    case NTF_TALK2:
        notice.deviceId = text1(block);
        notice.channel = block.param2;
        notice.text2 = text2(block);
        notice.result = plusOne(block.param1);
        return true;
    case NTF_ALARM:
        fillAlarm(notice, block);
        return true;
    case CMD_FACE_INIT:
        notice.value1 = block.param1;
        return true;
    case CMD_FACE_ADD:
        // The requester's feature block, handed back; its receiver frees it.
        notice.data = block.data1;
        // 1 when the library took the feature: an enrolment waits for this.
        notice.result = plusOne(block.param1);
        return true;
    // The two lists are the block's own pointers, assigned without a copy.
    case NTF_FACE:
        notice.count = block.param2;
        notice.value1 = block.param3;
        notice.value2 = block.param4;
        notice.list1 = block.data1;
        notice.list2 = block.data2;
        return true;
    // The pointers sit one field further along than in the row above: data1 goes to data, data2 to
    // list1, data3 to list2. value1 and value2 come from param3 and param2, in that order.
    case CMD_FACE_MATCH:
        notice.value1 = block.param3;
        notice.value2 = block.param2;
        notice.data = block.data1;
        notice.list1 = block.data2;
        notice.list2 = block.data3;
        return true;
    case CMD_DECODER_INFO:
        notice.deviceId = text1(block);
        notice.result = plusOne(block.param1);
        notice.value1 = block.param2;
        // The wall screens read the sub-type from the channel field.
        notice.channel = block.param2;
        // Sub-type 4 brings records, which move into the notice. Sub-type 3 brings a split code,
        // turned into a window count; without one value2 is left alone.
        if (block.param2 == 4)
            notice.adoptData(entry.takeRecords());
        else if (block.param2 == 3 && entry.hasSplitCode())
            notice.value2 = DecoderSplit::windowsForCode(entry.splitCode());
        return true;
    case CMD_DECODER_SPLIT:
        notice.deviceId = text1(block);
        notice.result = plusOne(block.param1);
        notice.value1 = block.param3;
        return true;
    case CMD_DECODER_PLAY:
        notice.deviceId = text1(block);
        notice.result = plusOne(block.param1);
        // Other values of param2 leave subCode as it was constructed.
        if (block.param2 == 5 || block.param2 == 6)
            notice.subCode = block.param2;
        return true;
    default:
        // 804 taken from the queue (intelligent notices off) and any unknown code.
        return false;
    }
}

// Unlike buildForPump, this takes no reference on the notice it returns. It must run on the thread
// that creates the notice, since Qt lets an object be pushed to another thread only from its own.
DEVICENOTICE *DeviceNoticeBuilder::buildAlarmNotice(const LogicMessage &block)
{
    if (block.code != NTF_ALARM && block.code != NTF_SMART_ALARM)
        return nullptr;
    auto *notice = new DEVICENOTICE;
    notice->type = block.code;
    if (block.code == NTF_ALARM)
        fillAlarm(*notice, block);
    else
        fillSmartAlarm(*notice, block);
    // Built on the library's thread, handled and deleted on the GUI thread.
    if (QCoreApplication *application = QCoreApplication::instance())
        notice->moveToThread(application->thread());
    return notice;
}
