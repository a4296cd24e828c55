/*
 * Keeps an in-memory list of written files and offers static helpers that prepare a folder, pick a
 * free name, write bytes and set a file's time. The helpers work on the disk alone and never touch
 * the list, so a caller has to register what it writes. Entries stay in the order they were added
 * until the list is cleared.
 */
#include "SimFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSaveFile>

void SimFiles::add(const SimFileEntry &entry)
{
    m_entries.append(entry);
}

// Entries that share the path are all changed; an unknown path changes nothing.
void SimFiles::update(const QString &path, bool complete, qint64 end)
{
    for (SimFileEntry &entry : m_entries) {
        if (entry.path == path) {
            entry.complete = complete;
            entry.end = end;
        }
    }
}

QJsonArray SimFiles::toJson() const
{
    QJsonArray array;
    for (const SimFileEntry &entry : m_entries) {
        array.append(QJsonObject{{QStringLiteral("path"), entry.path},
                                 {QStringLiteral("kind"), entry.kind},
                                 {QStringLiteral("complete"), entry.complete},
                                 {QStringLiteral("start"), entry.start},
                                 {QStringLiteral("end"), entry.end}});
    }
    return array;
}

QString SimFiles::prepareFolder(const QString &folder)
{
    QString path = folder;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The size check keeps a lone "/" from becoming empty.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path.isEmpty())
        return QString();
    if (!QDir().mkpath(path) || !QFileInfo(path).isWritable())
        return QString();
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool SimFiles::writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Leaving before commit() makes QSaveFile drop its temporary file, so an existing file keeps
    // its content.
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QString SimFiles::uniquePath(const QString &folder, const QString &base, const QString &suffix)
{
    QString path = folder + QLatin1Char('/') + base + suffix;
    // Base "a" with ".bmp" tries a.bmp, then a_1.bmp, then a_2.bmp.
    for (int n = 1; QFile::exists(path); ++n)
        path = folder + QLatin1Char('/') + base + QStringLiteral("_%1").arg(n) + suffix;
    return path;
}

void SimFiles::stampTime(const QString &path, qint64 seconds)
{
    QFile file(path);
    // ReadWrite keeps the content, which WriteOnly alone would truncate.
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::fromSecsSinceEpoch(seconds), QFileDevice::FileModificationTime);
}
