/*
 * Reads device, channel and start time out of media file names and lists the files of a folder
 * that fall into a time span. scanFolder narrows the folder by name prefix and extension, takes a
 * time for each remaining file and turns those in range into entries with makeEntry, which entryOf
 * also uses for a single file. mediaFolder supplies folder paths from the settings.
 */
#include "playback/LocalFileRules.h"

#include "core/GlobalDataCenter.h"
#include "db/ConfigFile.h"

#include <QDir>
#include <QFileInfo>

namespace LocalFileRules {

namespace {
const QString kNameTime = QStringLiteral("yyyyMMddhhmmss");
}

// Names count channels from 0: device 5, channel 11 gives "5_10_".
QString namePrefix(int deviceId, int channel)
{
    return QStringLiteral("%1_%2_").arg(deviceId).arg(channel - 1);
}

// In "5_0_20240501120000_2" the second "_" is at 3 and the last at 18, so 14 characters from
// position 4 are taken. Without the final "_2" the second is also the last, and the rest of the
// name is taken.
QString startText(const QString &baseName)
{
    const int first = baseName.indexOf(QLatin1Char('_'));
    if (first < 0)
        return QString();
    const int second = baseName.indexOf(QLatin1Char('_'), first + 1);
    if (second < 0)
        return QString();
    const int last = baseName.lastIndexOf(QLatin1Char('_'));
    if (last == second)
        return baseName.mid(second + 1);
    return baseName.mid(second + 1, last - second - 1);
}

QDateTime startOfName(const QString &baseName)
{
    const QString text = startText(baseName);
    // The pattern has 14 characters; a text of another length is turned away before parsing.
    if (text.size() != kNameTime.size())
        return QDateTime();
    return QDateTime::fromString(text, kNameTime);
}

bool isVideoFile(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("dav"), Qt::CaseInsensitive) == 0;
}

bool isPictureFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0
           || suffix.compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0;
}

namespace {

Entry makeEntry(const QFileInfo &file, const QDateTime &start)
{
    Entry entry;
    entry.path = file.absoluteFilePath();
    entry.baseName = file.completeBaseName();
    if (start.isValid())
        entry.startShown = start.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    entry.video = isVideoFile(entry.path);
    // Whole kilobytes, rounded down: 1023 bytes show as 0.
    entry.sizeKb = file.size() / 1024;
    // A part that is missing or not a number gives 0, for the channel index below as well.
    entry.deviceId = entry.baseName.section(QLatin1Char('_'), 0, 0).toInt();
    entry.channelIndex = entry.baseName.section(QLatin1Char('_'), 1, 1).toInt();
    return entry;
}

} // namespace

Entry entryOf(const QString &path)
{
    const QFileInfo file(path);
    return makeEntry(file, startOfName(file.completeBaseName()));
}

QVector<Entry> scanFolder(const Scan &scan)
{
    QVector<Entry> found;
    QDir folder(scan.folder);
    if (scan.folder.isEmpty() || !folder.exists())
        return found;
    // The name filter runs first, so only this channel's files are looked at
    // (QDir matches name filters without case).
    folder.setNameFilters({scan.prefix + QLatin1String("*.") + scan.extension});
    folder.setFilter(QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    folder.setSorting(QDir::Name | QDir::IgnoreCase);
    const QFileInfoList files = folder.entryInfoList();
    found.reserve(files.size());
    for (const QFileInfo &file : files) {
        const QString baseName = file.completeBaseName();
        if (!baseName.startsWith(scan.prefix, Qt::CaseInsensitive)
            || file.suffix().compare(scan.extension, Qt::CaseInsensitive) != 0)
            continue;
        const QDateTime start = startOfName(baseName);
        // Only files without a readable start in their name are placed by modification time; such
        // an entry keeps an empty startShown.
        const int64_t at = start.isValid() ? start.toSecsSinceEpoch() : file.lastModified().toSecsSinceEpoch();
        if (at < scan.begin || at > scan.end)
            continue;
        found.append(makeEntry(file, start));
    }
    return found;
}

QString mediaFolder(const QString &key)
{
    GlobalDataCenter *settings = GlobalDataCenter::instance();
    const QString value = ConfigFile(settings->programFolder()).readText(QStringLiteral("FilePath/") + key);
    return value.isEmpty() ? settings->defaultFilePath(key) : value;
}

} // namespace LocalFileRules
