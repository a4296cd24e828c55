#pragma once
// An alarm recording saved again under the name of one saved before: the
// library truncates a file it writes, so it writes into a folder beside the
// download folder, and the new file replaces the old one only once it is
// whole. A save that fails or is stopped leaves the earlier recording as it was.
// Each save holds a lock file beside its file while it runs: a client killed
// mid-save leaves a file no running save owns, and the next start sweeps it,
// while another client's save in the same folder is left alone.

#include "event/EventPlayback.h"

#include <QString>

#include <memory>

class QLockFile;

class StagedDownload
{
public:
    StagedDownload();
    ~StagedDownload();
    StagedDownload(const StagedDownload &) = delete;
    StagedDownload &operator=(const StagedDownload &) = delete;

    // The folder the library is asked to write into, made when missing. Empty
    // when another running save writes the same file now.
    QString begin(const QString &folder, const EventPlayback::Target &target);
    // The recording reached its end: it takes its place. False when it could
    // not; then the new file goes and the earlier one stays.
    bool finish();
    // Stopped or failed: what was written goes, the earlier file stays.
    void abandon();
    bool isOpen() const { return !m_folder.isEmpty(); }
    // Where the open save ends up.
    QString targetPath() const;

    // Removes what no running save owns from the folder's staging folder.
    static void sweepUnowned(const QString &folder);
    // "<id>_<ch0>_<start>_<end>.dav", the name the library gives a download.
    static QString fileName(const EventPlayback::Target &target);
    static QString stagingFolderOf(const QString &folder);

private:
    QString stagedPath() const;
    void close();

    QString m_folder;
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
};
