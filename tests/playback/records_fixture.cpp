/*
 * Turns text, the kept-file store and files on disk into plain Qt values for the tests; text that
 * does not parse gives an invalid time.
 */
#include "records_fixture.h"

#include "db/NlogRecords.h"
#include "db/SqlNlogDatabase.h"

#include <QFile>

namespace PlaybackRecords {

QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

const QDate kDay(2026, 3, 10);

QStringList keptPaths()
{
    VideoKeepDBInfo filter;
    VideoKeepDBInfo *rows = nullptr;
    int count = 0;
    SqlNlogDatabase::instance()->getKeepHistory(filter, &rows, count);
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << recordText(rows[i].path);
    // Handed back to the store with the count it gave, once the paths are taken.
    SqlNlogDatabase::instance()->freeBuffer(rows, count);
    return paths;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace PlaybackRecords
