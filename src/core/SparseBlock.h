#pragma once
// A copy of a mostly empty block that keeps only its non-zero pieces. A wall load
// queues thousands of decoder window blocks of 82 KB at once, each with a few hundred
// bytes set (a handful of sources in entries with long text fields).

#include "core/LogicBuffer.h"

#include <QtGlobal>

#include <vector>

class SparseBlock
{
public:
    SparseBlock() = default;

    // Null when the source is missing, size is not positive or above LogicBuffer::kCopyLimit.
    static SparseBlock copyOf(const void *source, qint64 size);

    bool isNull() const { return m_size == 0; }
    qint64 size() const { return m_size; }
    // The whole block again; null when there is none or memory is short.
    LogicBuffer restore() const;

private:
    static constexpr qint64 kPiece = 64;

    qint64 m_size = 0;
    // Index of each kept piece, and the pieces one after the other (the last piece
    // of the block may be short).
    std::vector<quint32> m_pieces;
    std::vector<char> m_bytes;
};
