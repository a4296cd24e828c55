#pragma once
// "language.ini": the languages the client can show, one entry a line (display
// name and translation files joined by "-"), "#" lines skipped. Kept apart from
// LanguageManage so that reading the file needs no widgets.

#include <QString>
#include <QStringList>

namespace LanguageList {

// The entries of the file's text: every line not starting with "#", empty ones too.
QStringList parse(const QString &content);
QString displayName(const QString &entry);
// Parts 1 to n-1 of the entry, empty parts kept (they install nothing).
QStringList translationFiles(const QString &entry);
// The entries of the file; false when it cannot be opened.
bool read(const QString &fileName, QStringList *entries);

} // namespace LanguageList
