#include "event/StagedDownload.h"

#include "event/EventLogging.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstdio>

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

QString StagedDownload::begin(const QString &folder, const EventPlayback::Target &target)
{
    abandon();
    const QString staging = stagingFolderOf(folder);
    if (!QDir().mkpath(staging))
        return folder;
    m_folder = folder;
    m_name = fileName(target);
    // A file left by a save the client did not live to finish.
    QFile::remove(stagedPath());
    return staging;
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
    const QString target = QDir(m_folder).filePath(m_name);
    m_folder.clear();
    if (!QFile::exists(staged))
        return false;
    // Replaces the earlier file in one step where the system can.
    if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    QFile::remove(target);
    if (QFile::rename(staged, target))
        return true;
    qCWarning(lcEvent) << "alarm recording" << staged << "could not replace" << target;
    return false;
}

void StagedDownload::abandon()
{
    if (!isOpen())
        return;
    QFile::remove(stagedPath());
    m_folder.clear();
}
