#pragma once
// A heap block owned by exactly one holder: the record copies a notice carries
// and the blocks a request hands to the logic library. Allocated with malloc so
// that a block can change hands (request -> library -> reply) and still be freed
// by whoever ends up holding it.

#include <QtGlobal>

#include <atomic>
#include <cstddef>

class LogicBuffer
{
public:
    // The largest copy the client makes of a record array the library reports:
    // a garbled count must not make the notice path allocate gigabytes.
    static constexpr qint64 kCopyLimit = 64 * 1024 * 1024;

    LogicBuffer() = default;
    LogicBuffer(LogicBuffer &&other) noexcept;
    LogicBuffer &operator=(LogicBuffer &&other) noexcept;
    LogicBuffer(const LogicBuffer &) = delete;
    LogicBuffer &operator=(const LogicBuffer &) = delete;
    ~LogicBuffer();

    // A copy of count records of recordSize bytes. Null when count or recordSize is
    // not positive, the source is missing, the size exceeds kCopyLimit or memory is short.
    static LogicBuffer copyOf(const void *source, qint64 count, qint64 recordSize);
    // size zero bytes; null under the same limits as copyOf.
    static LogicBuffer zeroed(qint64 size);
    // Takes over a block that came from allocate() (a request's block handed back).
    static LogicBuffer adopt(void *block);

    // A zeroed block that travels with a request; whoever receives it frees it
    // with release() or by adopting it. Null when size is not positive or too big.
    static void *allocate(qint64 size);
    static void release(void *block);

    void *data() const { return m_data; }
    qint64 size() const { return m_size; }
    bool isNull() const { return m_data == nullptr; }
    // Gives up ownership; the caller frees the block with release().
    void *take();
    void reset();

    // Blocks allocated here and not yet freed, for leak checks.
    static int liveBlocks();

private:
    LogicBuffer(void *data, qint64 size) : m_data(data), m_size(size) {}

    void *m_data = nullptr;
    qint64 m_size = 0;
};
