/*
 * Owns one heap block at a time and hands it on by move, while a process-wide atomic counts the
 * blocks not yet released. Blocks come zero-filled from allocate() and go back through release(),
 * which keep that count in step, so a block given to adopt() or obtained from take() must follow
 * the same path.
 */
#include "core/LogicBuffer.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {
std::atomic<int> g_liveBlocks{0};
}

LogicBuffer::LogicBuffer(LogicBuffer &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0))
{
}

LogicBuffer &LogicBuffer::operator=(LogicBuffer &&other) noexcept
{
    // Without this check a self-move would free the block it is meant to keep.
    if (this != &other) {
        reset();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

LogicBuffer::~LogicBuffer()
{
    reset();
}

LogicBuffer LogicBuffer::copyOf(const void *source, qint64 count, qint64 recordSize)
{
    // Dividing the limit avoids overflow in the product: with a limit of 100 and records of 30,
    // 100 / 30 gives 3, so a count of 4 is refused.
    if (!source || count <= 0 || recordSize <= 0 || count > kCopyLimit / recordSize)
        return {};
    const qint64 size = count * recordSize;
    void *block = allocate(size);
    if (!block)
        return {};
    memcpy(block, source, size_t(size));
    return LogicBuffer(block, size);
}

LogicBuffer LogicBuffer::zeroed(qint64 size)
{
    if (size > kCopyLimit)
        return {};
    void *block = allocate(size);
    return block ? LogicBuffer(block, size) : LogicBuffer();
}

LogicBuffer LogicBuffer::adopt(void *block)
{
    // The block's length is not known here, so the size stays 0.
    return LogicBuffer(block, 0);
}

void *LogicBuffer::allocate(qint64 size)
{
    if (size <= 0 || quint64(size) > quint64(SIZE_MAX))
        return nullptr;
    void *block = calloc(1, size_t(size));
    if (block)
        ++g_liveBlocks;
    return block;
}

void LogicBuffer::release(void *block)
{
    if (!block)
        return;
    --g_liveBlocks;
    free(block);
}

void *LogicBuffer::take()
{
    m_size = 0;
    return std::exchange(m_data, nullptr);
}

void LogicBuffer::reset()
{
    release(std::exchange(m_data, nullptr));
    m_size = 0;
}

int LogicBuffer::liveBlocks()
{
    return g_liveBlocks.load();
}
