#pragma once
// The decoder blocks the wall screens send and read: one window (up to 16
// sources) and the whole decoder (36 windows and a window count). One writer
// fills both, with every text kept inside its field and every count checked.

#include "core/LogicBuffer.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace DecoderBlocks {

constexpr int kWindowBlockSize = 82312;
constexpr int kEntrySize = 5136;
constexpr int kMaxEntries = 16;
constexpr int kMaxWindows = 36;
constexpr int kWholeBlockSize = 2963364;

constexpr int kEntryChannel = 4;
constexpr int kEntryFrameType = 8;
constexpr int kEntryPlayTime = 12;
constexpr int kEntryAddress = 20;
constexpr int kAddressSize = 128;
constexpr int kEntryPort = 148;
constexpr int kEntryUser = 152;
constexpr int kUserSize = 16;
constexpr int kEntryPassword = 168;
constexpr int kPasswordSize = kEntrySize - kEntryPassword;

// One source of a decoder window, texts already in the bytes the decoder reads.
struct Source
{
    int channel = 0; // 0-based channel on the source device
    int frameType = 0;
    int playTime = 0;
    QByteArray address;
    int port = 0;
    QByteArray user;
    QByteArray password;
};

// What a decoder screen keeps of a window: one line per source.
struct Entry
{
    QString address;
    int channel = 0; // 0-based
    int port = 0;
    bool operator==(const Entry &other) const
    {
        return address == other.address && channel == other.channel && port == other.port;
    }
};

// The window's sources for a plan-view layout, by 1-based window number.
struct PlanWindowSource
{
    int window = 0;
    Source source;
};

int readInt(const char *at);
void writeInt(char *at, int value);

// A zero-filled window block with its index and no source.
LogicBuffer emptyWindow(int windowIndex);
// A window block with one source; null for an index outside 0..35.
LogicBuffer windowWithSource(int windowIndex, const Source &source);

enum class PlanResult { Ok, TooManyWindows, WindowOutOfRange, TooManySources };
// The whole-decoder block of a plan view of windowCount windows. Refused, with
// a null block, when the layout or any window does not fit the block.
LogicBuffer planViewBlock(int windowCount, const QList<PlanWindowSource> &sources, PlanResult *result);
// Window block w of a whole-decoder block (w 0-based).
const char *windowOf(const char *wholeBlock, int window);

// The window index of a block, and its sources read within their fields (at most 16).
int windowIndex(const char *windowBlock);
QList<Entry> entries(const char *windowBlock);

} // namespace DecoderBlocks
