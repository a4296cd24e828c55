/*
 * Checks that the shared records behave as plain values. Copies of an event record must own their
 * arrays and survive the source, and assignment must cope with empty sources and with the record
 * itself. The playback range record is checked byte by byte against its fixed layout, and the
 * remaining tests cover default values and the type names known to Qt's meta-type system. No test
 * depends on another, and each one builds its own records.
 */
#include "records/SharedRecords.h"

#include "Vellix.h"

#include <QtTest>

class SharedRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void eventCopyCutsTextsToTheirWidth();
    void eventCopyOwnsItsArrays();
    void eventCopyWithoutItemsClearsTargetItems();
    void eventSelfAssignmentKeepsEverything();
    void defaults();
    void recordAttributeForRange();
    void metaTypesRegistered_data();
    void metaTypesRegistered();
};

void SharedRecordsTest::eventCopyCutsTextsToTheirWidth()
{
    EventDBInfo source;
    const QByteArray longText(600, 'x');
    // Of the 600 characters only as many are copied as leave room for the terminator; the expected
    // length 511 means the field is 512 bytes wide.
    memcpy(source.dealview, longText.constData(), sizeof(source.dealview) - 1);
    source.dealview[sizeof(source.dealview) - 1] = '\0';
    EventDBInfo target;
    target = source;
    QCOMPARE(strlen(target.dealview), size_t(511));
}

void SharedRecordsTest::eventCopyOwnsItsArrays()
{
    auto *source = new EventDBInfo;
    source->itemcount = 3;
    source->items = new EventExtraItem[3];
    source->items[2].value[3] = 42;
    source->datalen = 1000;
    source->data = new unsigned char[1000];
    memset(source->data, 7, 1000);

    EventDBInfo target(*source);
    QVERIFY(target.items != source->items);
    QVERIFY(target.data != source->data);
    // The source goes before the target is read: had the copy shared its arrays, the checks below
    // would read freed memory.
    delete source;
    QCOMPARE(target.itemcount, 3);
    QCOMPARE(target.items[2].value[3], 42);
    QCOMPARE(target.datalen, 1000);
    QCOMPARE(int(target.data[999]), 7);
}

void SharedRecordsTest::eventCopyWithoutItemsClearsTargetItems()
{
    EventDBInfo target;
    target.itemcount = 2;
    target.items = new EventExtraItem[2];
    EventDBInfo source;
    // Count and pointer must be cleared together, or the target would claim two items it no longer
    // has.
    target = source;
    QCOMPARE(target.itemcount, 0);
    QVERIFY(target.items == nullptr);
}

void SharedRecordsTest::eventSelfAssignmentKeepsEverything()
{
    EventDBInfo record;
    record.itemcount = 1;
    record.items = new EventExtraItem[1];
    record.items[0].value[0] = 5;
    copyFixedText(record.deal_man, "operator");
    EventDBInfo &alias = record;
    // Goes through a reference to the same object. An assignment that released its arrays before
    // copying would lose the 5 checked below.
    record = alias;
    QCOMPARE(record.items[0].value[0], 5);
    QCOMPARE(QByteArray(record.deal_man), QByteArray("operator"));
}

void SharedRecordsTest::defaults()
{
    MapDBInfo map;
    QCOMPARE(map.parent, -1);
    MapDevDBInfo camera;
    QCOMPARE(camera.devid, 0);
    QCOMPARE(camera.angle, 0.0);
    TaskDownInfo task;
    QCOMPARE(task.start, task.end);
    RecordAttribute empty;
    QVERIFY(std::all_of(empty.bytes, empty.bytes + 616, [](unsigned char b) { return b == 0; }));
}

void SharedRecordsTest::recordAttributeForRange()
{
    const QDateTime start(QDate(2020, 1, 1), QTime(0, 0, 0));
    const QDateTime end(QDate(2020, 1, 1), QTime(1, 0, 0));
    const RecordAttribute record = RecordAttribute::forRange(start.toSecsSinceEpoch(), end.toSecsSinceEpoch());
    QCOMPARE(record.word(0), 2);
    QCOMPARE(record.word(1), 1);
    QCOMPARE(record.word(2), 1);
    QCOMPARE(record.startTime(), start.toSecsSinceEpoch());
    QCOMPARE(record.endTime(), end.toSecsSinceEpoch());
    QCOMPARE(record.size(), 616);
    for (int offset = 0; offset < 616; ++offset) {
        // Bytes 0-11, 16-31 and 96-99 may hold values; all others, the gap 12-15 included, must
        // stay zero.
        const bool known = offset < 12 || (offset >= 16 && offset < 32) || (offset >= 96 && offset < 100);
        if (!known)
            QCOMPARE(int(record.bytes[offset]), 0);
    }
    // With false as the third argument the record reports size 0, although a range was given.
    QCOMPARE(RecordAttribute::forRange(1, 2, false).size(), 0);
}

void SharedRecordsTest::metaTypesRegistered_data()
{
    QTest::addColumn<QByteArray>("name");
    for (const char *name : {"DEVICE", "GROUP", "PRESETPOINTBIND", "EventDBInfo", "MapDevDBInfo",
                             "MapDBInfo", "SearchEventInfo", "PLAYDATA", "RecordAttribute", "TaskDownInfo"}) {
        QTest::newRow(name) << QByteArray(name);
        // The form with '&' is looked up as a name of its own, so it needs its own registration.
        QTest::newRow(QByteArray(name).append('&').constData()) << QByteArray(name).append('&');
    }
    QTest::newRow("GroupTree::TreeNodeData") << QByteArray("GroupTree::TreeNodeData");
}

void SharedRecordsTest::metaTypesRegistered()
{
    QFETCH(QByteArray, name);
    // Runs again for each row, so registering must tolerate being repeated.
    registerSharedMetaTypes();
    QVERIFY(QMetaType::type(name.constData()) != QMetaType::UnknownType);
}

QTEST_GUILESS_MAIN(SharedRecordsTest)
#include "tst_shared_records.moc"
