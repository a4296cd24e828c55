/*
 * Writes recordings one second at a time and reads them back whole. open() lays down a file that
 * is valid with no records, append() places each record by the count so far and then rewrites the
 * header with the new end, and restore() cuts the file back to the last counted record. m_records
 * decides these offsets, so it grows only after a record and its trailer are written. simReadDav
 * takes a file only when its size, first bytes and trailer all fit the layout.
 */
#include "SimDavFile.h"

#include "SimRecords.h"

namespace {

const char magic[] = "VXDAV1";

} // namespace

QByteArray SimDavWriter::trailer()
{
    // The text fills 7 of the 16 bytes and the rest stay zero; simReadDav compares all 16.
    QByteArray bytes(trailerSize, '\0');
    const QByteArray text = "VXDAV:" + QByteArray::number(fileType);
    bytes.replace(0, text.size(), text);
    return bytes;
}

bool SimDavWriter::open(const QString &path, const SimDavHeader &header)
{
    // A QFile must not get a new name while it is open, so a reused writer lets go of its earlier
    // file first.
    close();
    m_header = header;
    // Nothing is recorded yet, so the end equals the start whatever the caller passed.
    m_header.end = header.start;
    m_records = 0;
    m_file.setFileName(path);
    // Unbuffered: a write that fails (a full disk) fails where it is made,
    // never later from a buffer at another place of the file.
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;
    // Zeros hold the header's place so that the trailer lands at byte 256; writeHeader() then goes
    // back and fills them in.
    QByteArray start(headerSize, '\0');
    m_file.write(start);
    m_file.write(trailer());
    if (!writeHeader()) {
        m_file.close();
        return false;
    }
    m_file.flush();
    return true;
}

bool SimDavWriter::writeHeader()
{
    QByteArray bytes(headerSize, '\0');
    // sizeof counts the closing null, so one less is copied; bytes 6 and 7 stay zero.
    bytes.replace(0, int(sizeof magic) - 1, magic);
    SimRecords::putText(bytes, 8, 72, m_header.address.toUtf8());
    SimRecords::putText(bytes, 72, 136, m_header.id.toUtf8());
    SimRecords::putInt32(bytes, 136, m_header.channel);
    SimRecords::putInt32(bytes, 140, m_header.stream);
    SimRecords::putInt32(bytes, 144, m_header.width);
    SimRecords::putInt32(bytes, 148, m_header.height);
    SimRecords::putInt64(bytes, 152, m_header.start);
    SimRecords::putInt64(bytes, 160, m_header.end);
    return m_file.seek(0) && m_file.write(bytes) == headerSize;
}

bool SimDavWriter::append(qint64 recordingSecond)
{
    if (!m_file.isOpen())
        return false;
    QByteArray bytes(recordSize, '\0');
    SimRecords::putInt64(bytes, 0, recordingSecond);
    SimRecords::putInt32(bytes, 8, m_records);
    bytes += trailer();
    // With two records written this is 256 + 2 * 1024 = 2304, just where the old trailer begins.
    // The seek is needed because writeHeader() leaves the position behind the header.
    const qint64 offset = headerSize + qint64(m_records) * recordSize;
    if (!m_file.seek(offset) || m_file.write(bytes) != bytes.size())
        return false;
    ++m_records;
    if (m_records == 1)
        m_header.start = recordingSecond;
    // The end is exclusive and gaps count: seconds 100 and 105 give start 100 and end 106 with
    // only two records.
    m_header.end = recordingSecond + 1;
    writeHeader();
    m_file.flush();
    return true;
}

bool SimDavWriter::restore()
{
    if (!m_file.isOpen())
        return false;
    // A failed append was not counted, so this is still the end of the last whole record. The
    // resize cuts a partly written record or makes room again for the trailer.
    const qint64 offset = headerSize + qint64(m_records) * recordSize;
    const QByteArray end = trailer();
    return m_file.resize(offset + trailerSize) && m_file.seek(offset) && m_file.write(end) == end.size()
           && m_file.size() == offset + trailerSize;
}

void SimDavWriter::close()
{
    if (m_file.isOpen())
        m_file.close();
}

// The content is filled only after all checks have passed, so a false return leaves it as it was.
bool simReadDav(const QString &path, int type, SimDavContent *content)
{
    QFile file(path);
    if (type != SimDavWriter::fileType || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // A file of 272 bytes has body 0 and reads as a recording without seconds; 2320 bytes leave
    // 2048, two records.
    const int body = bytes.size() - SimDavWriter::headerSize - SimDavWriter::trailerSize;
    if (body < 0 || body % SimDavWriter::recordSize != 0 || !bytes.startsWith(magic)
        || bytes.right(SimDavWriter::trailerSize) != SimDavWriter::trailer())
        return false;
    const char *data = bytes.constData();
    SimDavHeader &header = content->header;
    // The length stops at 64, so a text that fills its field without a closing null does not run
    // into the next one.
    header.address = QString::fromUtf8(data + 8, int(qstrnlen(data + 8, 64)));
    header.id = QString::fromUtf8(data + 72, int(qstrnlen(data + 72, 64)));
    header.channel = SimRecords::int32At(data, 136);
    header.stream = SimRecords::int32At(data, 140);
    header.width = SimRecords::int32At(data, 144);
    header.height = SimRecords::int32At(data, 148);
    header.start = SimRecords::int64At(data, 152);
    header.end = SimRecords::int64At(data, 160);
    content->seconds.clear();
    for (int offset = SimDavWriter::headerSize; offset < SimDavWriter::headerSize + body; offset += SimDavWriter::recordSize)
        content->seconds.append(SimRecords::int64At(data, offset));
    return true;
}
