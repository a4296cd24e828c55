/*
 * Finds the first obstacle to keeping data in a folder: it creates a probe file there, then opens
 * each existing data file for reading and writing, and returns at the first failure.
 */
#include "app/DataFolderCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace DataFolderCheck {

namespace {

QString text(const char *source)
{
    return QCoreApplication::translate("DataFolderCheck", source);
}

} // namespace

QString problem(const QString &folder)
{
    const QDir dir(folder);
    QTemporaryFile probe(dir.filePath(QStringLiteral(".write-check-XXXXXX")));
    if (!probe.open())
        return text("The data folder %1 cannot be written: %2.").arg(QDir::toNativeSeparators(dir.absolutePath()),
                                                                       probe.errorString());
    QStringList files = dir.entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
    files << QStringLiteral("config.ini") << QStringLiteral("loginconfig.txt");
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        // A missing file is no problem and is passed over, because opening it for writing would
        // create it. ReadWrite does not truncate, so existing contents stay.
        if (file.exists() && !file.open(QIODevice::ReadWrite))
            return text("The file %1 cannot be read and written: %2.").arg(QDir::toNativeSeparators(file.fileName()),
                                                                           file.errorString());
    }
    return QString();
}

} // namespace DataFolderCheck
