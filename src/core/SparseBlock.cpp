/*
 * Packs a block by dropping each 64-byte piece that is all zeros, and rebuilds it by laying the
 * kept pieces over a zeroed buffer.
 */
#include "core/SparseBlock.h"

#include <algorithm>
#include <cstring>

SparseBlock SparseBlock::copyOf(const void *source, qint64 size)
{
    SparseBlock copy;
    if (!source || size <= 0 || size > LogicBuffer::kCopyLimit)
        return copy;
    static const char zeros[kPiece] = {};
    const auto *bytes = static_cast<const char *>(source);
    for (qint64 at = 0; at < size; at += kPiece) {
        const qint64 length = std::min(kPiece, size - at);
        if (memcmp(bytes + at, zeros, size_t(length)) == 0)
            continue;
        copy.m_pieces.push_back(quint32(at / kPiece));
        copy.m_bytes.insert(copy.m_bytes.end(), bytes + at, bytes + at + length);
    }
    // Set even when no piece was kept, so an all-zero block is not taken for a null one.
    copy.m_size = size;
    return copy;
}

LogicBuffer SparseBlock::restore() const
{
    LogicBuffer whole = LogicBuffer::zeroed(m_size);
    if (whole.isNull())
        return whole;
    auto *target = static_cast<char *>(whole.data());
    qint64 from = 0;
    for (const quint32 piece : m_pieces) {
        const qint64 at = qint64(piece) * kPiece;
        // Must match the length copyOf stored, or from drifts off the next piece: of 150 bytes,
        // piece 2 starts at 128 and holds 22.
        const qint64 length = std::min(kPiece, m_size - at);
        memcpy(target + at, m_bytes.data() + from, size_t(length));
        from += length;
    }
    return whole;
}
