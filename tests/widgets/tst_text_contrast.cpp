// Contrast ratios of text colours, and the text colour (with a backing where
// needed) chosen for pictures a skin may be made of.

#include "widgets/TextContrast.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// The two candidates handed to lookOver(); the rows of lookOverPicture_data() name the one it must
// pick for each picture.
const QColor kLight(0xee, 0xf3, 0xf8);
const QColor kDark(0x24, 0x38, 0x4f);

// The two 100 pixel wide fills together cover all of the 200 x 100 image. They have to, because a
// QImage made from a size and a format starts with undefined pixels.
QImage picture(const QColor &left, const QColor &right)
{
    QImage image(200, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 100, 100, left);
    painter.fillRect(100, 0, 100, 100, right);
    return image;
}

// Lays the backing over each colour first, since that mix is what the text is read against, and
// keeps the lowest ratio. It starts from 21, the ratio of black to white and the highest there is,
// so an empty list gives 21 and the "no picture" row passes the readability check.
double worstRatio(const TextContrast::Look &look, const QList<QColor> &behind)
{
    double worst = 21;
    for (const QColor &colour : behind)
        worst = qMin(worst, TextContrast::ratio(look.text, TextContrast::blend(colour, look.backing)));
    return worst;
}

} // namespace

class TextContrastTest : public QObject
{
    Q_OBJECT

private slots:
    void ratio_data();
    void ratio();
    void lookOverPicture_data();
    void lookOverPicture();
};

void TextContrastTest::ratio_data()
{
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<double>("expected");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("same colour") << QColor("#3a6ea5") << QColor("#3a6ea5") << 1.0;
    // The grey that just misses the bar for body text on white.
    QTest::newRow("#777777 on white") << QColor("#777777") << QColor(Qt::white) << 4.48;
    // Black with alpha 10 of 255 would be almost invisible on white, yet it must count as plain
    // black and give 21.
    QTest::newRow("alpha is ignored") << QColor(0, 0, 0, 10) << QColor(Qt::white) << 21.0;
}

void TextContrastTest::ratio()
{
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(double, expected);
    // The tolerance leaves room for expected values written with two decimals, such as 4.48.
    QVERIFY2(qAbs(TextContrast::ratio(first, second) - expected) < 0.01,
             qPrintable(QString::number(TextContrast::ratio(first, second))));
}

void TextContrastTest::lookOverPicture_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<bool>("backed");
    QTest::addColumn<QList<QColor>>("behind");
    const QColor navy(0x0f, 0x3b, 0x57);
    QTest::newRow("dark skin") << picture(navy, navy) << kLight << false << QList<QColor>{navy};
    QTest::newRow("light skin") << picture(Qt::white, QColor(0xf0, 0xe8, 0xd0)) << kDark << false
                                << QList<QColor>{Qt::white, QColor(0xf0, 0xe8, 0xd0)};
    // Dark text keeps more contrast with black than light text with white.
    QTest::newRow("half black, half white") << picture(Qt::black, Qt::white) << kDark << true
                                            << QList<QColor>{Qt::black, Qt::white};
    // Neither candidate reaches 4.5 on this grey: the light text has about 3.5 and the dark about
    // 3.0. A backing is therefore expected, under the light text.
    QTest::newRow("middle grey") << picture(QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80)) << kLight << true
                                 << QList<QColor>{QColor(0x80, 0x80, 0x80)};
    QTest::newRow("no picture") << QImage() << kLight << false << QList<QColor>();
}

void TextContrastTest::lookOverPicture()
{
    QFETCH(QImage, image);
    QFETCH(QColor, text);
    QFETCH(bool, backed);
    QFETCH(QList<QColor>, behind);
    const TextContrast::Look look = TextContrast::lookOver(image, kLight, kDark);
    QCOMPARE(look.text, text);
    // Alpha 0 stands for no backing, so the comparison is between two yes/no answers and not with
    // an exact density.
    QCOMPARE(look.backing.alpha() > 0, backed);
    QVERIFY(worstRatio(look, behind) >= TextContrast::ReadableRatio);
    if (backed) {
        // Just dense enough: 5 % less would not do.
        TextContrast::Look thinner = look;
        // The step is taken on the 0 to 1 alpha scale. If the thinner backing still reached the
        // bar, the chosen one would hide more of the picture than it needs to.
        thinner.backing.setAlphaF(look.backing.alphaF() - 0.05);
        QVERIFY(worstRatio(thinner, behind) < TextContrast::ReadableRatio);
    }
}

QTEST_MAIN(TextContrastTest)
#include "tst_text_contrast.moc"
