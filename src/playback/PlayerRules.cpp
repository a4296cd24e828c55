/*
 * Turns library codes, file names and byte counts into what the players show, keeping no state
 * between calls. Only the trailer reader and the path comparison look at the disk. Parsing a
 * recording's name and building a save-as name shift the channel by one in opposite directions, so
 * they must change together.
 */
#include "playback/PlayerRules.h"

#include <QFile>
#include <QFileInfo>

namespace PlayerRules {

QString speedText(int code)
{
    switch (code) {
    case 1: return QStringLiteral("-4");
    case 3: return QStringLiteral("-3");
    case 6: return QStringLiteral("-2");
    case 12: return QStringLiteral("-1");
    case 50: return QStringLiteral("1");
    case 75: return QStringLiteral("2");
    case 100: return QStringLiteral("3");
    case 125: return QStringLiteral("4");
    default: return QStringLiteral("0");
    }
}

int volumeAfterWheel(int value, int delta)
{
    if (delta > 0 && value < 100)
        value += 5;
    else if (delta < 0 && value > 0)
        value -= 5;
    // A step up from 98 gives 103, cut here to 100; a delta of 0 only clamps.
    return qBound(0, value, 100);
}

bool readFileType(const QString &path, int *type)
{
    constexpr int kTrailer = 16;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < kTrailer)
        return false;
    if (!file.seek(file.size() - kTrailer))
        return false;
    const QByteArray trailer = file.read(kTrailer);
    const QByteArray text = trailer.left(trailer.indexOf('\0') < 0 ? trailer.size() : trailer.indexOf('\0'));
    const int colon = text.indexOf(':');
    if (colon < 0)
        return false;
    // The number ends at the first character that is no digit; with no digit after the colon the
    // type is 0 and the result still true.
    int digits = colon + 1;
    while (digits < text.size() && text.at(digits) >= '0' && text.at(digits) <= '9')
        ++digits;
    *type = text.mid(colon + 1, digits - colon - 1).toInt();
    return true;
}

FileChannel channelOfFile(const QString &path)
{
    const QString fileName = QFileInfo(path).fileName();
    const QString base = fileName.section(QLatin1Char('.'), 0, 0);
    FileChannel parsed;
    // "12_3_x.mp4" gives device 12 and channel 4; a name without a second part gives channel 1.
    parsed.deviceId = base.section(QLatin1Char('_'), 0, 0).toInt();
    parsed.channel = base.section(QLatin1Char('_'), 1, 1).toInt() + 1;
    return parsed;
}

QString saveAsTarget(const QString &folder, int deviceId, int channel, const QString &base, const QString &suffix)
{
    return QStringLiteral("%1/%2_%3_%4.%5").arg(folder).arg(deviceId).arg(channel - 1).arg(base, suffix);
}

bool sameFile(const QString &first, const QString &second)
{
    const QFileInfo a(first);
    const QFileInfo b(second);
    if (a.exists() && b.exists())
        return a.canonicalFilePath() == b.canonicalFilePath();
    // A missing file has an empty canonical path, which would make two missing files equal.
    return a.absoluteFilePath() == b.absoluteFilePath();
}

int progressValue(int64_t copied, int64_t total)
{
    if (total <= 0)
        return kProgressSteps;
    copied = qBound<int64_t>(0, copied, total);
    // Rounds down, so 512 of 2048 gives 250 and the last step waits for the last byte.
    return int(copied * kProgressSteps / total);
}

} // namespace PlayerRules
