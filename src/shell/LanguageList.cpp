/*
 * Splits the language file into entries and each entry into its parts, without keeping any state.
 */
#include "shell/LanguageList.h"

#include <QFile>
#include <QTextStream>

namespace LanguageList {

namespace {
const QString Separator = QStringLiteral("-");
}

QStringList parse(const QString &content)
{
    QStringList entries;
    QString text = content;
    QTextStream stream(&text, QIODevice::ReadOnly);
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        if (!line.startsWith(QLatin1Char('#')))
            entries.append(line);
    }
    return entries;
}

QString displayName(const QString &entry)
{
    // "English-a.qm-b.qm" gives "English" here, and "a.qm" and "b.qm" from translationFiles.
    return entry.split(Separator, Qt::KeepEmptyParts, Qt::CaseSensitive).value(0);
}

QStringList translationFiles(const QString &entry)
{
    QStringList parts = entry.split(Separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    // Keeping empty parts means even an empty entry splits into one part, so there is a first one
    // to remove.
    parts.removeFirst();
    return parts;
}

bool read(const QString &fileName, QStringList *entries)
{
    // On failure *entries is left as it was.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    *entries = parse(QString::fromUtf8(file.readAll()));
    return true;
}

} // namespace LanguageList
