#pragma once
// config.ini as every part of the client opens it: a fresh settings object on
// each access, so that a value written anywhere is seen by the next read.

#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

class ConfigFile
{
public:
    using Values = QVector<QPair<QString, QVariant>>;

    // "config.ini" in the given folder; the working folder (the data folder) when empty.
    explicit ConfigFile(const QString &folder = QString());

    QString fileName() const { return m_fileName; }

    bool contains(const QString &key) const;
    // 0 when the key is missing, empty or not a number.
    int readInt(const QString &key) const;
    QString readText(const QString &key) const;
    QString readText(const QString &key, const QString &missing) const;

    // Writes every value and reports whether the file really was written
    // (an unwritable file or folder is not reported by the settings layer
    // until it syncs). The file stays readable by its owner only.
    bool write(const Values &values) const;
    bool write(const QString &key, const QVariant &value) const;

    // Login of the local SQLite handles; SQLite itself ignores both.
    static QString sqliteUserName();
    static QString sqlitePassword();

private:
    QString m_fileName;
};
