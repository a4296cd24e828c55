/*
 * Checks the SQLite log store and the functions that turn a record into search terms. The filter
 * cases compare only the where text and bound values that NlogFilter derives, and the text cases
 * only OperationLog::text; the other tests build an NlogTestStore, write through SqlNlogDatabase
 * or raw SQL, and read back by fetch, by rowCount or by the store's own lookups. The record
 * structs serve both as rows and as filters, so the values left in unset fields decide what a call
 * matches. Store tests count on starting with empty tables, and each makes its own fixture for
 * that.
 */
#include "db/NlogFilter.h"
#include "db/OperationLog.h"
#include "db/SqlNlogDatabase.h"

#include "records/SharedRecords.h"
#include "nlog_fixture.h"

#include <QFile>
#include <QSqlRecord>
#include <QtTest>

#include <functional>

using StoreAction = std::function<bool(SqlNlogDatabase *)>;
// Test data columns travel through Qt's meta-type system, so the deletion lambdas need a declared
// type before addColumn and QFETCH can carry them.
Q_DECLARE_METATYPE(StoreAction)

class NlogStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void firstStartCreatesTablesAndSecondStartKeepsThem();
    // Qt Test calls the slot with the _data suffix first to fill a table, then runs the slot of
    // the same name once for each row in it.
    void filterTerms_data();
    void filterTerms();
    void quoteInNameIsMatchedLiterally();
    void deletionWithoutTermIsRefused_data();
    void deletionWithoutTermIsRefused();
    void getEdgeCases();
    void lastInsertIdIsNewestRow();
    void rolesAndUsers();
    void saveChanRightsIsAllOrNothing();
    void chanRightFilterUsesRoleAndUserAtZero();
    void operationLogSearchAndFavourite();
    void operationLogPagesBesideRowsMatchOffsets();
    void operationLogTexts_data();
    void operationLogTexts();
};

namespace {

// Leaves id at its default, so the result can be added as a new row or used as a filter by name
// alone.
RoleDBInfo role(const QString &name, int right = 0)
{
    RoleDBInfo row;
    copyFixedText(row.name, name);
    row.right = right;
    return row;
}

// All five arguments are plain ints, so a swapped pair still compiles: the order is type, role,
// user, device, channel. As a filter, -1 for role or user leaves that term out while 0 is matched
// as a value; device and channel give no term in the filter cases below.
ChanRightDBInfo chanRight(int type, int roleid, int userid, int devid, int chanid)
{
    ChanRightDBInfo row;
    row.type = type;
    row.roleid = roleid;
    row.userid = userid;
    row.devid = devid;
    row.chanid = chanid;
    return row;
}

// The log text is derived from type and user, so a row reads like a real entry of its type. Times
// are written at fixed width with the year first, which makes text order the same as time order.
SysLogDBInfo logEntry(int type, const char *time, const char *user = "admin")
{
    SysLogDBInfo row;
    row.type = type;
    copyFixedText(row.alarmtime, time);
    copyFixedText(row.user, user);
    copyFixedText(row.log, OperationLog::text(type, QString::fromUtf8(user)));
    return row;
}

} // namespace

// Creating the tables must be repeatable. One role is added, then createTable runs again and the
// store is released and reopened; the role has to survive both.
void NlogStoreTest::firstStartCreatesTablesAndSecondStartKeepsThem()
{
    // Column names are compared as ordered lists, so a moved column fails just as a renamed or
    // missing one does.
    const QMap<QString, QStringList> columns = {
        {"table_log", {"id", "devid", "chanid", "type", "alarmtime", "user", "log", "favorite"}},
        {"table_role", {"id", "name", "right", "org", "mark"}},
        {"table_user", {"id", "name", "password", "remix", "role", "right", "org", "mark"}},
        {"table_chanright", {"id", "type", "roleid", "userid", "chanid", "devid", "mark"}},
        {"table_download", {"id", "name", "time", "start", "stop", "pos", "chanid", "devid", "path"}},
        {"table_mark", {"id", "devid", "chanid", "time", "mark"}},
        {"table_searchlog", {"id", "devid", "chanid", "tmbegin", "tmend", "alarmtype", "dealtype", "mark"}},
        {"table_keep", {"id", "name", "time", "path"}},
    };
    NlogTestStore fixture;
    QVERIFY(QFile::exists(fixture.folder.filePath("qellogs.db")));
    // Looks up the connection by its registered name, so the schema is read from the database that
    // the store itself has open.
    const QSqlDatabase database = QSqlDatabase::database(QStringLiteral("sqlite_logs"));
    for (auto table = columns.cbegin(); table != columns.cend(); ++table) {
        const QSqlRecord record = database.record(table.key());
        QStringList names;
        for (int i = 0; i < record.count(); ++i)
            names << record.fieldName(i);
        QCOMPARE(names, table.value());
        QCOMPARE(fixture.rowCount(table.key()), 0);
    }
    // SQLite creates sqlite_sequence by itself for autoincrement ids, so it is taken out first.
    // The sets must then be equal, which catches an extra table as well as a missing one.
    const QStringList tables = database.tables();
    QCOMPARE(QSet<QString>(tables.cbegin(), tables.cend()) - QSet<QString>{"sqlite_sequence"},
             QSet<QString>(columns.keyBegin(), columns.keyEnd()));

    RoleDBInfo kept = role("operators");
    QVERIFY(fixture.store->addRole(kept));
    QVERIFY(fixture.store->createTable());
    // The fixture holds a plain pointer to the instance, so it has to be taken again after release
    // before another call goes through it.
    SqlNlogDatabase::release();
    fixture.store = SqlNlogDatabase::instance();
    const QVector<RoleDBInfo> roles = fixture.fetch(&SqlNlogDatabase::getRole);
    QCOMPARE(roles.size(), 1);
    QCOMPARE(QString(roles.at(0).name), QStringLiteral("operators"));
}

// Each row holds the conditions built from one record, the exact where text expected and the
// values in the order of their placeholders. An empty clause means that the record gave no usable
// term: a query then runs unfiltered, while a deletion has to be refused.
void NlogStoreTest::filterTerms_data()
{
    QTest::addColumn<SqlConditions>("filter");
    QTest::addColumn<QString>("clause");
    QTest::addColumn<QVariantList>("values");

    RoleDBInfo roleFilter;
    roleFilter.id = 3;
    copyFixedText(roleFilter.name, "o\"p");
    // The double quote shows up only among the values. The clause keeps a bare placeholder, so the
    // name needs no escaping.
    QTest::newRow("role id and quoted name") << NlogFilter::role(roleFilter) << " where id=? and name=?"
                                             << QVariantList{3, "o\"p"};
    QTest::newRow("cleared user") << NlogFilter::user(UserDBInfo()) << "" << QVariantList{};

    // Role and user are 0 in a fresh record, and 0 is a value to match here, so a cleared filter
    // still has two terms. The next two rows show that -1 is what drops a term.
    QTest::newRow("cleared channel right is role 0 user 0")
        << NlogFilter::chanRight(ChanRightDBInfo()) << " where roleid=? and userid=?" << QVariantList{0, 0};
    QTest::newRow("channel right of role 5, any user")
        << NlogFilter::chanRight(chanRight(0, 5, -1, 9, 9)) << " where roleid=?" << QVariantList{5};
    QTest::newRow("channel right without any term") << NlogFilter::chanRight(chanRight(0, -1, -1, 9, 9)) << ""
                                                    << QVariantList{};

    // Both ends of the range are included, begin with >= and end with <=, so an entry at 23:59:59
    // on the 31st still belongs to May.
    SysLogDBInfo month;
    month.type = 1001;
    copyFixedText(month.begin, "2024-05-01 00:00:00");
    copyFixedText(month.end, "2024-05-31 23:59:59");
    QTest::newRow("log type and month") << NlogFilter::systemLog(month)
                                        << " where type=? and alarmtime>=? and alarmtime<=?"
                                        << QVariantList{1001, "2024-05-01 00:00:00", "2024-05-31 23:59:59"};
    // With no type and no begin before it, the end term must open with where instead of and.
    SysLogDBInfo upTo;
    copyFixedText(upTo.end, "2024-05-31 23:59:59");
    QTest::newRow("log end alone opens the clause") << NlogFilter::systemLog(upTo) << " where alarmtime<=?"
                                                    << QVariantList{"2024-05-31 23:59:59"};

    // A channel number counts only together with its device, so channel 2 alone gives no term and
    // the query stays unfiltered.
    VideoDownDBInfo channelOnly;
    channelOnly.chanid = 2;
    QTest::newRow("download query channel alone") << NlogFilter::videoDownloadQuery(channelOnly) << ""
                                                  << QVariantList{};
    // Every field filled in here becomes a term, so the deletion is tied to one exact download.
    VideoDownDBInfo stored;
    stored.id = 4;
    stored.devid = 7;
    stored.chanid = 2;
    stored.start = 100;
    stored.stop = 200;
    QTest::newRow("download deletion of a stored row")
        << NlogFilter::videoDownloadDeletion(stored) << " where id=? and devid=? and chanid=? and start=? and stop=?"
        << QVariantList{4, 7, 2, 100, 200};
    // The row above has already built its conditions, so the record can be changed and used again.
    // Without an id nothing is left of the filter, although device, channel, start and stop are
    // still set.
    stored.id = 0;
    QTest::newRow("download deletion without id") << NlogFilter::videoDownloadDeletion(stored) << ""
                                                  << QVariantList{};

    // A bare date works as a prefix: 2024-05-01 is bound as 2024-05-01%, which matches any time on
    // that day.
    ChanMarkDBInfo day;
    day.devid = 3;
    day.chanid = 2;
    copyFixedText(day.time, "2024-05-01");
    QTest::newRow("marks of one channel and day") << NlogFilter::chanMarkQuery(day)
                                                  << " where devid=? and chanid=? and time like ? escape '\\'"
                                                  << QVariantList{qint64(3), 2, "2024-05-01%"};
    // In a like pattern % and _ are wildcards, so those in the given text get a backslash and only
    // the % added at the end stays active. The escape part of the clause is needed because SQLite
    // has no escape character for like by default.
    ChanMarkDBInfo wildcard = day;
    copyFixedText(wildcard.time, "50%_x");
    QTest::newRow("mark prefix wildcards are literal")
        << NlogFilter::chanMarkQuery(wildcard) << " where devid=? and chanid=? and time like ? escape '\\'"
        << QVariantList{qint64(3), 2, "50\\%\\_x%"};
    // Device 0 counts as not set, and the channel and time that remain give no clause without it.
    day.devid = 0;
    QTest::newRow("marks without device") << NlogFilter::chanMarkQuery(day) << "" << QVariantList{};
    // The deletion reaches 60 seconds to either side of the given time, ends included: 10:00:30
    // gives 09:59:30 to 10:01:30.
    ChanMarkDBInfo moment;
    moment.devid = 3;
    moment.chanid = 2;
    copyFixedText(moment.time, "2024-05-01 10:00:30");
    QTest::newRow("mark deletion window")
        << NlogFilter::chanMarkDeletion(moment) << " where devid=? and chanid=? and time>=? and time<=?"
        << QVariantList{qint64(3), 2, "2024-05-01 09:59:30", "2024-05-01 10:01:30"};
    // The window is worked out on date and time together, so 60 seconds before 00:00:10 on 1 May
    // is 23:59:10 on 30 April.
    copyFixedText(moment.time, "2024-05-01 00:00:10");
    QTest::newRow("mark deletion window across midnight")
        << NlogFilter::chanMarkDeletion(moment) << " where devid=? and chanid=? and time>=? and time<=?"
        << QVariantList{qint64(3), 2, "2024-04-30 23:59:10", "2024-05-01 00:01:10"};
    // A time that cannot be parsed keeps both time terms but gives them empty bounds. No dated
    // mark is less than or equal to an empty text, and a comparison with null is not true either,
    // so nothing matches. Dropping the two terms instead would delete all marks of the channel.
    copyFixedText(moment.time, "yesterday");
    QTest::newRow("mark deletion unreadable time") << NlogFilter::chanMarkDeletion(moment)
                                                   << " where devid=? and chanid=? and time>=? and time<=?"
                                                   << QVariantList{qint64(3), 2, QString(), QString()};

    // The device id must come through as an exact integer. Seven digits are one more than a
    // six-digit floating point format would keep.
    RecordSearchDBInfo search;
    search.devid = 1234567;
    search.alarmtype = 2;
    QTest::newRow("search of a 7-digit device") << NlogFilter::searchHistory(search)
                                                << " where devid=? and alarmtype=?"
                                                << QVariantList{qint64(1234567), 2};
    // A begin time without a device gives no term, so such a search is unfiltered. The deletion
    // with the same kind of record is refused further down.
    RecordSearchDBInfo beginOnly;
    copyFixedText(beginOnly.tmbegin, "2024-05-01 00:00:00");
    QTest::newRow("search begin alone") << NlogFilter::searchHistory(beginOnly) << "" << QVariantList{};

    // Path is a term for deletions but not for queries, so the same record gives two different
    // filters. It contains both kinds of quote, which pass through unchanged as a bound value.
    VideoKeepDBInfo keep;
    copyFixedText(keep.path, "/media/it's \"here\".mp4");
    QTest::newRow("kept file query ignores path") << NlogFilter::keepQuery(keep) << "" << QVariantList{};
    QTest::newRow("kept file deletion by path") << NlogFilter::keepDeletion(keep) << " where path=?"
                                                << QVariantList{"/media/it's \"here\".mp4"};
}

// The clause is compared as exact text, so spacing and the order of terms count, and so does the
// leading space that lets it follow a statement directly.
void NlogStoreTest::filterTerms()
{
    QFETCH(SqlConditions, filter);
    QFETCH(QString, clause);
    QFETCH(QVariantList, values);
    QCOMPARE(filter.where(), clause);
    QCOMPARE(filter.values(), values);
}

// Names containing SQL quoting must be stored, found and deleted as plain data. If a name became
// part of the statement text, its "or" with a true comparison could match all four rows; finding
// exactly one each time rules that out.
void NlogStoreTest::quoteInNameIsMatchedLiterally()
{
    NlogTestStore fixture;
    // The second name would close a single-quoted literal and the third a double-quoted one, so
    // both ways of quoting are covered. The last is an ordinary name for comparison.
    const QStringList names = {"o\"p", "x' or '1'='1", "x\" or \"1\"=\"1", "plain"};
    for (const QString &name : names) {
        RoleDBInfo row = role(name);
        QVERIFY2(fixture.store->addRole(row), qPrintable(name));
    }
    for (const QString &name : names) {
        RoleDBInfo filter = role(name);
        const QVector<RoleDBInfo> found = fixture.fetch(&SqlNlogDatabase::getRole, filter);
        QCOMPARE(found.size(), 1);
        QCOMPARE(QString::fromUtf8(found.at(0).name), name);
        QVERIFY(fixture.store->isExistsRoleName(name));
    }
    // The deletion may take only the row with this very name, so four rows become three.
    RoleDBInfo injected = role("x\" or \"1\"=\"1");
    QVERIFY(fixture.store->delRole(injected));
    QCOMPARE(fixture.rowCount("table_role"), 3);
    QVERIFY(!fixture.store->isExistsRoleName("x\" or \"1\"=\"1"));
}

// Pairs a delete call whose filter has no usable term with the table it is aimed at. A delete
// statement without a where clause empties the table, so the store must return false instead of
// running it.
void NlogStoreTest::deletionWithoutTermIsRefused_data()
{
    QTest::addColumn<StoreAction>("deletion");
    QTest::addColumn<QString>("table");

    QTest::newRow("role") << StoreAction([](SqlNlogDatabase *s) { RoleDBInfo f; return s->delRole(f); })
                          << "table_role";
    QTest::newRow("user") << StoreAction([](SqlNlogDatabase *s) { UserDBInfo f; return s->delUser(f); })
                          << "table_user";
    // Role and user must be -1 here. A default record would mean role 0 and user 0, which is a
    // valid filter and would not be refused.
    QTest::newRow("channel right") << StoreAction([](SqlNlogDatabase *s) {
        ChanRightDBInfo f = chanRight(0, -1, -1, 0, 0);
        return s->delChanRight(f);
    }) << "table_chanright";
    QTest::newRow("download") << StoreAction([](SqlNlogDatabase *s) { VideoDownDBInfo f; return s->delVideoDownload(f); })
                              << "table_download";
    // Device 7 and channel 1 are those of the seeded download, so a filter that made do with them
    // would delete it. A download deletion needs the row id.
    QTest::newRow("download without id") << StoreAction([](SqlNlogDatabase *s) {
        VideoDownDBInfo f;
        f.devid = 7;
        f.chanid = 1;
        return s->delVideoDownload(f);
    }) << "table_download";
    // The time equals that of the seeded mark, so matching on time without a device would remove
    // it.
    QTest::newRow("mark") << StoreAction([](SqlNlogDatabase *s) {
        ChanMarkDBInfo f;
        copyFixedText(f.time, "2024-05-01 10:00:00");
        return s->delChanMark(f);
    }) << "table_mark";
    // Same idea as for marks: the begin time is that of the seeded search, yet it is not enough
    // for a deletion.
    QTest::newRow("search history") << StoreAction([](SqlNlogDatabase *s) {
        RecordSearchDBInfo f;
        copyFixedText(f.tmbegin, "2024-05-01 00:00:00");
        return s->delSearchHistory(f);
    }) << "table_searchlog";
    QTest::newRow("kept file") << StoreAction([](SqlNlogDatabase *s) { VideoKeepDBInfo f; return s->delKeepHistory(f); })
                               << "table_keep";
}

// Puts one row into each table that the cases name, runs the deletion and expects both a refusal
// and an untouched row. The seeds are raw SQL, so the setup does not depend on the store's add
// methods.
void NlogStoreTest::deletionWithoutTermIsRefused()
{
    QFETCH(StoreAction, deletion);
    QFETCH(QString, table);
    NlogTestStore fixture;
    for (const char *statement : {
             "insert into table_role (name) values ('r')",
             "insert into table_user (name, password) values ('u', 'p')",
             "insert into table_chanright (type, roleid, userid, chanid, devid) values (1, 2, 0, 1, 7)",
             "insert into table_download (name, time, chanid, devid) values ('d', '2024-05-01 10:00:00', 1, 7)",
             "insert into table_mark (devid, chanid, time) values (7, 1, '2024-05-01 10:00:00')",
             "insert into table_searchlog (devid, chanid, tmbegin) values (7, 1, '2024-05-01 00:00:00')",
             "insert into table_keep (name, time, path) values ('k', '2024-05-01 10:00:00', '/k.mp4')",
         }) {
        // A query is active once it has run without error, so a bad seed statement stops the test
        // here and not later at the row count.
        QVERIFY(fixture.sql(QString::fromLatin1(statement)).isActive());
    }
    QVERIFY(!deletion(fixture.store));
    QCOMPARE(fixture.rowCount(table), 1);
}

// Pins down what getRole reports through its return value, the array pointer and the count when it
// has nothing to hand out.
void NlogStoreTest::getEdgeCases()
{
    NlogTestStore fixture;
    RoleDBInfo first = role("first");
    QVERIFY(fixture.store->addRole(first));

    // The array pointer must be null on entry. If it already points somewhere, getRole returns 0
    // and touches neither pointer nor count, although a role exists to be found, so a buffer the
    // caller still holds is not lost. The 7 is a marker: finding it again shows that count was not
    // written.
    RoleDBInfo filter;
    RoleDBInfo held;
    RoleDBInfo *array = &held;
    int count = 7;
    QCOMPARE(fixture.store->getRole(filter, &array, count), 0);
    QCOMPARE(array, &held);
    QCOMPARE(count, 7);

    // With a null pointer the query does run. No match sets count to 0 and leaves the pointer
    // null, so the caller has nothing to free.
    RoleDBInfo nobody = role("nobody");
    array = nullptr;
    QCOMPARE(fixture.store->getRole(nobody, &array, count), 0);
    QCOMPARE(count, 0);
    QVERIFY(!array);

    // A statement that fails (the table is gone) reports no rows at all.
    QVERIFY(fixture.sql("drop table table_role").isActive());
    // Set back to the marker, so that the 0 expected below must have been written by the failing
    // call itself.
    count = 7;
    QCOMPARE(fixture.store->getRole(filter, &array, count), 0);
    QCOMPARE(count, 0);
    QVERIFY(!array);

    // The cast gives the null pointer a record type. Null is answered with false, while a real
    // buffer is accepted even when its count is 0; role arrays go back through their own call
    // along with their length.
    QVERIFY(!fixture.store->freeBuffer(static_cast<SysLogDBInfo *>(nullptr), 1));
    QVERIFY(fixture.store->freeBuffer(new SysLogDBInfo, 0));
    QVERIFY(fixture.store->freeRoleBuffer(new RoleDBInfo[2], 2));
}

// The id comes from the rows now in the table, not from the connection's last insert. After 41 and
// 12 are inserted and 12 is deleted, the last insert was 12 but the answer is 41. An empty table
// gives 0.
void NlogStoreTest::lastInsertIdIsNewestRow()
{
    NlogTestStore fixture;
    QCOMPARE(fixture.store->lastInsertId("table_keep"), 0);
    QVERIFY(fixture.sql("insert into table_keep (id, name, time, path) values (41, 'a', 't', 'p')").isActive());
    QVERIFY(fixture.sql("insert into table_keep (id, name, time, path) values (12, 'b', 't', 'p')").isActive());
    QVERIFY(fixture.sql("delete from table_keep where id=12").isActive());
    QCOMPARE(fixture.store->lastInsertId("table_keep"), 41);
    // A table name cannot be bound as a value, so it has to be checked before it goes into a
    // statement. Text that is more than a table name gives 0 and runs nothing; the row count after
    // it shows that the table still exists.
    QCOMPARE(fixture.store->lastInsertId("table_keep; drop table table_keep"), 0);
    QCOMPARE(fixture.rowCount("table_keep"), 1);

    // The highest id so far is 41, so the new row gets 42, and addKeepHistory writes that id back
    // into the caller's record.
    VideoKeepDBInfo keep;
    copyFixedText(keep.path, "/c.mp4");
    QVERIFY(fixture.store->addKeepHistory(keep));
    QCOMPARE(keep.id, 42);
}

// Takes one role and one user through adding, a refused duplicate, lookup and, for the user,
// deletion. The id that each add writes into its record is what the later steps search by.
void NlogStoreTest::rolesAndUsers()
{
    NlogTestStore fixture;
    RoleDBInfo manage = role("sysmanage", 40951);
    copyFixedText(manage.mark, "demo");
    QVERIFY(fixture.store->addRole(manage));
    QVERIFY(manage.id > 0);
    // A refused add must leave the caller's record alone; the odd id of -5 would show if it had
    // been overwritten.
    RoleDBInfo again = role("sysmanage");
    again.id = -5;
    QVERIFY(!fixture.store->addRole(again));
    QCOMPARE(again.id, -5);

    // The row is found by its id, which is why the name can change in the same call. The mark was
    // not altered and has to come back as it was.
    manage.right = 3;
    copyFixedText(manage.name, "managers");
    QVERIFY(fixture.store->updateRole(manage));
    RoleDBInfo byId;
    byId.id = manage.id;
    const QVector<RoleDBInfo> roles = fixture.fetch(&SqlNlogDatabase::getRole, byId);
    QCOMPARE(roles.size(), 1);
    QCOMPARE(QString(roles.at(0).name), QStringLiteral("managers"));
    QCOMPARE(roles.at(0).right, 3);
    QCOMPARE(QString(roles.at(0).mark), QStringLiteral("demo"));

    UserDBInfo admin;
    copyFixedText(admin.name, "admin");
    admin.role = manage.id;
    admin.right = 40951;
    admin.remix = 1;
    QVERIFY(fixture.store->addUser(admin));
    QVERIFY(admin.id > 0);

    // The same name under another role is refused as well: names identify users.
    UserDBInfo twin;
    copyFixedText(twin.name, "admin");
    twin.role = manage.id + 1;
    QVERIFY(!fixture.store->addUser(twin));
    QCOMPARE(fixture.rowCount("table_user"), 1);
    // isExistsUser compares more than the name, so admin is found and twin is not, though both are
    // called admin. isExistsUserName goes by the name alone; case counts, and a null name does not
    // exist.
    QVERIFY(fixture.store->isExistsUser(admin));
    QVERIFY(!fixture.store->isExistsUser(twin));
    QVERIFY(fixture.store->isExistsUserName("admin"));
    QVERIFY(!fixture.store->isExistsUserName("Admin"));
    QVERIFY(!fixture.store->isExistsUserName(QString()));

    UserDBInfo byName;
    copyFixedText(byName.name, "admin");
    const QVector<UserDBInfo> users = fixture.fetch(&SqlNlogDatabase::getUser, byName);
    QCOMPARE(users.size(), 1);
    QCOMPARE(users.at(0).id, admin.id);
    QCOMPARE(users.at(0).role, manage.id);
    QCOMPARE(users.at(0).right, 40951);
    QCOMPARE(users.at(0).remix, 1);

    // The id alone is term enough for a deletion; the name and role can stay unset.
    UserDBInfo removal;
    removal.id = admin.id;
    QVERIFY(fixture.store->delUser(removal));
    QCOMPARE(fixture.rowCount("table_user"), 0);
}

// saveChanRights replaces the whole set of rights of one owner, a role and user pair. Rows missing
// from the new list go, other owners keep theirs, and a failure must leave the earlier set as it
// was.
void NlogStoreTest::saveChanRightsIsAllOrNothing()
{
    NlogTestStore fixture;
    const ChanRightDBInfo owner = chanRight(1, 5, 0, 0, 0);
    ChanRightDBInfo otherOwner = chanRight(1, 6, 0, 7, 1);
    QVERIFY(fixture.store->addChanRight(otherOwner));
    QVERIFY(fixture.store->saveChanRights(owner, {chanRight(1, 5, 0, 7, 1), chanRight(1, 5, 0, 7, 2)}));
    // The first save stored 7/1 and 7/2. This one drops 7/1, keeps 7/2 and adds 8/1, which is
    // listed twice but must be stored once and not make the save fail.
    QVERIFY(fixture.store->saveChanRights(owner, {chanRight(1, 5, 0, 7, 2), chanRight(1, 5, 0, 8, 1),
                                                  chanRight(1, 5, 0, 8, 1)}));

    // Lists a role's rights as device/channel texts, sorted so that the checks do not depend on
    // the order in which rows come back.
    auto channelsOf = [&](int roleid) {
        QStringList channels;
        for (const ChanRightDBInfo &row : fixture.fetch(&SqlNlogDatabase::getChanRight, chanRight(1, roleid, 0, 0, 0)))
            channels << QStringLiteral("%1/%2").arg(row.devid).arg(row.chanid);
        channels.sort();
        return channels;
    };
    QCOMPARE(channelsOf(5), (QStringList{"7/2", "8/1"}));

    // An insert that fails half-way leaves the earlier set in place.
    QVERIFY(fixture.sql("create trigger refuse_channel before insert on table_chanright when new.chanid=99 "
                        "begin select raise(abort, 'refused'); end")
                .isActive());
    // 9/1 is acceptable and 9/99 makes the trigger abort. Neither 9/1 nor the removal of the old
    // rows may remain afterwards, so deletion and inserts have to succeed or be undone together.
    QVERIFY(!fixture.store->saveChanRights(owner, {chanRight(1, 5, 0, 9, 1), chanRight(1, 5, 0, 9, 99)}));
    QCOMPARE(channelsOf(5), (QStringList{"7/2", "8/1"}));
    QCOMPARE(channelsOf(6), QStringList{"7/1"});

    // An owner filter that names nobody would replace every right: refused.
    QVERIFY(!fixture.store->saveChanRights(chanRight(0, -1, -1, 0, 0), {}));
    // Two rows of role 5 and one of role 6 are still there.
    QCOMPARE(fixture.rowCount("table_chanright"), 3);
}

// For channel rights 0 is a real value to match and only -1 means any, unlike the ids in other
// filters, where 0 means not set.
void NlogStoreTest::chanRightFilterUsesRoleAndUserAtZero()
{
    NlogTestStore fixture;
    for (ChanRightDBInfo row : {chanRight(1, 5, 0, 7, 1), chanRight(2, 5, 3, 7, 2), chanRight(1, 0, 0, 7, 3)})
        QVERIFY(fixture.store->addChanRight(row));
    // Equal to the first row in all five fields, so adding it again is refused.
    ChanRightDBInfo duplicate = chanRight(1, 5, 0, 7, 1);
    QVERIFY(!fixture.store->addChanRight(duplicate));

    // Role 5 with any user finds the rows of users 0 and 3; with user 0 only the first is left.
    // The stored types are 1 and 2 while the filter says 0, so type does not narrow these
    // searches.
    QCOMPARE(fixture.fetch(&SqlNlogDatabase::getChanRight, chanRight(0, 5, -1, 0, 0)).size(), 2);
    QCOMPARE(fixture.fetch(&SqlNlogDatabase::getChanRight, chanRight(0, 5, 0, 0, 0)).size(), 1);
    // Without a filter argument the search acts on a cleared record, which means role 0 and user
    // 0. Only the row with channel 3 fits, not the whole table.
    const QVector<ChanRightDBInfo> cleared = fixture.fetch(&SqlNlogDatabase::getChanRight);
    QCOMPARE(cleared.size(), 1);
    QCOMPARE(cleared.at(0).chanid, 3);

    ChanRightDBInfo roleFive = chanRight(0, 5, -1, 0, 0);
    QVERIFY(fixture.store->delChanRight(roleFive));
    QCOMPARE(fixture.rowCount("table_chanright"), 1);
}

// Log entries are searched by type and inclusive time range and come back newest first. Updating
// an entry may change its favourite flag but not what was logged.
void NlogStoreTest::operationLogSearchAndFavourite()
{
    NlogTestStore fixture;
    // The logins lie one second before May, on its first and last seconds, and one second after
    // it, so a bound that is off by one changes the result. The logout in mid-May is there for the
    // type term.
    SysLogDBInfo april = logEntry(OperationLog::Login, "2024-04-30 23:59:59");
    SysLogDBInfo early = logEntry(OperationLog::Login, "2024-05-01 00:00:00");
    SysLogDBInfo logout = logEntry(OperationLog::Logout, "2024-05-10 12:00:00");
    SysLogDBInfo late = logEntry(OperationLog::Login, "2024-05-31 23:59:59");
    SysLogDBInfo june = logEntry(OperationLog::Login, "2024-06-01 00:00:00");
    for (SysLogDBInfo *row : {&april, &early, &logout, &late, &june}) {
        QVERIFY(fixture.store->addSystemLog(*row));
        QVERIFY(row->id > 0);
    }

    SysLogDBInfo month;
    month.type = OperationLog::Login;
    copyFixedText(month.begin, "2024-05-01 00:00:00");
    copyFixedText(month.end, "2024-05-31 23:59:59");
    QVector<SysLogDBInfo> found = fixture.fetch(&SqlNlogDatabase::getSystemLog, month);
    QCOMPARE(found.size(), 2);
    QCOMPARE(found.at(0).id, late.id);
    QCOMPARE(found.at(1).id, early.id);
    QCOMPARE(found.at(0).favorite, 0);

    // With neither type nor begin, everything up to the end of May is found: late, logout, early,
    // april. June stays out.
    SysLogDBInfo upToMay;
    copyFixedText(upToMay.end, "2024-05-31 23:59:59");
    found = fixture.fetch(&SqlNlogDatabase::getSystemLog, upToMay);
    QCOMPARE(found.size(), 4);
    QCOMPARE(found.at(0).id, late.id);
    QCOMPARE(found.at(3).id, april.id);

    // Index 1 is the logout entry, second newest of the four. Its text is altered as well, to show
    // below that updateSystemLog leaves the stored text as it was.
    SysLogDBInfo favourite = found.at(1);
    favourite.favorite = 1;
    copyFixedText(favourite.log, "changed");
    QVERIFY(fixture.store->updateSystemLog(favourite));
    SysLogDBInfo byId;
    byId.id = logout.id;
    found = fixture.fetch(&SqlNlogDatabase::getSystemLog, byId);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.at(0).favorite, 1);
    QCOMPARE(QString(found.at(0).log), QStringLiteral("user admin succeed to logout system!"));
    QCOMPARE(QString(found.at(0).alarmtime), QStringLiteral("2024-05-10 12:00:00"));
    QCOMPARE(found.at(0).type, int(OperationLog::Logout));

    // write takes no store, so it has to reach the instance that the fixture opened. It returns
    // the id of the new entry, which the search by id then uses.
    const int written = OperationLog::write(OperationLog::PtzControl, "admin", "3");
    QVERIFY(written > 0);
    byId.id = written;
    found = fixture.fetch(&SqlNlogDatabase::getSystemLog, byId);
    QCOMPARE(found.size(), 1);
    QCOMPARE(QString(found.at(0).log), QStringLiteral("user admin add new preSet point(3)!"));
    // The time is set inside write and cannot be known here, so it only has to be readable in the
    // log's own format.
    QVERIFY(OperationLog::parseTime(QString(found.at(0).alarmtime)).isValid());
}

// Pages read beside the rows on screen, and the last one from the oldest end,
// hold what the pages at offsets hold, ties in time included.
void NlogStoreTest::operationLogPagesBesideRowsMatchOffsets()
{
    NlogTestStore fixture;
    // 23 rows, three to a second; the one outside the month stays off the pages.
    for (int i = 0; i < 23; ++i) {
        // i / 3 is the second, so three rows share each time and rows 21 and 22 share the last
        // one. Newest first, page two holds the three rows of second 05 and two of the three from
        // 04, so a page border falls inside a tie and time alone cannot tell where to go on.
        SysLogDBInfo row = logEntry(i % 2 ? OperationLog::Login : OperationLog::Logout,
                                    qPrintable(QStringLiteral("2024-05-10 12:00:%1").arg(i / 3, 2, 10, QLatin1Char('0'))));
        QVERIFY(fixture.store->addSystemLog(row));
    }
    SysLogDBInfo outside = logEntry(OperationLog::Login, "2024-06-01 00:00:00");
    QVERIFY(fixture.store->addSystemLog(outside));
    SysLogDBInfo month;
    copyFixedText(month.begin, "2024-05-01 00:00:00");
    copyFixedText(month.end, "2024-05-31 23:59:59");
    const int limit = 5;
    const auto ids = [](const std::vector<SysLogDBInfo> &rows) {
        QList<int> list;
        for (const SysLogDBInfo &row : rows)
            list << row.id;
        return list;
    };
    SqlNlogDatabase *store = fixture.store;
    QCOMPARE(store->countSystemLog(month), qint64(23));
    std::vector<std::vector<SysLogDBInfo>> pages;
    // Offsets 0, 5, 10, 15 and 20 give four full pages and a last one of 3 rows. They are the
    // reference for the walk below.
    for (int offset = 0; offset < 23; offset += limit)
        pages.push_back(store->getSystemLogPage(month, offset, limit));

    // Without a row to start from, reading begins at one end: true starts at the newest row and
    // goes towards older ones, false starts at the oldest.
    std::vector<SysLogDBInfo> shown = store->getSystemLogBeside(month, nullptr, true, limit);
    QCOMPARE(ids(shown), ids(pages.front()));
    for (size_t page = 1; page < pages.size(); ++page) {
        // The pointer refers to a row in the vector being replaced. That works because the call
        // has finished reading it before the result is assigned.
        shown = store->getSystemLogBeside(month, &shown.back(), true, limit);
        QCOMPARE(ids(shown), ids(pages[page]));
    }
    // shown is the last page by now and nothing is older than its last row, so the answer is
    // empty.
    QCOMPARE(ids(store->getSystemLogBeside(month, &shown.back(), true, limit)), QList<int>());
    // Read from the oldest end, yet in the same newest-first order as other pages. The limit is 3
    // because 23 rows leave 3 for the last page; with 5, two rows of the page before would come
    // along.
    QCOMPARE(ids(store->getSystemLogBeside(month, nullptr, false, 3)), ids(pages.back()));
    // shown still holds the last page from the walk forward, so the first step back gives the page
    // before it. The loop ends at 1, which keeps page - 1 within range for the unsigned index.
    for (size_t page = pages.size() - 1; page > 0; --page) {
        shown = store->getSystemLogBeside(month, &shown.front(), false, limit);
        QCOMPARE(ids(shown), ids(pages[page - 1]));
    }
}

void NlogStoreTest::operationLogTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");

    // Types are given as numbers and not by constant name. The number is what a log row keeps, so
    // renumbering the constants would change the meaning of stored rows and fails here.
    QTest::newRow("login") << 1001 << "admin" << "" << "user admin succeed to login system!";
    QTest::newRow("logout") << 1002 << "admin" << "" << "user admin succeed to logout system!";
    QTest::newRow("shutdown") << 1003 << "admin" << "" << "user admin succeed to shutdown the app!";
    QTest::newRow("download") << 1004 << "admin" << "cam1" << "user admin add new download(cam1) task!";
    QTest::newRow("preset") << 1005 << "admin" << "7" << "user admin add new preSet point(7)!";
    QTest::newRow("plan") << 1006 << "admin" << "Lobby" << "user admin add new plan config(Lobby)!";
    // The %2 belongs to the user name. Filling in user and item one after the other would also
    // replace it and turn a%2b into axb, so both have to go in at once.
    QTest::newRow("placeholder in user name") << 1004 << "a%2b" << "x" << "user a%2b add new download(x) task!";
    // A number without a text of its own gives an empty string, not an error or a generic message.
    QTest::newRow("unknown type") << 1007 << "admin" << "" << "";
}

void NlogStoreTest::operationLogTexts()
{
    QFETCH(int, type);
    QFETCH(QString, user);
    QFETCH(QString, item);
    QFETCH(QString, text);
    QCOMPARE(OperationLog::text(type, user, item), text);
}

// Provides a QCoreApplication without any GUI, which is enough for Qt to load its SQL driver
// plugin.
QTEST_GUILESS_MAIN(NlogStoreTest)
#include "tst_nlog_store.moc"
