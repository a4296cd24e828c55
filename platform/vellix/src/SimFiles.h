#pragma once
// Every file the library wrote: recordings, downloads, captures, snapshots.

#include <QJsonArray>
#include <QString>
#include <QVector>

struct SimFileEntry
{
    QString path;
    QString kind;          // recording, download, saveas, capture, snapshot
    bool complete = false;
    qint64 start = 0;      // recording time span, s since 1970 (0 for pictures)
    qint64 end = 0;
};

class SimFiles
{
public:
    void add(const SimFileEntry &entry);
    void update(const QString &path, bool complete, qint64 end);
    QJsonArray toJson() const;
    void clear() { m_entries.clear(); }

    // "\" separators become "/"; the folder is created. Empty when it cannot be written.
    static QString prepareFolder(const QString &folder);
    // path, or path with "_<n>" before the suffix when it exists.
    static QString uniquePath(const QString &folder, const QString &base, const QString &suffix);
    // Writes the whole file or nothing: a write that fails (a full disk)
    // leaves no part of it under the name.
    static bool writeWhole(const QString &path, const QByteArray &bytes);
    // Sets the file's modification time (local lists filter on it).
    static void stampTime(const QString &path, qint64 seconds);

private:
    QVector<SimFileEntry> m_entries;
};
