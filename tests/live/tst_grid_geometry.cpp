// The screen grid's layouts without a widget: rounding of window counts, the
// rectangle of every window, the maximised window and group drops.

#include "videogrid/GridGeometry.h"

#include <QRegion>
#include <QtTest>

using GridGeometry::WindowUse;

// One row of groupDrop(): the first four fields are the input, the last three the expected
// outcome. The rows fill it by aggregate initialisation, so the field order is part of every row;
// a field added in the middle would shift the values behind it.
struct GroupDropCase
{
    int split;
    int dropWindow;
    int channels;
    // The pattern need not match the split: it may run past it to describe hidden windows, as in
    // "....P" for 4 windows, or stop short of it.
    QString uses; // per window from window 1: '.' free, 'P' playing, 'o' waiting for its open reply
    int expectedSplit;
    // Window numbers from 1, in the order the channels fill them.
    QVector<int> expectedWindows;
    // Channels left without a window. In each row this and the size of expectedWindows add up to
    // channels.
    int expectedDropped;
};
// addColumn() and QFETCH carry the struct through QVariant, which needs this declaration, at
// global scope and after the complete type.
Q_DECLARE_METATYPE(GroupDropCase)

namespace {

// Turns a pattern into the list groupDrop() takes; element 0 stands for window 1. Any character
// other than 'P' and 'o' counts as free. An empty pattern gives an empty list, and the row for
// window 8 of 8 expects {8, 9} from it, so windows past the end of the list must be taken as free.
QVector<WindowUse> usesFrom(const QString &pattern)
{
    QVector<WindowUse> uses;
    for (const QChar c : pattern)
        uses.append(c == 'P' ? WindowUse::Playing : c == 'o' ? WindowUse::Opening : WindowUse::Free);
    return uses;
}

// Both ends are included: range(60, 64) gives five windows, 60 to 64. With first above last the
// list is empty.
QVector<int> range(int first, int last)
{
    QVector<int> windows;
    for (int window = first; window <= last; ++window)
        windows.append(window);
    return windows;
}

} // namespace

// Qt Test runs each private slot as a test, once for every row of the slot with the same name plus
// "_data". Renaming one of a pair without the other leaves the test without its rows.
class GridGeometryTest : public QObject
{
    Q_OBJECT
private slots:
    void roundedSplit_data();
    void roundedSplit();

    void windowRect_data();
    void windowRect();
    void layoutCoversTheGrid_data();
    void layoutCoversTheGrid();

    void maximisedRect_data();
    void maximisedRect();

    void groupDrop_data();
    void groupDrop();
};

// The values sit on both sides of each step: 9 keeps its own layout, while 10 already needs 16.
// Zero, a negative count and 65, one more than the largest layout holds, all give 0, which means
// no layout fits.
void GridGeometryTest::roundedSplit_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("expected");
    const QList<QPair<int, int>> cases{
        {-1, 0}, {0, 0}, {1, 1}, {2, 4}, {3, 4}, {4, 4}, {5, 6}, {6, 6}, {7, 8}, {8, 8},
        {9, 9}, {10, 16}, {16, 16}, {17, 25}, {24, 25}, {25, 25}, {26, 36}, {35, 36},
        {36, 36}, {37, 64}, {63, 64}, {64, 64}, {65, 0},
    };
    for (const auto &c : cases)
        QTest::addRow("%d", c.first) << c.first << c.second;
}

void GridGeometryTest::roundedSplit()
{
    QFETCH(int, requested);
    QFETCH(int, expected);
    QCOMPARE(GridGeometry::roundedSplit(requested), expected);
}

// Expected rectangles are x, y, width, height. In the split layouts neighbours share a border
// pixel: with 4 windows at 780x570, window 1 is 391 wide and covers columns 0 to 390, and window 4
// starts at column 390. The single window is instead inset by one pixel on each side, 780 - 2 =
// 778.
void GridGeometryTest::windowRect_data()
{
    QTest::addColumn<int>("split");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<bool>("playbackGrid");
    QTest::addColumn<int>("window");
    QTest::addColumn<QRect>("expected");
    struct Row
    {
        int split;
        QSize area;
        bool playbackGrid;
        int window;
        QRect expected;
    };
    // 780x570 does not divide evenly in the finer layouts (570 / 4 = 142.5), so rounding shows
    // there. 1920x1080 divides evenly by every row and column count used here, so its numbers show
    // the plain rule: 1920 / 3 * 2 = 1280, plus the shared pixel 1281 for window 1 of 6.
    const QSize small(780, 570);
    const QSize large(1920, 1080);
    // Window 6 of 16 appears twice at 780x570, because the playback grid makes it 143 high where
    // the live grid makes it 144. Keep both rows, or the difference between the grids goes
    // unchecked.
    const QList<Row> rows{
        {1, small, false, 1, QRect(1, 1, 778, 568)},
        {1, large, false, 1, QRect(1, 1, 1918, 1078)},
        {4, small, false, 1, QRect(0, 0, 391, 285)},
        {4, small, false, 4, QRect(390, 284, 391, 285)},
        {4, large, false, 1, QRect(0, 0, 961, 540)},
        {4, large, false, 4, QRect(960, 539, 961, 540)},
        {4, QSize(801, 601), false, 3, QRect(0, 299, 401, 300)},
        {6, small, false, 1, QRect(0, 0, 521, 381)},
        {6, small, false, 2, QRect(520, 0, 261, 192)},
        {6, small, false, 3, QRect(520, 191, 261, 191)},
        {6, small, false, 6, QRect(520, 380, 261, 190)},
        {6, large, false, 1, QRect(0, 0, 1281, 721)},
        {6, large, false, 6, QRect(1280, 720, 641, 360)},
        {8, small, false, 1, QRect(0, 0, 586, 428)},
        {8, small, false, 4, QRect(585, 285, 196, 144)},
        {8, small, false, 5, QRect(0, 427, 197, 142)},
        {8, small, false, 8, QRect(585, 427, 197, 142)},
        {8, large, false, 1, QRect(0, 0, 1441, 811)},
        {8, large, false, 8, QRect(1440, 810, 482, 270)},
        {9, small, false, 1, QRect(0, 0, 261, 191)},
        {9, small, false, 5, QRect(260, 190, 261, 192)},
        {9, small, false, 9, QRect(520, 380, 261, 190)},
        {9, large, false, 1, QRect(0, 0, 641, 361)},
        {9, large, false, 9, QRect(1280, 720, 641, 360)},
        {16, small, false, 1, QRect(0, 0, 196, 143)},
        {16, small, false, 6, QRect(195, 142, 197, 144)},
        {16, small, true, 6, QRect(195, 142, 197, 143)},
        {16, small, false, 16, QRect(585, 427, 197, 142)},
        {16, large, false, 1, QRect(0, 0, 481, 271)},
        {16, large, false, 16, QRect(1440, 810, 482, 270)},
        {25, small, false, 1, QRect(0, 0, 157, 115)},
        {25, small, false, 25, QRect(624, 456, 157, 113)},
        {25, large, false, 1, QRect(0, 0, 385, 217)},
        {25, large, false, 25, QRect(1536, 864, 385, 215)},
        {36, small, false, 1, QRect(0, 0, 131, 96)},
        {36, small, false, 36, QRect(650, 475, 131, 95)},
        {36, large, false, 1, QRect(0, 0, 321, 181)},
        {36, large, false, 36, QRect(1600, 900, 321, 180)},
        {64, small, false, 1, QRect(0, 0, 98, 72)},
        {64, small, false, 64, QRect(682, 498, 98, 72)},
        {64, large, false, 1, QRect(0, 0, 241, 136)},
        {64, large, false, 64, QRect(1680, 945, 241, 136)},
    };
    for (const Row &row : rows)
        QTest::addRow("%d at %dx%d%s window %d", row.split, row.area.width(), row.area.height(),
                      row.playbackGrid ? " playback" : "", row.window)
            << row.split << row.area << row.playbackGrid << row.window << row.expected;
}

// Compares one window of the layout with its row. The size check has to come first: QCOMPARE
// leaves the function when it fails, so at() is not reached with an index outside the list.
void GridGeometryTest::windowRect()
{
    QFETCH(int, split);
    QFETCH(QSize, area);
    QFETCH(bool, playbackGrid);
    QFETCH(int, window);
    QFETCH(QRect, expected);
    const QVector<QRect> rects = GridGeometry::windowRects(split, area, playbackGrid);
    QCOMPARE(rects.size(), split);
    QCOMPARE(rects.at(window - 1), expected);
}

// The splits come from GridGeometry::layouts(), so a layout added there is tested without a change
// here. Only the 16 layout gets a second row with the playback flag set.
void GridGeometryTest::layoutCoversTheGrid_data()
{
    QTest::addColumn<int>("split");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<bool>("playbackGrid");
    for (const QSize &area : {QSize(780, 570), QSize(1920, 1080)}) {
        for (int split : GridGeometry::layouts()) {
            QTest::addRow("%d at %dx%d", split, area.width(), area.height()) << split << area << false;
            if (split == 16)
                QTest::addRow("%d at %dx%d playback", split, area.width(), area.height()) << split << area << true;
        }
    }
}

// Checks the whole layout where windowRect() checks single rectangles: first that no pixel inside
// the margin is left bare, then that no two windows overlap by more than a strip.
void GridGeometryTest::layoutCoversTheGrid()
{
    QFETCH(int, split);
    QFETCH(QSize, area);
    QFETCH(bool, playbackGrid);
    const QVector<QRect> rects = GridGeometry::windowRects(split, area, playbackGrid);
    QCOMPARE(rects.size(), split);

    // Only the grid's one-pixel margin may show between and around the windows.
    QRegion covered;
    for (const QRect &rect : rects) {
        // An empty rectangle would add nothing to the region and would be skipped by the overlap
        // loop, so it could pass unnoticed if its neighbours covered the place.
        QVERIFY2(!rect.isEmpty(), "every window has a size");
        covered += rect;
    }
    // For 780x570 the checked area is 778x568 at 1,1, which is just what the single window fills.
    // Windows may reach past it, as 390 + 391 = 781 does, since the subtraction only looks for
    // what is missing.
    const QRegion uncovered = QRegion(QRect(QPoint(1, 1), area - QSize(2, 2))) - covered;
    QVERIFY2(uncovered.isEmpty(), qPrintable(QStringLiteral("gap at %1,%2")
                                                 .arg(uncovered.boundingRect().x())
                                                 .arg(uncovered.boundingRect().y())));

    // Neighbours overlap by a strip of at most two pixels.
    for (int i = 0; i < rects.size(); ++i) {
        for (int j = i + 1; j < rects.size(); ++j) {
            // Side neighbours share a strip that is as long as the window but thin, so the smaller
            // dimension is the one that counts. Windows 1 and 4 of a 4 split meet in a single
            // pixel at the corner.
            const QRect shared = rects.at(i) & rects.at(j);
            if (!shared.isEmpty())
                QVERIFY2(qMin(shared.width(), shared.height()) <= 2,
                         qPrintable(QStringLiteral("windows %1 and %2 overlap").arg(i + 1).arg(j + 1)));
        }
    }
}

// Same one-pixel inset as the single window in windowRect_data().
void GridGeometryTest::maximisedRect_data()
{
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("780x570") << QSize(780, 570) << QRect(1, 1, 778, 568);
    QTest::newRow("1920x1080") << QSize(1920, 1080) << QRect(1, 1, 1918, 1078);
}

void GridGeometryTest::maximisedRect()
{
    QFETCH(QSize, area);
    QFETCH(QRect, expected);
    QCOMPARE(GridGeometry::maximisedRect(area), expected);
}

// Channels go to the drop window and the free windows after it, skipping those that play or wait.
// The first row drops 5 on window 3: window 4 plays, so 3, 5, 6, 7 and 8 are taken and the grid
// grows to 8. Window 2 is free but lies before the drop, so it stays unused.
void GridGeometryTest::groupDrop_data()
{
    QTest::addColumn<GroupDropCase>("c");
    QTest::newRow("5 on window 3 of 4, windows 1 and 4 playing")
        << GroupDropCase{4, 3, 5, "P..P", 8, {3, 5, 6, 7, 8}, 0};
    QTest::newRow("2 on window 1 of 4") << GroupDropCase{4, 1, 2, "....", 4, {1, 2}, 0};
    QTest::newRow("3 on window 2 of 4 fills to the end") << GroupDropCase{4, 2, 3, "....", 4, {2, 3, 4}, 0};
    QTest::newRow("1 on window 1 of 1") << GroupDropCase{1, 1, 1, ".", 1, {1}, 0};
    QTest::newRow("3 on window 1 of 1") << GroupDropCase{1, 1, 3, ".", 4, {1, 2, 3}, 0};
    QTest::newRow("2 on window 8 of 8") << GroupDropCase{8, 8, 2, "", 9, {8, 9}, 0};
    QTest::newRow("2 on window 16 of 16") << GroupDropCase{16, 16, 2, "", 25, {16, 17}, 0};
    // A window waiting for its reply is as taken as a playing one. The channels land on 1, 3, 4
    // and 5, and five windows round up to the 6 layout.
    QTest::newRow("4 on window 1 of 4, window 2 waiting")
        << GroupDropCase{4, 1, 4, ".o..", 6, {1, 3, 4, 5}, 0};
    // Window 5 is not shown in a 4 split but still plays, so the second channel goes on to window
    // 6.
    QTest::newRow("2 on window 4 of 4, hidden window 5 playing")
        << GroupDropCase{4, 4, 2, "....P", 6, {4, 6}, 0};
    // Growth ends at 64 windows: 60 to 64 take five channels and the other five are dropped.
    QTest::newRow("10 on window 60 of 64") << GroupDropCase{64, 60, 10, "", 64, range(60, 64), 5};
    QTest::newRow("60 on window 1 of 16, windows 1-8 playing")
        << GroupDropCase{16, 1, 60, "PPPPPPPP", 64, range(9, 64), 4};
    QTest::newRow("0 on window 1 of 4") << GroupDropCase{4, 1, 0, "....", 4, {}, 0};
    // A drop window beyond the split takes nothing: the split stays and both channels count as
    // dropped.
    QTest::newRow("2 on window 5 of 4") << GroupDropCase{4, 5, 2, "", 4, {}, 2};
}

void GridGeometryTest::groupDrop()
{
    QFETCH(GroupDropCase, c);
    const GridGeometry::GroupDrop drop = GridGeometry::groupDrop(c.split, c.dropWindow, c.channels, usesFrom(c.uses));
    QCOMPARE(drop.split, c.expectedSplit);
    QCOMPARE(drop.windows, c.expectedWindows);
    QCOMPARE(drop.droppedChannels, c.expectedDropped);
}

// Starts only a QCoreApplication, which is enough for rectangles and regions. A test that builds a
// widget would abort here.
QTEST_GUILESS_MAIN(GridGeometryTest)
#include "tst_grid_geometry.moc"
