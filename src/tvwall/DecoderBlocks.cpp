/*
 * Writes and reads the decoder's binary blocks at fixed byte offsets. A window block holds its
 * index at 0, its source count at 4 and its entries from 8; a whole block holds the window count
 * and then 36 window blocks. Both builders start from zeroed memory and add sources through
 * appendSource, which relies on those zeros for the count and the text ends. The readers take the
 * same offsets back out.
 */
#include "tvwall/DecoderBlocks.h"

#include <QtEndian>

#include <cstring>

namespace DecoderBlocks {

namespace {

// Texts keep at least one zero byte of their field, so the decoder always finds the end.
void writeText(char *at, int fieldSize, const QByteArray &text)
{
    // A 16-byte field takes at most 15 bytes of text; longer text is cut. The ending zero is not
    // written here but left over from the zeroed block.
    const int length = qMin(text.size(), fieldSize - 1);
    memcpy(at, text.constData(), size_t(qMax(0, length)));
}

QByteArray readText(const char *at, int fieldSize)
{
    // The search stops at the field's end, so a text without a zero byte does not run on into the
    // next field.
    return QByteArray(at, int(strnlen(at, size_t(fieldSize))));
}

char *entryAt(char *windowBlock, int entry)
{
    return windowBlock + 8 + kEntrySize * entry;
}

const char *entryAt(const char *windowBlock, int entry)
{
    return windowBlock + 8 + kEntrySize * entry;
}

// Adds a source to a window block; false when the window is full.
bool appendSource(char *windowBlock, const Source &source)
{
    // The count in the block is also the index of the next free entry, so repeated calls append in
    // order. It is raised only after the entry is filled.
    const int count = readInt(windowBlock + 4);
    if (count < 0 || count >= kMaxEntries)
        return false;
    char *entry = entryAt(windowBlock, count);
    writeInt(entry + kEntryChannel, source.channel);
    writeInt(entry + kEntryFrameType, source.frameType);
    writeInt(entry + kEntryPlayTime, source.playTime);
    writeText(entry + kEntryAddress, kAddressSize, source.address);
    writeInt(entry + kEntryPort, source.port);
    writeText(entry + kEntryUser, kUserSize, source.user);
    writeText(entry + kEntryPassword, kPasswordSize, source.password);
    writeInt(windowBlock + 4, count + 1);
    return true;
}

} // namespace

int readInt(const char *at)
{
    // The blocks are little-endian whatever the host's byte order is.
    return qFromLittleEndian<qint32>(at);
}

void writeInt(char *at, int value)
{
    qToLittleEndian<qint32>(value, at);
}

LogicBuffer emptyWindow(int windowIndex)
{
    LogicBuffer block = LogicBuffer::zeroed(kWindowBlockSize);
    if (!block.isNull())
        writeInt(static_cast<char *>(block.data()), windowIndex);
    return block;
}

LogicBuffer windowWithSource(int windowIndex, const Source &source)
{
    if (windowIndex < 0 || windowIndex >= kMaxWindows)
        return LogicBuffer();
    LogicBuffer block = emptyWindow(windowIndex);
    // The fresh block has count 0, so this append cannot find the window full.
    if (!block.isNull())
        appendSource(static_cast<char *>(block.data()), source);
    return block;
}

LogicBuffer planViewBlock(int windowCount, const QList<PlanWindowSource> &sources, PlanResult *result)
{
    // Every refusal returns a null block, so a partly filled one never reaches the caller; result
    // may be null.
    auto refuse = [result](PlanResult why) {
        if (result)
            *result = why;
        return LogicBuffer();
    };
    if (windowCount < 0 || windowCount > kMaxWindows)
        return refuse(PlanResult::TooManyWindows);
    LogicBuffer block = LogicBuffer::zeroed(kWholeBlockSize);
    if (block.isNull())
        return refuse(PlanResult::TooManyWindows);
    char *whole = static_cast<char *>(block.data());
    writeInt(whole, windowCount);
    for (const PlanWindowSource &item : sources) {
        if (item.window < 1 || item.window > kMaxWindows)
            return refuse(PlanResult::WindowOutOfRange);
        // Window numbers start at 1 here: window 3 begins at 4 + 2 * 82312 = 164628.
        char *window = whole + 4 + kWindowBlockSize * (item.window - 1);
        writeInt(window, item.window - 1);
        if (!appendSource(window, item.source))
            return refuse(PlanResult::TooManySources);
    }
    // Windows without a source still name themselves.
    for (int w = 0; w < windowCount; ++w)
        writeInt(whole + 4 + kWindowBlockSize * w, w);
    if (result)
        *result = PlanResult::Ok;
    return block;
}

const char *windowOf(const char *wholeBlock, int window)
{
    // The index is not checked; it must be within 0..35 to stay inside the block.
    return wholeBlock + 4 + kWindowBlockSize * window;
}

int windowIndex(const char *windowBlock)
{
    return readInt(windowBlock);
}

QList<Entry> entries(const char *windowBlock)
{
    QList<Entry> list;
    // The count comes from the block and is not relied on: 20 reads 16 entries, -1 reads none.
    const int count = qBound(0, readInt(windowBlock + 4), kMaxEntries);
    for (int i = 0; i < count; ++i) {
        const char *entry = entryAt(windowBlock, i);
        list.append({QString::fromLocal8Bit(readText(entry + kEntryAddress, kAddressSize)),
                     readInt(entry + kEntryChannel), readInt(entry + kEntryPort)});
    }
    return list;
}

} // namespace DecoderBlocks
