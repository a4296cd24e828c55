/*
 * Checks how messages from the logic library become DEVICENOTICE objects, and who owns the memory
 * they carry. A test fills a LogicMessage, often through Block; wrapping it in a QueuedNotice
 * stands for the library's callback and takes the copies needed, and buildForPump then turns the
 * entry into a notice holding one reference. Alarm codes 801 and 804 can instead go straight to
 * buildAlarmNotice, whose notice holds no reference. Around each test, init and cleanup compare
 * the number of live LogicBuffer blocks, so a block left behind fails the test even when its own
 * checks pass.
 */
#include "core/DeviceNoticeBuilder.h"
#include "core/LogicBuffer.h"
#include "core/LogicRequest.h"
#include "core/LogicText.h"
#include "core/ReplyNumbers.h"
#include "records/SharedRecords.h"

#include <QPointer>
#include <QThread>
#include <QtTest>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

// A builder for test messages: the setters return the block itself and can be chained. Fields that
// are not set keep what LogicRequest::cleared gave them.
struct Block
{
    LogicMessage message = LogicRequest::cleared(0);

    explicit Block(int32_t code) { message.code = code; }
    // The fifth parameter is 64 bits wide, the others 32; the tests use it for the login option
    // and the raw image length.
    Block &params(int32_t p1, int32_t p2 = 0, int32_t p3 = 0, int32_t p4 = 0, int64_t p5 = 0)
    {
        message.param1 = p1;
        message.param2 = p2;
        message.param3 = p3;
        message.param4 = p4;
        message.param5 = p5;
        return *this;
    }
    // At most 255 bytes of t2 are taken and no terminator is written, so the end of text2 rests on
    // the bytes already in the cleared message.
    Block &texts(const QByteArray &t1, const QByteArray &t2 = {}, const QByteArray &t3 = {})
    {
        LogicText::write(message.text1, t1);
        // text2 may hold NULs (user and serial), so it is copied as is.
        memcpy(message.text2, t2.constData(), size_t(qMin(t2.size(), 255)));
        LogicText::write(message.text3, t3);
        return *this;
    }
    Block &count(int32_t value)
    {
        message.count = value;
        return *this;
    }
    // Lets a Block be passed where a LogicMessage is expected. Test rows still convert explicitly,
    // because the type streamed into a row must be exactly that of its column.
    operator LogicMessage() const { return message; }
};

// What a notice should hold. The constructor takes the common fields in order, the rest are set by
// name. A field not mentioned is still compared, against 0 or an empty text.
struct Expected
{
    // Needed because the other constructor suppresses the implicit one, and a type used as a test
    // column must be default-constructible.
    Expected() = default;
    Expected(int32_t type, int32_t result = 0, int32_t channel = 0, const QString &deviceId = {},
             int32_t value1 = 0, int32_t value2 = 0)
        : type(type), result(result), channel(channel), deviceId(deviceId), value1(value1), value2(value2)
    {
    }

    int32_t type = 0;
    int32_t result = 0;
    int32_t channel = 0;
    QString deviceId;
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t subType = 0;
    int32_t subCode = 0;
    int32_t count = 0;
    QString text2;
    QString userName;
    int32_t option = 0;
    QString text;
    bool emitted = true;
};

// Runs a block through the callback's copy and the pump, as the bridge will.
std::unique_ptr<DEVICENOTICE, void (*)(DEVICENOTICE *)> pump(const LogicMessage &block, bool *emitted = nullptr)
{
    // 1234 is the creation time to stamp on the notice. The QueuedNotice is a temporary, so the
    // notice must not depend on it after this statement.
    PumpedNotice pumped = DeviceNoticeBuilder::buildForPump(QueuedNotice(block), 1234);
    if (emitted)
        *emitted = pumped.shouldEmit;
    // The notice arrives with one reference, so releasing it once destroys it. That is why the
    // pointer has this deleter and does not call delete.
    return {pumped.notice, [](DEVICENOTICE *notice) { notice->Release(); }};
}

// Byte i is seed + 13 * i modulo 256, so seed 5 gives 5, 18, 31. The same seed always gives the
// same bytes, which lets a test wipe its source and rebuild the expected content later.
std::vector<unsigned char> pattern(size_t size, unsigned char seed)
{
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(seed + i * 13);
    return bytes;
}

} // namespace

// The macro must stand at global scope, outside the unnamed namespace; without it neither type
// could be a test column.
Q_DECLARE_METATYPE(LogicMessage)
Q_DECLARE_METATYPE(Expected)

class DeviceNoticeTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void releaseWithoutReferenceKeepsTheObject();
    void lastReleaseDestroys();
    void referencesCountAcrossThreads();
    void noticeSharesTheBaseMetaObject();
    void newNoticeIsEmpty();

    void filling_data();
    void filling();
    void pumpedNoticeHoldsOneReference();
    void requestBlocksComeBackAndAreFreedOnce_data();
    void requestBlocksComeBackAndAreFreedOnce();
    void droppedEntryFreesItsRequestBlock();
    void faceFeaturesStayTheRequesters();
    void onlineSearchRecordsAreCopiedInTheCallback();
    void failedOnlineSearchCarriesNoRecords();
    void recordSearchReplies_data();
    void recordSearchReplies();
    void replyChannelNumbers_data();
    void replyChannelNumbers();
    void downloadDescriptors();
    void decoderSplitCodes_data();
    void decoderSplitCodes();
    void decoderConfigurationIsCopied();
    void queuedWindowBlockComesOutWhole_data();
    void queuedWindowBlockComesOutWhole();
    void libraryPointersAreNotKeptInTheQueue();

    void alarmNotice();
    void smartNoticeCopies_data();
    void smartNoticeCopies();
    void smartNoticeWithoutItemsOwnsNothing();
    void onlyAlarmCodesBuildAlarmNotices();

    void copiesAreCapped_data();
    void copiesAreCapped();
    void copyLimitIsInclusive();

private:
    int m_liveBlocks = 0;
};

// Runs before each test function, and for table-driven ones before each row, so the baseline is
// taken afresh every time.
void DeviceNoticeTest::init()
{
    m_liveBlocks = LogicBuffer::liveBlocks();
}

// Runs after the test function has returned, when its local notices and buffers are already
// destroyed.
void DeviceNoticeTest::cleanup()
{
    // Every buffer a test made or handed over is gone again.
    QCOMPARE(LogicBuffer::liveBlocks(), m_liveBlocks);
}

void DeviceNoticeTest::releaseWithoutReferenceKeepsTheObject()
{
    auto *object = new IAddRefAble;
    // A QPointer turns null when its object is destroyed, so the test can look without touching
    // freed memory.
    QPointer<IAddRefAble> watch(object);
    // Releasing an object nobody holds returns -1 and must neither destroy it nor push the count
    // below 0.
    QCOMPARE(object->Release(), -1);
    QVERIFY(watch);
    // The count stayed at 0: one reference now makes it 1, and releasing it destroys.
    QCOMPARE(object->AddRef(), 1);
    QCOMPARE(object->Release(), 0);
    QVERIFY(!watch);
}

void DeviceNoticeTest::lastReleaseDestroys()
{
    auto *notice = new DEVICENOTICE;
    // The notice takes over the buffer. The test does not free it; cleanup finds the count
    // unchanged only if destroying the notice did.
    notice->adoptData(LogicBuffer::zeroed(100));
    QPointer<DEVICENOTICE> watch(notice);
    QCOMPARE(notice->AddRef(), 1);
    QCOMPARE(notice->AddRef(), 2);
    QCOMPARE(notice->Release(), 1);
    QVERIFY(watch);
    QCOMPARE(notice->Release(), 0);
    QVERIFY(!watch);
}

void DeviceNoticeTest::referencesCountAcrossThreads()
{
    auto *notice = new DEVICENOTICE;
    QPointer<DEVICENOTICE> watch(notice);
    // This reference keeps the count at 1 or more while the threads run, so no Release in the loop
    // can destroy the notice.
    notice->AddRef();
    auto work = [notice] {
        // Each thread makes balanced pairs, so the count must be back at 1 afterwards. A count
        // that was not atomic could lose updates here and end at another value.
        for (int i = 0; i < 20000; ++i) {
            notice->AddRef();
            notice->Release();
        }
    };
    std::unique_ptr<QThread> first(QThread::create(work));
    std::unique_ptr<QThread> second(QThread::create(work));
    first->start();
    second->start();
    QVERIFY(first->wait());
    QVERIFY(second->wait());
    QVERIFY(watch);
    QCOMPARE(notice->Release(), 0);
    QVERIFY(!watch);
}

void DeviceNoticeTest::noticeSharesTheBaseMetaObject()
{
    DEVICENOTICE notice;
    // The notice reports its base class's name, so className cannot tell the two types apart at
    // run time.
    QCOMPARE(QByteArray(notice.metaObject()->className()), QByteArray("IAddRefAble"));
    QCOMPARE(QByteArray(IAddRefAble::staticMetaObject.className()), QByteArray("IAddRefAble"));
}

void DeviceNoticeTest::newNoticeIsEmpty()
{
    // A notice on the stack must not be given a reference and released, since the last Release
    // destroys the object. Here the count simply stays at 0.
    DEVICENOTICE notice;
    QCOMPARE(notice.type, 0);
    QCOMPARE(notice.result, 0);
    QCOMPARE(notice.createTime, int64_t(0));
    QVERIFY(notice.deviceId.isEmpty() && notice.text.isEmpty() && notice.text3.isEmpty());
    QVERIFY(!notice.data && !notice.rawData && !notice.items && !notice.faceItems && !notice.smartItems);
    QVERIFY(!notice.list1 && !notice.list2);
}

void DeviceNoticeTest::filling_data()
{
    QTest::addColumn<LogicMessage>("block");
    QTest::addColumn<Expected>("expected");

    // The second parameter, 5, gives both the result and value1, and the third, 6, gives value2;
    // the first does not show up in the fields compared.
    QTest::newRow("0 becomes 408")
        << LogicMessage(Block(0).params(4, 5, 6)) << Expected{408, 5, 0, {}, 5, 6};
    // Param1 is 0 on success, which turns into result 1. Channel 2 counts from 0 and comes back as
    // 3, and 77 is taken from param4.
    QTest::newRow("201 channel comes back 1-based")
        << LogicMessage(Block(201).params(0, 2, 9, 77).texts("12"))
        << Expected{201, 1, 3, QStringLiteral("12"), 77};
    // Param1 of -1 becomes result 0, and channel 0 still becomes 1.
    QTest::newRow("203 nothing open")
        << LogicMessage(Block(203).params(-1, 0, 0, 5).texts("12")) << Expected{203, 0, 1, QStringLiteral("12"), 5};
    QTest::newRow("206 channel plus one")
        << LogicMessage(Block(206).params(0, 3).texts("12")) << Expected{206, 1, 4, QStringLiteral("12")};
    QTest::newRow("207 channel plus one")
        << LogicMessage(Block(207).params(-1, 0).texts("12")) << Expected{207, 0, 1, QStringLiteral("12")};
    // Unlike 206 and 207, this code keeps the channel: 3 stays 3. Which replies count up is
    // settled per code, so each code has its own row.
    QTest::newRow("208 channel as sent")
        << LogicMessage(Block(208).params(0, 3).texts("12")) << Expected{208, 1, 3, QStringLiteral("12")};
    QTest::newRow("503 channel as sent")
        << LogicMessage(Block(503).params(0, 2, 55).texts("12")) << Expected{503, 1, 2, QStringLiteral("12"), 55};
    QTest::newRow("504 channel as sent")
        << LogicMessage(Block(504).params(-1, 2).texts("12")) << Expected{504, 0, 2, QStringLiteral("12")};
    QTest::newRow("505 channel as sent")
        << LogicMessage(Block(505).params(0, 0, 55).texts("12")) << Expected{505, 1, 0, QStringLiteral("12"), 55};
    QTest::newRow("701 channel plus one")
        << LogicMessage(Block(701).params(0, 1).texts("12")) << Expected{701, 1, 2, QStringLiteral("12")};
    QTest::newRow("702 channel plus one")
        << LogicMessage(Block(702).params(-1, 1).texts("12")) << Expected{702, 0, 2, QStringLiteral("12")};
    Expected talk{703, 1, 1, QStringLiteral("12")};
    talk.text2 = QStringLiteral("talk");
    QTest::newRow("703 channel as sent")
        << LogicMessage(Block(703).params(0, 1).texts("12", "talk")) << talk;
    Expected login{401, 1, 4, "7", 0, 2};
    // The 8 bytes of text2 are "SN-001", a NUL and "x"; the name ends at the NUL.
    login.userName = QStringLiteral("SN-001");
    // The option is the low 32 bits of the fifth parameter: 2^32 + 5 gives 5.
    login.option = 5;
    QTest::newRow("401 success gives 1")
        << LogicMessage(Block(401).params(0, 0, 4, 2, (int64_t(1) << 32) + 5).texts("", QByteArray("SN-001\0x", 8), "7"))
        << login;
    // A refused login keeps its negative code as the result, where other replies reduce a failure
    // to 0.
    Expected refused{401, -9998, 0, QStringLiteral("7")};
    QTest::newRow("401 failure keeps its code")
        << LogicMessage(Block(401).params(-9998).texts("", "", "7")) << refused;
    Expected info{402, 1, 16, "9", 0, 8};
    info.option = -1;
    QTest::newRow("402 as 401") << LogicMessage(Block(402).params(0, 0, 16, 8, -1).texts("", "", "9")) << info;
    // The address is in text1, so the device id has to come from text2.
    QTest::newRow("403 id from text2")
        << LogicMessage(Block(403).params(0).texts("10.0.0.1", "7")) << Expected{403, 1, 0, QStringLiteral("7")};
    // Progress has no outcome, so result stays 0. Param1 gives value1 (100), param3 the count (9)
    // and param4 value2.
    Expected progress{507};
    progress.value1 = 100;
    progress.value2 = 1600000000;
    progress.count = 9;
    QTest::newRow("507 progress") << LogicMessage(Block(507).params(100, 0, 9, 1600000000)) << progress;
    Expected filePlay{516, 1};
    filePlay.value1 = 9;
    filePlay.text2 = QStringLiteral("/media/a.dav");
    QTest::newRow("516 file from text3")
        << LogicMessage(Block(516).params(0, 0, 9).texts("", "", "/media/a.dav")) << filePlay;
    QTest::newRow("601 values")
        << LogicMessage(Block(601).params(0, 1, 4, 1).texts("12")) << Expected{601, 1, 1, QStringLiteral("12"), 4, 1};
    // Not being emitted does not mean being empty: the channel from param3 and the device id are
    // filled in all the same.
    Expected ptz{604, 0, 3, QStringLiteral("12")};
    ptz.emitted = false;
    QTest::newRow("604 not emitted") << LogicMessage(Block(604).params(0, 0, 3).texts("12")) << ptz;
    // For 801 the sub-type is in param1 and the result in param2, so 1 here is copied from the
    // message and not derived from a 0 for success.
    Expected offline{801, 1, 0, QStringLiteral("12")};
    offline.subType = 233;
    offline.text = QStringLiteral("2021-06-01 08:00:00");
    QTest::newRow("801 device offline")
        << LogicMessage(Block(801).params(233, 1, 0).texts("12", "2021-06-01 08:00:00")) << offline;
    Expected faceInit{901};
    faceInit.value1 = 0;
    QTest::newRow("901") << LogicMessage(Block(901).params(0)) << faceInit;
    QTest::newRow("1002 echoes param3")
        << LogicMessage(Block(1002).params(0, 0, 1).texts("42")) << Expected{1002, 1, 0, QStringLiteral("42"), 1};
    // Sub-type 5 is passed on as the sub-code; the row for 7 expects 0.
    Expected setWindow{1003, 1, 0, QStringLiteral("42")};
    setWindow.subCode = 5;
    QTest::newRow("1003 sub-type 5") << LogicMessage(Block(1003).params(0, 5).texts("42")) << setWindow;
    QTest::newRow("1003 sub-type 7 has no sub-code")
        << LogicMessage(Block(1003).params(-1, 7).texts("42")) << Expected{1003, 0, 0, QStringLiteral("42")};
    // On this path an 804 yields a bare notice with just its type. Its full content is built by
    // buildAlarmNotice.
    Expected notEmitted804{804};
    notEmitted804.emitted = false;
    QTest::newRow("804 from the queue is not emitted")
        << LogicMessage(Block(804).params(151, 0, 2).texts("12")) << notEmitted804;
    Expected unknown{999};
    unknown.emitted = false;
    QTest::newRow("unknown code is not emitted") << LogicMessage(Block(999).params(1, 2, 3)) << unknown;
    // 408 is the type given to code 0. A message that itself arrives with 408 must not pass for
    // one, so it is not emitted and its parameter is ignored.
    Expected status408{408};
    status408.emitted = false;
    QTest::newRow("408 from the library is not a reply")
        << LogicMessage(Block(408).params(1)) << status408;
}

void DeviceNoticeTest::filling()
{
    QFETCH(LogicMessage, block);
    QFETCH(Expected, expected);

    bool emitted = false;
    auto notice = pump(block, &emitted);
    QCOMPARE(emitted, expected.emitted);
    QCOMPARE(notice->type, expected.type);
    QCOMPARE(notice->result, expected.result);
    QCOMPARE(notice->channel, expected.channel);
    QCOMPARE(notice->deviceId, expected.deviceId);
    QCOMPARE(notice->value1, expected.value1);
    QCOMPARE(notice->value2, expected.value2);
    QCOMPARE(notice->subType, expected.subType);
    QCOMPARE(notice->subCode, expected.subCode);
    QCOMPARE(notice->count, expected.count);
    QCOMPARE(notice->text2, expected.text2);
    QCOMPARE(notice->userName, expected.userName);
    QCOMPARE(notice->option, expected.option);
    QCOMPARE(notice->text, expected.text);
    QVERIFY(!notice->data);
}

void DeviceNoticeTest::pumpedNoticeHoldsOneReference()
{
    // The second argument ends up as createTime, checked below as 777.
    PumpedNotice pumped = DeviceNoticeBuilder::buildForPump(QueuedNotice(Block(201).params(0, 0).texts("1")), 777);
    QVERIFY(pumped.notice);
    QCOMPARE(pumped.emitted(), pumped.notice);
    QCOMPARE(pumped.notice->createTime, int64_t(777));
    QPointer<DEVICENOTICE> watch(pumped.notice);
    // Getting 2 from AddRef shows that the notice came with exactly one reference.
    QCOMPARE(pumped.notice->AddRef(), 2);
    QCOMPARE(pumped.notice->Release(), 1);
    QCOMPARE(pumped.notice->Release(), 0);
    QVERIFY(!watch);

    // A notice that is not emitted still exists and holds its reference, so the caller has to
    // release it in either case; emitted() is null just to keep it from being sent.
    PumpedNotice silent = DeviceNoticeBuilder::buildForPump(QueuedNotice(Block(604)), 777);
    QVERIFY(silent.notice);
    QVERIFY(!silent.emitted());
    QCOMPARE(silent.notice->Release(), 0);
}

void DeviceNoticeTest::requestBlocksComeBackAndAreFreedOnce_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("param2");
    QTest::addColumn<bool>("emitted");

    // Whether a notice is emitted has no bearing on the block: 218, 514 and 515 stay silent, yet
    // their blocks must be freed.
    QTest::newRow("218") << 218 << 0 << false;
    QTest::newRow("219") << 219 << 1 << true;
    QTest::newRow("514") << 514 << 0 << false;
    QTest::newRow("515") << 515 << 1 << false;
    QTest::newRow("1002") << 1002 << 0 << true;
    QTest::newRow("1003 sub-type 5") << 1003 << 5 << true;
    QTest::newRow("1003 sub-type 6") << 1003 << 6 << true;
}

void DeviceNoticeTest::requestBlocksComeBackAndAreFreedOnce()
{
    QFETCH(int, code);
    QFETCH(int, param2);
    QFETCH(bool, emitted);

    // The library hands back the block the request carried; the reply frees it.
    LogicMessage reply = Block(code).params(0, param2).texts("12");
    reply.data1 = LogicBuffer::allocate(RECT_BLOCK_SIZE);
    QCOMPARE(LogicBuffer::liveBlocks(), m_liveBlocks + 1);
    bool wasEmitted = false;
    auto notice = pump(reply, &wasEmitted);
    QCOMPARE(wasEmitted, emitted);
    // The notice is still alive here, so the block was freed while the reply was pumped and not by
    // the notice's end.
    QVERIFY(!notice->data);
    QCOMPARE(LogicBuffer::liveBlocks(), m_liveBlocks);
}

void DeviceNoticeTest::droppedEntryFreesItsRequestBlock()
{
    LogicMessage reply = Block(219).params(0, 1).texts("12");
    reply.data1 = LogicBuffer::allocate(RECT_BLOCK_SIZE);
    {
        QueuedNotice entry(reply);
        // Both entries are destroyed at the closing brace. The move must hand the block over
        // entirely, or it would be freed twice.
        QueuedNotice moved(std::move(entry));
        QVERIFY(moved.hadRequestBlock());
    }
    QCOMPARE(LogicBuffer::liveBlocks(), m_liveBlocks);

    // A 219 without its block is built but not emitted.
    bool emitted = true;
    // Param2 still reaches value1, so the missing block affects only whether the notice is sent.
    auto notice = pump(Block(219).params(0, 1).texts("12"), &emitted);
    QVERIFY(!emitted);
    QCOMPARE(notice->value1, 1);
}

void DeviceNoticeTest::faceFeaturesStayTheRequesters()
{
    // The test plays the requester: it allocates the feature, passes it through several replies
    // and frees it itself at the end. The two arrays are on the stack, so freeing them would be an
    // error too.
    auto *feature = static_cast<int32_t *>(LogicBuffer::allocate(16));
    int32_t ids[2] = {7, 8};
    int32_t similarities[2] = {90, 40};

    {
        LogicMessage added = Block(903).params(0);
        added.data1 = feature;
        auto notice = pump(added);
        // The very same pointer comes back, not a copy, so the requester can recognise its block.
        QCOMPARE(notice->data, static_cast<void *>(feature));
        // The outcome tells an enrolment whether the library took the feature.
        QCOMPARE(notice->result, 1);
    }
    {
        LogicMessage refused = Block(903).params(-1);
        refused.data1 = feature;
        auto notice = pump(refused);
        QCOMPARE(notice->data, static_cast<void *>(feature));
        QCOMPARE(notice->result, 0);
    }
    {
        // For 905 the third parameter, 12, becomes value1 and the second, the 2 entries of each
        // array, becomes value2.
        LogicMessage matched = Block(905).params(0, 2, 12);
        matched.data1 = feature;
        matched.data2 = ids;
        matched.data3 = similarities;
        bool emitted = false;
        auto notice = pump(matched, &emitted);
        QVERIFY(emitted);
        QCOMPARE(notice->data, static_cast<void *>(feature));
        QCOMPARE(notice->list1, static_cast<void *>(ids));
        QCOMPARE(notice->list2, static_cast<void *>(similarities));
        QCOMPARE(notice->value1, 12);
        QCOMPARE(notice->value2, 2);
    }
    {
        // For 904 the arrays sit one place earlier than for 905: data1 becomes list1 and data2
        // becomes list2, and the number of entries goes into count.
        LogicMessage face = Block(904).params(0, 2, 3, 4);
        face.data1 = ids;
        face.data2 = similarities;
        auto notice = pump(face);
        QCOMPARE(notice->count, 2);
        QCOMPARE(notice->list1, static_cast<void *>(ids));
        QCOMPARE(notice->list2, static_cast<void *>(similarities));
    }
    // Both notices are gone and the feature block is still the requester's to free.
    QCOMPARE(LogicBuffer::liveBlocks(), m_liveBlocks + 1);
    LogicBuffer::release(feature);
}

void DeviceNoticeTest::onlineSearchRecordsAreCopiedInTheCallback()
{
    auto records = pattern(3 * ONLINE_DEVICE_RECORD_SIZE, 5);
    LogicMessage reply = Block(414).params(0, 0, 3);
    reply.data1 = records.data();
    // The copy has to be made in this constructor, since the source is overwritten before the pump
    // runs.
    QueuedNotice entry(reply);
    const auto original = records;
    // The library may reuse its records as soon as the callback returns.
    std::fill(records.begin(), records.end(), 0xEE);

    PumpedNotice pumped = DeviceNoticeBuilder::buildForPump(std::move(entry), 1);
    DEVICENOTICE *notice = pumped.notice;
    QCOMPARE(notice->result, 1);
    QCOMPARE(notice->count, 3);
    QVERIFY(notice->data);
    QVERIFY(notice->data != records.data());
    QCOMPARE(memcmp(notice->data, original.data(), original.size()), 0);
    // The one extra block is the notice's copy; the Release below must free it for cleanup to
    // pass.
    QCOMPARE(LogicBuffer::liveBlocks(), m_liveBlocks + 1);
    notice->Release();
}

void DeviceNoticeTest::failedOnlineSearchCarriesNoRecords()
{
    auto records = pattern(2 * ONLINE_DEVICE_RECORD_SIZE, 5);
    LogicMessage reply = Block(414).params(-1, 0, 2);
    reply.data1 = records.data();
    auto notice = pump(reply);
    QCOMPARE(notice->result, 0);
    // The count is passed on even though there are no records, so a reader must check data before
    // using count.
    QCOMPARE(notice->count, 2);
    QVERIFY(!notice->data);
}

void DeviceNoticeTest::recordSearchReplies_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("withRecords");
    QTest::addColumn<bool>("copied");

    // Records are copied only when the count is positive and a block is there; each of the other
    // rows breaks one of these conditions or both.
    QTest::newRow("batch of 2") << 2 << true << true;
    QTest::newRow("count 0 ends the search") << 0 << false << false;
    QTest::newRow("count without records") << 2 << false << false;
    QTest::newRow("negative count") << -3 << true << false;
}

void DeviceNoticeTest::recordSearchReplies()
{
    QFETCH(int, count);
    QFETCH(bool, withRecords);
    QFETCH(bool, copied);

    // Exactly two records, enough for the first row. The row with -3 also gets them, and must not
    // turn its count into a size.
    auto records = pattern(2 * RECORD_ATTRIBUTE_SIZE, 9);
    LogicMessage reply = Block(501).params(0, 3).texts("12").count(count);
    reply.data1 = withRecords ? records.data() : nullptr;
    bool emitted = false;
    auto notice = pump(reply, &emitted);
    QVERIFY(emitted);
    QCOMPARE(notice->subType, 1010);
    QCOMPARE(notice->channel, 3);
    QCOMPARE(notice->count, count);
    // The result stays 0 although param1 is 0, which other replies turn into 1; a search reply is
    // marked by its sub-type instead.
    QCOMPARE(notice->result, 0);
    QCOMPARE(notice->deviceId, QStringLiteral("12"));
    QCOMPARE(notice->data != nullptr, copied);
    if (copied)
        QCOMPARE(memcmp(notice->data, records.data(), records.size()), 0);
}

void DeviceNoticeTest::replyChannelNumbers_data()
{
    QTest::addColumn<int>("channel"); // counted from 0, as a reply names it
    QTest::addColumn<int>("number");  // counted from 1; 0 names no channel
    QTest::newRow("first channel") << 0 << 1;
    QTest::newRow("sixteenth channel") << 15 << 16;
    // 2147483646 still has a successor that fits an int. Adding one to 2147483647 would overflow,
    // so the next row expects 0.
    QTest::newRow("largest with a successor") << std::numeric_limits<int>::max() - 1 << std::numeric_limits<int>::max();
    QTest::newRow("largest int") << std::numeric_limits<int>::max() << 0;
    QTest::newRow("minus one") << -1 << 0;
    QTest::newRow("lowest int") << std::numeric_limits<int>::min() << 0;
}

// A reply may name any channel: its number is taken without overflow, and one
// no channel can have names none.
void DeviceNoticeTest::replyChannelNumbers()
{
    QFETCH(int, channel);
    QFETCH(int, number);
    QCOMPARE(ReplyNumbers::channelNumber(channel), number);
}

void DeviceNoticeTest::downloadDescriptors()
{
    RecordAttribute sent = RecordAttribute::forRange(1600000000, 1600003600);
    // A byte set outside the time range shows that the whole descriptor is carried over, not just
    // its start and end.
    sent.bytes[200] = 0x5A;
    LogicMessage started = Block(510).params(0, 3).texts("12", "/downloads/12_3_x");
    // In this reply text3 holds the raw descriptor. It may contain zeros, so it is copied as bytes
    // and not written as text.
    memcpy(started.text3, sent.bytes, sizeof sent.bytes);
    LogicMessage stopped = started;
    stopped.code = CMD_STOP_DOWNLOAD;

    // Both replies have the same content, so the code alone decides that the start passes on the
    // file path and the stop leaves text2 empty.
    for (const LogicMessage &reply : {started, stopped}) {
        auto notice = pump(reply);
        QCOMPARE(notice->result, 1);
        QCOMPARE(notice->channel, 3);
        QVERIFY(notice->data);
        QCOMPARE(memcmp(notice->data, sent.bytes, sizeof sent.bytes), 0);
        QCOMPARE(notice->text2, reply.code == CMD_DOWNLOAD_RECORD ? QStringLiteral("/downloads/12_3_x") : QString());
    }

    // This message carries no descriptor. One is made from the start and end in param3 and param4,
    // with the fields checked below left at 0.
    auto progress = pump(Block(512).params(42, 3, 1600000000, 1600003600).texts("12", "/downloads/12_3_x"));
    QCOMPARE(progress->value2, 42);
    QCOMPARE(progress->channel, 3);
    QCOMPARE(progress->text2, QStringLiteral("/downloads/12_3_x"));
    RecordAttribute span;
    memcpy(span.bytes, progress->data, sizeof span.bytes);
    QCOMPARE(span.startTime(), int64_t(1600000000));
    QCOMPARE(span.endTime(), int64_t(1600003600));
    QCOMPARE(span.word(0), 0);
    QCOMPARE(span.size(), 0);
}

void DeviceNoticeTest::decoderSplitCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("windows");

    // The code is not the number of windows: 2 means 4 windows, 4 and 5 both mean 8, and 7, 9 and
    // 10 all mean 16. An unknown code gives 0.
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("2") << 2 << 4;
    QTest::newRow("3") << 3 << 6;
    QTest::newRow("4") << 4 << 8;
    QTest::newRow("5") << 5 << 8;
    QTest::newRow("6") << 6 << 9;
    QTest::newRow("7") << 7 << 16;
    QTest::newRow("9") << 9 << 16;
    QTest::newRow("10") << 10 << 16;
    QTest::newRow("12") << 12 << 25;
    QTest::newRow("13") << 13 << 36;
    QTest::newRow("14 is unknown") << 14 << 0;
    QTest::newRow("0 is unknown") << 0 << 0;
}

void DeviceNoticeTest::decoderSplitCodes()
{
    QFETCH(int, code);
    QFETCH(int, windows);

    // The library's own split block: gone as soon as the callback returns.
    auto *splitBlock = new int32_t[SPLIT_BLOCK_SIZE / 4]();
    // The split code is the first 32-bit word of the block.
    splitBlock[0] = code;
    LogicMessage reply = Block(1001).params(0, 3).texts("42");
    reply.data1 = splitBlock;
    // The code has to be read out here, as the block is deleted on the next line, before the
    // notice is built.
    QueuedNotice entry(reply);
    delete[] splitBlock;

    PumpedNotice pumped = DeviceNoticeBuilder::buildForPump(std::move(entry), 1);
    QCOMPARE(pumped.notice->value2, windows);
    QCOMPARE(pumped.notice->value1, 3);
    QCOMPARE(pumped.notice->channel, 3);
    QCOMPARE(pumped.notice->deviceId, QStringLiteral("42"));
    // With param2 at 3 only the window count is kept; a copy of the block is made for 4.
    QVERIFY(!pumped.notice->data);
    pumped.notice->Release();
}

void DeviceNoticeTest::decoderConfigurationIsCopied()
{
    auto configuration = pattern(DECODER_WINDOW_BLOCK_SIZE, 3);
    LogicMessage reply = Block(1001).params(0, 4).texts("42");
    reply.data1 = configuration.data();
    auto notice = pump(reply);
    QCOMPARE(notice->result, 1);
    QCOMPARE(notice->value1, 4);
    QCOMPARE(notice->channel, 4);
    QVERIFY(notice->data && notice->data != configuration.data());
    QCOMPARE(memcmp(notice->data, configuration.data(), configuration.size()), 0);

    auto withoutBlock = pump(Block(1001).params(-1, 4).texts("42"));
    QCOMPARE(withoutBlock->result, 0);
    QVERIFY(!withoutBlock->data);
    // Without a block the window count is 0, the same as for an unknown code.
    auto splitWithoutBlock = pump(Block(1001).params(0, 3).texts("42"));
    QCOMPARE(splitWithoutBlock->value2, 0);
}

void DeviceNoticeTest::queuedWindowBlockComesOutWhole_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("never set") << 0 << 0;
    QTest::newRow("head only") << 0 << 8 + 5136 + 200;
    // Neither 3 nor 8005 is a multiple of 8, so a copy that works in 8-byte steps would show a
    // mistake at either end.
    QTest::newRow("odd end") << 3 << 8 * 1000 + 5;
    QTest::newRow("last byte") << int(DECODER_WINDOW_BLOCK_SIZE) - 1 << int(DECODER_WINDOW_BLOCK_SIZE);
    QTest::newRow("full") << 0 << int(DECODER_WINDOW_BLOCK_SIZE);
}

void DeviceNoticeTest::queuedWindowBlockComesOutWhole()
{
    QFETCH(int, from);
    QFETCH(int, to);
    // Non-zero bytes in [from, to), zeros around them.
    std::vector<unsigned char> expected(DECODER_WINDOW_BLOCK_SIZE, 0);
    // The bytes run from 1 to 251 and are never 0, so set and unset parts differ clearly; as 251
    // is odd, the pattern does not line up with word sizes.
    for (int i = from; i < to; ++i)
        expected[size_t(i)] = static_cast<unsigned char>(1 + i % 251);
    std::vector<unsigned char> window = expected;
    LogicMessage reply = Block(1001).params(0, 4).texts("42");
    reply.data1 = window.data();
    QueuedNotice entry(reply);
    // The library's block is not valid after the callback.
    std::fill(window.begin(), window.end(), 0xEE);

    const LogicBuffer records = entry.takeRecords();
    // The block comes out at full size however little of it was set, even when it is all zeros.
    QCOMPARE(records.size(), qint64(DECODER_WINDOW_BLOCK_SIZE));
    QCOMPARE(memcmp(records.data(), expected.data(), expected.size()), 0);
}

void DeviceNoticeTest::libraryPointersAreNotKeptInTheQueue()
{
    int scratch[8] = {};
    // The counts are 0 and param2 is 2, which for 1001 is neither the split nor the window
    // sub-type, so no records are asked for and the small scratch array is enough.
    for (int code : {804, 414, 501, 1001, 201, 801}) {
        LogicMessage block = Block(code).params(0, 2).count(0);
        block.data1 = scratch;
        block.data2 = scratch;
        block.data3 = scratch;
        const QueuedNotice entry(block);
        QVERIFY2(!entry.block().data1 && !entry.block().data2 && !entry.block().data3,
                 qPrintable(QString::number(code)));
        // The pointers are dropped, but the plain values stay in the entry.
        QCOMPARE(entry.block().param2, 2);
    }
}

void DeviceNoticeTest::alarmNotice()
{
    const LogicMessage block = Block(801).params(2, 1, 3).texts("12", "2021-06-01 08:00:00");
    // A plain unique_ptr fits here: this notice holds no reference, so it is deleted and not
    // released as in pump.
    std::unique_ptr<DEVICENOTICE> notice(DeviceNoticeBuilder::buildAlarmNotice(block));
    QVERIFY(notice);
    QCOMPARE(notice->type, 801);
    QCOMPARE(notice->deviceId, QStringLiteral("12"));
    QCOMPARE(notice->channel, 3);
    QCOMPARE(notice->subType, 2);
    QCOMPARE(notice->result, 1);
    QCOMPARE(notice->text, QStringLiteral("2021-06-01 08:00:00"));
    // The creation time is stamped on the pump's path; on this one it stays 0.
    QCOMPARE(notice->createTime, int64_t(0));
    // Alarm-list notices carry no reference; the delivery centre deletes them.
    QCOMPARE(notice->Release(), -1);
}

void DeviceNoticeTest::smartNoticeCopies_data()
{
    QTest::addColumn<int>("alarmType");
    QTest::addColumn<int>("recordSize");
    QTest::addColumn<int>("source");   // 1 data1, 2 data2
    QTest::addColumn<int>("target");   // 0 items, 1 faceItems, 2 smartItems

    // The alarm type decides three things at once: the record size, which library pointer is read,
    // and which field of the notice gets the copy.
    QTest::newRow("51 faces from data2") << 51 << int(FACE_RECORD_SIZE) << 2 << 1;
    QTest::newRow("151 faces from data2") << 151 << int(FACE_RECORD_SIZE) << 2 << 1;
    QTest::newRow("152 faces from data2") << 152 << int(FACE_RECORD_SIZE) << 2 << 1;
    QTest::newRow("153 items") << 153 << int(SMART_ITEM_SIZE) << 1 << 0;
    QTest::newRow("161 plates from data1") << 161 << int(PLATE_RECORD_SIZE) << 1 << 2;
    QTest::newRow("162 plates from data1") << 162 << int(PLATE_RECORD_SIZE) << 1 << 2;
    QTest::newRow("101 items") << 101 << int(SMART_ITEM_SIZE) << 1 << 0;
    QTest::newRow("171 items") << 171 << int(SMART_ITEM_SIZE) << 1 << 0;
}

void DeviceNoticeTest::smartNoticeCopies()
{
    QFETCH(int, alarmType);
    QFETCH(int, recordSize);
    QFETCH(int, source);
    QFETCH(int, target);

    const int itemCount = 3;
    auto records = pattern(size_t(itemCount * recordSize), 1);
    // Goes into the pointer that should not be read. Its seed differs, so a copy from the wrong
    // side fails the comparison.
    auto decoy = pattern(size_t(itemCount * PLATE_RECORD_SIZE), 77);
    auto jpeg = pattern(1000, 200);
    LogicMessage block = Block(804).params(alarmType, itemCount, 2, 99, int64_t(jpeg.size()))
                             .texts("12", "2021-06-01 08:00:00", "/snap/a.jpg");
    block.data1 = source == 1 ? records.data() : decoy.data();
    block.data2 = source == 2 ? records.data() : decoy.data();
    block.data3 = jpeg.data();

    std::unique_ptr<DEVICENOTICE> notice(DeviceNoticeBuilder::buildAlarmNotice(block));
    // The library's buffers go away with the callback.
    std::fill(records.begin(), records.end(), 0);
    std::fill(jpeg.begin(), jpeg.end(), 0);
    // Rebuilt from the same seed, since the source has just been zeroed.
    const auto expectedRecords = pattern(size_t(itemCount * recordSize), 1);
    const auto expectedJpeg = pattern(1000, 200);

    QCOMPARE(notice->type, 804);
    QCOMPARE(notice->subType, alarmType);
    // For 804 the alarm type appears twice, as the sub-type and as the result.
    QCOMPARE(notice->result, alarmType);
    QCOMPARE(notice->channel, 2);
    QCOMPARE(notice->value3, 99);
    QCOMPARE(notice->itemCount, itemCount);
    QCOMPARE(notice->text, QStringLiteral("2021-06-01 08:00:00"));
    QCOMPARE(notice->text3, QStringLiteral("/snap/a.jpg"));
    QCOMPARE(notice->rawLength, 1000);
    QCOMPARE(memcmp(notice->rawData, expectedJpeg.data(), expectedJpeg.size()), 0);

    // In the order of the target column: 0 items, 1 faceItems, 2 smartItems. Exactly one of them
    // may be set.
    void *const copies[] = {notice->items, notice->faceItems, notice->smartItems};
    for (int i = 0; i < 3; ++i)
        QCOMPARE(copies[i] != nullptr, i == target);
    QCOMPARE(memcmp(copies[target], expectedRecords.data(), expectedRecords.size()), 0);
    // Two blocks: one for the records and one for the raw image.
    QCOMPARE(LogicBuffer::liveBlocks(), m_liveBlocks + 2);
}

void DeviceNoticeTest::smartNoticeWithoutItemsOwnsNothing()
{
    int scratch[4] = {};
    // The pointers are set but the item count and the raw length are 0, so there is nothing to
    // copy.
    LogicMessage block = Block(804).params(101, 0, 0, 0, 0).texts("12");
    block.data1 = scratch;
    block.data3 = scratch;
    std::unique_ptr<DEVICENOTICE> notice(DeviceNoticeBuilder::buildAlarmNotice(block));
    QVERIFY(!notice->rawData && !notice->items && !notice->faceItems && !notice->smartItems);
    QCOMPARE(notice->rawLength, 0);
    QCOMPARE(LogicBuffer::liveBlocks(), m_liveBlocks);

    // A raw length without a buffer copies nothing.
    LogicMessage missingRaw = Block(804).params(101, 0, 0, 0, 500).texts("12");
    std::unique_ptr<DEVICENOTICE> second(DeviceNoticeBuilder::buildAlarmNotice(missingRaw));
    QVERIFY(!second->rawData);
    // The length is reset along with the missing data: 0 and not the 500 that was announced.
    QCOMPARE(second->rawLength, 0);
}

void DeviceNoticeTest::onlyAlarmCodesBuildAlarmNotices()
{
    // Codes other than 801 and 804 give a null pointer; 802 and 805 check the close neighbours.
    for (int code : {0, 201, 401, 507, 802, 805})
        QVERIFY(!DeviceNoticeBuilder::buildAlarmNotice(Block(code).params(1, 1)));
}

void DeviceNoticeTest::copiesAreCapped_data()
{
    QTest::addColumn<LogicMessage>("block");
    QTest::addColumn<bool>("alarmList");

    // Each count is one record past 64 MiB; the source is tiny and must not be read.
    const int32_t devices = int32_t(LogicBuffer::kCopyLimit / ONLINE_DEVICE_RECORD_SIZE + 1);
    // The quotient rounds down, so adding one gives the smallest count over the limit. With
    // records of 100 bytes, 67108864 / 100 is 671088, and 671089 records take 67108900 bytes.
    const int32_t descriptors = int32_t(LogicBuffer::kCopyLimit / RECORD_ATTRIBUTE_SIZE + 1);
    const int32_t faces = int32_t(LogicBuffer::kCopyLimit / FACE_RECORD_SIZE + 1);
    const int32_t items = int32_t(LogicBuffer::kCopyLimit / SMART_ITEM_SIZE + 1);
    QTest::newRow("414 devices") << LogicMessage(Block(414).params(0, 0, devices)) << false;
    QTest::newRow("501 descriptors") << LogicMessage(Block(501).count(descriptors)) << false;
    // The largest count times the record size does not fit 32 bits, so the size must be computed
    // in a wider type before it is compared.
    QTest::newRow("501 huge count") << LogicMessage(Block(501).count(INT32_MAX)) << false;
    QTest::newRow("804 faces") << LogicMessage(Block(804).params(151, faces)) << true;
    QTest::newRow("804 items") << LogicMessage(Block(804).params(101, items)) << true;
    QTest::newRow("804 raw bytes") << LogicMessage(Block(804).params(101, 0, 0, 0, LogicBuffer::kCopyLimit + 1)) << true;
    // 2^40 cut to 32 bits is 0, so the limit must be checked on the full 64-bit length.
    QTest::newRow("804 raw bytes past 32 bits") << LogicMessage(Block(804).params(101, 0, 0, 0, int64_t(1) << 40)) << true;
}

void DeviceNoticeTest::copiesAreCapped()
{
    QFETCH(LogicMessage, block);
    QFETCH(bool, alarmList);

    // Any copy of the announced size would read far past these 16 bytes.
    char tiny[16] = {};
    block.data1 = tiny;
    block.data2 = tiny;
    block.data3 = tiny;
    if (alarmList) {
        std::unique_ptr<DEVICENOTICE> notice(DeviceNoticeBuilder::buildAlarmNotice(block));
        QVERIFY(!notice->rawData && !notice->items && !notice->faceItems && !notice->smartItems);
        QCOMPARE(notice->rawLength, 0);
    } else {
        auto notice = pump(block);
        QVERIFY(!notice->data);
        // The announced count stays in the notice although nothing was copied, so a positive count
        // does not promise data.
        QVERIFY(notice->count > 0);
    }
    QCOMPARE(LogicBuffer::liveBlocks(), m_liveBlocks);
}

void DeviceNoticeTest::copyLimitIsInclusive()
{
    // Exactly the limit, which must still be copied; the row with one byte more above must not.
    std::vector<unsigned char> raw(size_t(LogicBuffer::kCopyLimit), 0x42);
    LogicMessage block = Block(804).params(101, 0, 0, 0, LogicBuffer::kCopyLimit);
    block.data3 = raw.data();
    std::unique_ptr<DEVICENOTICE> notice(DeviceNoticeBuilder::buildAlarmNotice(block));
    QVERIFY(notice->rawData);
    QCOMPARE(qint64(notice->rawLength), LogicBuffer::kCopyLimit);
    // The last byte shows that the copy reaches its end and was not shortened.
    QCOMPARE(int(notice->rawData[LogicBuffer::kCopyLimit - 1]), 0x42);
}

QTEST_GUILESS_MAIN(DeviceNoticeTest)
#include "tst_device_notice.moc"
