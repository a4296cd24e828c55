#pragma once
// One notice of the logic library (a reply, a progress report or an alarm) as a
// reference-counted record that the GUI thread hands around.
//
// Every buffer hung on a notice belongs to the notice and goes with it: the record
// copies in `data` (online devices, record descriptors, decoder configuration),
// `rawData`, `items`, `faceItems` and `smartItems`. Receivers read them and never
// free them. The exceptions are the pointers that are not the notice's to free:
// `data` of 903 and 905 (the requester's feature block) and `list1`/`list2`.
// A decoder window block (1001, sub-type 4) is read inside the slot: unless a
// receiver holds a reference when the emission ends, it is freed then and `data`
// reads null, while the notice itself stays on the bridge's recent list.

#include "core/IAddRefAble.h"
#include "core/LogicBuffer.h"

#include <QString>

#include <cstdint>

class DEVICENOTICE : public IAddRefAble
{
public:
    DEVICENOTICE() = default;
    ~DEVICENOTICE() override = default;

    QString deviceId;
    QString userName;
    int32_t option = 0;
    int32_t channel = 0;
    int32_t type = 0;
    int32_t result = 0;
    int32_t subType = 0;
    int32_t subCode = 0;
    QString text;
    int32_t value1 = 0;
    int32_t value2 = 0;
    QString text2;
    int32_t count = 0;
    void *data = nullptr;
    int32_t value3 = 0;
    int32_t rawLength = 0;
    unsigned char *rawData = nullptr;
    int32_t itemCount = 0;
    void *items = nullptr;
    void *faceItems = nullptr;
    void *smartItems = nullptr;
    QString text3;
    void *list1 = nullptr;
    void *list2 = nullptr;
    int64_t createTime = 0;
    // The device's connections this notice ends (see ConnectionNumbers): those
    // numbered below it; 0 when it ends none.
    int32_t endsConnectionsBelow = 0;

    // Hang an owned buffer on the notice; a null buffer leaves the field null.
    void adoptData(LogicBuffer buffer);
    void adoptRawData(LogicBuffer buffer);
    void adoptItems(LogicBuffer buffer);
    void adoptFaceItems(LogicBuffer buffer);
    void adoptSmartItems(LogicBuffer buffer);
    // Frees the block the notice owns in `data` and nulls `data`; a pointer hung on
    // by hand is left alone.
    void dropData();

    // Bytes behind items, faceItems and smartItems when the notice owns them
    // (0 for a pointer hung on by hand): a count above them is not believed.
    qint64 itemsBytes() const { return items && items == m_items.data() ? m_items.size() : 0; }
    qint64 faceItemsBytes() const { return faceItems && faceItems == m_faceItems.data() ? m_faceItems.size() : 0; }
    qint64 smartItemsBytes() const { return smartItems && smartItems == m_smartItems.data() ? m_smartItems.size() : 0; }
    qint64 rawDataBytes() const { return rawData && rawData == m_rawData.data() ? m_rawData.size() : 0; }

private:
    LogicBuffer m_data;
    LogicBuffer m_rawData;
    LogicBuffer m_items;
    LogicBuffer m_faceItems;
    LogicBuffer m_smartItems;
};
