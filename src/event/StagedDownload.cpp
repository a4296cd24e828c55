#include "event/StagedDownload.h"

#include "event/EventLogging.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSet>

#include <cstdio>

namespace {

const QLatin1String kLockSuffix(".lock");

// A lock held by a running process, however long its save takes; one left by
// a process that is gone is taken over.
std::unique_ptr<QLockFile> lockOf(const QString &stagedPath)
{
    auto lock = std::make_unique<QLockFile>(stagedPath + kLockSuffix);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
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

void StagedDownload::sweepUnowned(const QString &folder)
{
    const QDir staging(stagingFolderOf(folder));
    if (!staging.exists())
        return;
    QSet<QString> staged;
    const QStringList names =
        staging.entryList({QStringLiteral("*.dav"), QStringLiteral("*.dav") + kLockSuffix}, QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        staged.insert(name.endsWith(kLockSuffix) ? name.chopped(kLockSuffix.size()) : name);
    for (const QString &name : qAsConst(staged)) {
        const QString path = staging.filePath(name);
        if (std::unique_ptr<QLockFile> lock = lockOf(path)) {
            qCInfo(lcEvent) << "alarm recording left by a save that did not end removed:" << path;
            QFile::remove(path);
        }
    }
}

QString StagedDownload::begin(const QString &folder, const EventPlayback::Target &target)
{
    abandon();
    const QString staging = stagingFolderOf(folder);
    if (!QDir().mkpath(staging))
        return folder;
    const QString name = fileName(target);
    m_lock = lockOf(QDir(staging).filePath(name));
    if (!m_lock)
        return QString();
    m_folder = folder;
    m_name = name;
    // A file left by a save the client did not live to finish.
    QFile::remove(stagedPath());
    return staging;
}

QString StagedDownload::targetPath() const
{
    return isOpen() ? QDir(m_folder).filePath(m_name) : QString();
}

QString StagedDownload::stagedPath() const
{
    return QDir(stagingFolderOf(m_folder)).filePath(m_name);
}

bool StagedDownload::finish()
{
    if (!isOpen())
        return true;
    const QString staged = stagedPath();
    const QString target = targetPath();
    // Replaces the earlier file in one step; the staging folder lies inside the
    // download folder, so nothing but a refusal keeps it from doing so.
    const bool replaced = QFile::exists(staged)
                          && std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) == 0;
    if (!replaced) {
        qCWarning(lcEvent) << "alarm recording" << staged << "could not replace" << target;
        QFile::remove(staged);
    }
    close();
    return replaced;
}

void StagedDownload::abandon()
{
    if (!isOpen())
        return;
    QFile::remove(stagedPath());
    close();
}

void StagedDownload::close()
{
    m_folder.clear();
    m_name.clear();
    m_lock.reset();
}
