#pragma once
// The recording seconds a ".dav" the simulated recorder wrote holds, in file
// order: a 256-byte header, one 1024-byte record per second that starts with
// its time, and a 16-byte trailer.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVector>
#include <QtEndian>

inline QVector<qint64> recordedSecondsOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QVector<qint64> seconds;
    for (int at = 256; at + 1024 + 16 <= bytes.size(); at += 1024)
        seconds.append(qFromLittleEndian<qint64>(bytes.constData() + at));
    return seconds;
}
