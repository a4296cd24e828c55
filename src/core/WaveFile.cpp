/*
 * Walks a file's RIFF chunks in memory and returns the first reason to refuse it, or an empty
 * string. Each chunk's claimed size is checked against the bytes left before its body is read or
 * skipped, which is what lets the word readers go without bounds checks.
 */
#include "core/WaveFile.h"

#include <QFile>
#include <QtEndian>

namespace {

quint32 word32(const QByteArray &bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 word16(const QByteArray &bytes, qint64 at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

QString formatRefusal(const QByteArray &bytes, qint64 at, quint32 size)
{
    // Sixteen bytes cover each field read here; the last, bits, sits at 14 and 15.
    if (size < 16)
        return QStringLiteral("format chunk too short");
    const quint16 format = word16(bytes, at);
    const quint16 channels = word16(bytes, at + 2);
    const quint32 rate = word32(bytes, at + 4);
    const quint16 blockAlign = word16(bytes, at + 12);
    const quint16 bits = word16(bytes, at + 14);
    if (format != 1)
        return QStringLiteral("not PCM (format %1)").arg(format);
    if (channels < 1 || channels > 8 || rate < 1 || rate > 384000 || (bits != 8 && bits != 16))
        return QStringLiteral("unplayable format (%1 channels, %2 Hz, %3 bits)").arg(channels).arg(rate).arg(bits);
    // Two channels of 16 bits need a block of 4 bytes.
    if (blockAlign != channels * bits / 8)
        return QStringLiteral("block size %1 does not fit the format").arg(blockAlign);
    return QString();
}

} // namespace

namespace WaveFile {

QString refusal(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot be read");
    // Tested before readAll, so that an oversized file is not loaded into memory.
    if (file.size() > kMaxBytes)
        return QStringLiteral("%1 bytes, more than %2").arg(file.size()).arg(kMaxBytes);
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return QStringLiteral("not a RIFF WAVE file");
    bool formatSeen = false;
    qint64 at = 12;
    // In a 44-byte file with a 16-byte format chunk, at goes from 12 to 36, where the data header
    // just fits.
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(int(at), 4);
        const quint32 size = word32(bytes, at + 4);
        // Widened and compared with the remainder, so that a size near 4 GiB cannot wrap round.
        if (qint64(size) > bytes.size() - at - 8)
            return QStringLiteral("chunk \"%1\" runs past the end").arg(QString::fromLatin1(id));
        // Ends the walk ahead of the odd-size test, so data of odd length passes.
        if (id == "data")
            return formatSeen ? QString() : QStringLiteral("sound data before its format");
        // SDL reads the next chunk right after an odd one, without the pad
        // byte the format asks for: the two would not read the same chunks.
        if (size & 1)
            return QStringLiteral("chunk \"%1\" of odd size").arg(QString::fromLatin1(id));
        if (id == "fmt ") {
            const QString refused = formatRefusal(bytes, at + 8, size);
            if (!refused.isEmpty())
                return refused;
            formatSeen = true;
        }
        at += 8 + qint64(size);
    }
    return QStringLiteral("no sound data");
}

} // namespace WaveFile
