// talvex-manual-pdf <source.html> <target.pdf>
// Renders one manual page (with manual.css and its pictures beside it) to an A4 PDF.

#include "ManualDocument.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3) {
        QTextStream(stderr) << "usage: talvex-manual-pdf <source.html> <target.pdf>\n";
        return 2;
    }
    QTextDocument document;
    if (!ManualDocument::load(arguments.at(1), document)) {
        QTextStream(stderr) << "cannot read " << arguments.at(1) << '\n';
        return 1;
    }
    // A manual with a hole where a picture should be is not shipped.
    const QStringList unusable = ManualDocument::unusablePictures(document, arguments.at(1));
    if (!unusable.isEmpty()) {
        QTextStream(stderr) << "missing or blank pictures: " << unusable.join(QStringLiteral(", ")) << '\n';
        return 1;
    }

    QPdfWriter writer(arguments.at(2));
    writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
    writer.setCreator(QStringLiteral("Talvex"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    document.print(&writer);
    return QFileInfo(arguments.at(2)).size() > 0 ? 0 : 1;
}
