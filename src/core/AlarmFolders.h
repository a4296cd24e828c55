#pragma once
// Where the logic library stores alarm pictures and videos: "alarmpic" and
// "alarmvideo" under the folder that "system/storepath" names when it is a
// readable folder, else under the data folder.

#include <QString>

struct AlarmFolders
{
    QString pictures;
    QString videos;

    // Both paths absolute, with native separators.
    static AlarmFolders choose(const QString &dataFolder, const QString &storePath);
    // Reads "system/storepath" from config.ini in the working folder.
    static QString configuredStorePath();
};
