#include "core/AlarmFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

AlarmFolders AlarmFolders::choose(const QString &dataFolder, const QString &storePath)
{
    QDir root(dataFolder);
    if (!storePath.isEmpty()) {
        const QFileInfo store(storePath);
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
    QSettings settings(QStringLiteral("config.ini"), QSettings::IniFormat);
    return settings.value(QStringLiteral("system/storepath")).toString();
}
