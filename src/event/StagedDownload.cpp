#include "event/StagedDownload.h"

#include "event/EventLogging.h"

#include "rvplaysdk.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QUuid>

#include <cstdio>

namespace {

const QLatin1String kLockSuffix(".lock");
// QLockFile's own lock while it removes a stale one.
const QLatin1String kRemovalLockSuffix(".rmlock");
// A fresh name is taken at once; a few more tries cover a sweep that took the
// lock of a name between its lock and its folder.
const int kNameTries = 3;

// A lock held by a running process, however long its save takes. Taken over
// only when QLockFile proves its holder gone (a process of this computer that
// no longer runs); one of another computer, or one whose file says nothing of
// its holder, is never stale.
std::unique_ptr<QLockFile> lockOf(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(path + kLockSuffix);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

bool removeEntry(const QString &path)
{
    const QFileInfo entry(path);
    if (entry.isDir() && !entry.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

} // namespace

StagedDownload::StagedDownload() = default;

StagedDownload::~StagedDownload()
{
    abandon();
}

QString StagedDownload::stagingFolderOf(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral(".saving"));
}

QString StagedDownload::fileName(const EventPlayback::Target &target)
{
    const QString format = QStringLiteral("yyyyMMddhhmmss");
    return QStringLiteral("%1_%2_%3_%4.dav")
        .arg(target.deviceId)
        .arg(target.channel - 1)
        .arg(QDateTime::fromSecsSinceEpoch(target.start).toString(format),
             QDateTime::fromSecsSinceEpoch(target.end).toString(format));
}

EventPlayback::Target StagedDownload::heldSpan(const EventPlayback::Target &target, const Recording &recording)
{
    EventPlayback::Target held = target;
    if (recording.seconds <= 0)
        return held;
    // What it holds less than asked may be missing at either end: a recording
    // that began inside the span, a clock behind, a download cut short.
    const int64_t first = recording.first >= 0 ? recording.first : target.start;
    held.start = qBound(target.start, first, target.end);
    held.end = qBound(held.start, first + recording.seconds - 1, target.end);
    return held;
}

namespace {

// The local time of the picture the port shows, as seconds since the epoch: on
// a file just opened, its first recorded second. -1 when the library cannot tell.
int64_t shownSecond(int32_t port)
{
    int32_t time[6] = {};
    int32_t returned = 0;
    if (!RVPLAY_QueryInfo(port, RVPLAY_QUERY_TIME, reinterpret_cast<char *>(time), int32_t(sizeof time), &returned)
        || returned != int32_t(sizeof time))
        return -1;
    const QDateTime local(QDate(time[0], time[1], time[2]), QTime(time[3], time[4], time[5]));
    return local.isValid() ? local.toSecsSinceEpoch() : -1;
}

} // namespace

StagedDownload::Recording StagedDownload::recordingOf(const QString &path)
{
    Recording recording;
    if (!QFileInfo(path).isFile()) {
        recording.seconds = 0;
        return recording;
    }
    int32_t port = -1;
    if (!RVPLAY_GetFreePort(&port))
        return recording;
    if (RVPLAY_OpenFile(port, QFile::encodeName(path).constData())) {
        const uint32_t length = RVPLAY_GetFileTime(port);
        if (RVPLAY_GetLastError(port) == RVPLAY_ERR_NONE)
            recording.seconds = int(qMin<uint32_t>(length, INT32_MAX));
        if (recording.seconds > 0)
            recording.first = shownSecond(port);
        RVPLAY_CloseFile(port);
    } else {
        const uint32_t error = RVPLAY_GetLastError(port);
        // A file it cannot open or that is none of its recordings holds nothing to play.
        if (error == RVPLAY_ERR_OPEN_FILE || error == RVPLAY_ERR_FORMAT)
            recording.seconds = 0;
    }
    RVPLAY_ReleasePort(port);
    return recording;
}

void StagedDownload::sweepUnowned(const QString &folder)
{
    const QDir staging(stagingFolderOf(folder));
    if (!staging.exists())
        return;
    QSet<QString> saves;
    const QStringList names = staging.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System
                                                | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (name.endsWith(kRemovalLockSuffix))
            continue;
        saves.insert(name.endsWith(kLockSuffix) ? name.chopped(kLockSuffix.size()) : name);
    }
    for (const QString &name : qAsConst(saves)) {
        const QString path = staging.filePath(name);
        if (std::unique_ptr<QLockFile> lock = lockOf(path)) {
            qCInfo(lcEvent) << "alarm recording left by a save that did not end removed:" << path;
            removeEntry(path);
        }
    }
}

QString StagedDownload::begin(const QString &folder, const EventPlayback::Target &target)
{
    abandon();
    const QString staging = stagingFolderOf(folder);
    if (!QDir().mkpath(staging))
        return QString();
    // The lock comes first: a folder without one belongs to no running save.
    for (int attempt = 0; attempt < kNameTries && !m_lock; ++attempt) {
        const QString own = QDir(staging).filePath(QUuid::createUuid().toString(QUuid::Id128));
        std::unique_ptr<QLockFile> lock = lockOf(own);
        if (lock && QDir().mkdir(own)) {
            m_lock = std::move(lock);
            m_saveFolder = own;
        }
    }
    if (!m_lock)
        return QString();
    m_folder = folder;
    m_name = fileName(target);
    m_target = target;
    return m_saveFolder;
}

QString StagedDownload::stagedPath() const
{
    return QDir(m_saveFolder).filePath(m_name);
}

StagedDownload::Finished StagedDownload::finish()
{
    Finished finished;
    if (!isOpen())
        return finished;
    const QString staged = stagedPath();
    const Recording recording = recordingOf(staged);
    finished.seconds = recording.seconds;
    finished.path = QDir(m_folder).filePath(fileName(heldSpan(m_target, recording)));
    const QString target = finished.path;
    if (finished.seconds == 0) {
        qCWarning(lcEvent) << "the library wrote no recording into" << staged;
        finished.outcome = Finished::NothingWritten;
    } else if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) != 0) {
        // Replaces the earlier file in one step; the staging folder lies inside
        // the download folder, so nothing but a refusal keeps it from doing so.
        qCWarning(lcEvent) << "alarm recording" << staged << "could not replace" << target;
        finished.outcome = Finished::NotReplaced;
    }
    close();
    return finished;
}

void StagedDownload::abandon()
{
    if (!isOpen())
        return;
    close();
}

void StagedDownload::close()
{
    // What is left goes with the save's folder, then the lock that owned it.
    if (!m_saveFolder.isEmpty() && !QDir(m_saveFolder).removeRecursively())
        qCWarning(lcEvent) << "the save folder" << m_saveFolder << "could not be removed";
    m_folder.clear();
    m_saveFolder.clear();
    m_name.clear();
    m_target = EventPlayback::Target();
    m_lock.reset();
}
