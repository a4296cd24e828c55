/*
 * Turns recordings into a list of recorded seconds plus a picture size. A file is checked and read
 * in one go, while a stream collects in a pending buffer that parseUpTo() consumes piece by piece.
 * A width of 0 means that no header has been read yet, and both feed() and parseUpTo() rely on
 * that.
 */
#include "DavSource.h"

#include "rvplaysdk.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

const char headerMagic[] = "VXDAV1";
const char trailerText[] = "VXDAV:1";

// Copied with memcpy because the offset need not be aligned.
int32_t int32At(const char *bytes, int offset)
{
    int32_t value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

int64_t int64At(const char *bytes, int offset)
{
    int64_t value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

bool startsWith(const std::string &bytes, const char *text)
{
    return bytes.compare(0, std::strlen(text), text) == 0;
}

// The trailer is the text, then NULs to its full size.
bool isTrailer(const char *bytes)
{
    const size_t length = sizeof trailerText - 1;
    if (std::memcmp(bytes, trailerText, length) != 0)
        return false;
    for (int i = int(length); i < DavSource::trailerSize; ++i) {
        if (bytes[i] != '\0')
            return false;
    }
    return true;
}

} // namespace

// Needs at least 152 readable bytes once the magic matches. The fallback size also keeps the width
// from staying 0 after a header.
bool DavSource::readHeader(const char *bytes)
{
    if (std::memcmp(bytes, headerMagic, sizeof headerMagic - 1) != 0)
        return false;
    m_width = int32At(bytes, 144);
    m_height = int32At(bytes, 148);
    // Pictures of a recording without a size are shown at CIF.
    if (m_width <= 0 || m_height <= 0 || m_width > 4096 || m_height > 4096) {
        m_width = 352;
        m_height = 288;
    }
    return true;
}

bool DavSource::loadFile(const std::string &path, uint32_t *error)
{
    // The former source is dropped even if the new file fails to load.
    close();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = RVPLAY_ERR_OPEN_FILE;
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Three seconds make 256 + 3 * 1024 + 16 = 3344 bytes, so the body is 3072. The test for a
    // negative body comes first, as it ensures that header and trailer can be read.
    const long long body = (long long)bytes.size() - headerSize - trailerSize;
    if (body < 0 || body % recordSize != 0 || !readHeader(bytes.data())
        || !isTrailer(bytes.data() + bytes.size() - trailerSize)) {
        *error = RVPLAY_ERR_FORMAT;
        return false;
    }
    for (long long offset = headerSize; offset < headerSize + body; offset += recordSize)
        m_seconds.push_back(int64At(bytes.data(), int(offset)));
    m_open = true;
    m_file = true;
    return true;
}

void DavSource::startStream(uint32_t bufferBytes)
{
    close();
    m_open = true;
    m_bufferBytes = bufferBytes;
}

bool DavSource::feed(const uint8_t *data, uint32_t length)
{
    // All or nothing: a refused piece leaves the buffer as it was. After close() the limit is 0,
    // so any data is refused.
    if (m_pending.size() + length > m_bufferBytes)
        return false;
    m_pending.append(reinterpret_cast<const char *>(data), length);
    // The picture size is known as soon as the first header is in.
    if (m_width == 0 && m_pending.size() >= size_t(headerSize) && readHeader(m_pending.data()))
        m_pending.erase(0, headerSize);
    return true;
}

// `records` is a total since the start, not a number to add; if that many are known already,
// nothing is consumed.
bool DavSource::parseUpTo(size_t records)
{
    size_t used = 0;
    bool valid = true;
    while (m_seconds.size() < records) {
        const std::string rest = m_pending.substr(used, headerSize);
        // Six bytes are needed to tell "VXDAV1" from "VXDAV:".
        if (rest.size() < sizeof headerMagic - 1)
            break;
        if (startsWith(rest, headerMagic)) {
            if (rest.size() < size_t(headerSize))
                break;
            // A later header in the stream replaces the picture size.
            readHeader(rest.data());
            used += headerSize;
        } else if (startsWith(rest, "VXDAV:")) {
            if (rest.size() < size_t(trailerSize))
                break;
            used += trailerSize;
        } else if (m_width == 0) {
            // Bytes before any header belong to no recording of ours.
            valid = m_pending.size() == used;
            // Drops everything buffered, so the next feed starts afresh.
            used = m_pending.size();
            break;
        } else {
            // An incomplete record waits for more input: of 2000 bytes, 1024 are used and 976
            // stay.
            if (m_pending.size() - used < size_t(recordSize))
                break;
            m_seconds.push_back(int64At(m_pending.data(), int(used)));
            used += recordSize;
        }
    }
    // Erased once at the end, so the buffer is not shifted for each record.
    m_pending.erase(0, used);
    return valid;
}

void DavSource::close()
{
    m_open = false;
    m_file = false;
    m_width = 0;
    m_height = 0;
    m_seconds.clear();
    m_pending.clear();
    m_bufferBytes = 0;
}
