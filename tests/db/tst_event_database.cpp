/*
 * Drives a SQLite-backed alarm event store through its public calls and compares the answers with
 * hand-listed ids or with a separately built reference query. Rows go in over the store's own
 * connection, filters are written as small cases and converted to the record the store takes, and
 * buffers that come back are reduced to id lists. The store is a process-wide instance whose
 * database file lives in a folder made for the running test. That folder must therefore exist
 * before the first use of the store and be removed only after the store is released. A buffer
 * pointer must be null before a read, and buffers that were filled are handed back to the store
 * afterwards.
 */
#include "db/AlarmEventFilter.h"
#include "db/AlarmEventStream.h"
#include "db/SqlConditions.h"
#include "db/SqlEventDatabase.h"

#include "TestDataFolder.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// One row to be inserted, in the column order insertRow binds. The text members are borrowed
// pointers, so whatever they point at must outlive the insert.
struct AlarmRow
{
    int id;
    const char *time;
    int type;
    int subtype;
    int level;
    int dev;
    int chan;
    // 0 is an unhandled alarm in these tests; the handled fixture rows carry 1002.
    int dealresult;
    const char *dealMan;
    int favorate;
    int marked;
};

// Device 3 holds most rows; 3 (disk full, channel 7) and 4 (offline) are its
// own events. Row 9's handler is named like a column, row 7's holds a quote.
const AlarmRow kFixture[] = {
    {1, "2024-01-01 10:00:00", 3, 3, 2, 3, 0, 0, "", 0, 0},
    {2, "2024-01-01 11:00:00", 1, 1, 4, 3, 1, 0, "", 0, 0},
    {3, "2024-01-02 09:00:00", 4, 4, 2, 3, 7, 0, "", 1, 0},
    {4, "2024-01-02 10:00:00", 6, 6, 2, 3, 0, 1002, "admin", 0, 0},
    {5, "2024-01-03 08:00:00", 3, 3, 2, 5, 0, 0, "", 1, 0},
    {6, "2024-01-03 09:00:00", 103, 151, 3, 3, 0, 0, "", 0, 1},
    {7, "2024-01-04 12:00:00", 2, 2, 2, 3, 0, 1002, "o\"brien", 1, 0},
    {8, "2024-01-05 00:00:00", 5, 5, 2, 5, 2, 0, "", 0, 0},
    {9, "2024-01-05 13:00:00", 3, 3, 2, 3, 0, 0, "dev", 0, 0},
    {10, "2024-01-06 07:00:00", 7, 7, 2, 3, 0, 0, "admin", 1, 1},
};

// Writes the alarm and its media row under an id chosen by the caller, so expectations can name
// ids instead of relying on what SQLite would assign. The media paths are derived from the id (row
// 7 gets /pic/7.jpg), which lets a test recognise media joined to the wrong alarm. It opens no
// transaction itself and works on whatever connection it is given, including one that does not
// belong to the store.
bool insertRow(QSqlDatabase database, const AlarmRow &row)
{
    QSqlQuery query(database);
    query.prepare(QStringLiteral("insert into table_alarm (id, alarmtime, alarmtype, alarmsubtype, alarmlevel, dev, "
                                 "chan, dealstate, dealresult, deal_man, link_info, dealview, favorate, marked) "
                                 "values (?, ?, ?, ?, ?, ?, ?, 0, ?, ?, '', '', ?, ?)"));
    // Binding is positional: these 11 values must follow the order of the question marks above.
    // dealstate, link_info and dealview are constants in the statement and take no value here.
    for (const QVariant &value : {QVariant(row.id), QVariant(QString::fromUtf8(row.time)), QVariant(row.type),
                                  QVariant(row.subtype), QVariant(row.level), QVariant(row.dev), QVariant(row.chan),
                                  QVariant(row.dealresult), QVariant(QString::fromUtf8(row.dealMan)),
                                  QVariant(row.favorate), QVariant(row.marked)})
        query.addBindValue(value);
    if (!query.exec()) {
        qWarning() << query.lastError().text();
        return false;
    }
    // Reached only once the alarm row is in. A failure here is reported through the return value
    // without a logged message.
    QSqlQuery media(database);
    media.prepare(QStringLiteral("insert into table_alarm_media (alarmid, alarmtime, picture, video, hispicture) "
                                 "values (?, ?, ?, ?, ?)"));
    media.addBindValue(row.id);
    media.addBindValue(QString::fromUtf8(row.time));
    media.addBindValue(QStringLiteral("/pic/%1.jpg").arg(row.id));
    media.addBindValue(QStringLiteral("/video/%1.dav").arg(row.id));
    media.addBindValue(QStringLiteral("/pic/pre_%1.jpg").arg(row.id));
    return media.exec();
}

// The table name is joined into the text because SQL placeholders cannot stand for identifiers, so
// pass literals only. A failed query yields -1, which no real count can equal.
int rowCount(QSqlDatabase database, const QString &table)
{
    QSqlQuery query(QStringLiteral("select count(*) from ") + table, database);
    return query.next() ? query.value(0).toInt() : -1;
}

// Keeps the buffer's order, since many tests check order as well as content. With a count of 0 the
// pointer is never read and may be null.
QList<int> idsOf(const EventDBInfo *events, int count)
{
    QList<int> ids;
    for (int i = 0; i < count; ++i)
        ids.append(events[i].id);
    return ids;
}

// Takes its own copy, so the caller's list keeps its order. It serves reads that come newest time
// first while the expected ids are listed in ascending order.
QList<int> sorted(QList<int> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Builds an alarm as a caller of the add functions would, leaving the id unset because the store
// fills it in. The media paths depend on device and channel only, so two alarms of one camera
// share them: device 2, channel 1 gives /pic/2-1.jpg.
EventDBInfo newAlarm(const QString &time, int type, int dev, int chan)
{
    EventDBInfo alarm;
    copyFixedText(alarm.alarmtime, time);
    alarm.alarmtype = alarm.alarmsubtype = type;
    alarm.alarmlevel = 2;
    alarm.dev = dev;
    alarm.chan = chan;
    copyFixedText(alarm.picture, QStringLiteral("/pic/%1-%2.jpg").arg(dev).arg(chan));
    copyFixedText(alarm.video, QStringLiteral("/video/%1-%2.dav").arg(dev).arg(chan));
    copyFixedText(alarm.hispicture, QStringLiteral("/pic/pre_%1-%2.jpg").arg(dev).arg(chan));
    return alarm;
}

// The fields the tests set on a cleared filter; -1 where the store reads -1 as "any".
struct FilterCase
{
    // The anchor of a paged read: rows with a larger id stay out. 0 means no anchor.
    int maxid = 0;
    int id = 0;
    int dev = 0;
    // Channel 0 is a real channel, so "any channel" needs -1. In a fully cleared filter dev is 0
    // as well and the channel limits nothing: rows 2 and 8, on channels 1 and 2, are still found.
    int chan = 0;
    int alarmtype = 0;
    int alarmsubtype = 0;
    int alarmlevel = 0;
    int dealresult = 0;
    // The text members are kept as bare pointers while the cases sit in the test table, so they
    // should point at string literals.
    const char *begin = "";
    const char *end = "";
    const char *dealMan = "";
    int favorate = 0;
    // Needs no -1: 0 adds no term of its own. Unmarked rows are asked for through favorate, which
    // brings marked=0 along with it.
    int marked = 0;

    // Copies the members into the fixed-size text fields and integers of the store's record. A
    // member added to the case has to be copied here too, or the filter silently ignores it.
    EventDBInfo record() const
    {
        EventDBInfo filter;
        filter.maxid = maxid;
        filter.id = id;
        filter.dev = dev;
        filter.chan = chan;
        filter.alarmtype = alarmtype;
        filter.alarmsubtype = alarmsubtype;
        filter.alarmlevel = alarmlevel;
        filter.dealresult = dealresult;
        copyFixedText(filter.begintime, begin);
        copyFixedText(filter.endtime, end);
        copyFixedText(filter.deal_man, dealMan);
        filter.favorate = favorate;
        filter.marked = marked;
        return filter;
    }
};

// Sets the three members whose 0 is a real value to -1; the others already mean "no limit" at 0.
// Unlike a plain FilterCase(), this also finds handled, favourite and marked rows.
FilterCase any()
{
    FilterCase filter;
    filter.dealresult = -1;
    filter.chan = -1;
    filter.favorate = -1;
    return filter;
}


// A store of several devices, every type, times out of id order and shared by
// several rows, handlers absent (NULL), empty or named.
void seedCameraStore(QSqlDatabase database)
{
    // The row pattern repeats after 96 ids: 4 devices, 3 channels and 8 types combine freely
    // because 3 and 8 share no factor. 480 rows therefore hold each combination of device, channel
    // and type five times.
    const int types[] = {1, 2, 3, 4, 5, 6, 7, 103};
    QVERIFY(database.transaction());
    QSqlQuery query(database);
    QVERIFY(query.prepare(QStringLiteral(
        "insert into table_alarm (id, alarmtime, alarmtype, alarmsubtype, alarmlevel, dev, chan, dealstate, "
        "dealresult, deal_man, favorate, marked) values (?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)")));
    // 37 and 160 share no factor, so the 160 ten-minute slots are each used by exactly three ids,
    // 160 apart. Ids 1, 161 and 321 all land in slot 37, at 06:10. They share device 2 and type 1
    // but sit on channels 0, 1 and 2. For the device's own event types such a trio falls into one
    // camera's search, which is what puts ties into the time order.
    for (int id = 1; id <= 480; ++id) {
        const int type = types[(id / 4) % 8];
        // The handler follows id % 3, as the result further down does: multiples of 3 are
        // unhandled with a NULL handler, a remainder of 1 gives "admin" with 1001.
        const QVariant handler = id % 3 == 0 ? QVariant(QVariant::String)
                                             : QVariant(id % 3 == 1 ? QStringLiteral("admin") : QString());
        const QVariantList values{id,
                                  QDateTime(QDate(2024, 2, 1), QTime(0, 0))
                                      .addSecs(qint64((id * 37) % 160) * 600)
                                      .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                                  type,
                                  type == 103 ? 151 : type,
                                  1 + id % 4,
                                  1 + id % 4,
                                  (id / 4) % 3,
                                  QVariantList{0, 1001, 1002}.at(id % 3),
                                  handler,
                                  id % 7 == 0 ? 1 : 0,
                                  id % 11 == 0 ? 1 : 0};
        for (const QVariant &value : values)
            query.addBindValue(value);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    }
    QVERIFY(database.commit());
}

// The camera filter's select as the store built it before: the channel's rows
// and the device's own events in one union. The reference the reads compare with.
SqlStatement unionForm(const EventDBInfo &filter, bool paged)
{
    // Two term lists are kept because the halves are not filtered alike: id, subtype, level and
    // handler narrow the channel's rows only, while anchor, result, time range and the favourite
    // or marked terms narrow both.
    SqlConditions channel;
    SqlConditions device;
    // The anchor takes precedence over a single id: with maxid set in a paged read, filter.id is
    // not looked at. Without an anchor the id limits the channel half only, and the device's own
    // events remain.
    if (paged && filter.maxid > 0) {
        channel.add(QStringLiteral("id<=?"), filter.maxid);
        device.add(QStringLiteral("id<=?"), filter.maxid);
    } else if (filter.id > 0) {
        channel.add(QStringLiteral("id=?"), filter.id);
    }
    channel.add(QStringLiteral("dev=?"), filter.dev);
    channel.add(QStringLiteral("chan=?"), filter.chan);
    device.add(QStringLiteral("dev=?"), filter.dev);
    // The parentheses keep the three types together as one term, since SQL binds "and" tighter
    // than "or".
    device.add(QStringLiteral("( alarmtype=6 or alarmtype=5 or alarmtype=4 )"));
    if (filter.alarmsubtype > 0)
        channel.add(QStringLiteral("alarmsubtype=?"), filter.alarmsubtype);
    if (filter.alarmlevel > 0)
        channel.add(QStringLiteral("alarmlevel=?"), filter.alarmlevel);
    for (SqlConditions *conditions : {&channel, &device}) {
        if (filter.dealresult >= 0)
            conditions->add(QStringLiteral("dealresult=?"), filter.dealresult);
        if (filter.begintime[0])
            conditions->add(QStringLiteral("alarmtime>=?"), QString::fromUtf8(filter.begintime));
        if (filter.endtime[0])
            conditions->add(QStringLiteral("alarmtime<=?"), QString::fromUtf8(filter.endtime));
        // Inside the shared loop but for the channel half alone, so device events with another
        // handler or none stay in the result.
        if (conditions == &channel && filter.deal_man[0])
            channel.add(QStringLiteral("deal_man=?"), QString::fromUtf8(filter.deal_man));
        // marked wins over favorate. Otherwise 0 or 1 in favorate also demands marked=0, so a row
        // that is both favourite and marked belongs to the marked group alone. With favorate at -1
        // neither term is added.
        if (filter.marked > 0) {
            conditions->add(QStringLiteral("marked=?"), filter.marked);
        } else if (filter.favorate >= 0) {
            conditions->add(QStringLiteral("favorate=?"), filter.favorate);
            conditions->add(QStringLiteral("marked=0"));
        }
    }
    // The placeholders are positional across the whole text, so the channel's values have to
    // precede the device's, just as the two halves do.
    SqlStatement both = channel.after(QStringLiteral("select * from ( select * from table_alarm"));
    // A plain union drops duplicates. A type 6 event on the filtered channel satisfies both halves
    // yet must come out once. Distinct rows cannot be merged, because the selected columns include
    // the id.
    both.text += QStringLiteral(" union select * from table_alarm");
    device.appendTo(both);
    both.text += QStringLiteral(" )");
    return both;
}

// The id must be the first column selected. A statement that fails is logged and gives an empty
// list, so the calling test then stumbles over the comparison and the log shows the SQL.
QList<int> idsRead(QSqlDatabase database, const SqlStatement &statement)
{
    QSqlQuery query(database);
    QList<int> ids;
    if (!statement.run(query))
        qWarning() << query.lastError().text() << statement.text;
    while (query.next())
        ids.append(query.value(0).toInt());
    return ids;
}

} // namespace

// Lets QFETCH and the data table carry a FilterCase inside a QVariant. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(FilterCase)

class EventDatabaseTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function, and for data-driven tests around
    // each data row. A slot ending in _data fills the table for the slot of the same name, so the
    // two names must change together.
    void init();
    void cleanup();

    void filterSelectsRows_data();
    void filterSelectsRows();
    void pagedReadUsesAnchorAndLimit();
    void pagedReadOfFewRowsIsOldestFirst();
    void pageBesideAnIdIsTheSameOnEveryRoute_data();
    void pageBesideAnIdIsTheSameOnEveryRoute();
    void groupCountsShareOneAnchor();
    void readRefusesFilledBuffer();
    void fullReadIsNewestTimeFirstWithMedia();
    void streamReadsEveryRowInPages();
    void batchTakesConsecutiveIdsWithMedia();
    void failingBatchWritesNothing();
    void duplicateAlarmComparesDevice();
    void histogramCountsTypesAndGroup();
    void updateWritesHandlingOnly();
    void oldFileGainsIndexes();
    void cameraSearchReadsWhatTheUnionRead_data();
    void cameraSearchReadsWhatTheUnionRead();

private:
    void loadFixture();
    QSqlDatabase database() const { return SqlEventDatabase::instance()->database(); }

    // Holds the database file of the running test. It has to outlive the store's connection to
    // that file.
    std::unique_ptr<TestDataFolder> m_folder;
};

// Makes only the folder and does not touch the store. The store opens its file on first use, and
// oldFileGainsIndexes depends on that to put an older file in place beforehand.
void EventDatabaseTest::init()
{
    m_folder.reset(new TestDataFolder);
}

// The order matters: releasing the store first ends its use of the database file before the folder
// goes. The next instance() call then starts on a new folder with no rows from this test.
void EventDatabaseTest::cleanup()
{
    SqlEventDatabase::release();
    m_folder.reset();
}

// Puts the ten alarms and their ten media rows in under one transaction, so they are committed
// together rather than one by one.
void EventDatabaseTest::loadFixture()
{
    QSqlDatabase db = database();
    QVERIFY(db.transaction());
    for (const AlarmRow &row : kFixture)
        QVERIFY(insertRow(db, row));
    QVERIFY(db.commit());
}

// Expected ids are listed in ascending order. The checking test takes the last one as the largest
// id and compares paged reads without sorting, so a new row must keep to that order.
void EventDatabaseTest::filterSelectsRows_data()
{
    QTest::addColumn<bool>("paged");
    QTest::addColumn<FilterCase>("filter");
    QTest::addColumn<QList<int>>("expected");

    // The one variable is reused, and several rows build on the one before without a reset.
    // Inserting a case between two others can change the filter of those that follow.
    FilterCase f;
    QTest::newRow("cleared: unhandled, neither favourite nor marked") << false << FilterCase() << QList<int>{1, 2, 8, 9};
    f = FilterCase();
    // In a paged read neither the result nor the favourite term may come first. With no anchor
    // before them both are dropped, and handled and favourite rows appear. With an anchor of 10 in
    // front they apply again and leave 1, 2, 8 and 9.
    QTest::newRow("cleared, paged without anchor: neither result nor favourite opens")
        << true << f << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    f = FilterCase();
    f.maxid = 10;
    QTest::newRow("cleared, paged with anchor") << true << f << QList<int>{1, 2, 8, 9};
    f = FilterCase();
    f.maxid = 6;
    QTest::newRow("anchor drops newer rows") << true << f << QList<int>{1, 2};
    QTest::newRow("every row") << false << any() << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    f = any();
    f.favorate = 1;
    // In the unpaged form too, a favourite term with nothing before it is ignored, so all ten rows
    // come back. The next case sets an anchor, and the same term then takes effect. Row 10 is a
    // favourite as well, but being marked it stays out.
    QTest::newRow("favourite alone is left out") << false << f << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    f.maxid = 10;
    QTest::newRow("favourite after the anchor: unmarked favourites") << true << f << QList<int>{3, 5, 7};
    f = any();
    f.marked = 1;
    f.favorate = 0;
    // Row 10 is both favourite and marked. It is found although favorate asks for 0, which shows
    // that marked overrides it.
    QTest::newRow("marked ignores favourite") << false << f << QList<int>{6, 10};
    f = any();
    f.dev = 3;
    f.chan = 0;
    // Row 3 sits on channel 7 but joins as a disk full event of device 3. Row 4 matches both as a
    // channel 0 row and as a device event, and is listed once. Row 2, an ordinary alarm on channel
    // 1, stays out.
    QTest::newRow("channel adds the device's own events") << false << f << QList<int>{1, 3, 4, 6, 7, 9, 10};
    f.dealresult = 0;
    QTest::newRow("device events keep the result term") << false << f << QList<int>{1, 3, 6, 9, 10};
    f = any();
    f.dev = 3;
    f.chan = 0;
    f.begin = "2024-01-02 00:00:00";
    f.end = "2024-01-03 23:59:59";
    QTest::newRow("device events keep the time range") << false << f << QList<int>{3, 4, 6};
    f = any();
    f.dev = 3;
    f.chan = 0;
    f.alarmtype = 4;
    // The only type 4 row is on channel 7, so with the device events left out channel 0 has
    // nothing to show.
    QTest::newRow("a type set adds no device events") << false << f << QList<int>{};
    f = any();
    f.dev = 3;
    f.chan = 0;
    f.favorate = 0;
    QTest::newRow("count and export: device events carry the favourite term") << false << f << QList<int>{1, 4, 9};
    f.maxid = 10;
    QTest::newRow("paged: device events carry the favourite term") << true << f << QList<int>{1, 4, 9};
    f = any();
    f.dev = 3;
    QTest::newRow("device, any channel") << false << f << QList<int>{1, 2, 3, 4, 6, 7, 9, 10};
    f = any();
    f.begin = "2024-01-02 00:00:00";
    f.end = "2024-01-04 23:59:59";
    QTest::newRow("time range, both ends included") << false << f << QList<int>{3, 4, 5, 6, 7};
    f = any();
    f.dealMan = "o\"brien";
    QTest::newRow("handler with a double quote matched literally") << false << f << QList<int>{7};
    f.dealMan = "dev";
    // SQLite reads a double-quoted word that matches a column as that column. Quoting the handler
    // that way would compare deal_man with the device number and miss row 9.
    QTest::newRow("handler named like a column matched literally") << false << f << QList<int>{9};
    f.dealMan = "x\" or \"1\"=\"1";
    QTest::newRow("quoted condition in a handler matches nothing") << false << f << QList<int>{};
    f = any();
    f.dealMan = "admin";
    f.marked = 1;
    QTest::newRow("handler and marked together") << false << f << QList<int>{10};
    f = any();
    f.alarmsubtype = 151;
    QTest::newRow("subtype") << false << f << QList<int>{6};
    f = any();
    f.alarmlevel = 4;
    QTest::newRow("level") << false << f << QList<int>{2};
    f = any();
    f.id = 7;
    QTest::newRow("id") << false << f << QList<int>{7};
    f = any();
    f.dealresult = 1002;
    QTest::newRow("result as the first term") << false << f << QList<int>{4, 7};
}

// Sends one filter through both kinds of read. The paged form is checked for its total and order,
// the unpaged form against a separate count that must agree with it.
void EventDatabaseTest::filterSelectsRows()
{
    QFETCH(bool, paged);
    QFETCH(FilterCase, filter);
    QFETCH(QList<int>, expected);
    loadFixture();
    SqlEventDatabase *store = SqlEventDatabase::instance();
    EventDBInfo record = filter.record();

    EventDBInfo *events = nullptr;
    int count = -1;
    if (paged) {
        int total = -1;
        // Offset 0 and a limit of 50 exceed the ten fixture rows, so one page holds the full
        // result and the total must equal its size.
        store->getAlarmEvent(record, &events, count, total, 0, 50);
        QCOMPARE(total, expected.size());
        QCOMPARE(idsOf(events, count), expected); // oldest first
    } else {
        int counted = -1;
        long largestId = -1;
        // The count comes back twice, as the return value and through counted, and both are
        // checked.
        QCOMPARE(store->getAlarmCount(record, counted, largestId), expected.size());
        QCOMPARE(counted, expected.size());
        // An empty result reports 0 as its largest id, which in a filter's maxid means "no
        // anchor".
        QCOMPARE(largestId, expected.isEmpty() ? 0L : long(expected.last()));
        store->getAlarmEvent(record, &events, count);
        QCOMPARE(sorted(idsOf(events, count)), expected);
    }
    QCOMPARE(count, expected.size());
    // With no matching rows the pointer stays null, and freeBuffer must still accept it.
    QCOMPARE(events == nullptr, expected.isEmpty());
    QVERIFY(store->freeBuffer(events, count));
}

// Covers the steps of a paged table: count and note the largest id, show the newest page, then go
// back through older pages with that id as a fixed anchor.
void EventDatabaseTest::pagedReadUsesAnchorAndLimit()
{
    SqlEventDatabase *store = SqlEventDatabase::instance();
    QSqlDatabase db = database();
    QVERIFY(db.transaction());
    for (int id = 1; id <= 120; ++id) {
        // Needs a name of its own: the row below keeps only a pointer into these bytes, and a
        // temporary would be gone before insertRow reads it.
        const QByteArray time = QDateTime(QDate(2024, 3, 1), QTime(0, 0))
                                    .addSecs(id * 60)
                                    .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                    .toUtf8();
        const AlarmRow row{id, time.constData(), 3, 3, 2, 1 + id % 2, 0, 0, "", 0, 0};
        QVERIFY(insertRow(db, row));
    }
    QVERIFY(db.commit());

    EventDBInfo filter = any().record();
    int count = -1;
    long largestId = 0;
    QCOMPARE(store->getAlarmCount(filter, count, largestId), 120);
    QCOMPARE(largestId, 120L);

    // Without an anchor: the newest rows whatever the offset, the total of all.
    EventDBInfo *events = nullptr;
    int total = -1;
    // The offset of 30 is ignored without an anchor: the page holds ids 71 to 120, not 41 to 90.
    QCOMPARE(store->getAlarmEvent(filter, &events, count, total, 30, 50), 50);
    QCOMPARE(total, 120);
    QCOMPARE(events[0].id, 71);
    QCOMPARE(events[49].id, 120);
    QCOMPARE(QString::fromUtf8(events[49].picture), QStringLiteral("/pic/120.jpg"));
    QCOMPARE(QString::fromUtf8(events[49].video), QStringLiteral("/video/120.dav"));
    QCOMPARE(QString::fromUtf8(events[49].hispicture), QStringLiteral("/pic/pre_120.jpg"));
    QCOMPARE(events[49].alarmid, 120);
    store->freeBuffer(events, count);

    // A limit of 0 gives only the total.
    events = nullptr;
    QCOMPARE(store->getAlarmEvent(filter, &events, count, total, 0, 0), 0);
    QCOMPARE(count, 0);
    QCOMPARE(total, 120);
    QVERIFY(!events);

    // Anchored: pages below the anchor, unmoved by alarms stored later.
    QSqlQuery later(db);
    QVERIFY(later.exec(QStringLiteral("insert into table_alarm (alarmtime, alarmtype, alarmsubtype, alarmlevel, dev, "
                                      "chan) values ('2024-03-02 00:00:00', 3, 3, 2, 1, 0)")));
    // The row just added has id 121 and stays behind this anchor of 120. Without it every page
    // would shift by one row.
    filter.maxid = int(largestId);
    QCOMPARE(store->getAlarmEvent(filter, &events, count, total, 50, 50), 50);
    // With an anchor the total is no longer the count of all matches: it is 50 here, the size of
    // the page. Skipping the newest 50 ids (120 to 71) leaves 70 to 21 for this page, returned
    // oldest first.
    QCOMPARE(total, 50);
    QCOMPARE(events[0].id, 21);
    QCOMPARE(events[49].id, 70);
    store->freeBuffer(events, count);
    // Freeing a buffer leaves the caller's pointer as it was, and the next read refuses one that
    // is not null.
    events = nullptr;
    // 100 of the 120 anchored rows are skipped, so the last page is a short one of 20.
    QCOMPARE(store->getAlarmEvent(filter, &events, count, total, 100, 50), 20);
    QCOMPARE(events[0].id, 1);
    QCOMPARE(events[19].id, 20);
    store->freeBuffer(events, count);
}

// Seven rows match a limit of 50, so the order within a partly filled page is visible, and row 10
// shows that handler, favourite and marked reach the buffer.
void EventDatabaseTest::pagedReadOfFewRowsIsOldestFirst()
{
    loadFixture();
    EventDBInfo filter = any().record();
    filter.dev = 3;
    filter.chan = 0;
    filter.maxid = 10;
    EventDBInfo *events = nullptr;
    int count = 0;
    int total = 0;
    QCOMPARE(SqlEventDatabase::instance()->getAlarmEvent(filter, &events, count, total, 0, 50), 7);
    QCOMPARE(count, 7);
    QCOMPARE(events[6].id, 10);
    QCOMPARE(events[0].id, 1);
    QCOMPARE(QString::fromUtf8(events[6].deal_man), QStringLiteral("admin"));
    QCOMPARE(events[6].favorate, 1);
    QCOMPARE(events[6].marked, 1);
    QCOMPARE(events[6].alarmtype, 7);
    SqlEventDatabase::instance()->freeBuffer(events, count);
}

// The anchor column is the id a page lies beside, and that id itself is not part of the page. An
// anchor of 0 means no neighbour: the older direction then starts at the newest row and the other
// at the oldest. This is separate from maxid, which bounds the search as a whole.
void EventDatabaseTest::pageBesideAnIdIsTheSameOnEveryRoute_data()
{
    QTest::addColumn<FilterCase>("filter");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<bool>("older");
    QTest::addColumn<QList<int>>("expected");

    FilterCase f = any();
    f.maxid = 10;
    f.marked = 1;
    QTest::newRow("marked, newest") << f << 0 << true << QList<int>{6, 10};
    QTest::newRow("marked, oldest") << f << 0 << false << QList<int>{6, 10};
    QTest::newRow("marked below 10") << f << 10 << true << QList<int>{6};
    f = any();
    f.maxid = 9;
    f.favorate = 0;
    f.begin = "2024-01-01 00:00:00";
    f.end = "2024-01-05 23:59:59";
    // Under maxid 9 the unmarked, non-favourite rows are 1, 2, 4, 8 and 9. With three rows to a
    // page the newest page is 4, 8, 9 and the oldest 1, 2, 4, so row 4 appears in both.
    QTest::newRow("other rows under the anchor, newest") << f << 0 << true << QList<int>{4, 8, 9};
    QTest::newRow("other rows, oldest") << f << 0 << false << QList<int>{1, 2, 4};
    QTest::newRow("other rows below 8") << f << 8 << true << QList<int>{1, 2, 4};
    QTest::newRow("other rows above 2") << f << 2 << false << QList<int>{4, 8, 9};
    f.favorate = 1;
    QTest::newRow("favourites") << f << 0 << true << QList<int>{3, 5, 7};
    f = any();
    f.maxid = 10;
    f.dev = 3;
    f.chan = 0;
    f.favorate = 0;
    // Device 3, channel 0 has 1, 4 and 9 left after the favourite term; the anchor then takes away
    // 9 itself.
    QTest::newRow("channel with its device's events") << f << 9 << true << QList<int>{1, 4};
}

// Whether the rows are walked along the ids or picked from an index first, a
// page holds the same rows in the same order.
void EventDatabaseTest::pageBesideAnIdIsTheSameOnEveryRoute()
{
    QFETCH(FilterCase, filter);
    QFETCH(int, anchor);
    QFETCH(bool, older);
    QFETCH(QList<int>, expected);
    loadFixture();
    SqlEventDatabase *store = SqlEventDatabase::instance();
    const int limit = 3;
    // Unknown, narrow (ids first) and broad (along the ids).
    for (qint64 matching : {qint64(-1), qint64(0), qint64(1000)}) {
        EventDBInfo record = filter.record();
        EventDBInfo *events = nullptr;
        int count = -1;
        // The last argument is an estimate of how many rows match and may only steer how the rows
        // are looked up. It is wrong on purpose here: 0 is passed although rows exist, and 1000
        // although the file holds ten.
        store->getAlarmEventBeside(record, &events, count, anchor, older, limit, matching);
        QVERIFY2(count == expected.size(), qPrintable(QStringLiteral("route for %1 matching").arg(matching)));
        QCOMPARE(idsOf(events, count), expected); // oldest first
        if (count > 0)
            QCOMPARE(QString::fromUtf8(events[count - 1].picture),
                     QStringLiteral("/pic/%1.jpg").arg(expected.last()));
        store->freeBuffer(events, count);
    }
}

// Counts several filters in one call together with the newest id of the store, so the groups can
// later be paged under one anchor.
void EventDatabaseTest::groupCountsShareOneAnchor()
{
    loadFixture();
    SqlEventDatabase *store = SqlEventDatabase::instance();
    FilterCase marked = any();
    marked.marked = 1;
    FilterCase other = any();
    other.favorate = 0;
    other.begin = "2024-01-01 00:00:00";
    other.end = "2024-01-05 23:59:59";
    FilterCase channel = any();
    channel.dev = 3;
    channel.chan = 0;
    std::vector<qint64> counts;
    int newest = -1;
    // Rows 6 and 10 are marked; 1, 2, 4, 8 and 9 are the others in the time range; device 3 with
    // channel 0 has seven. The counts follow the order of the filters passed in.
    QVERIFY(store->countAlarmGroups({marked.record(), other.record(), channel.record()}, counts, newest));
    QCOMPARE(newest, 10);
    QCOMPARE(counts, (std::vector<qint64>{2, 5, 7}));

    // The store has to let go of the file before it is removed. The next instance() call then
    // creates an empty one, where the newest id is 0.
    SqlEventDatabase::release();
    QFile::remove(m_folder->filePath(QStringLiteral("zozarudaz.db")));
    store = SqlEventDatabase::instance();
    QVERIFY(store->countAlarmGroups({marked.record()}, counts, newest));
    QCOMPARE(newest, 0);
    // The vector is replaced rather than extended: three entries from the first call give way to
    // one.
    QCOMPARE(counts, (std::vector<qint64>{0}));
}

// A non-null pointer could be a buffer still in use, so both read forms must refuse it, leave it
// pointing where it did and report no rows.
void EventDatabaseTest::readRefusesFilledBuffer()
{
    loadFixture();
    SqlEventDatabase *store = SqlEventDatabase::instance();
    EventDBInfo filter = any().record();
    EventDBInfo held;
    EventDBInfo *events = &held;
    int count = -1;
    int total = -1;
    // Each expected warning has to be announced before the call that prints it. Qt Test fails the
    // test if the message never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("buffer is not null")));
    QCOMPARE(store->getAlarmEvent(filter, &events, count, total, 0, 50), 0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("buffer is not null")));
    QCOMPARE(store->getAlarmEvent(filter, &events, count), 0);
    QCOMPARE(events, &held);
    QCOMPARE(count, 0);
    QVERIFY(store->freeBuffer(nullptr, 5));
}

void EventDatabaseTest::fullReadIsNewestTimeFirstWithMedia()
{
    SqlEventDatabase *store = SqlEventDatabase::instance();
    // Stored out of time order: the read follows the alarm time, not the id.
    QVERIFY(insertRow(database(), {1, "2024-05-03 00:00:00", 3, 3, 2, 1, 0, 0, "", 0, 0}));
    QVERIFY(insertRow(database(), {2, "2024-05-09 00:00:00", 3, 3, 2, 1, 0, 0, "", 0, 0}));
    QVERIFY(insertRow(database(), {3, "2024-05-01 00:00:00", 3, 3, 2, 1, 0, 0, "", 0, 0}));
    EventDBInfo filter = any().record();
    EventDBInfo *events = nullptr;
    int count = 0;
    QCOMPARE(store->getAlarmEvent(filter, &events, count), 3);
    QCOMPARE(idsOf(events, count), (QList<int>{2, 1, 3}));
    QCOMPARE(QString::fromUtf8(events[0].alarmtime), QStringLiteral("2024-05-09 00:00:00"));
    QCOMPARE(QString::fromUtf8(events[0].picture), QStringLiteral("/pic/2.jpg"));
    QCOMPARE(events[0].alarmid, 2);
    store->freeBuffer(events, count);

    // Media can also be fetched alone by alarm id. The return value is the number of rows found,
    // so the unknown id 99 gives 0.
    EventDBInfo mediaFilter;
    mediaFilter.alarmid = 3;
    EventDBInfo media;
    QCOMPARE(store->getAlarmMedia(mediaFilter, media), 1);
    QCOMPARE(media.alarmid, 3);
    QCOMPARE(QString::fromUtf8(media.video), QStringLiteral("/video/3.dav"));
    mediaFilter.alarmid = 99;
    QCOMPARE(store->getAlarmMedia(mediaFilter, media), 0);
}

// Compares the paged stream with the one-piece read of the same filter, so both must agree on
// rows, order and media.
void EventDatabaseTest::streamReadsEveryRowInPages()
{
    loadFixture();
    // Two alarms at one second: the stream must neither lose nor repeat one.
    QVERIFY(insertRow(database(), {11, "2024-01-03 08:00:00", 3, 3, 2, 3, 0, 0, "", 0, 0}));
    QVERIFY(insertRow(database(), {12, "2024-01-03 08:00:00", 1, 1, 2, 3, 0, 0, "", 0, 0}));
    SqlEventDatabase *store = SqlEventDatabase::instance();

    const QList<FilterCase> filters = [] {
        FilterCase channel = any();
        channel.dev = 3;
        channel.chan = 0;
        return QList<FilterCase>{any(), channel, FilterCase()};
    }();
    for (const FilterCase &filterCase : filters) {
        EventDBInfo filter = filterCase.record();
        EventDBInfo *all = nullptr;
        int count = 0;
        store->getAlarmEvent(filter, &all, count);
        const QList<int> expected = idsOf(all, count);
        store->freeBuffer(all, count);

        // Pages of three make a page end inside the group sharing 2024-01-03 08:00:00, which is
        // rows 12, 11 and 5. For the open filter the pages run 10 9 8, then 7 6 12, then 11 5 4.
        // Continuing after the time alone would skip 11 and 5 or read 12 again.
        AlarmEventStream stream(filter, 3);
        QList<int> streamed;
        std::vector<EventDBInfo> page;
        int pages = 0;
        while (stream.nextPage(page)) {
            QVERIFY(page.size() <= 3);
            ++pages;
            for (const EventDBInfo &event : page) {
                streamed.append(event.id);
                QCOMPARE(QString::fromUtf8(event.picture), QStringLiteral("/pic/%1.jpg").arg(event.id));
            }
        }
        QVERIFY(!stream.failed());
        QVERIFY(stream.atEnd());
        QCOMPARE(streamed, expected);
        QCOMPARE(stream.rowsRead(), expected.size());
        // The three filters match 12, 9 and 6 rows, all multiples of three, so 4, 3 and 2 pages
        // are expected. A full last page must not be followed by an empty one that counts as a
        // page.
        QCOMPARE(pages, (expected.size() + 2) / 3);
    }
}

// The 41 stored rows make the first free id 42, so ids handed out from 1 or by position in the
// batch would show.
void EventDatabaseTest::batchTakesConsecutiveIdsWithMedia()
{
    SqlEventDatabase *store = SqlEventDatabase::instance();
    QSqlDatabase db = database();
    QVERIFY(db.transaction());
    for (int id = 1; id <= 41; ++id)
        QVERIFY(insertRow(db, {id, "2024-01-01 00:00:00", 3, 3, 2, 1, 0, 0, "", 0, 0}));
    QVERIFY(db.commit());

    // Duplicates of one another: a batch has no duplicate test.
    EventDBInfo first = newAlarm(QStringLiteral("2024-02-01 10:00:00"), 3, 2, 1);
    EventDBInfo second = newAlarm(QStringLiteral("2024-02-01 10:00:00"), 3, 2, 1);
    EventDBInfo third = newAlarm(QStringLiteral("2024-02-01 10:00:01"), 6, 4, 0);
    QList<EventDBInfo *> batch{&first, &second, &third};
    // Writes the new ids into the caller's records. The media call further down takes its alarm
    // ids from there, so the two must run in this order on the same list.
    QVERIFY(store->batAddAlarmEvent(batch));
    QCOMPARE(first.id, 42);
    QCOMPARE(second.id, 43);
    QCOMPARE(third.id, 44);
    QVERIFY(store->batAddAlarmMedia(batch));

    QSqlQuery query(QStringLiteral("select alarmid, alarmtime, picture, video, hispicture from table_alarm_media "
                                   "where alarmid > 41 order by alarmid"),
                    db);
    for (const EventDBInfo *alarm : batch) {
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), alarm->id);
        QCOMPARE(query.value(1).toString(), QString::fromUtf8(alarm->alarmtime));
        QCOMPARE(query.value(2).toString(), QString::fromUtf8(alarm->picture));
        QCOMPARE(query.value(3).toString(), QString::fromUtf8(alarm->video));
        QCOMPARE(query.value(4).toString(), QString::fromUtf8(alarm->hispicture));
    }
    QVERIFY(!query.next());
    QSqlQuery stored(QStringLiteral("select dev, chan, alarmtype from table_alarm where id = 44"), db);
    QVERIFY(stored.next());
    QCOMPARE(stored.value(0).toInt(), 4);
    QCOMPARE(stored.value(2).toInt(), 6);

    // An empty batch is reported as a failure by both calls, not as a success with nothing to do.
    QList<EventDBInfo *> empty;
    QVERIFY(!store->batAddAlarmEvent(empty));
    QVERIFY(!store->batAddAlarmMedia(empty));
}

// A batch is all or nothing: when the second of three alarms fails, the first must vanish as well
// and none of the records may keep an id.
void EventDatabaseTest::failingBatchWritesNothing()
{
    SqlEventDatabase *store = SqlEventDatabase::instance();
    QSqlDatabase db = database();
    QVERIFY(insertRow(db, {41, "2024-01-01 00:00:00", 3, 3, 2, 1, 0, 0, "", 0, 0}));
    // The file refuses one row of the batch.
    QSqlQuery trigger(db);
    // The trigger makes SQLite itself reject type 99, so the failure arises in the middle of the
    // batch after one insert has already worked.
    QVERIFY(trigger.exec(QStringLiteral("create trigger refuse before insert on table_alarm when new.alarmtype = 99 "
                                        "begin select raise(abort, 'refused'); end")));

    EventDBInfo first = newAlarm(QStringLiteral("2024-02-01 10:00:00"), 3, 2, 1);
    EventDBInfo refused = newAlarm(QStringLiteral("2024-02-01 10:00:01"), 99, 2, 1);
    EventDBInfo third = newAlarm(QStringLiteral("2024-02-01 10:00:02"), 3, 2, 1);
    third.id = 7; // left over from earlier use: must not reach the media table
    QList<EventDBInfo *> batch{&first, &refused, &third};
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused")));
    QVERIFY(!store->batAddAlarmEvent(batch));
    QCOMPARE(first.id, 0);
    QCOMPARE(refused.id, 0);
    QCOMPARE(third.id, 0);
    // Ids of 0 mark alarms that were not stored, and the media call must turn such a batch down.
    // The counts below show only row 41 and its media left.
    QVERIFY(!store->batAddAlarmMedia(batch));
    QCOMPARE(rowCount(db, QStringLiteral("table_alarm")), 1);
    QCOMPARE(rowCount(db, QStringLiteral("table_alarm_media")), 1);

    // The ids of the failed batch were never handed out.
    refused.alarmtype = 3;
    // With type 3 the trigger no longer fires. The same records now get 42 to 44, directly after
    // row 41, so the failed attempt left no gap.
    QVERIFY(store->batAddAlarmEvent(batch));
    QCOMPARE(first.id, 42);
    QCOMPARE(third.id, 44);
}

// A single add, unlike a batch, refuses an alarm already stored. On success it writes the media
// row too, which is why both tables are counted after each attempt.
void EventDatabaseTest::duplicateAlarmComparesDevice()
{
    SqlEventDatabase *store = SqlEventDatabase::instance();
    QSqlDatabase db = database();
    EventDBInfo alarm = newAlarm(QStringLiteral("2024-02-01 10:00:00"), 3, 2, 1);
    QVERIFY(store->addAlarmEvent(alarm));
    QCOMPARE(alarm.id, 1);
    EventDBInfo media;
    EventDBInfo mediaFilter;
    mediaFilter.alarmid = 1;
    QCOMPARE(store->getAlarmMedia(mediaFilter, media), 1);
    QCOMPARE(QString::fromUtf8(media.picture), QString::fromUtf8(alarm.picture));

    EventDBInfo again = newAlarm(QStringLiteral("2024-02-01 10:00:00"), 3, 2, 1);
    // The refused alarm keeps id 0 and must add no media row either, so both counts stay at 1.
    QVERIFY(!store->addAlarmEvent(again));
    QCOMPARE(again.id, 0);
    QCOMPARE(rowCount(db, QStringLiteral("table_alarm")), 1);
    QCOMPARE(rowCount(db, QStringLiteral("table_alarm_media")), 1);

    // The same time, type, level and channel on another device is another alarm.
    EventDBInfo otherDevice = newAlarm(QStringLiteral("2024-02-01 10:00:00"), 3, 5, 1);
    QVERIFY(store->addAlarmEvent(otherDevice));
    QCOMPARE(otherDevice.id, 2);
    QCOMPARE(rowCount(db, QStringLiteral("table_alarm_media")), 2);
}

// Type 106 is not stored on any row. It asks for the group of types 100 to 105, and both the
// single count and the count by type have to treat it that way.
void EventDatabaseTest::histogramCountsTypesAndGroup()
{
    SqlEventDatabase *store = SqlEventDatabase::instance();
    QSqlDatabase db = database();
    // Seven of these fall into the group, as 105 occurs twice. The lone 4 lies outside it and is
    // looked up separately in the map.
    const QList<int> types{3, 3, 1, 2, 7, 100, 101, 102, 103, 104, 105, 105, 4};
    QVERIFY(db.transaction());
    int id = 0;
    for (int type : types) {
        ++id;
        QVERIFY(insertRow(db, {id, "2024-04-10 12:00:00", type, type, 2, 1, 0, 0, "", 0, 0}));
    }
    // Outside the month.
    QVERIFY(insertRow(db, {++id, "2024-03-31 23:59:59", 3, 3, 2, 1, 0, 0, "", 0, 0}));
    QVERIFY(insertRow(db, {++id, "2024-05-01 00:00:00", 104, 104, 2, 1, 0, 0, "", 0, 0}));
    QVERIFY(db.commit());

    const QString start = QStringLiteral("2024-04-01 00:00:00");
    const QString end = QStringLiteral("2024-04-30 23:59:59");
    QCOMPARE(store->getAlarmHistogram(3, start, end), 2);
    QCOMPARE(store->getAlarmHistogram(1, start, end), 1);
    QCOMPARE(store->getAlarmHistogram(7, start, end), 1);
    QCOMPARE(store->getAlarmHistogram(106, start, end), 7);
    QCOMPARE(store->getAlarmHistogram(106, QString(), end), 7);
    // A bound without a date is no bound.
    QCOMPARE(store->getAlarmHistogram(3, QStringLiteral("yesterday"), end), 3);
    // An empty end opens the range upwards, so the type 104 row of 1 May joins the seven of April.
    QCOMPARE(store->getAlarmHistogram(106, start, QString()), 8);
    // This text contains a date and is therefore kept as a bound, but only as a value. A double
    // quote sorts before the digits, so no stored time lies at or below it. If the bound were
    // dropped the count would be 2, and more if the text ran as SQL.
    QCOMPARE(store->getAlarmHistogram(3, start, QStringLiteral("\" or 1=1 --2024-04-30")), 0);

    const QMap<int, int> counts = store->getAlarmHistogramByType(start, end);
    for (int type : {3, 1, 2, 7, 106})
        QCOMPARE(counts.value(type), store->getAlarmHistogram(type, start, end));
    QCOMPARE(counts.value(106), 7);
    QCOMPARE(counts.value(4), 1);
    QCOMPARE(store->getAlarmHistogramByType(QString(), QString()).value(106), 8);
}

// An update may change how an alarm was handled but not what happened: level, result, state,
// texts, favourite and marked are written, while device and time keep their stored values.
void EventDatabaseTest::updateWritesHandlingOnly()
{
    loadFixture();
    SqlEventDatabase *store = SqlEventDatabase::instance();
    // The open filter still finds the row after the update has made it handled, favourite and
    // marked. A cleared filter would lose it at the second read.
    EventDBInfo filter = any().record();
    filter.id = 2;
    EventDBInfo *events = nullptr;
    int count = 0;
    QCOMPARE(store->getAlarmEvent(filter, &events, count), 1);
    // A copy is needed because the buffer is freed on the next line while the record is edited and
    // passed on afterwards.
    EventDBInfo event = events[0];
    store->freeBuffer(events, count);

    event.alarmlevel = 3;
    event.dealresult = 1001;
    event.dealstate = 100;
    copyFixedText(event.deal_man, "A \"careful\" operator, who signs with a long name");
    copyFixedText(event.link_info, "linked");
    copyFixedText(event.dealview, "checked'); drop table table_alarm; --");
    event.favorate = 1;
    event.marked = 1;
    event.dev = 77;                                  // never rewritten
    copyFixedText(event.alarmtime, "2030-01-01 00:00:00"); // never rewritten
    QVERIFY(store->updateAlarmEvent(event));

    events = nullptr;
    QCOMPARE(store->getAlarmEvent(filter, &events, count), 1);
    const EventDBInfo &stored = events[0];
    QCOMPARE(stored.alarmlevel, 3);
    QCOMPARE(stored.dealresult, 1001);
    QCOMPARE(stored.dealstate, 100);
    // 31 bytes of the handler survive the 32-byte field.
    QCOMPARE(QByteArray(stored.deal_man), QByteArray("A \"careful\" operator, who signs"));
    QCOMPARE(QByteArray(stored.dealview), QByteArray("checked'); drop table table_alarm; --"));
    QCOMPARE(QByteArray(stored.link_info), QByteArray("linked"));
    QCOMPARE(stored.favorate, 1);
    QCOMPARE(stored.marked, 1);
    QCOMPARE(stored.dev, 3);
    QCOMPARE(QByteArray(stored.alarmtime), QByteArray("2024-01-01 11:00:00"));
    store->freeBuffer(events, count);
    // The text put into dealview contains a drop statement; all ten rows being there shows that it
    // was stored and not run.
    QCOMPARE(rowCount(database(), QStringLiteral("table_alarm")), 10);
}

// A file written before the indexes existed must gain them on opening, while its rows and the text
// of its table definitions stay as they were.
void EventDatabaseTest::oldFileGainsIndexes()
{
    // SQLite keeps the text of a create statement and normalises only its opening words. Spacing
    // and commas therefore count, because this string is later compared with the stored schema.
    const QString createAlarm = QStringLiteral(
        "create table if not exists table_alarm (id integer primary key autoincrement,alarmtime varchar(20) not "
        "null,alarmtype integer not null,alarmsubtype integer not null,alarmlevel integer not null,dev integer not "
        "null default 0,chan integer not null default 0,dealstate integer not null default 0,dealresult integer not "
        "null default 0,deal_man varchar(32),link_info varchar(32),dealview varchar(512),favorate integer default "
        "0,marked integer default 0)");
    const QString createMedia = QStringLiteral(
        "create table if not exists table_alarm_media (id integer primary key autoincrement,alarmid integer not "
        "null,alarmtime varchar(20) not null,picture varchar(512),video varchar(512),hispicture varchar(512))");
    {
        // Must run before the store's first use in this test. The block ends the lives of the
        // connection and query objects before removeDatabase, since Qt warns about a connection
        // still in use otherwise. The connection has its own name so that it cannot replace
        // another one.
        QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old_client"));
        old.setDatabaseName(m_folder->filePath(QStringLiteral("zozarudaz.db")));
        QVERIFY(old.open());
        QSqlQuery query(old);
        QVERIFY(query.exec(createAlarm));
        QVERIFY(query.exec(createMedia));
        QVERIFY(insertRow(old, {5, "2023-12-31 23:00:00", 2, 2, 1, 8, 3, 0, "", 0, 0}));
        old.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old_client"));

    SqlEventDatabase *store = SqlEventDatabase::instance();
    // sqlite_master lists tables and indexes alike. The idx_ prefix picks out the store's own
    // indexes, and tbl_name tells which table they serve.
    QSqlQuery query(QStringLiteral("select name, tbl_name, sql from sqlite_master order by name"), database());
    QMap<QString, QString> schema;
    QStringList alarmIndexes;
    QStringList mediaIndexes;
    while (query.next()) {
        schema.insert(query.value(0).toString(), query.value(2).toString());
        if (query.value(0).toString().startsWith(QLatin1String("idx_")))
            (query.value(1).toString() == QLatin1String("table_alarm") ? alarmIndexes : mediaIndexes)
                .append(query.value(2).toString());
    }
    QCOMPARE(alarmIndexes.size(), 6);
    QCOMPARE(mediaIndexes.size(), 1);
    QVERIFY(alarmIndexes.join(QLatin1Char('|')).contains(QLatin1String("(dev, chan")));
    // A camera's groups and its device's own events each have a road of their own.
    QVERIFY(alarmIndexes.join(QLatin1Char('|')).contains(QLatin1String("(dev, chan, marked, favorate, alarmtime)")));
    QVERIFY(alarmIndexes.join(QLatin1Char('|')).contains(QLatin1String("(dev, alarmtype, marked, favorate, alarmtime, chan)")));
    QVERIFY(alarmIndexes.join(QLatin1Char('|')).contains(QLatin1String("(marked, favorate, alarmtime)")));
    QVERIFY(mediaIndexes.first().contains(QLatin1String("(alarmid)")));
    // The tables themselves are untouched: their statements are the file format.
    QCOMPARE(schema.value(QStringLiteral("table_alarm")),
             QString(createAlarm).replace(QLatin1String("create table if not exists"), QLatin1String("CREATE TABLE")));
    QCOMPARE(schema.value(QStringLiteral("table_alarm_media")),
             QString(createMedia).replace(QLatin1String("create table if not exists"), QLatin1String("CREATE TABLE")));

    EventDBInfo filter = any().record();
    filter.dev = 8;
    filter.chan = 3;
    EventDBInfo *events = nullptr;
    int count = 0;
    QCOMPARE(store->getAlarmEvent(filter, &events, count), 1);
    QCOMPARE(events[0].id, 5);
    QCOMPARE(QString::fromUtf8(events[0].picture), QStringLiteral("/pic/5.jpg"));
    store->freeBuffer(events, count);
    // The owner alone may read the file.
    const auto permissions = QFile::permissions(m_folder->filePath(QStringLiteral("zozarudaz.db")));
    // The file came from a plain connection above, so this also shows that the store narrows the
    // permissions of a file it did not create.
    QCOMPARE(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

// Each case names a device and a channel and leaves the type open, since only then are the
// device's own events added. As in the other table, the variable carries settings over from one
// case to the next unless it is reset.
void EventDatabaseTest::cameraSearchReadsWhatTheUnionRead_data()
{
    QTest::addColumn<FilterCase>("filter");
    FilterCase f = any();
    f.dev = 2;
    f.chan = 1;
    f.favorate = 0;
    QTest::newRow("unmarked group") << f;
    f.favorate = 1;
    QTest::newRow("favourite group") << f;
    f = any();
    f.dev = 3;
    f.chan = 0;
    QTest::newRow("every row of the camera and its device") << f;
    f = any();
    f.dev = 4;
    f.chan = 2;
    f.favorate = 0;
    f.begin = "2024-02-01 04:00:00";
    f.end = "2024-02-01 19:59:59";
    // Times fall on full ten minutes, so the range starts exactly on a used slot and ends one
    // second before the slot at 20:00.
    QTest::newRow("time range, edges on shared times") << f;
    f.dealresult = 1001;
    QTest::newRow("handled only") << f;
    f = any();
    f.dev = 1;
    f.chan = 0;
    f.favorate = 0;
    f.alarmsubtype = 4;
    QTest::newRow("subtype: the device's disk full events stay in") << f;
    f.alarmsubtype = 0;
    f.alarmlevel = 2;
    // Level and device use the same formula in the seeded rows, so device 1 has no row of level 2.
    // What remains are the device's own events, to which the level does not apply.
    QTest::newRow("level") << f;
    f.alarmlevel = 0;
    f.dealMan = "admin";
    QTest::newRow("handler: its absence leaves device events in") << f;
    f = any();
    f.dev = 2;
    f.chan = 2;
    f.marked = 1;
    QTest::newRow("marked") << f;
    f = any();
    f.dev = 3;
    f.chan = 1;
    f.id = 99;
    // Row 99 belongs to device 4, so the channel half is empty without an anchor and only device
    // 3's own events remain. The anchored pages ignore the id and read the whole camera.
    QTest::newRow("one id") << f;
}

// The camera filter (a channel with every type) reads the rows the union of
// the channel's rows and the device's own events read, in the same order: in
// counts, in the table's pages either way along the ids on every route, and in
// the export's pages after the last row read.
void EventDatabaseTest::cameraSearchReadsWhatTheUnionRead()
{
    QFETCH(FilterCase, filter);
    seedCameraStore(database());
    // A failed check inside the seeding helper returns from the helper only, so this test has to
    // stop by itself instead of comparing a half-filled store.
    if (QTest::currentTestFailed())
        return;
    SqlEventDatabase *store = SqlEventDatabase::instance();
    const EventDBInfo record = filter.record();
    // Guards the data table: a case that does not ask for device events would make the comparison
    // with the union meaningless.
    QVERIFY(AlarmEventFilter::addsDeviceEvents(record));

    // Counts.
    const SqlStatement counted = unionForm(record, false);
    // The union fixes no order, so it is wrapped in an outer select that sorts it. The values are
    // passed on unchanged because the wrapper adds no placeholders.
    const QList<int> all =
        idsRead(database(), {QStringLiteral("select id from (") + counted.text + QStringLiteral(") order by id desc"),
                             counted.values});
    QVERIFY(!all.isEmpty());
    EventDBInfo copy = record;
    int count = -1;
    long largest = -1;
    QCOMPARE(store->getAlarmCount(copy, count, largest), all.size());
    QCOMPARE(largest, long(all.first()));
    std::vector<qint64> groups;
    int newest = 0;
    QVERIFY(store->countAlarmGroups({record}, groups, newest));
    QCOMPARE(groups, std::vector<qint64>{qint64(all.size())});

    // The table's pages under an anchor that leaves the newest rows out, newer
    // to older and back, on every route (unknown, narrow, broad).
    EventDBInfo paged = record;
    // Leaves out the 50 newest rows, ids 431 to 480, so a read that forgets the anchor returns too
    // much.
    paged.maxid = 430;
    const SqlStatement anchored = unionForm(paged, true);
    const QList<int> newestFirst =
        idsRead(database(), {QStringLiteral("select id from (") + anchored.text + QStringLiteral(") order by id desc"),
                             anchored.values});
    for (qint64 matching : {qint64(-1), qint64(0), qint64(1000)}) {
        for (bool older : {true, false}) {
            QList<int> read;
            // Starting from 0 takes the first page at either end. Later pages start beside the
            // last id read, and the loop ends at the first empty page.
            int anchor = 0;
            for (;;) {
                EventDBInfo *events = nullptr;
                int rows = 0;
                store->getAlarmEventBeside(paged, &events, rows, anchor, older, 4, matching);
                const QList<int> page = idsOf(events, rows); // oldest first
                store->freeBuffer(events, rows);
                if (page.isEmpty())
                    break;
                QVERIFY(page.size() <= 4);
                // Pages arrive oldest first in both directions. Walking towards older rows, each
                // page is turned round so the joined list runs downwards: a page 5 6 7 8 is added
                // as 8 7 6 5.
                for (int i = 0; i < page.size(); ++i)
                    read.append(older ? page.at(page.size() - 1 - i) : page.at(i));
                // The next page begins beyond the outermost id of this one: the smallest when
                // going older, the largest when going newer. Taking the other end would read the
                // same rows again.
                anchor = older ? page.first() : page.last();
            }
            QList<int> expected = newestFirst;
            if (!older)
                std::reverse(expected.begin(), expected.end());
            QVERIFY2(read == expected, qPrintable(QStringLiteral("%1 for %2 matching")
                                                      .arg(older ? QStringLiteral("older") : QStringLiteral("newer"))
                                                      .arg(matching)));
        }
    }
    // The first page without an anchor, with the total it counts.
    {
        // Without an anchor the total covers every match, not just the page. Six rows are asked
        // for and then reversed, because the reference list runs from the newest id down.
        EventDBInfo *events = nullptr;
        int rows = 0;
        int total = 0;
        EventDBInfo unanchored = record;
        store->getAlarmEvent(unanchored, &events, rows, total, 0, 6);
        QCOMPARE(total, all.size());
        QList<int> firstPage = idsOf(events, rows);
        store->freeBuffer(events, rows);
        std::reverse(firstPage.begin(), firstPage.end());
        QCOMPARE(firstPage, all.mid(0, 6));
    }

    // The export: newest time first, ids breaking ties, in pages after the last row read.
    const SqlStatement exported = unionForm(record, false);
    // The rows tied at one time need the id as a second key, or the order would be undefined and
    // the comparison could fail by chance.
    const QList<int> inTime = idsRead(database(), {QStringLiteral("select id from (") + exported.text
                                                       + QStringLiteral(") order by alarmtime desc, id desc"),
                                                   exported.values});
    // Five rows to a page let page ends fall at varying places among the groups of three that
    // share a time.
    AlarmEventStream stream(record, 5);
    QList<int> streamed;
    std::vector<EventDBInfo> page;
    while (stream.nextPage(page)) {
        for (const EventDBInfo &event : page)
            streamed.append(event.id);
    }
    QVERIFY(!stream.failed());
    QCOMPARE(streamed, inTime);
    EventDBInfo *events = nullptr;
    int rows = 0;
    // The unpaged read must give the same order as the stream, so an export does not depend on
    // which of the two is used.
    store->getAlarmEvent(copy, &events, rows);
    QCOMPARE(idsOf(events, rows), inTime);
    store->freeBuffer(events, rows);
}

// Runs the tests with a core application and no display. The moc output is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(EventDatabaseTest)
#include "tst_event_database.moc"
