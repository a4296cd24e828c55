// The splash screen's progress bar: where its pieces go at each value, and
// that they are really painted over the splash picture.

#include "shell_fixture.h"

#include "TestDataFolder.h"
#include "shell/YSplashscreen.h"
#include "widgets/Theme.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <memory>

namespace {

// Paints a splash screen into an image and finds the bar by colour, since its pieces are pure red
// and the picture behind is pure blue. The set-up writes the pieces and an ini that names them,
// then checks that the theme has taken them up, so it has to come before any painting. The
// expected places are data rows: one test asks the geometry function alone, the other holds the
// same numbers against the painted pixels.
const QColor PieceColour(255, 0, 0);
const QColor PictureColour(0, 0, 255);

void writePiece(const QString &name, const QSize &size)
{
    QImage piece(size, QImage::Format_RGB32);
    piece.fill(PieceColour);
    QVERIFY(piece.save(name));
}

// The columns of one pixel row that show the piece colour.
QVector<int> barColumns(const QImage &image, int y)
{
    QVector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        // The match is exact, with no tolerance. That works because each piece is one flat colour,
        // so stretching it makes no new shades.
        if (QColor(image.pixel(x, y)) == PieceColour)
            columns.append(x);
    }
    return columns;
}

} // namespace

class TestSplashScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void barGeometry_data();
    void barGeometry();
    void paintedBar_data();
    void paintedBar();
    void valuesOutsideTheRangeAreIgnored();

private:
    QImage render(YSplashscreen &splash);
    std::unique_ptr<TestDataFolder> m_folder;
    QPixmap m_picture;
};

void TestSplashScreen::initTestCase()
{
    // A theme of plain pieces, so every painted bar pixel can be counted.
    m_folder = std::make_unique<TestDataFolder>();
    prepareShellTests();
    QDir().mkpath(QStringLiteral("Theme"));
    // The pieces are 8 pixels high and the bar is 9, so its bottom row turns red only if they are
    // stretched or repeated.
    writePiece(QStringLiteral("Theme/left.png"), QSize(10, 8));
    writePiece(QStringLiteral("Theme/center.png"), QSize(5, 8));
    writePiece(QStringLiteral("Theme/right.png"), QSize(10, 8));
    QFile ini(QStringLiteral("Theme/tc.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[img]\nprogress_bar_left=./Theme/left.png\nprogress_bar_center=./Theme/center.png\n"
              "progress_bar_right=./Theme/right.png\n");
    // Closing flushes the text to disk before the theme is asked for its pieces.
    ini.close();
    QVERIFY(!Theme::instance()->getProgressBarCenter().isNull());

    QImage picture(450, 280, QImage::Format_RGB32);
    picture.fill(PictureColour);
    m_picture = QPixmap::fromImage(picture);
}

QImage TestSplashScreen::render(YSplashscreen &splash)
{
    QImage image(splash.size(), QImage::Format_RGB32);
    // Black is neither the piece nor the picture colour, so a spot the splash leaves unpainted
    // cannot pass for either.
    image.fill(Qt::black);
    splash.render(&image);
    return image;
}

void TestSplashScreen::barGeometry_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("middleWidth");
    QTest::addColumn<bool>("rightCap");
    QTest::newRow("0 draws nothing") << 0 << 0 << false;
    // The middle is 296 pixels wide at 100 and its width is rounded down: 1 gives 2.96, so 2, and
    // 99 gives 293.04, so 293.
    QTest::newRow("1") << 1 << 2 << false;
    QTest::newRow("10") << 10 << 29 << false;
    QTest::newRow("25") << 25 << 74 << false;
    QTest::newRow("50") << 50 << 148 << false;
    QTest::newRow("99") << 99 << 293 << false;
    QTest::newRow("100") << 100 << 296 << true;
}

void TestSplashScreen::barGeometry()
{
    QFETCH(int, percent);
    QFETCH(int, middleWidth);
    QFETCH(bool, rightCap);
    const YSplashscreen::BarGeometry bar = YSplashscreen::barGeometry(percent);
    if (percent == 0) {
        QVERIFY(bar.left.isEmpty());
        QVERIFY(bar.middle.isEmpty());
        return;
    }
    QCOMPARE(bar.left, QRect(67, 163, 10, 9));
    QCOMPARE(bar.middle, QRect(77, 163, middleWidth, 9));
    QCOMPARE(!bar.right.isEmpty(), rightCap);
    if (rightCap) {
        // The three parts touch without overlap: left 67 to 76, middle 77 to 372, right 373 to
        // 382.
        QCOMPARE(bar.right, QRect(373, 163, 10, 9));
        QCOMPARE(bar.middle.right(), 372);
    }
}

void TestSplashScreen::paintedBar_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("lastColumn");
    // The middle starts at column 77, so at 10 percent the last red column is 77 + 29 - 1 = 105.
    QTest::newRow("10") << 10 << 77 + 29 - 1;
    QTest::newRow("50") << 50 << 77 + 148 - 1;
    QTest::newRow("100 with the right cap") << 100 << 382;
}

void TestSplashScreen::paintedBar()
{
    QFETCH(int, percent);
    QFETCH(int, lastColumn);
    YSplashscreen splash(m_picture);
    splash.showMessage(QStringLiteral("Loading"));
    splash.setProgress(percent);
    QCOMPARE(splash.progress(), percent);
    const QImage image = render(splash);
    for (int y : {163, 167, 171}) {
        const QVector<int> columns = barColumns(image, y);
        QVERIFY(!columns.isEmpty());
        QCOMPARE(columns.first(), 67);
        QCOMPARE(columns.last(), lastColumn);
        // First, last and count together rule out gaps: at 10 percent, 67 to 105 makes 39 columns,
        // 10 of the cap and 29 of the middle.
        QCOMPARE(columns.size(), lastColumn - 67 + 1);
    }
    QVERIFY(barColumns(image, 162).isEmpty());
    QVERIFY(barColumns(image, 172).isEmpty());
    QCOMPARE(QColor(image.pixel(lastColumn + 1, 167)), PictureColour);
}

void TestSplashScreen::valuesOutsideTheRangeAreIgnored()
{
    YSplashscreen splash(m_picture);
    splash.setProgress(40);
    // A bad value is dropped, not clamped: clamping would give 100 here and 0 for -1, and both
    // must leave 40.
    splash.setProgress(101);
    QCOMPARE(splash.progress(), 40);
    splash.setProgress(-1);
    QCOMPARE(splash.progress(), 40);
    QVERIFY(!barColumns(render(splash), 167).isEmpty());
    splash.setProgress(0);
    QCOMPARE(splash.progress(), 0);
    QVERIFY2(barColumns(render(splash), 167).isEmpty(), "0 removes the bar");
}

QTEST_MAIN(TestSplashScreen)
#include "tst_splash_screen.moc"
