// Stream input of the play library: ".dav" bytes fed in pieces into a port's
// source buffer (what RVPLAY_InputData does under the port's lock) and parsed
// between pieces as the port's thread asks for the next second.
// Input: the buffer size (4 bytes, little-endian), a seed of the piece lengths
// (4 bytes), then the stream.
// A stream that begins with a recording gives the same seconds and picture size
// whatever its pieces; one that is a whole file gives what the file reader gives.

#include "FuzzSupport.h"

#include "DavSource.h"

#include <cstring>
#include <limits>

namespace {

constexpr size_t kControlBytes = 8;
constexpr size_t kEverything = std::numeric_limits<size_t>::max();

uint32_t uint32At(const uint8_t *data)
{
    return uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
}

uint32_t nextRandom(uint32_t &state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

bool startsWith(const uint8_t *data, size_t size, const char *text)
{
    const size_t length = strlen(text);
    return size >= length && memcmp(data, text, length) == 0;
}

// The stream has no framing: a header or a trailer is told from a record by its
// first bytes. A record time no clock reaches could spell them.
bool recordLooksLikeFrame(const uint8_t *stream, size_t size)
{
    const size_t record = DavSource::recordSize;
    for (size_t offset = DavSource::headerSize; offset + record <= size; offset += record) {
        if (startsWith(stream + offset, record, "VXDAV"))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < kControlBytes)
        return 0;
    // A port refuses buffers smaller than one record.
    const uint32_t bufferBytes = DavSource::recordSize + uint32At(data) % 65536;
    uint32_t random = uint32At(data + 4) | 1;
    const uint8_t *stream = data + kControlBytes;
    const size_t streamSize = size - kControlBytes;

    DavSource pieces;
    pieces.startStream(bufferBytes);
    bool lost = false;
    for (size_t offset = 0; offset < streamSize;) {
        const uint32_t draw = nextRandom(random);
        const size_t length = std::min(streamSize - offset, size_t(draw % 4 == 0 ? 1 + draw % 16 : 1 + draw % 2048));
        bool fed = pieces.feed(stream + offset, uint32_t(length));
        if (!fed) {
            // Buffer full: the host tries again once the port has caught up.
            pieces.parseUpTo(kEverything);
            fed = pieces.feed(stream + offset, uint32_t(length));
        }
        lost = lost || !fed;
        FuzzSupport::require(pieces.pendingBytes() <= bufferBytes, "the source buffer grew past its size");
        // The port parses when it needs the next second, which it may or may not yet.
        const size_t wanted = (draw >> 8) % 4;
        if (wanted > 0)
            pieces.parseUpTo(pieces.seconds().size() + wanted);
        offset += length;
    }
    pieces.parseUpTo(kEverything);
    FuzzSupport::require(pieces.pendingBytes() < size_t(DavSource::recordSize), "a complete record left unparsed");

    if (lost || !startsWith(stream, streamSize, "VXDAV1"))
        return 0;
    DavSource whole;
    whole.startStream(uint32_t(std::max<size_t>(streamSize, DavSource::recordSize)));
    FuzzSupport::require(whole.feed(stream, uint32_t(streamSize)), "a stream refused by a buffer of its size");
    whole.parseUpTo(kEverything);
    FuzzSupport::require(pieces.seconds() == whole.seconds(), "the seconds depend on the pieces");
    FuzzSupport::require(pieces.width() == whole.width() && pieces.height() == whole.height(),
                         "the picture size depends on the pieces");

    if (recordLooksLikeFrame(stream, streamSize))
        return 0;
    const QString name = QStringLiteral("stream.dav");
    FuzzSupport::writeFile(name, stream, streamSize);
    DavSource file;
    uint32_t error = 0;
    if (!file.loadFile(FuzzSupport::path(name).toStdString(), &error))
        return 0;
    FuzzSupport::require(whole.seconds() == file.seconds(), "a stream and its file give different seconds");
    FuzzSupport::require(whole.width() == file.width() && whole.height() == file.height(),
                         "a stream and its file give different picture sizes");
    return 0;
}
