#pragma once
// The frames of one ".dav" recording: a 256-byte header ("VXDAV1", device
// address and id, channel, stream, width, height, start, end), one 1024-byte
// record per recorded second (its int64 recording time first) and a 16-byte
// trailer "VXDAV:1". A file is read whole; a stream is the same bytes fed in
// pieces, parsed as they come and possibly holding several files in a row.

#include <cstdint>
#include <string>
#include <vector>

class DavSource
{
public:
    static constexpr int headerSize = 256;
    static constexpr int recordSize = 1024;
    static constexpr int trailerSize = 16;

    // False (and an empty source) when the file is missing or not one of ours.
    bool loadFile(const std::string &path, uint32_t *error);
    void startStream(uint32_t bufferBytes);

    // Stream input; false when the bytes do not fit into the buffer.
    bool feed(const uint8_t *data, uint32_t length);
    // Parses buffered stream bytes until `records` records are known or no
    // complete record is left. False when the stream holds bytes of no recording.
    bool parseUpTo(size_t records);
    void clearPending() { m_pending.clear(); }

    bool isFile() const { return m_file; }
    bool isOpen() const { return m_open; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<int64_t> &seconds() const { return m_seconds; }
    size_t pendingBytes() const { return m_pending.size(); }
    uint32_t bufferBytes() const { return m_bufferBytes; }
    void close();

private:
    bool readHeader(const char *bytes);

    bool m_open = false;
    bool m_file = false;
    int m_width = 0;
    int m_height = 0;
    std::vector<int64_t> m_seconds;
    std::string m_pending;
    uint32_t m_bufferBytes = 0;
};
