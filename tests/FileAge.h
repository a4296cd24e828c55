#pragma once
// Ages a file as the file system's clock counts: a lease last renewed that long
// ago. The file system stamps with the real time, which the process's wall
// clock need not be (a test run under a faked date), so the age is taken from
// a file written just now beside it, never from the wall clock.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

inline bool ageFileBy(const QString &fileName, qint64 milliseconds)
{
    const QString probeName = QFileInfo(fileName).dir().filePath(QStringLiteral(".file-system-now"));
    QFile probe(probeName);
    if (!probe.open(QIODevice::WriteOnly) || probe.write("now") != 3)
        return false;
    probe.close();
    const QDateTime now = QFileInfo(probeName).lastModified();
    QFile::remove(probeName);
    QFile file(fileName);
    return file.open(QIODevice::ReadWrite)
           && file.setFileTime(now.addMSecs(-milliseconds), QFileDevice::FileModificationTime);
}
