#pragma once
// A notice block taken off the logic library's callback, with everything it points
// at made the client's own. The library's block and its records are valid only
// during the callback, so the callback builds one of these (no lock needed; the cost
// is one copy of the block and of its records) and queues it; the pump turns it into
// a DEVICENOTICE later (DeviceNoticeBuilder::buildForPump).
//
// What is taken over at construction:
// - the records the library owns: the online devices of a successful 414, the record
//   descriptors of a 501, the configuration block of a 1001 sub-type 4 and the split
//   code of a 1001 sub-type 3; the configuration block is queued as its non-zero
//   pieces (most of it is unused entries) and comes out whole again;
// - the request blocks the library hands back for freeing: the rectangles of 218,
//   219, 514 and 515, the split block of 1002 and the window blocks of 1003 sub-types
//   5 and 6. They are freed with the entry, so a reply that is dropped unhandled frees
//   them as well.
// Every other pointer of the copied block is cleared, except for 903, 904 and 905,
// whose pointers are the requester's feature block and the result lists that pass on.

#include "core/LogicBuffer.h"
#include "core/SparseBlock.h"

#include "Vellix.h"

#include <cstdint>

class QueuedNotice
{
public:
    explicit QueuedNotice(const LogicMessage &block);
    QueuedNotice(QueuedNotice &&) noexcept = default;
    QueuedNotice &operator=(QueuedNotice &&) noexcept = default;
    QueuedNotice(const QueuedNotice &) = delete;
    QueuedNotice &operator=(const QueuedNotice &) = delete;

    const LogicMessage &block() const { return m_block; }
    int32_t code() const { return m_block.code; }

    // The copied record array (null when there was none, the count was not positive,
    // or the copy would exceed LogicBuffer::kCopyLimit); the caller takes it over.
    LogicBuffer takeRecords();
    // Whether the library handed back a request block with this reply.
    bool hadRequestBlock() const { return m_hadRequestBlock; }
    bool hasSplitCode() const { return m_hasSplitCode; }
    int32_t splitCode() const { return m_splitCode; }

private:
    LogicMessage m_block;
    LogicBuffer m_records;
    // A decoder window block, kept sparse while it waits in the queue.
    SparseBlock m_sparseRecords;
    LogicBuffer m_requestBlock;
    bool m_hadRequestBlock = false;
    bool m_hasSplitCode = false;
    int32_t m_splitCode = 0;
};
