#pragma once
// Finding the client's own media files of one channel: the names the logic
// library gives them ("<device>_<channel-1>_<start>[_<end or n>].<ext>"), the
// folders of config.ini and the folder scan. The scan touches no widget and no
// store, so it runs on a worker thread.

#include <QDateTime>
#include <QString>
#include <QVector>

#include <cstdint>

namespace LocalFileRules {

// "<device>_<channel-1>_": the separator keeps channel index 1 apart from 10 to 19.
QString namePrefix(int deviceId, int channel);

// The start text of a base name: after the second "_" up to the last "_", or to
// the end when the second "_" is the last one; empty without two "_".
QString startText(const QString &baseName);
// That text read as local "yyyyMMddhhmmss"; invalid when it does not read.
QDateTime startOfName(const QString &baseName);

// Extensions compare without case.
bool isVideoFile(const QString &path);
bool isPictureFile(const QString &path);

struct Entry
{
    QString path;
    QString baseName;
    // "yyyy-MM-dd hh:mm:ss" of the name's start; empty when the name has none.
    QString startShown;
    bool video = false;
    qint64 sizeKb = 0;
    int deviceId = 0;
    int channelIndex = 0;
};

struct Scan
{
    QString folder;
    QString prefix;
    QString extension;
    // Seconds since 1970 UTC, both included.
    int64_t begin = 0;
    int64_t end = 0;
};

// The matching files of one folder, by name ignoring case; a missing folder
// gives none. A file counts at the start time of its name, or at its
// modification time when the name carries none.
QVector<Entry> scanFolder(const Scan &scan);

// The media folders as config.ini names them now, with the program folder's
// defaults for empty values ("capturefile", "videofile", "downfile").
QString mediaFolder(const QString &key);

} // namespace LocalFileRules

namespace LocalFileRules {
// One file as the list shows it, whatever its name or time.
Entry entryOf(const QString &path);
}
