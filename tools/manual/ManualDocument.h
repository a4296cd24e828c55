#pragma once

#include <QString>
#include <QStringList>

class QTextDocument;

// One manual page as the PDF shows it: the HTML with manual.css beside it, its
// pictures read from the page's own folder.
namespace ManualDocument {

// Fills the document; false when the page cannot be read.
bool load(const QString &htmlPath, QTextDocument &document);

// The pictures the page names, as paths beside the page.
QStringList pictures(const QTextDocument &document, const QString &htmlPath);

// The named pictures that are missing, unreadable or of one colour only.
QStringList unusablePictures(const QTextDocument &document, const QString &htmlPath);

} // namespace ManualDocument
