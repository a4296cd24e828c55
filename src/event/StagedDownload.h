#pragma once
// An alarm recording saved again under the name of one saved before: the
// library truncates a file it writes, so it writes into a folder of this save's
// own inside the download folder's ".saving", and the new file replaces the old
// one only once it is whole. A save that fails or is stopped leaves the earlier
// recording as it was. A recording shorter than asked is named for the seconds
// it holds, from its first recorded second, so it never takes the place of a
// longer one of the asked span.
// Each save's folder has a lock file beside it, held while the save runs. Names
// are new for every save, so no save waits for another one, nor for a lock left
// behind: a client on another computer, or a file system that keeps a lock's
// file, never holds a later save back. A client killed mid-save leaves a folder
// no running save owns, and the next start sweeps it; a lock is taken for
// stale only where that is proven (a process of this computer that is gone),
// so another computer's save is never swept.

#include "event/EventPlayback.h"

#include <QString>

#include <cstdint>
#include <memory>

class QLockFile;

class StagedDownload
{
public:
    StagedDownload();
    ~StagedDownload();
    StagedDownload(const StagedDownload &) = delete;
    StagedDownload &operator=(const StagedDownload &) = delete;

    // The folder the library is asked to write into, made for this save. Empty
    // when no folder or lock can be made in the staging folder.
    QString begin(const QString &folder, const EventPlayback::Target &target);

    struct Finished
    {
        enum Outcome {
            Saved,          // the file took its place
            NothingWritten, // no recording the play library can read: nothing replaced
            NotReplaced,    // a whole file that could not take its place: it goes
        };
        Outcome outcome = Saved;
        // Recorded seconds the saved file holds; -1 when the play library could not tell.
        int seconds = -1;
        // Where the file went, or was to go.
        QString path;
    };
    // The recording reached its end: it takes its place when it holds any.
    Finished finish();
    // Stopped or failed: what was written goes, the earlier file stays.
    void abandon();
    bool isOpen() const { return !m_folder.isEmpty(); }

    // Removes what no running save owns from the folder's staging folder.
    static void sweepUnowned(const QString &folder);
    // "<id>_<ch0>_<start>_<end>.dav", the name the library gives a download.
    static QString fileName(const EventPlayback::Target &target);

    // A recording as the play library reads it.
    struct Recording
    {
        // Recorded seconds: 0 when it reads none (no file, or none of its
        // recordings), -1 when it cannot tell.
        int seconds = -1;
        // Its first recorded second (seconds since the epoch); -1 when not told.
        int64_t first = -1;
    };
    static Recording recordingOf(const QString &path);
    // The span a finished recording of the target is named for: from its first
    // recorded second (the target's start where that is not told), as many
    // seconds as it holds, never outside the target. The target itself where
    // the length is unknown.
    static EventPlayback::Target heldSpan(const EventPlayback::Target &target, const Recording &recording);
    static QString stagingFolderOf(const QString &folder);

private:
    QString stagedPath() const;
    void close();

    QString m_folder;
    QString m_saveFolder;
    QString m_name;
    EventPlayback::Target m_target;
    std::unique_ptr<QLockFile> m_lock;
};
