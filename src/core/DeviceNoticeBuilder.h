#pragma once
// Turns the logic library's notice blocks into DEVICENOTICE records, code by code.
// Two roads: the notice pump builds every queued block (buildForPump), the library
// callback builds alarm and intelligent notices for the alarm list itself
// (buildAlarmNotice), while the library's buffers are still valid.

#include "core/DEVICENOTICE.h"
#include "core/QueuedNotice.h"

#include "Vellix.h"

#include <cstdint>

struct PumpedNotice
{
    // Always built: it holds the pump's one reference and goes on the list of recent
    // notices for ageing, whether it is emitted or not.
    DEVICENOTICE *notice = nullptr;
    // Whether receivers get it; codes without a reply row, 218, 514, 515, 604 and a
    // 219 without its rectangle are built and aged but never emitted.
    bool shouldEmit = false;
    // Its `data` is read inside the slot and not needed once the emission is over
    // (a decoder window block).
    bool dataReadInSlot = false;

    DEVICENOTICE *emitted() const { return shouldEmit ? notice : nullptr; }
};

class DeviceNoticeBuilder
{
public:
    // A new notice with one reference and createTime set, filled from the entry.
    static PumpedNotice buildForPump(QueuedNotice entry, int64_t createTime);

    // Fills a notice from a queued entry and says whether it is emitted. The entry's
    // records move into the notice and its returned request blocks are freed.
    static bool fill(DEVICENOTICE &notice, QueuedNotice entry);

    // An alarm (801) or intelligent (804) notice with count 0 and createTime 0, its
    // items and raw buffer copied from the library's block. Null for any other code.
    static DEVICENOTICE *buildAlarmNotice(const LogicMessage &block);
};
