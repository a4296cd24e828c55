/*
 * Fills the data pointers and fixed text fields of one outgoing block and keeps track of the
 * memory behind the pointers. What attach hangs on the block belongs to buffers, while handOver
 * lists its malloc'd copies in handOff so that releaseHandOff can free them.
 */
#include "SimNotice.h"

#include <cstdlib>

void SimNotice::attach(int slot, const QByteArray &bytes)
{
    void *pointer = nullptr;
    if (!bytes.isEmpty()) {
        buffers.append(bytes);
        // constData never detaches, so the pointer stays valid while any copy lives.
        pointer = const_cast<char *>(buffers.last().constData());
    }
    if (slot == 1)
        block.data1 = pointer;
    else if (slot == 2)
        block.data2 = pointer;
    else
        block.data3 = pointer;
}

void SimNotice::handOver(int slot, const QByteArray &bytes)
{
    void *pointer = nullptr;
    if (!bytes.isEmpty()) {
        pointer = std::malloc(size_t(bytes.size()));
        if (pointer) {
            std::memcpy(pointer, bytes.constData(), size_t(bytes.size()));
            handOff.append(pointer);
        }
    }
    if (slot == 2)
        block.data2 = pointer;
    else if (slot == 3)
        block.data3 = pointer;
    else
        block.data1 = pointer;
}

void SimNotice::releaseHandOff()
{
    for (void *pointer : handOff)
        std::free(pointer);
    // Emptying the list keeps a second call from freeing a block twice. The block still holds the
    // old addresses, so it must not be delivered afterwards.
    handOff.clear();
}

void SimNotice::setText(int field, const QByteArray &utf8)
{
    if (field == 1)
        simCopyText(block.text1, sizeof block.text1, utf8);
    else if (field == 2)
        simCopyText(block.text2, sizeof block.text2, utf8);
    else
        simCopyText(block.text3, sizeof block.text3, utf8);
}

void simCopyText(char *field, int width, const QByteArray &bytes)
{
    // Leaves room for at least one NUL: 40 bytes into a field of 32 copy 31.
    const int length = qMin(bytes.size(), width - 1);
    std::memcpy(field, bytes.constData(), size_t(length));
    std::memset(field + length, 0, size_t(width - length));
}

QByteArray simFieldBytes(const char *field, int width)
{
    return QByteArray(field, int(qstrnlen(field, uint(width))));
}
