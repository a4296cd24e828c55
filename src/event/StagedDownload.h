#pragma once
// An alarm recording saved again under the name of one saved before: the
// library truncates a file it writes, so it writes into a folder beside the
// download folder, and the new file replaces the old one only once it is
// whole. A save that fails or is stopped leaves the earlier recording as it was.

#include "event/EventPlayback.h"

#include <QString>

class StagedDownload
{
public:
    // The folder the library is asked to write into, made when missing.
    QString begin(const QString &folder, const EventPlayback::Target &target);
    // The recording reached its end: it takes its place. False when it could not.
    bool finish();
    // Stopped or failed: what was written goes, the earlier file stays.
    void abandon();
    bool isOpen() const { return !m_folder.isEmpty(); }

    // "<id>_<ch0>_<start>_<end>.dav", the name the library gives a download.
    static QString fileName(const EventPlayback::Target &target);
    static QString stagingFolderOf(const QString &folder);

private:
    QString stagedPath() const;

    QString m_folder;
    QString m_name;
};
