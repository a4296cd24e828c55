// talvex-manual-pdf <source.html> <target.pdf>
// Renders one manual page (with manual.css beside it) to an A4 PDF.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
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
    QFile source(arguments.at(1));
    if (!source.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "cannot read " << arguments.at(1) << '\n';
        return 1;
    }
    QFile style(QFileInfo(source).dir().filePath(QStringLiteral("manual.css")));
    style.open(QIODevice::ReadOnly);

    QFont::insertSubstitution(QStringLiteral("微软雅黑"), QStringLiteral("WenQuanYi Micro Hei"));
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 10));
    document.setDefaultStyleSheet(QString::fromUtf8(style.readAll()));
    document.setHtml(QString::fromUtf8(source.readAll()));

    QPdfWriter writer(arguments.at(2));
    writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
    writer.setCreator(QStringLiteral("Talvex"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    document.print(&writer);
    return QFileInfo(arguments.at(2)).size() > 0 ? 0 : 1;
}
