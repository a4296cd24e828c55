/*
 * Picks the root folder for alarm files and derives both paths from it, without creating anything
 * on disk.
 */
#include "core/AlarmFolders.h"

#include "db/ConfigFile.h"

#include <QDir>
#include <QFileInfo>

AlarmFolders AlarmFolders::choose(const QString &dataFolder, const QString &storePath)
{
    QDir root(dataFolder);
    if (!storePath.isEmpty()) {
        const QFileInfo store(storePath);
        // A configured path that is a file, is missing or is unreadable leaves the data folder as
        // root.
        if (store.isDir() && store.isReadable())
            root = QDir(store.absoluteFilePath());
    }
    AlarmFolders folders;
    folders.pictures = QDir::toNativeSeparators(QDir::cleanPath(root.absoluteFilePath(QStringLiteral("alarmpic"))));
    folders.videos = QDir::toNativeSeparators(QDir::cleanPath(root.absoluteFilePath(QStringLiteral("alarmvideo"))));
    return folders;
}

QString AlarmFolders::configuredStorePath()
{
    return ConfigFile().readText(QStringLiteral("system/storepath"));
}
