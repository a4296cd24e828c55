/*
 * Implements the shared records that need more than plain member copies. EventDBInfo owns two heap
 * arrays and copies them deeply, so every copy can be destroyed on its own. RecordAttribute is a
 * raw byte block whose few known fields are reached by offset through memcpy.
 * registerSharedMetaTypes must run before the first queued signal that carries one of these
 * records, since Qt finds argument types by their registered names.
 */
#include "records/SharedRecords.h"

#include "records/GroupTreeNodeData.h"
#include "records/PlanViewRecords.h"
#include "records/PresetRecords.h"

#include <algorithm>

// Compares only what takes part in the login; a changed name, group or channel count still counts
// as the same login. Texts are compared exactly, including case.
bool sameLogin(const DEVICE &a, const DEVICE &b)
{
    return a.addingMode == b.addingMode && a.ip == b.ip && a.port == b.port && a.user == b.user
           && a.passwd == b.passwd && a.manufactory == b.manufactory;
}

EventDBInfo::EventDBInfo(const EventDBInfo &other)
{
    // The members have no initial values, and the assignment below frees items and data. Without
    // this step it would call delete[] on indeterminate pointers.
    clear();
    *this = other;
}

EventDBInfo::~EventDBInfo()
{
    // Both pointers are either null or owned by this record alone; delete[] on null does nothing.
    delete[] items;
    delete[] data;
}

void EventDBInfo::clear()
{
    maxid = id = alarmid = alarmtype = alarmsubtype = 0;
    alarmlevel = lastlevel = dealresult = dealstate = dev = chan = 0;
    // Only the first byte is set, which makes each text empty as a C string; the bytes behind it
    // keep their old content.
    alarmtime[0] = picture[0] = hispicture[0] = video[0] = '\0';
    deal_man[0] = link_info[0] = dealview[0] = begintime[0] = endtime[0] = '\0';
    favorate = marked = itemcount = datalen = upgrade = 0;
    items = nullptr;
    data = nullptr;
    platetext1[0] = platetext2[0] = platetext3[0] = platetext4[0] = platetext5[0] = '\0';
}

EventDBInfo &EventDBInfo::operator=(const EventDBInfo &other)
{
    // Assigning a record to itself would otherwise free the arrays before copying from them.
    if (this == &other)
        return *this;
    maxid = other.maxid;
    id = other.id;
    alarmid = other.alarmid;
    alarmtype = other.alarmtype;
    alarmsubtype = other.alarmsubtype;
    alarmlevel = other.alarmlevel;
    lastlevel = other.lastlevel;
    dealresult = other.dealresult;
    dealstate = other.dealstate;
    dev = other.dev;
    chan = other.chan;
    // Copies up to the terminator only, so bytes behind it in the source buffer are not carried
    // over.
    copyFixedText(alarmtime, other.alarmtime);
    copyFixedText(picture, other.picture);
    copyFixedText(hispicture, other.hispicture);
    copyFixedText(video, other.video);
    copyFixedText(deal_man, other.deal_man);
    copyFixedText(link_info, other.link_info);
    copyFixedText(dealview, other.dealview);
    copyFixedText(begintime, other.begintime);
    copyFixedText(endtime, other.endtime);
    favorate = other.favorate;
    marked = other.marked;
    upgrade = other.upgrade;
    copyFixedText(platetext1, other.platetext1);
    copyFixedText(platetext2, other.platetext2);
    copyFixedText(platetext3, other.platetext3);
    copyFixedText(platetext4, other.platetext4);
    copyFixedText(platetext5, other.platetext5);

    // Pointer and count are reset before the new allocation. If new throws, the record holds null
    // and 0 and can still be destroyed without a double delete.
    delete[] items;
    items = nullptr;
    itemcount = 0;
    // A count without an array, or an array with count 0, becomes null and 0 in the copy, so a
    // positive itemcount here always has an array behind it.
    if (other.items && other.itemcount > 0) {
        items = new EventExtraItem[other.itemcount];
        std::copy(other.items, other.items + other.itemcount, items);
        itemcount = other.itemcount;
    }
    // Same order as for items: free, reset, then allocate; datalen is set last, once the bytes are
    // in place.
    delete[] data;
    data = nullptr;
    datalen = 0;
    if (other.data && other.datalen > 0) {
        data = new unsigned char[other.datalen];
        memcpy(data, other.data, other.datalen);
        datalen = other.datalen;
    }
    return *this;
}

RecordAttribute RecordAttribute::forRange(int64_t startTime, int64_t endTime, bool withSize)
{
    RecordAttribute record;
    // Words 0 to 2 fill bytes 0 to 11. Bytes 12 to 15 stay zero, and the start time follows at
    // byte 16, the end time at byte 24.
    record.setWord(0, 2);
    record.setWord(1, 1);
    record.setWord(2, 1);
    record.setStartTime(startTime);
    record.setEndTime(endTime);
    // Offset 96 is word 24, which receives 616. With withSize false the word stays 0, and size()
    // then answers 0.
    if (withSize)
        record.setWord(kSizeOffset / 4, int32_t(sizeof(RecordAttribute)));
    return record;
}

int32_t RecordAttribute::word(int index) const
{
    // memcpy avoids alignment and aliasing trouble on the byte array; the value is in the
    // machine's own byte order. The index counts 4-byte words and must be 0 to 153, as 616 / 4 =
    // 154; it is not checked.
    int32_t value;
    memcpy(&value, bytes + index * 4, 4);
    return value;
}

void RecordAttribute::setWord(int index, int32_t value)
{
    memcpy(bytes + index * 4, &value, 4);
}

int64_t RecordAttribute::startTime() const
{
    int64_t value;
    memcpy(&value, bytes + kStartOffset, 8);
    return value;
}

int64_t RecordAttribute::endTime() const
{
    int64_t value;
    memcpy(&value, bytes + kEndOffset, 8);
    return value;
}

void RecordAttribute::setStartTime(int64_t seconds)
{
    memcpy(bytes + kStartOffset, &seconds, 8);
}

void RecordAttribute::setEndTime(int64_t seconds)
{
    memcpy(bytes + kEndOffset, &seconds, 8);
}

int32_t RecordAttribute::size() const
{
    return word(kSizeOffset / 4);
}

void registerSharedMetaTypes()
{
    // Each name is registered separately because Qt looks up queued arguments by the spelling in
    // the signal's signature. A non-const reference parameter keeps its "&" there, while a const
    // reference is normalized to the plain name.
    qRegisterMetaType<DEVICE>("DEVICE");
    qRegisterMetaType<DEVICE>("DEVICE&");
    qRegisterMetaType<GROUP>("GROUP");
    qRegisterMetaType<GROUP>("GROUP&");
    qRegisterMetaType<PRESETPOINTBIND>("PRESETPOINTBIND");
    qRegisterMetaType<PRESETPOINTBIND>("PRESETPOINTBIND&");
    qRegisterMetaType<EventDBInfo>("EventDBInfo");
    qRegisterMetaType<EventDBInfo>("EventDBInfo&");
    qRegisterMetaType<MapDevDBInfo>("MapDevDBInfo");
    qRegisterMetaType<MapDevDBInfo>("MapDevDBInfo&");
    qRegisterMetaType<MapDBInfo>("MapDBInfo");
    qRegisterMetaType<MapDBInfo>("MapDBInfo&");
    qRegisterMetaType<SearchEventInfo>("SearchEventInfo");
    qRegisterMetaType<SearchEventInfo>("SearchEventInfo&");
    qRegisterMetaType<PLAYDATA>("PLAYDATA");
    qRegisterMetaType<PLAYDATA>("PLAYDATA&");
    qRegisterMetaType<RecordAttribute>("RecordAttribute");
    qRegisterMetaType<RecordAttribute>("RecordAttribute&");
    qRegisterMetaType<TaskDownInfo>("TaskDownInfo");
    qRegisterMetaType<TaskDownInfo>("TaskDownInfo&");
    qRegisterMetaType<PLANVIEW>("PLANVIEW");
    qRegisterMetaType<PLANVIEW>("PLANVIEW&");
    qRegisterMetaType<CHANNELBIND>("CHANNELBIND");
    qRegisterMetaType<CHANNELBIND>("CHANNELBIND&");
    qRegisterMetaType<PRESETPOINT>("PRESETPOINT");
    qRegisterMetaType<PRESETPOINT>("PRESETPOINT&");
    qRegisterMetaType<CRUISEPATH>("CRUISEPATH");
    qRegisterMetaType<CRUISEPATH>("CRUISEPATH&");
    // Registered with its namespace, as a signature must spell it, and the only record here
    // without a reference name.
    qRegisterMetaType<GroupTree::TreeNodeData>("GroupTree::TreeNodeData");
}
