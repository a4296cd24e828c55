/*
 * Gives 16 rows of random short recordings, from fixed seeds, both to a shown time line widget and
 * to plain baseline loops. Loading is timed first, because painting and the presence test work on
 * what it leaves in the widget. The painted bars are compared with the bare fills pixel by pixel,
 * and the presence answers with a linear scan by hit count. A mismatch writes an error line and
 * returns 1 before a figure is printed.
 */
#include "Benchmark.h"

#include "playback/ChannelWindowWidget.h"
#include "playback/PlayTimeAxisWidget.h"
#include "playback/RowGeometry.h"
#include "playback/TimeScale.h"
#include "playback/WindowLogInfoWidget.h"
#include "playback/YKTimeLineWidget.h"
#include "records/SharedRecords.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <vector>

// The record time line with 16 windows of 10,000 recordings each in a 1,590-px
// view: loading, painting at several zoom levels and the presence test, each
// beside a bare baseline doing the same work in the plainest way.
namespace bench::timeline {

constexpr int kRows = 16;
const int kPerRow = bench::sized(10000, 1000);
constexpr int kView = 1590;
const int kQueries = bench::sized(100000, 5000);
const int kRepeats = bench::sized(5, 1);

// Epoch seconds, with end at least one second after start. Inside this namespace plain Pair means
// this struct, so timing results have to be written bench::Pair.
struct Pair
{
    int64_t start;
    int64_t end;
};

static int timeLine(QTextStream &out)
{
    const QDate day(2026, 3, 10);
    const int64_t midnight = QDateTime(day, QTime(0, 0)).toSecsSinceEpoch();

    // A busy day: every row recorded in short pieces all day long, delivered in
    // no particular order.
    QRandomGenerator random(25);
    // Owns the records whose addresses the widget receives. It is declared before the widget, so
    // it outlives it, and it is full before an address is taken, since a growing vector can move
    // its elements.
    std::vector<RecordAttribute> store;
    store.reserve(kRows * kPerRow);
    std::vector<std::vector<Pair>> pairs(kRows);
    for (int row = 0; row < kRows; ++row) {
        for (int i = 0; i < kPerRow; ++i) {
            // With 10,000 pieces the slots lie 8 or 9 seconds apart. Jitter adds 0 to 2 and the
            // length is 1 to 5, so a piece ends at most 7 seconds after its slot begins and a
            // row's pieces never overlap. The last slot, 86,391, ends by 86,398, still inside the
            // day.
            const int64_t start = midnight + int64_t(i) * 86400 / kPerRow + random.bounded(3);
            const int64_t end = start + random.bounded(1, 6);
            pairs[row].push_back({start, end});
        }
        std::shuffle(pairs[row].begin(), pairs[row].end(), std::mt19937(row));
        for (const Pair &pair : pairs[row])
            store.push_back(RecordAttribute::forRange(pair.start, pair.end));
    }
    QVector<QList<RecordAttribute *>> lists(kRows);
    for (int row = 0; row < kRows; ++row)
        for (int i = 0; i < kPerRow; ++i)
            lists[row].append(&store[size_t(row * kPerRow + i)]);

    YKTimeLineWidget line;
    line.setDateText(day.toString(QStringLiteral("yyyy-MM-dd")));
    line.show();
    // Sized so that the rows show 1,590 px of the day.
    line.resize(line.width() + kView - line.rows()->rightArea()->width() + WindowLogInfoWidget::kScrollBarWidth,
                200);
    QApplication::processEvents();
    ChannelWindowWidget *area = line.rows()->segmentArea();
    // The resize assumes that the added window width goes to the right area in full. The bare
    // fills compute their positions for kView, so at another width the pixel comparison would mean
    // nothing.
    if (area->width() != kView) {
        out << "error=the rows are " << area->width() << " px wide, not " << kView << '\n';
        return 1;
    }

    const double loadMs = medianMs(kRepeats, [&] {
        // Cleared first: the same lists again would find nothing new to take.
        emit line.resetSearchLogInfo(0);
        for (int row = 0; row < kRows; ++row)
            line.refreshTimeLineRecord(row + 1, lists[row]);
    });
    const double sortMs = medianMs(kRepeats, [&] {
        for (int row = 0; row < kRows; ++row) {
            // Sorting in place would hand later repeats sorted data, so the copy is part of the
            // measured time.
            std::vector<Pair> copy = pairs[row];
            std::sort(copy.begin(), copy.end(), [](const Pair &a, const Pair &b) { return a.end < b.end; });
        }
    });

    // Painting at level 0: the bare fills against the rows' own paint.
    const int bandHeight = kRows * RowGeometry::kRowPitch;
    QImage bare(kView, bandHeight, QImage::Format_ARGB32_Premultiplied);
    const QColor bar(QStringLiteral("#5fbb0d"));
    const auto bareFill = [&] {
        bare.fill(Qt::white);
        QPainter painter(&bare);
        for (int row = 0; row < kRows; ++row) {
            for (const Pair &pair : pairs[row]) {
                const double x0 = TimeScale::xOfSecond(double(pair.start - midnight), kView);
                const double x1 = TimeScale::xOfSecond(double(pair.end - midnight), kView);
                painter.fillRect(QRectF(x0, 31 * row + 15.5 - 6, x1 - x0, 12), bar);
            }
        }
    };
    QImage own(kView, bandHeight, QImage::Format_ARGB32_Premultiplied);
    // Renders the slice that starts at left into the image's left edge, so the same view-sized
    // image serves at all zoom levels.
    const auto paintView = [&](int left) {
        own.fill(Qt::white);
        area->render(&own, QPoint(), QRegion(left, 0, kView, bandHeight));
    };
    // The rows' own paint and the bare fills take turns, five rounds each.
    const bench::Pair paints = bench::alternate(
        kRepeats, [&] { return bench::timeMs([&] { paintView(0); }); }, [&] { return bench::timeMs(bareFill); });
    const double paintMs = paints.measured;
    const double bareFillMs = paints.bare;
    // Only bar colour or not is compared, so other drawing in the rows may differ outside the
    // bars. This has to run before the zoom loop paints over own.
    for (int y = 0; y < bandHeight; ++y)
        for (int x = 0; x < kView; ++x)
            if ((bare.pixel(x, y) == bar.rgb()) != (own.pixel(x, y) == bar.rgb())) {
                out << "error=the rows' bars differ from the bare fills at " << x << ',' << y << '\n';
                return 1;
            }

    double paintMaxMs = 0;
    QScrollBar *scroll = line.rows()->rightArea()->horizontalScrollBar();
    int level = 0;
    // The level carries over, so each target after the first adds 20 zoom steps. The scroll bar
    // clamps its value, which is why left is read back from it.
    for (int target : {0, 20, 40, 60, 80}) {
        for (; level < target; ++level)
            line.zoom_in();
        // The view centred on midday.
        scroll->setValue(area->width() / 2 - kView / 2);
        const int left = scroll->value();
        paintMaxMs = std::max(paintMaxMs, medianMs(kRepeats, [&] { paintView(left); }));
    }
    line.resetZoom();
    QApplication::processEvents();

    // Presence: the index against a scan of the row's segments, same questions.
    QVector<int> rows(kQueries);
    QVector<QDateTime> times(kQueries);
    for (int i = 0; i < kQueries; ++i) {
        rows[i] = 1 + random.bounded(kRows);
        times[i] = QDateTime(day, QTime(0, 0).addSecs(random.bounded(86400)));
    }
    int indexHits = 0;
    const auto indexPass = [&] {
        indexHits = 0;
        for (int i = 0; i < kQueries; ++i)
            indexHits += line.hasRecordAt(rows[i], times[i]);
    };
    const double width = area->width();
    int scanHits = 0;
    const auto scanPass = [&] {
        scanHits = 0;
        for (int i = 0; i < kQueries; ++i) {
            const double x = TimeScale::xOfTime(times[i], width);
            // The pixels searched around a time, clamped to the row. For x = 100.4, first is 99
            // and last is 103 - 1 = 102, so four pixels count.
            const int first = std::max(0, int(x - 1));
            const int last = std::min(int(width) - 1, int(std::ceil(x + 2)) - 1);
            bool found = false;
            for (const Pair &pair : pairs[size_t(rows[i] - 1)]) {
                // Segments are whole pixels with end excluded, so one that rounds to no width is
                // skipped. With first at 99, a segment from 98 to 100 is a hit and one from 98 to
                // 99 is not.
                const int begin = qRound(TimeScale::xOfSecond(double(pair.start - midnight), width));
                const int end = qRound(TimeScale::xOfSecond(double(pair.end - midnight), width));
                if (begin < end && begin <= last && end > first) {
                    found = true;
                    break;
                }
            }
            scanHits += found;
        }
    };
    const bench::Pair presence = bench::alternate(
        kRepeats, [&] { return bench::timeMs(indexPass); }, [&] { return bench::timeMs(scanPass); });
    const double hitMs = presence.measured;
    const double scanMs = presence.bare;
    if (indexHits != scanHits) {
        out << "error=the index found " << indexHits << " recordings, the scan " << scanHits << '\n';
        return 1;
    }

    bench::print(out, "segments", kRows * kPerRow);
    bench::print(out, "bare_fill_ms", bareFillMs);
    bench::print(out, "paint_ms", paintMs);
    bench::print(out, "paint_ratio", paintMs / bareFillMs);
    bench::print(out, "paint_max_ms", paintMaxMs);
    bench::print(out, "hit_ns", hitMs * 1e6 / kQueries);
    bench::print(out, "scan_ns", scanMs * 1e6 / kQueries);
    bench::print(out, "hit_ratio", hitMs / scanMs);
    bench::print(out, "load_ms", loadMs);
    bench::print(out, "bare_sort_ms", sortMs);
    return 0;
}

TALVEX_BENCHMARK("timeline", "record time line of 16 rows x 10,000 recordings: load, paint at five zoom levels "
                             "and presence tests against bare fills, a bare sort and a linear scan",
                 timeLine);

} // namespace bench::timeline
