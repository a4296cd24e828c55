/*
 * Loads an HTML page into a QTextDocument and checks the pictures it refers to. The check walks
 * the loaded document rather than the HTML text, so load must have succeeded first, and the same
 * page path must be passed again to resolve the picture names.
 */
#include "ManualDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

namespace {

// Needs an image with at least one pixel, as the top left one is the reference; the caller rules
// out null images first.
bool hasOneColourOnly(const QImage &image)
{
    // In this format each pixel is one 32-bit value with opaque alpha, so lines can be read as
    // QRgb and transparency does not count as a difference.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb first = rgb.pixel(0, 0);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (line[x] != first)
                return false;
        }
    }
    return true;
}

} // namespace

namespace ManualDocument {

bool load(const QString &htmlPath, QTextDocument &document)
{
    QFile source(htmlPath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QFile style(QFileInfo(htmlPath).dir().filePath(QStringLiteral("manual.css")));
    style.open(QIODevice::ReadOnly);

    QFont::insertSubstitution(QStringLiteral("微软雅黑"), QStringLiteral("WenQuanYi Micro Hei"));
    document.setDefaultFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 10));
    // Must precede setHtml, because the default style sheet applies only to HTML set after it.
    document.setDefaultStyleSheet(QString::fromUtf8(style.readAll()));
    // Relative picture names resolve against the page's own location.
    document.setMetaInformation(QTextDocument::DocumentUrl, QUrl::fromLocalFile(QFileInfo(htmlPath).absoluteFilePath()).toString());
    document.setHtml(QString::fromUtf8(source.readAll()));
    return true;
}

QStringList pictures(const QTextDocument &document, const QString &htmlPath)
{
    const QDir folder = QFileInfo(htmlPath).absoluteDir();
    QStringList paths;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // Pictures appear in the text as fragments with an image format. A relative name is
            // joined to the page's folder; an absolute one is kept.
            if (format.isImageFormat())
                paths.append(folder.filePath(format.toImageFormat().name()));
        }
    }
    return paths;
}

QStringList unusablePictures(const QTextDocument &document, const QString &htmlPath)
{
    QStringList unusable;
    for (const QString &path : pictures(document, htmlPath)) {
        const QImage image(path);
        if (image.isNull() || hasOneColourOnly(image))
            unusable.append(path);
    }
    return unusable;
}

} // namespace ManualDocument
