/*
 * Shows a small HTML page in the manual window and checks the size its picture is given there.
 * Each data row supplies the attributes of the img tag. The test writes a real PNG and a page
 * naming it into a temporary folder, opens the page, then reads the picture formats back from the
 * browser's document.
 */
#include "shell/ManualWindow.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

class ManualWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void pictureHeightFollowsItsWidth_data();
    void pictureHeightFollowsItsWidth();
};

namespace {

// The picture formats of the shown page, in order.
QList<QTextImageFormat> pictures(const QTextDocument *document)
{
    QList<QTextImageFormat> found;
    // A picture in a QTextDocument is a fragment whose character format is an image format, so
    // every fragment of every block is looked at.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                found.append(it.fragment().charFormat().toImageFormat());
        }
    }
    return found;
}

} // namespace

void ManualWindowTest::pictureHeightFollowsItsWidth_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    // The saved picture is 400 x 200, so a width of 100 alone gives 100 * 200 / 400 = 50.
    QTest::newRow("width only") << R"(width="100")" << 100.0 << 50.0;
    // A height that is given stays 80 and is not recomputed to 50.
    QTest::newRow("width and height") << R"(width="100" height="80")" << 100.0 << 80.0;
}

void ManualWindowTest::pictureHeightFollowsItsWidth()
{
    QFETCH(QString, attributes);
    QFETCH(double, width);
    QFETCH(double, height);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(folder.filePath("shot.png")));
    QFile page(folder.filePath("page.html"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write(QStringLiteral("<p>Before</p><p><img src=\"shot.png\" %1></p><p>After</p>").arg(attributes).toUtf8());
    page.close();

    ManualWindow window;
    QVERIFY(window.showPage(page.fileName()));
    const QList<QTextImageFormat> shown = pictures(window.browser()->document());
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().width(), width);
    QCOMPARE(shown.first().height(), height);
}

QTEST_MAIN(ManualWindowTest)
#include "tst_manual_window.moc"
