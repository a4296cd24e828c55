/*
 * Reads and writes one ini file whose path is settled at construction. Each call builds its own
 * QSettings on that path, so instances share nothing but the file itself. Both write forms end in
 * the one taking a list, which creates the file, sets the values, syncs and only then reads the
 * status.
 */
#include "db/ConfigFile.h"

#include "db/OwnerOnlyFile.h"

#include <QDir>
#include <QSettings>

namespace {
const QString kFileName = QStringLiteral("config.ini");
} // namespace

// An empty folder is replaced by the working folder as it is now; a later change of working folder
// does not move the file.
ConfigFile::ConfigFile(const QString &folder)
    : m_fileName(QDir(folder.isEmpty() ? QDir::currentPath() : folder).filePath(kFileName))
{
}

bool ConfigFile::contains(const QString &key) const
{
    return QSettings(m_fileName, QSettings::IniFormat).contains(key);
}

int ConfigFile::readInt(const QString &key) const
{
    return QSettings(m_fileName, QSettings::IniFormat).value(key).toInt();
}

QString ConfigFile::readText(const QString &key) const
{
    return QSettings(m_fileName, QSettings::IniFormat).value(key).toString();
}

QString ConfigFile::readText(const QString &key, const QString &missing) const
{
    // A key that is present but empty gives the empty text, not `missing`.
    QSettings settings(m_fileName, QSettings::IniFormat);
    return settings.contains(key) ? settings.value(key).toString() : missing;
}

bool ConfigFile::write(const Values &values) const
{
    // A new file is made owner-only before the settings layer fills it; its
    // atomic rewrite keeps the permissions of the file it replaces.
    OwnerOnlyFile::createEmpty(m_fileName);
    QSettings settings(m_fileName, QSettings::IniFormat);
    // Keys not in the list keep their values in the file; a key listed twice ends with its later
    // value.
    for (const auto &value : values)
        settings.setValue(value.first, value.second);
    // setValue() only changes the cached settings, so the status says nothing about the disk until
    // sync() has run.
    settings.sync();
    const bool written = settings.status() == QSettings::NoError;
    if (written)
        OwnerOnlyFile::restrict(m_fileName);
    return written;
}

bool ConfigFile::write(const QString &key, const QVariant &value) const
{
    return write(Values{{key, value}});
}

QString ConfigFile::sqliteUserName()
{
    return ConfigFile().readText(QStringLiteral("system/dbuser"), QStringLiteral("root"));
}

QString ConfigFile::sqlitePassword()
{
    return ConfigFile().readText(QStringLiteral("system/dbpassword"), QStringLiteral("907385"));
}
