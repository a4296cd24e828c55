// The blocks sent to decoders, byte for byte, and what is read back from them.

#include "tvwall/DecoderBlocks.h"
#include "tvwall/SplitLayout.h"

#include <QtTest>

#include <cstring>

using namespace DecoderBlocks;

namespace {

// Writes the lowest byte first on any host: 8000 is 0x1F40 and becomes 40 1F 00 00. The cast to
// unsigned gives negative values a defined bit pattern, so -3 becomes FD FF FF FF.
void putInt(QByteArray &bytes, int offset, qint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((quint32(value) >> (8 * i)) & 0xff);
}

// Overwrites just the text's own bytes and adds no terminator; the zero after a text comes from
// the zero-filled array it is written into.
void putText(QByteArray &bytes, int offset, const QByteArray &text)
{
    bytes.replace(offset, text.size(), text);
}

// Address, port and password are fixed, so the expected bytes below can repeat them; tests vary
// only the fields passed in.
Source source(int channel, int frameType, int playTime, const QByteArray &user = "admin")
{
    Source s;
    s.channel = channel;
    s.frameType = frameType;
    s.playTime = playTime;
    s.address = "192.168.1.10";
    s.port = 8000;
    s.user = user;
    s.password = "907385";
    return s;
}

QByteArray bytesOf(const LogicBuffer &buffer)
{
    return QByteArray(static_cast<const char *>(buffer.data()), int(buffer.size()));
}

} // namespace

class TestDecoderBlocks : public QObject
{
    Q_OBJECT

private slots:
    void fourWindowPlanViewByteForByte();
    void textsStayInTheirFields();
    void planViewsThatDoNotFitAreRefused_data();
    void planViewsThatDoNotFitAreRefused();
    void readingIsBounded();
    void splitCounts_data();
    void splitCounts();
    void unevenLayouts();
};

void TestDecoderBlocks::fourWindowPlanViewByteForByte()
{
    // Starts as a failure value, so Ok below shows that planViewBlock() has set it.
    PlanResult result = PlanResult::TooManyWindows;
    const LogicBuffer block =
        planViewBlock(4, {{1, source(0, 1, 10)}, {3, source(2, 0, 30)}, {3, source(3, 1, 5)}}, &result);
    QCOMPARE(int(result), int(PlanResult::Ok));
    // The size does not depend on the four windows used: 4 + 36 x 82312 + 128 = 2963364. A window
    // in turn is 8 + 16 x 5136 + 128 = 82312 bytes, and the trailing 128 bytes are zero here in
    // both.
    QCOMPARE(block.size(), qint64(2963364));

    QByteArray expected(2963364, '\0');
    putInt(expected, 0, 4);
    // The plan's windows carry their index even when they have no source, as windows 2 and 4 here;
    // the places after the fourth stay zero.
    for (int w = 0; w < 4; ++w)
        putInt(expected, 4 + 82312 * w, w);
    auto entry = [&expected](int window, int index, int channel, int frameType, int playTime) {
        // Skips the leading count, the windows before this one, the window's index and source
        // count, and the entries before this one. For window 2, entry 1 this is 4 + 164624 + 8 +
        // 5136 = 169772.
        const int base = 4 + 82312 * window + 8 + 5136 * index;
        putInt(expected, base + 4, channel);
        putInt(expected, base + 8, frameType);
        putInt(expected, base + 12, playTime);
        putText(expected, base + 20, "192.168.1.10");
        putInt(expected, base + 148, 8000);
        putText(expected, base + 152, "admin");
        putText(expected, base + 168, "907385");
    };
    putInt(expected, 4 + 4, 1);
    entry(0, 0, 0, 1, 10);
    // Callers count windows from 1 and the block from 0, so both sources given for window 3 land
    // in window 2, in the order given.
    putInt(expected, 4 + 82312 * 2 + 4, 2);
    entry(2, 0, 2, 0, 30);
    entry(2, 1, 3, 1, 5);
    QVERIFY(bytesOf(block) == expected);

    // One window of a single channel is the same window layout on its own.
    const LogicBuffer single = windowWithSource(31, source(1, 0, 0));
    // There is no leading window count here, so the offsets start at the window itself. Frame type
    // and play time are 0 and need no bytes set.
    QByteArray window(82312, '\0');
    putInt(window, 0, 31);
    putInt(window, 4, 1);
    putInt(window, 8 + 4, 1);
    putText(window, 8 + 20, "192.168.1.10");
    putInt(window, 8 + 148, 8000);
    putText(window, 8 + 152, "admin");
    putText(window, 8 + 168, "907385");
    QVERIFY(bytesOf(single) == window);
}

void TestDecoderBlocks::textsStayInTheirFields()
{
    // Both texts are longer than their fields: 40 bytes for the 16 of the user name, 200 for the
    // 128 of the address.
    Source s = source(0, 0, 0, QByteArray(40, 'u'));
    s.address = QByteArray(200, '9');
    const LogicBuffer block = windowWithSource(0, s);
    // Past the window's index and source count, at its first entry.
    const char *entry = static_cast<const char *>(block.data()) + 8;
    // The user name keeps its terminator and leaves the password untouched.
    QCOMPARE(QByteArray(entry + 152, 16), QByteArray(15, 'u') + '\0');
    // The password starts right after the user field, at 152 + 16 = 168, so an overrun of the name
    // would show here. The port at 20 + 128 = 148 does the same for the address.
    QCOMPARE(QByteArray(entry + 168), QByteArray("907385"));
    QCOMPARE(QByteArray(entry + 20, 128), QByteArray(127, '9') + '\0');
    QCOMPARE(readInt(entry + 148), 8000);
}

// The limits are tried on both sides: 36 windows fit, window numbers run from 1 to the plan's
// count, and 16 sources fit into one window while a 17th is refused.
void TestDecoderBlocks::planViewsThatDoNotFitAreRefused_data()
{
    QTest::addColumn<int>("windows");
    QTest::addColumn<QList<int>>("sourceWindows");
    QTest::addColumn<int>("result");
    QTest::newRow("36 windows, window 36") << 36 << QList<int>{36} << int(PlanResult::Ok);
    QTest::newRow("64 windows") << 64 << QList<int>{1} << int(PlanResult::TooManyWindows);
    QTest::newRow("window 0") << 4 << QList<int>{0} << int(PlanResult::WindowOutOfRange);
    QTest::newRow("window 37") << 36 << QList<int>{37} << int(PlanResult::WindowOutOfRange);
    QTest::newRow("16 in one window") << 4 << QVector<int>(16, 2).toList() << int(PlanResult::Ok);
    QTest::newRow("17 in one window") << 4 << QVector<int>(17, 2).toList() << int(PlanResult::TooManySources);
}

void TestDecoderBlocks::planViewsThatDoNotFitAreRefused()
{
    QFETCH(int, windows);
    QFETCH(QList<int>, sourceWindows);
    QFETCH(int, result);
    QList<PlanWindowSource> sources;
    for (int window : sourceWindows)
        sources.append({window, source(0, 0, 0)});
    PlanResult got = PlanResult::Ok;
    const LogicBuffer block = planViewBlock(windows, sources, &got);
    QCOMPARE(int(got), result);
    // A refused plan gives a null block, not one with the sources that did fit.
    QCOMPARE(block.isNull(), result != int(PlanResult::Ok));
}

void TestDecoderBlocks::readingIsBounded()
{
    QByteArray window(82312, '\0');
    putInt(window, 0, 5);
    // The window claims 99 sources but has room for 16, so reading has to stop at 16.
    putInt(window, 4, 99);
    for (int i = 0; i < 16; ++i) {
        putInt(window, 8 + 5136 * i + 4, i);
        // An address that fills its field without a terminator.
        putText(window, 8 + 5136 * i + 20, QByteArray(128, 'a'));
    }
    const QList<Entry> read = entries(window.constData());
    QCOMPARE(read.size(), 16);
    QCOMPARE(read.last().channel, 15);
    QCOMPARE(read.first().address, QString(128, QLatin1Char('a')));
    QCOMPARE(windowIndex(window.constData()), 5);

    // A negative count reads as no sources.
    putInt(window, 4, -3);
    QVERIFY(entries(window.constData()).isEmpty());
}

// A count is raised to the next layout there is: 2 gives 4, 5 gives 6, 10 gives 16. The wall goes
// up to 64 and the decoder stops at 36, so the two differ from 37 on; zero and below give 0.
void TestDecoderBlocks::splitCounts_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("wall");
    QTest::addColumn<int>("decoder");
    QTest::newRow("-3") << -3 << 0 << 0;
    QTest::newRow("0") << 0 << 0 << 0;
    QTest::newRow("1") << 1 << 1 << 1;
    QTest::newRow("2") << 2 << 4 << 4;
    QTest::newRow("5") << 5 << 6 << 6;
    QTest::newRow("7") << 7 << 8 << 8;
    QTest::newRow("9") << 9 << 9 << 9;
    QTest::newRow("10") << 10 << 16 << 16;
    QTest::newRow("17") << 17 << 25 << 25;
    QTest::newRow("26") << 26 << 36 << 36;
    QTest::newRow("40") << 40 << 64 << 36;
    QTest::newRow("100") << 100 << 64 << 36;
}

void TestDecoderBlocks::splitCounts()
{
    QFETCH(int, count);
    QFETCH(int, wall);
    QFETCH(int, decoder);
    QCOMPARE(SplitLayout::wallCount(count), wall);
    QCOMPARE(SplitLayout::decoderCount(count), decoder);
}

void TestDecoderBlocks::unevenLayouts()
{
    using Cell = SplitLayout::Cell;
    // One large cell of 2 x 2 and five single ones fill a 3 x 3 grid: 4 + 5 = 9. With eight cells
    // it is 3 x 3 and seven single ones on a 4 x 4 grid: 9 + 7 = 16. Cells written without spans
    // are single.
    QCOMPARE(SplitLayout::cells(6),
             (QVector<Cell>{{0, 0, 2, 2}, {0, 2}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}));
    QCOMPARE(SplitLayout::cells(8),
             (QVector<Cell>{{0, 0, 3, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 0}, {3, 1}, {3, 2}, {3, 3}}));
    const QVector<Cell> grid = SplitLayout::cells(64);
    QCOMPARE(grid.size(), 64);
    QCOMPARE(grid.last(), (Cell{7, 7}));
    // In the 8 x 8 grid the ninth cell starts the second row, so a cell's first number is its row.
    QCOMPARE(grid[8], (Cell{1, 0}));
}

QTEST_MAIN(TestDecoderBlocks)
#include "tst_decoder_blocks.moc"
