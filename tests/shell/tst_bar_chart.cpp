// The alarm statistics chart: bars from the counts, the value axis, the labels
// and the tracker.

#include "shell_fixture.h"

#include "TestDataFolder.h"
#include "shell/BarChart.h"
#include "shell/ColumnSymbol.h"
#include "shell/CountLabel.h"
#include "shell/DistroChartItem.h"
#include "shell/DistroScaleDraw.h"
#include "shell/HistDistroPicker.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QtTest>

#include <qwt_scale_div.h>
#include <qwt_scale_map.h>

namespace {

// The keys are listed in bar order, left to right: key 7 feeds the fourth bar and key 106 the
// fifth, so a key is not a bar index.
QMap<int, double> counts(double lost, double block, double motion, double alarm, double intelligent)
{
    return {{1, lost}, {2, block}, {3, motion}, {7, alarm}, {106, intelligent}};
}

// Reads the heights the series gives the plot to draw. They can differ from series()->values(),
// which keeps a bar's last count even when an update leaves its key out.
QList<double> samples(const BarChart &chart)
{
    QList<double> values;
    for (size_t i = 0; i < chart.series()->dataSize(); ++i)
        values.append(chart.series()->sample(int(i)).y());
    return values;
}

// The first column and the width of the dark (text) pixels in a part of a picture.
QPair<int, int> inkColumns(const QImage &image, const QRect &part)
{
    // Both ends start outside the part, so a part without ink gives a width of 0: for columns 0 to
    // 199, left stays 200 and right stays -1, and the negative difference is cut off at 0. Ink in
    // columns 90 to 137 gives {90, 48}.
    int left = part.right() + 1;
    int right = part.left() - 1;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // All three channels have to be dark, which keeps the bars from counting as ink: even
            // Indigo, the darkest of their colours, has a blue of 130.
            if (pixel.red() < 100 && pixel.green() < 100 && pixel.blue() < 100) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    return {left, qMax(0, right - left + 1)};
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot named like a test with _data added
// supplies its rows, and the test runs once per row. The charts are built inside the tests, so no
// counts carry over from one to the next.
class BarChartTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareShellTests(); }

    void emptyChartShowsTitles();
    void countsGoToTheirBars();
    void zeroCountsClearTheBars();
    void missingKeyDrawsNoBar();
    void valueAxisTop_data();
    void valueAxisTop();
    void valueAxisLeavesRoomForTheLabel();
    void labelPlacement_data();
    void labelPlacement();
    void scaleLabels_data();
    void scaleLabels();
    void trackerNamesTheBar();
    void countsPrintWhole_data();
    void countsPrintWhole();
    void labelBoxHoldsTheText_data();
    void labelBoxHoldsTheText();
    void largeCountsAreDrawnWhole_data();
    void largeCountsAreDrawnWhole();
    void shortCountLabels_data();
    void shortCountLabels();
    void labelsOfNeighboursStayApart_data();
    void labelsOfNeighboursStayApart();
    void trackerTellsTheExactCount();

private:
    // Created with the test object, hence before initTestCase() copies the theme, and destroyed
    // after the last test.
    TestDataFolder m_folder;
};

void BarChartTest::emptyChartShowsTitles()
{
    BarChart chart;
    QCOMPARE(chart.series()->titles(), QStringList({"Lost", "Block", "Motion", "Alarm", "Intell"}));
    QCOMPARE(samples(chart), QList<double>({0, 0, 0, 0, 0}));
    QCOMPARE(chart.axisScaleDiv(chart.valueAxis()).lowerBound(), 0.0);
    for (const QColor &colour : chart.series()->colours())
        QCOMPARE(colour, QColor("#55dd33"));
    // The size is checked as well because the loop above would pass on an empty list.
    QCOMPARE(chart.series()->colours().size(), 5);
}

void BarChartTest::countsGoToTheirBars()
{
    BarChart chart;
    chart.onSlotUpdateHistogram(counts(10, 0, 3, 0, 0));
    QCOMPARE(samples(chart), QList<double>({10, 0, 3, 0, 0}));
    // A bar takes its own colour once its key has arrived, even with a zero count: Block, Alarm
    // and Intell are 0 here and still change from the starting green.
    const QList<QColor> colours = chart.series()->colours();
    QCOMPARE(colours[0], QColor("DodgerBlue"));
    QCOMPARE(colours[1], QColor("#d77751"));
    QCOMPARE(colours[2], QColor("SteelBlue"));
    QCOMPARE(colours[3], QColor("Indigo"));
    QCOMPARE(colours[4], QColor("#2999d9"));
}

void BarChartTest::zeroCountsClearTheBars()
{
    BarChart chart;
    chart.onSlotUpdateHistogram(counts(4, 8, 15, 16, 23));
    chart.onSlotUpdateHistogram(counts(0, 0, 0, 0, 0));
    QCOMPARE(samples(chart), QList<double>({0, 0, 0, 0, 0}));
    QCOMPARE(chart.series()->values(), QList<double>({0, 0, 0, 0, 0}));
}

void BarChartTest::missingKeyDrawsNoBar()
{
    BarChart chart;
    // The first update gives bars 0 and 1 their counts. The second leaves out key 1, so bar 0 is
    // drawn as 0 while its stored count stays 4; key 55 belongs to no bar and changes nothing.
    chart.onSlotUpdateHistogram({{1, 4}, {2, 8}});
    chart.onSlotUpdateHistogram({{2, 5}, {3, 2}, {55, 9}});
    QCOMPARE(samples(chart), QList<double>({0, 5, 2, 0, 0}));
    // The bars without a key keep their last count and colour.
    QCOMPARE(chart.series()->values(), QList<double>({4, 5, 2, 0, 0}));
    const QList<QColor> colours = chart.series()->colours();
    QCOMPARE(colours[0], QColor("DodgerBlue"));
    QCOMPARE(colours[2], QColor("SteelBlue"));
    QCOMPARE(colours[3], QColor("#55dd33"));
}

void BarChartTest::valueAxisTop_data()
{
    QTest::addColumn<double>("largest");
    QTest::addColumn<int>("plotHeight");
    QTest::addColumn<int>("lineHeight");
    QTest::addColumn<int>("expected");

    // The top has to leave a text line above the tallest bar where it can. For nine on 60 px, a
    // top of 12 would leave 60 * 3 / 12 = 15 px, less than the 16 px line, while 14 leaves about
    // 21. On the 20 px plot a top of 10 leaves only 10 px, so there the expected value is simply
    // twice the count. Without alarms the axis still runs to 4 instead of having no length.
    QTest::newRow("no alarm") << 0.0 << 200 << 16 << 4;
    QTest::newRow("one alarm") << 1.0 << 200 << 16 << 2;
    QTest::newRow("ten on a tall plot") << 10.0 << 200 << 16 << 12;
    QTest::newRow("nine on a short plot") << 9.0 << 60 << 16 << 14;
    QTest::newRow("hundred") << 100.0 << 200 << 16 << 120;
    QTest::newRow("tiny plot doubles") << 5.0 << 20 << 16 << 10;
}

void BarChartTest::valueAxisTop()
{
    QFETCH(double, largest);
    QFETCH(int, plotHeight);
    QFETCH(int, lineHeight);
    QFETCH(int, expected);
    const int top = BarChart::valueAxisTop(largest, plotHeight, lineHeight);
    QCOMPARE(top, expected);
    QVERIFY(top >= largest);
    // Whole-number ticks, at most ten of them.
    const int step = BarChart::valueAxisStep(top);
    QVERIFY(step >= 1);
    // Rounding the division up counts the intervals, a last partial one included. For a top of 120
    // a step of 12 passes with 131 / 12 = 10, and a step of 11 fails with 130 / 11 = 11.
    QVERIFY((top + step - 1) / step <= 10);
}

void BarChartTest::valueAxisLeavesRoomForTheLabel()
{
    BarChart chart;
    chart.resize(240, 220);
    chart.show();
    // The canvas has its final size only after the window is shown and laid out, and the pixel map
    // used below depends on that size.
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.onSlotUpdateHistogram(counts(37, 5, 12, 0, 3));
    // replot() recalculates the axes, so the scale and the map read next belong to the new counts.
    chart.replot();

    const QwtScaleDiv scale = chart.axisScaleDiv(chart.valueAxis());
    QCOMPARE(scale.lowerBound(), 0.0);
    QVERIFY(scale.upperBound() >= 37);
    const QwtScaleMap map = chart.canvasMap(chart.valueAxis());
    // Canvas pixels count down from the top, so the y of value 37 is also the free height above
    // the tallest bar.
    const double tallestTop = map.transform(37);
    QVERIFY2(tallestTop >= QFontMetrics(QApplication::font()).height(),
             qPrintable(QStringLiteral("bar top at %1 px").arg(tallestTop)));
}

void BarChartTest::labelPlacement_data()
{
    QTest::addColumn<QRectF>("bar");
    QTest::addColumn<int>("lineHeight");
    QTest::addColumn<bool>("above");

    // The canvas starts at y 0, so a bar's top is the room above it: 40 and exactly 16 hold a 16
    // px line, 5 does not.
    QTest::newRow("room above") << QRectF(10, 40, 20, 100) << 16 << true;
    QTest::newRow("exactly one line") << QRectF(10, 16, 20, 100) << 16 << true;
    QTest::newRow("touching the top") << QRectF(10, 5, 20, 100) << 16 << false;
}

void BarChartTest::labelPlacement()
{
    QFETCH(QRectF, bar);
    QFETCH(int, lineHeight);
    QFETCH(bool, above);
    QCOMPARE(ColumnSymbol::labelFitsAbove(bar, QRectF(0, 0, 200, 200), lineHeight), above);
}

void BarChartTest::scaleLabels_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("label");

    // A value gets the label of the nearest bar, a half going up. -0.6 goes to -1 and 4.5 to 5,
    // which are outside the five names and give an empty label.
    QTest::newRow("first") << 0.0 << "Lost";
    QTest::newRow("rounded down") << 1.4 << "Block";
    QTest::newRow("half rounds up") << 1.5 << "Motion";
    QTest::newRow("last") << 4.0 << "Intell";
    QTest::newRow("before the first") << -0.6 << "";
    QTest::newRow("after the last") << 4.5 << "";
}

void BarChartTest::scaleLabels()
{
    QFETCH(double, value);
    QFETCH(QString, label);
    DistroScaleDraw draw({"Lost", "Block", "Motion", "Alarm", "Intell"});
    QCOMPARE(draw.label(value).text(), label);
}

void BarChartTest::trackerNamesTheBar()
{
    BarChart chart;
    chart.resize(240, 220);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.onSlotUpdateHistogram(counts(12, 0, 3, 0, 7));
    chart.replot();

    // The category map turns a bar's index into its x on the canvas. The points are all at half
    // the canvas height, so Block 0 shows that a bar without height is named too: the column
    // decides, not the drawn rectangle.
    const QwtScaleMap map = chart.canvasMap(chart.categoryAxis());
    const int middle = chart.canvas()->height() / 2;
    auto textAt = [&](double category) {
        return chart.picker()->barText(QPoint(qRound(map.transform(category)), middle));
    };
    QCOMPARE(textAt(0), QStringLiteral("Lost 12"));
    QCOMPARE(textAt(4), QStringLiteral("Intell 7"));
    QCOMPARE(textAt(1), QStringLiteral("Block 0"));
    QCOMPARE(textAt(0.5), QString()); // the gap between two bars
}

void BarChartTest::countsPrintWhole_data()
{
    QTest::addColumn<double>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0.0 << "0";
    QTest::newRow("two digits") << 12.0 << "12";
    QTest::newRow("six digits") << 355755.0 << "355755";
    QTest::newRow("seven digits") << 1234567.0 << "1234567";
    // 2 to the power 32, which a conversion through a 32-bit int would lose.
    QTest::newRow("past the int range") << 4294967296.0 << "4294967296";
}

// Every digit of a count, on the bar and in the tracker: no exponent form.
void BarChartTest::countsPrintWhole()
{
    QFETCH(double, count);
    QFETCH(QString, text);
    QCOMPARE(ColumnSymbol::countText(count), text);

    BarChart chart;
    chart.resize(240, 220);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.onSlotUpdateHistogram(counts(count, 0, 0, 0, 0));
    chart.replot();
    const QwtScaleMap map = chart.canvasMap(chart.categoryAxis());
    const QPoint onTheBar(qRound(map.transform(0)), chart.canvas()->height() - 2);
    QCOMPARE(chart.picker()->barText(onTheBar), QStringLiteral("Lost ") + text);
}

void BarChartTest::labelBoxHoldsTheText_data()
{
    QTest::addColumn<QRectF>("bar");
    QTest::addColumn<int>("textWidth");
    QTest::addColumn<bool>("above");
    QTest::addColumn<QRectF>("box");

    // The canvas is 200 by 200 and the line height 16. Above, the box starts at 50 - 16 = 34;
    // inside, at the bar's top. Text narrower than the bar gets the bar's width; wider text is
    // centred on it: 100 + 14 - 24 = 90. In the two edge cases the box just touches the canvas
    // edge, at 24 - 24 = 0 and at 152 + 48 = 200.
    const QRectF bar(100, 50, 28, 100);
    QTest::newRow("narrow text above") << bar << 14 << true << QRectF(100, 34, 28, 16);
    QTest::newRow("narrow text inside") << bar << 14 << false << QRectF(100, 50, 28, 16);
    QTest::newRow("wide text centred") << bar << 48 << true << QRectF(90, 34, 48, 16);
    QTest::newRow("wide text at the left edge") << QRectF(10, 50, 28, 100) << 48 << true << QRectF(0, 34, 48, 16);
    QTest::newRow("wide text at the right edge") << QRectF(162, 50, 28, 100) << 48 << true << QRectF(152, 34, 48, 16);
}

void BarChartTest::labelBoxHoldsTheText()
{
    QFETCH(QRectF, bar);
    QFETCH(int, textWidth);
    QFETCH(bool, above);
    QFETCH(QRectF, box);
    QCOMPARE(ColumnSymbol::labelBox(bar, QRectF(0, 0, 200, 200), textWidth, 16, above), box);
}

void BarChartTest::largeCountsAreDrawnWhole_data()
{
    QTest::addColumn<int>("bar");
    QTest::addColumn<double>("count");
    QTest::newRow("six digits, middle bar") << 2 << 355755.0;
    QTest::newRow("seven digits, first bar") << 0 << 1234567.0;
    QTest::newRow("seven digits, last bar") << 4 << 9876543.0;
}

// The label drawn above a bar narrower than it: the ink on the canvas spans
// the whole text, also beside the canvas edges.
void BarChartTest::largeCountsAreDrawnWhole()
{
    QFETCH(int, bar);
    QFETCH(double, count);
    BarChart chart;
    chart.resize(240, 220);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QMap<int, double> values = counts(0, 0, 0, 0, 0);
    values[BarChart::kBarKeys[bar]] = count;
    chart.onSlotUpdateHistogram(values);
    chart.replot();

    const QImage canvas = chart.canvas()->grab().toImage();
    const QFontMetrics metrics(QApplication::font());
    const QString text = CountLabel::abbreviated(count);
    // The same text drawn whole, on a picture of the kind a grab paints into.
    QPixmap whole(400, 3 * metrics.height());
    whole.fill(Qt::white);
    {
        QPainter painter(&whole);
        // The font a painter on the canvas draws with (the application's, completed from the canvas's own).
        painter.setFont(chart.canvas()->font());
        painter.setPen(Qt::black);
        painter.drawText(whole.rect(), Qt::AlignCenter, text);
    }
    const int wholeInk = inkColumns(whole.toImage(), whole.rect()).second;
    const QwtScaleMap categories = chart.canvasMap(chart.categoryAxis());
    const double barWidth = chart.series()->barWidth(categories, chart.canvas()->width());
    QVERIFY2(barWidth < wholeInk, "the bar must be narrower than its label");
    const int barTop = qRound(chart.canvasMap(chart.valueAxis()).transform(count));
    // With more than a line free above it, the label goes above the bar, inside the strip measured
    // next; the strip ends just over the bar's top.
    QVERIFY(barTop > metrics.height());

    const QPair<int, int> ink = inkColumns(canvas, QRect(0, 0, canvas.width(), barTop));
    const QString shown = QStringLiteral("ink %1 px from %2, whole text %3 px, bar %4 px")
                              .arg(ink.second).arg(ink.first).arg(wholeInk).arg(barWidth);
    // A pixel's leeway for where the glyphs' smoothed edges fall.
    QVERIFY2(ink.second >= wholeInk - 1, qPrintable(shown));
}

void BarChartTest::shortCountLabels_data()
{
    QTest::addColumn<double>("count");
    QTest::addColumn<QString>("label");
    QTest::newRow("none") << 0.0 << "0";
    QTest::newRow("three digits") << 999.0 << "999";
    // From 1000 on a count is shortened to a unit, with one decimal below 100 units and none from
    // there, and a .0 is dropped. The unit is chosen after rounding: 99950 is 99.95k and becomes
    // 100k, and 999500 becomes 1M, not 1000k.
    QTest::newRow("a thousand") << 1000.0 << "1k";
    QTest::newRow("one decimal") << 1234.0 << "1.2k";
    QTest::newRow("rounded up") << 35650.0 << "35.7k";
    QTest::newRow("five digits") << 35600.0 << "35.6k";
    QTest::newRow("just below a hundred thousand") << 99949.0 << "99.9k";
    QTest::newRow("rounds to a hundred thousand") << 99950.0 << "100k";
    QTest::newRow("six digits") << 355755.0 << "356k";
    QTest::newRow("three hundred thousand") << 300000.0 << "300k";
    QTest::newRow("rounds to a million") << 999500.0 << "1M";
    QTest::newRow("seven digits") << 1234567.0 << "1.2M";
    QTest::newRow("ten million") << 10000000.0 << "10M";
    QTest::newRow("past the int range") << 4294967296.0 << "4.3G";
    QTest::newRow("fraction") << 12.4 << "12";
    QTest::newRow("negative") << -3.0 << "0";
}

void BarChartTest::shortCountLabels()
{
    QFETCH(double, count);
    QFETCH(QString, label);
    QCOMPARE(CountLabel::abbreviated(count), label);
}

void BarChartTest::labelsOfNeighboursStayApart_data()
{
    QTest::addColumn<double>("count");
    QTest::newRow("ten million") << 10000000.0;
    QTest::newRow("widest thousands") << 88888.0;
    QTest::newRow("widest hundred thousands") << 888888.0;
    QTest::newRow("widest millions") << 8888888.0;
}

// On the home page's 240 x 220 chart, the label of each bar, as drawn: the
// ink of neighbouring labels never meets, and each lies on the canvas.
void BarChartTest::labelsOfNeighboursStayApart()
{
    QFETCH(double, count);
    QList<QPair<int, int>> inks;
    // A new chart for each bar, with only that bar filled, so each picture has one label to
    // measure and labels running into each other cannot hide as one piece of ink.
    for (int bar = 0; bar < 5; ++bar) {
        BarChart chart;
        chart.resize(240, 220);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QMap<int, double> values = counts(0, 0, 0, 0, 0);
        values[BarChart::kBarKeys[bar]] = count;
        chart.onSlotUpdateHistogram(values);
        chart.replot();
        const QImage canvas = chart.canvas()->grab().toImage();
        const int barTop = qRound(chart.canvasMap(chart.valueAxis()).transform(count));
        QVERIFY(barTop > QFontMetrics(QApplication::font()).height());
        const QPair<int, int> ink = inkColumns(canvas, QRect(0, 0, canvas.width(), barTop));
        QVERIFY2(ink.second > 0, qPrintable(QStringLiteral("bar %1 shows no label").arg(bar)));
        QVERIFY(ink.first >= 0 && ink.first + ink.second <= canvas.width());
        inks.append(ink);
    }
    for (int bar = 0; bar + 1 < 5; ++bar) {
        // Ink in columns 20 to 49 is {20, 30}, so a next label starting at 53 gives 53 - 50 = 3
        // blank columns, the least allowed.
        const int gap = inks[bar + 1].first - (inks[bar].first + inks[bar].second);
        QVERIFY2(gap >= 3, qPrintable(QStringLiteral("%1 between the labels of bars %2 and %3")
                                          .arg(gap).arg(bar).arg(bar + 1)));
    }
}

// Hovering a bar, the tracker tells its exact count.
void BarChartTest::trackerTellsTheExactCount()
{
    BarChart chart;
    chart.resize(240, 220);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.onSlotUpdateHistogram(counts(10000000, 35600, 300000, 1234567, 999));
    chart.replot();
    const QwtScaleMap map = chart.canvasMap(chart.categoryAxis());
    const QStringList expected{"Lost 10000000", "Block 35600", "Motion 300000", "Alarm 1234567", "Intell 999"};
    for (int bar = 0; bar < 5; ++bar) {
        const QPoint over(qRound(map.transform(bar)), chart.canvas()->height() - 4);
        QTest::mouseMove(chart.canvas(), over);
        QTRY_COMPARE(chart.picker()->trackerPosition(), over);
        // Asked through the Qwt base class, whose virtual functions supply the text and the area
        // painted; an empty rectangle would mean that no tracker is shown.
        QwtPicker *picker = chart.picker();
        QCOMPARE(picker->trackerText(picker->trackerPosition()).text(), expected[bar]);
        QVERIFY(!picker->trackerRect(chart.canvas()->font()).isEmpty());
    }
}

QTEST_MAIN(BarChartTest)
#include "tst_bar_chart.moc"
