// The refill of the logic library's face library against the simulator: the
// order of the requests, a feature block of its own per person, the blocks
// freed by the replies, and one 903 per person stored later.

#include "visitor_fixture.h"

#include "core/LogicBuffer.h"
#include "visitor/FaceLibrarySync.h"
#include "visitor/GuestInfoWindow.h"
#include "visitor/SqlVistorDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <algorithm>

namespace {

// One request as the post observer saw it. The block pointer is kept only to tell blocks apart:
// the reply frees the block, so its first four bytes are copied into firstValue while the request
// is being posted.
struct Posted
{
    int code;
    int personId;
    const void *block;
    uint32_t firstValue;
};

// Asks the simulator twice: a null buffer yields only the length, the second call fills a buffer
// one byte longer, and the truncate drops that extra byte. Text that is no JSON array comes back
// as an empty array, so callers compare the size.
QJsonArray faceLibrary()
{
    const int size = VellixSim_faceLibrary(nullptr, 0);
    QByteArray text(size + 1, '\0');
    VellixSim_faceLibrary(text.data(), text.size());
    text.truncate(size);
    return QJsonDocument::fromJson(text).array();
}

} // namespace

class TestFaceLibrarySync : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each test and each data row, when the fixture, a local of the test, is already
    // gone; the next test then does not carry on with the old store.
    void cleanup() { SqlVistorDatabase::release(); }
    void refillOrder_data();
    void refillOrder();
    void guestPageRefillsOnceWhenBuilt();
    void refillGoesOutInSteps();
    void personStoredDuringTheRefillIsPostedOnce();
    void secondRefillStartsOver();
    void laterPersonAddedByOne903();
    void otherRepliesFreeNothing();
};

void TestFaceLibrarySync::refillOrder_data()
{
    QTest::addColumn<QList<int>>("orgs");
    QTest::newRow("no persons") << QList<int>{};
    QTest::newRow("three persons, one blacklisted") << QList<int>{2, -1, 5};
}

void TestFaceLibrarySync::refillOrder()
{
    QFETCH(QList<int>, orgs);
    VisitorFixture fixture;
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    QList<int> ids;
    for (int i = 0; i < orgs.size(); ++i) {
        // Stored out of id order: the refill follows the rows.
        const int personId = 30 - i * 10;
        // Three persons get the ids 30, 20 and 10, so a refill that sorted by id would fail the
        // comparison with this list.
        ids << personId;
        QCOMPARE(store->addPersonInfo(VisitorFixture::person(personId, "p", orgs[i], 1000 + i), 128), 0);
    }
    QList<Posted> posted;
    fixture.bridge()->setPostObserver([&](const LogicMessage &message, int) {
        uint32_t first = 0;
        if (message.data1)
            std::memcpy(&first, message.data1, sizeof first);
        posted.append({message.code, message.param1, message.data1, first});
    });
    const int blocksBefore = LogicBuffer::liveBlocks();

    FaceLibrarySync sync;
    sync.syncAll(store);

    // No event loop runs between syncAll and this line, so up to three persons must go out in the
    // first step: 2 + 3 = 5 requests, or just 901 and 902 for an empty store.
    QCOMPARE(posted.size(), 2 + orgs.size());
    QCOMPARE(posted[0].code, 901);
    QCOMPARE(posted[1].code, 902);
    QSet<const void *> blocks;
    for (int i = 0; i < orgs.size(); ++i) {
        const Posted &request = posted[2 + i];
        QCOMPARE(request.code, 903);
        QCOMPARE(request.personId, ids[i]);
        QCOMPARE(request.firstValue, uint32_t(1000 + i));
        QVERIFY(request.block);
        blocks.insert(request.block);
    }
    // None of the blocks is freed before settle() brings the replies, so an address cannot have
    // been reused: fewer addresses than persons would mean a shared block.
    QCOMPARE(blocks.size(), orgs.size());
    QCOMPARE(LogicBuffer::liveBlocks(), blocksBefore + orgs.size());

    fixture.simulator().settle();
    QCOMPARE(LogicBuffer::liveBlocks(), blocksBefore);
    QCOMPARE(faceLibrary().size(), orgs.size());
}

void TestFaceLibrarySync::guestPageRefillsOnceWhenBuilt()
{
    VisitorFixture fixture;
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    QCOMPARE(store->addPersonInfo(VisitorFixture::person(1, "a", 1, 7), 128), 0);
    QList<int> codes;
    fixture.bridge()->setPostObserver([&](const LogicMessage &message, int) { codes << message.code; });
    {
        // The page has to live through settle(), as it handles the 903 reply that frees the block;
        // the scope then ends it before the blocks are counted.
        GuestInfoWindow page;
        QCOMPARE(codes, (QList<int>{901, 902, 903}));
        fixture.simulator().settle();
    }
    QCOMPARE(LogicBuffer::liveBlocks(), 0);
}

// A large library is posted a step at a time: the refill returns after the
// first step and the event loop posts the rest, each person once, in row order.
void TestFaceLibrarySync::refillGoesOutInSteps()
{
    VisitorFixture fixture;
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    for (int id = 1; id <= 5; ++id)
        QCOMPARE(store->addPersonInfo(VisitorFixture::person(id, "p", 1, 100 + id), 128), 0);
    QList<int> codes;
    QList<int> persons;
    fixture.bridge()->setPostObserver([&](const LogicMessage &message, int) {
        codes << message.code;
        if (message.code == 903)
            persons << message.param1;
    });
    FaceLibrarySync sync;
    sync.setStepRows(2);
    QSignalSpy synced(&sync, &FaceLibrarySync::synced);

    sync.syncAll(store);
    // Five persons in steps of two go out as 2, 2 and 1; only the first step has run here.
    QCOMPARE(codes, (QList<int>{901, 902, 903, 903}));
    QVERIFY(sync.isSyncing());
    QVERIFY(synced.isEmpty());

    QTRY_COMPARE(synced.count(), 1);
    QCOMPARE(synced.first().first().toInt(), 5);
    QVERIFY(!sync.isSyncing());
    QCOMPARE(persons, (QList<int>{1, 2, 3, 4, 5}));
    fixture.simulator().settle();
    QCOMPARE(faceLibrary().size(), 5);
    QCOMPARE(LogicBuffer::liveBlocks(), 0);
}

// A person stored while the refill runs is posted by whoever stored it, and
// not a second time by the refill.
void TestFaceLibrarySync::personStoredDuringTheRefillIsPostedOnce()
{
    VisitorFixture fixture;
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    for (int id = 1; id <= 3; ++id)
        QCOMPARE(store->addPersonInfo(VisitorFixture::person(id, "p", 1, id), 128), 0);
    QList<int> persons;
    fixture.bridge()->setPostObserver([&](const LogicMessage &message, int) {
        if (message.code == 903)
            persons << message.param1;
    });
    FaceLibrarySync sync;
    // With one row a step, only person 1 is posted when person 4 is stored; 2 and 3 still wait for
    // the event loop.
    sync.setStepRows(1);
    QSignalSpy synced(&sync, &FaceLibrarySync::synced);
    sync.syncAll(store);

    const perinfo late = VisitorFixture::person(4, "late", 1, 4);
    QCOMPARE(store->addPersonInfo(late, 128), 0);
    FaceLibrarySync::postFeature(late.personId, late.characterCode);

    QTRY_COMPARE(synced.count(), 1);
    // The signal counts the refill's own posts, 3, not the four 903 requests. Person 4 was posted
    // between 1 and 2, hence the sort; a second post of it would still show as a fifth entry.
    QCOMPARE(synced.first().first().toInt(), 3);
    std::sort(persons.begin(), persons.end());
    QCOMPARE(persons, (QList<int>{1, 2, 3, 4}));
    fixture.simulator().settle();
    QCOMPARE(faceLibrary().size(), 4);
}

// A refill asked for while one runs (persons were deleted) resets the library
// again and posts every person after that reset; the first one posts no more.
void TestFaceLibrarySync::secondRefillStartsOver()
{
    VisitorFixture fixture;
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    for (int id = 1; id <= 3; ++id)
        QCOMPARE(store->addPersonInfo(VisitorFixture::person(id, "p", 1, id), 128), 0);
    QList<int> codes;
    fixture.bridge()->setPostObserver([&](const LogicMessage &message, int) {
        // Puts the person into the code, so one list shows the order of both: 903 for person 2
        // becomes 9002.
        codes << (message.code == 903 ? 9000 + message.param1 : message.code);
    });
    FaceLibrarySync sync;
    sync.setStepRows(1);
    QSignalSpy synced(&sync, &FaceLibrarySync::synced);
    sync.syncAll(store);
    sync.syncAll(store);

    QTRY_COMPARE(synced.count(), 1);
    // A step left over from the first refill would run in these turns and add a second signal or
    // further codes.
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    QCOMPARE(synced.count(), 1);
    QCOMPARE(codes, (QList<int>{901, 902, 9001, 901, 902, 9001, 9002, 9003}));
    fixture.simulator().settle();
    QCOMPARE(faceLibrary().size(), 3);
}

void TestFaceLibrarySync::laterPersonAddedByOne903()
{
    VisitorFixture fixture;
    // No refill is asked of it: it is here to free the block of the 903 reply, since postFeature
    // is static and needs no object.
    FaceLibrarySync sync;
    QList<int> codes;
    fixture.bridge()->setPostObserver([&](const LogicMessage &message, int) { codes << message.code; });
    const perinfo person = VisitorFixture::person(12, "late", 1, 77);
    FaceLibrarySync::postFeature(person.personId, person.characterCode);
    QCOMPARE(codes, QList<int>{903});
    fixture.simulator().settle();
    const QJsonArray library = faceLibrary();
    QCOMPARE(library.size(), 1);
    QCOMPARE(library.first().toObject().value("person").toInt(), 12);
    QCOMPARE(LogicBuffer::liveBlocks(), 0);
}

void TestFaceLibrarySync::otherRepliesFreeNothing()
{
    VisitorFixture fixture;
    FaceLibrarySync sync;
    // A 901 reply carrying a pointer it does not own must be left alone.
    void *notOurs = LogicBuffer::allocate(16);
    DEVICENOTICE *notice = new DEVICENOTICE;
    notice->type = 901;
    notice->data = notOurs;
    notice->AddRef();
    sync.onDeviceNotice(notice);
    QCOMPARE(notice->data, notOurs);
    notice->type = 903;
    // Two handlers of one reply free the block once.
    FaceLibrarySync second;
    sync.onDeviceNotice(notice);
    second.onDeviceNotice(notice);
    // The first handler frees the block and sets the pointer to null, which is how the second one
    // knows there is nothing left to free.
    QCOMPARE(notice->data, nullptr);
    QCOMPARE(LogicBuffer::liveBlocks(), 0);
    notice->Release();
}

QTEST_MAIN(TestFaceLibrarySync)
#include "tst_face_library_sync.moc"
