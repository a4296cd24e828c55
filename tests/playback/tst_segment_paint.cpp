// The rows paint merged runs of covered pixel columns instead of one rectangle
// per segment; the bars must come out pixel for pixel as the per-segment fills.

#include "playback/ChannelWindowWidget.h"
#include "playback/RowGeometry.h"
#include "playback/TimeScale.h"
#include "records_fixture.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

namespace {

using PlaybackRecords::kDay;

const QColor kBar(QStringLiteral("#5fbb0d"));
constexpr int kRows = 4;

struct Segment
{
    int row;
    QDateTime start;
    QDateTime end;
};

QVector<Segment> randomSegments(quint32 seed)
{
    QRandomGenerator random(seed);
    QVector<Segment> segments;
    const QDateTime midnight(kDay, QTime(0, 0));
    for (int row = 1; row <= kRows; ++row) {
        for (int i = 0; i < 600; ++i) {
            const int start = random.bounded(86400);
            // Mostly short recordings that crowd a pixel column, some long ones.
            const int length = i % 10 == 0 ? random.bounded(7200) : random.bounded(1, 90);
            segments.append({row, midnight.addSecs(start), midnight.addSecs(start + length)});
        }
        // One that runs past midnight into the next day.
        segments.append({row, midnight.addSecs(86000), midnight.addSecs(86400 + 1800)});
    }
    return segments;
}

// The raster engine works in 16-bit device coordinates, so pictures are taken
// in slices of the day no wider than this.
constexpr int kSlice = 4096;

// Every segment filled as its own rectangle, as the rows once painted them;
// the slice of columns from left.
QImage perSegmentFills(const QVector<Segment> &segments, int width, int left)
{
    QImage image(kSlice, kRows * RowGeometry::kRowPitch, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(-left, 0);
    for (const Segment &segment : segments) {
        const double x0 = TimeScale::xOfTime(segment.start, width);
        double x1 = TimeScale::xOfTime(segment.end, width);
        if (segment.end.date() > segment.start.date())
            x1 = TimeScale::xOfSecond(86400 + segment.end.time().minute() * 60 + segment.end.time().second(), width);
        painter.fillRect(QRectF(x0, 31 * (segment.row - 1) + 15.5 - 6, x1 - x0, 12), kBar);
    }
    return image;
}

} // namespace

class TestSegmentPaint : public QObject
{
    Q_OBJECT
private slots:
    void aggregatedBarsMatchPerSegmentFills_data();
    void aggregatedBarsMatchPerSegmentFills();
};

void TestSegmentPaint::aggregatedBarsMatchPerSegmentFills_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("level 0") << 0 << 1u;
    QTest::newRow("level 0, other segments") << 0 << 2u;
    QTest::newRow("level 20") << 20 << 3u;
    QTest::newRow("level 60") << 60 << 4u;
    QTest::newRow("level 80") << 80 << 5u;
}

void TestSegmentPaint::aggregatedBarsMatchPerSegmentFills()
{
    QFETCH(int, level);
    QFETCH(quint32, seed);
    const int width = TimeScale::widthOfLevel(level, 1590);
    const QVector<Segment> segments = randomSegments(seed);

    ChannelWindowWidget area;
    area.setViewedDay(kDay);
    area.setFixedWidth(width);
    QMap<int, QVector<ChannelWindowWidget::RecordTimes>> rows;
    for (const Segment &segment : segments)
        rows[segment.row].append({segment.start.toSecsSinceEpoch(), segment.end.toSecsSinceEpoch()});
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        area.setRowRecords(it.key(), it.value());

    int barPixels = 0;
    for (int left = 0; left < width; left += kSlice) {
        const int sliceWidth = qMin(kSlice, width - left);
        QImage painted(kSlice, kRows * RowGeometry::kRowPitch, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::black);
        area.render(&painted, QPoint(), QRegion(left, 0, sliceWidth, painted.height()));
        const QImage expected = perSegmentFills(segments, width, left);
        for (int row = 0; row < kRows; ++row) {
            // The band a bar can reach, with two lines of margin above and below.
            const int top = RowGeometry::barTop(row) - 2;
            for (int y = top; y < top + RowGeometry::kBarHeight + 4; ++y) {
                for (int x = 0; x < sliceWidth; ++x) {
                    if (painted.pixel(x, y) != expected.pixel(x, y))
                        QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs").arg(left + x).arg(y)));
                    barPixels += expected.pixel(x, y) == kBar.rgb();
                }
            }
        }
    }
    QVERIFY(barPixels > 0);
}

QTEST_MAIN(TestSegmentPaint)
#include "tst_segment_paint.moc"
