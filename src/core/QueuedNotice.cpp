/*
 * Sorts the pointers of a notice block by its code while the callback still runs: records are
 * copied, returned request blocks are adopted, and the rest are cleared or passed on. The
 * constructor does all of this, so the pump later needs nothing but this object and fetches the
 * records through takeRecords().
 */
#include "core/QueuedNotice.h"

#include <cstring>

namespace {

bool passesPointersOn(int32_t code)
{
    return code == CMD_FACE_ADD || code == NTF_FACE || code == CMD_FACE_MATCH;
}

bool handsBackRequestBlock(const LogicMessage &block)
{
    switch (block.code) {
    case CMD_MAGNIFY_RECT:
    case CMD_MAGNIFY_OPEN:
    case CMD_MAGNIFY_RECT_PLAYBACK:
    case CMD_MAGNIFY_OPEN_PLAYBACK:
    case CMD_DECODER_SPLIT:
        return true;
    case CMD_DECODER_PLAY:
        return block.param2 == 5 || block.param2 == 6;
    default:
        return false;
    }
}

} // namespace

QueuedNotice::QueuedNotice(const LogicMessage &block) : m_block(block)
{
    switch (block.code) {
    case CMD_SEARCH_DEVICES:
        // A failed search carries no records worth copying.
        if (block.param1 == 0)
            m_records = LogicBuffer::copyOf(block.data1, block.param3, ONLINE_DEVICE_RECORD_SIZE);
        break;
    case CMD_SEARCH_RECORD:
        // The number of records stands in count here, but in param3 for the device search above.
        m_records = LogicBuffer::copyOf(block.data1, block.count, RECORD_ATTRIBUTE_SIZE);
        break;
    case CMD_DECODER_INFO:
        if (block.param2 == 4 && block.data1) {
            // A wall load queues thousands of these faster than the pump takes them.
            m_sparseRecords = SparseBlock::copyOf(block.data1, DECODER_WINDOW_BLOCK_SIZE);
        } else if (block.param2 == 3 && block.data1) {
            // Copied bytewise, so data1 need not be aligned for a 32-bit read.
            memcpy(&m_splitCode, block.data1, sizeof m_splitCode);
            m_hasSplitCode = true;
        }
        break;
    default:
        if (handsBackRequestBlock(block) && block.data1) {
            m_requestBlock = LogicBuffer::adopt(block.data1);
            m_hadRequestBlock = true;
        }
        break;
    }

    // Only the copy's pointers are cleared, since their targets may be gone once the callback
    // returns; the caller's block stays as it was.
    if (!passesPointersOn(block.code)) {
        m_block.data1 = nullptr;
        m_block.data2 = nullptr;
        m_block.data3 = nullptr;
    }
}

LogicBuffer QueuedNotice::takeRecords()
{
    if (m_sparseRecords.isNull())
        return std::move(m_records);
    // The full-size block is built only now, and the pieces are dropped right after, so a second
    // call finds nothing.
    LogicBuffer whole = m_sparseRecords.restore();
    m_sparseRecords = SparseBlock();
    return whole;
}
