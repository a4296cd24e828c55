// The alarm statistics chart: bars from the counts, the value axis, the labels
// and the tracker.

#include "shell_fixture.h"

#include "TestDataFolder.h"
#include "shell/BarChart.h"
#include "shell/ColumnSymbol.h"
#include "shell/DistroChartItem.h"
#include "shell/DistroScaleDraw.h"
#include "shell/HistDistroPicker.h"

#include <QFontMetrics>
#include <QtTest>

#include <qwt_scale_div.h>
#include <qwt_scale_map.h>

namespace {

QMap<int, double> counts(double lost, double block, double motion, double alarm, double intelligent)
{
    return {{1, lost}, {2, block}, {3, motion}, {7, alarm}, {106, intelligent}};
}

QList<double> samples(const BarChart &chart)
{
    QList<double> values;
    for (size_t i = 0; i < chart.series()->dataSize(); ++i)
        values.append(chart.series()->sample(int(i)).y());
    return values;
}

} // namespace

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

private:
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
    QCOMPARE(chart.series()->colours().size(), 5);
}

void BarChartTest::countsGoToTheirBars()
{
    BarChart chart;
    chart.onSlotUpdateHistogram(counts(10, 0, 3, 0, 0));
    QCOMPARE(samples(chart), QList<double>({10, 0, 3, 0, 0}));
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
    QVERIFY((top + step - 1) / step <= 10);
}

void BarChartTest::valueAxisLeavesRoomForTheLabel()
{
    BarChart chart;
    chart.resize(240, 220);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.onSlotUpdateHistogram(counts(37, 5, 12, 0, 3));
    chart.replot();

    const QwtScaleDiv scale = chart.axisScaleDiv(chart.valueAxis());
    QCOMPARE(scale.lowerBound(), 0.0);
    QVERIFY(scale.upperBound() >= 37);
    const QwtScaleMap map = chart.canvasMap(chart.valueAxis());
    const double tallestTop = map.transform(37);
    QVERIFY2(tallestTop >= QFontMetrics(QApplication::font()).height(),
             qPrintable(QStringLiteral("bar top at %1 px").arg(tallestTop)));
}

void BarChartTest::labelPlacement_data()
{
    QTest::addColumn<QRectF>("bar");
    QTest::addColumn<int>("lineHeight");
    QTest::addColumn<bool>("above");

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

QTEST_MAIN(BarChartTest)
#include "tst_bar_chart.moc"
