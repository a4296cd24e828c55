// A ".dav" recording as found on disk: header, one record per second, trailer.

#include "FuzzSupport.h"

#include "SimDavFile.h"

// Writes each input to disk as a recording, reads it back with simReadDav and, when the reader
// accepts it, checks the length, the number of seconds and the trailer against the raw input.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString name = QStringLiteral("record.dav");
    FuzzSupport::writeFile(name, data, size);
    SimDavContent content;
    if (!simReadDav(FuzzSupport::path(name), SimDavWriter::fileType, &content))
        return 0;
    // Signed arithmetic turns an input shorter than header plus trailer into a negative body,
    // which the next check catches before the trailer pointer below could start ahead of data.
    const qint64 body = qint64(size) - SimDavWriter::headerSize - SimDavWriter::trailerSize;
    FuzzSupport::require(body >= 0 && body % SimDavWriter::recordSize == 0, "a file of the wrong length accepted");
    FuzzSupport::require(content.seconds.size() == body / SimDavWriter::recordSize, "seconds lost or invented");
    FuzzSupport::require(QByteArray::fromRawData(reinterpret_cast<const char *>(data) + size - SimDavWriter::trailerSize,
                                                 SimDavWriter::trailerSize)
                             == SimDavWriter::trailer(),
                         "a file without its trailer accepted");
    return 0;
}
