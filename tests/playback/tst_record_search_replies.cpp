// Record-search replies as the bridge turns them into notices and the playback
// page hands them to its record model, including replies whose records were too
// many to copy and the inputs the fuzzing once failed on.

#include "core/DEVICENOTICE.h"
#include "core/DeviceNoticeBuilder.h"
#include "core/QueuedNotice.h"
#include "core/ReplyNumbers.h"
#include "playback/PlaybackRecordModel.h"

#include "Vellix.h"

#include <QtTest>

#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr int kDevice = 7;
constexpr int kChannel = 2; // 1-based, as the page binds it

// The answer's block: count records behind data1, or a tiny block when the
// count claims more than the bridge copies (the library's own buffer is not read then).
struct Reply
{
    LogicMessage block;
    std::vector<RecordAttribute> records;
};

Reply replyOf(int count, bool withRecords)
{
    Reply reply;
    std::memset(&reply.block, 0, sizeof reply.block);
    reply.block.code = CMD_SEARCH_RECORD;
    reply.block.param2 = kChannel - 1;
    reply.block.count = count;
    std::strcpy(reply.block.text1, "7");
    if (withRecords) {
        const bool copied = qint64(count) * RECORD_ATTRIBUTE_SIZE <= LogicBuffer::kCopyLimit;
        reply.records.resize(copied ? size_t(count) : 1, RecordAttribute::forRange(1700000000, 1700003600));
        reply.block.data1 = reply.records.data();
    }
    return reply;
}

// As the playback page: the answer of the window's query, then the end.
int keptRecords(const LogicMessage &block, bool *ended)
{
    PlaybackRecordModel model;
    PlaybackRecordModel::Binding binding;
    binding.wndIndex = 1;
    binding.deviceId = kDevice;
    binding.channel = kChannel;
    model.addQuery(binding);
    PumpedNotice pumped = DeviceNoticeBuilder::buildForPump(QueuedNotice(block), 1);
    DEVICENOTICE *notice = pumped.notice;
    const auto *records = static_cast<const RecordAttribute *>(notice->data);
    const PlaybackRecordModel::Delivery delivery =
        model.deliver(notice->deviceId.toInt(), ReplyNumbers::channelNumber(notice->channel),
                      notice->count > 0 ? records : nullptr, notice->count);
    *ended = delivery.ended || model.deliver(kDevice, kChannel, nullptr, 0).ended;
    notice->Release();
    return model.recordCount(1);
}

} // namespace

class TestRecordSearchReplies : public QObject
{
    Q_OBJECT

private slots:
    void answersReachTheWindow_data();
    void answersReachTheWindow();
    void damagedEndTimes_data();
    void damagedEndTimes();
    void keptFuzzInputs_data();
    void keptFuzzInputs();
};

void TestRecordSearchReplies::answersReachTheWindow_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("withRecords");
    QTest::addColumn<int>("kept");

    QTest::newRow("two records") << 2 << true << 2;
    QTest::newRow("no records: the end") << 0 << false << 0;
    QTest::newRow("count past the copy limit") << 200000 << true << 0;
    QTest::newRow("count without records") << 3 << false << 0;
}

void TestRecordSearchReplies::answersReachTheWindow()
{
    QFETCH(int, count);
    QFETCH(bool, withRecords);
    QFETCH(int, kept);
    const Reply reply = replyOf(count, withRecords);
    bool ended = false;
    QCOMPARE(keptRecords(reply.block, &ended), kept);
    // A batch that brought nothing still leaves the query to its end.
    QVERIFY(ended);
}

void TestRecordSearchReplies::damagedEndTimes_data()
{
    QTest::addColumn<qint64>("end");
    QTest::addColumn<QList<int>>("days"); // days after the start the record is shown on
    // An end in the year 9000 is shown on the first month only.
    QTest::newRow("end in the year 9000") << qint64(220000000000LL) << QList<int>{0, 1, 30};
    QTest::newRow("end at the lowest time") << std::numeric_limits<qint64>::min() << QList<int>{0};
}

void TestRecordSearchReplies::damagedEndTimes()
{
    QFETCH(qint64, end);
    QFETCH(QList<int>, days);
    // Noon of a fixed day.
    const QDateTime start(QDate(2024, 5, 3), QTime(12, 0));
    Reply reply = replyOf(1, true);
    reply.records[0] = RecordAttribute::forRange(start.toSecsSinceEpoch(), end);
    PlaybackRecordModel model;
    PlaybackRecordModel::Binding binding;
    binding.wndIndex = 1;
    binding.deviceId = kDevice;
    binding.channel = kChannel;
    model.addQuery(binding);
    model.deliver(kDevice, kChannel, reply.records.data(), 1);
    for (int offset : {-1, 0, 1, 30, 31, 365})
        QCOMPARE(model.recordsOfDay(1, start.date().addDays(offset)).size(), days.contains(offset) ? 1 : 0);
    QCOMPARE(model.recordsOfDay(1, QDate(8999, 1, 1)).size(), 0);
}

// An input of the device_replies target: one byte choosing the code, the
// block, then the bytes behind its pointers. Those of record searches are replayed.
void TestRecordSearchReplies::keptFuzzInputs_data()
{
    QTest::addColumn<QByteArray>("input");
    const QDir kept(QFINDTESTDATA("../../fuzz/regressions/device_replies"));
    QVERIFY(kept.exists());
    for (const QString &name : kept.entryList(QDir::Files)) {
        QFile file(kept.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTest::addRow("%s", qPrintable(name)) << file.readAll();
    }
}

void TestRecordSearchReplies::keptFuzzInputs()
{
    QFETCH(QByteArray, input);
    QVERIFY(input.size() > int(sizeof(LogicMessage)));
    LogicMessage block;
    std::memcpy(&block, input.constData() + 1, sizeof block);
    if (uchar(input.at(0)) % 6 != 2)
        QSKIP("not a record search");
    const Reply reply = replyOf(block.count, block.reserved & 1);
    block.code = CMD_SEARCH_RECORD;
    block.data1 = reply.block.data1;
    block.data2 = block.data3 = nullptr;
    bool ended = false;
    QVERIFY(keptRecords(block, &ended) <= qMax(0, block.count));
}

QTEST_GUILESS_MAIN(TestRecordSearchReplies)
#include "tst_record_search_replies.moc"
