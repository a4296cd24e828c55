// The visitor store on a real SQLite file: next keys, organisation subtrees,
// person rows with their features, visit queries with bound values, and each
// object's own connection.

#include "TestDataFolder.h"

#include "visitor/SqlVistorDatabase.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <limits>
#include <memory>

namespace {

// Builds a person whose certificate, company and photo path all derive from the id, so a row read
// back can be tied to its person. The first feature byte equals featureValue, which lets a test
// see whether the feature was loaded and whose it is.
perinfo person(int personId, const QString &name, int org, int featureValue = 0)
{
    perinfo p;
    p.personId = personId;
    VisitorText::write(p.name, name);
    p.sex = 1;
    p.org = org;
    p.type = 2;
    VisitorText::write(p.certificate, QStringLiteral("C%1").arg(personId));
    VisitorText::write(p.company, QStringLiteral("Unit %1").arg(personId));
    VisitorText::write(p.picturePath, QStringLiteral("/data/facedb/%1.jpg").arg(personId));
    // Sixteen bytes are four feature values of four bytes each, matching the count of 4 that most
    // tests pass to addPersonInfo.
    for (int i = 0; i < 16; ++i)
        p.characterCode[i] = uint8_t(featureValue + i);
    return p;
}

// Every visit carries person id 1, so a query that tells visits apart by id cannot be relying on
// the person.
vistorinfo visit(const QString &name, int passReason, const QString &time)
{
    vistorinfo v;
    v.personId = 1;
    VisitorText::write(v.name, name);
    v.passReason = passReason;
    VisitorText::write(v.visitTime, time);
    VisitorText::write(v.visitReason, QStringLiteral("meeting"));
    return v;
}

// Runs one visit query and returns the names in the order the store delivered them. The store
// allocates the row buffer and the caller must give it back through freeBuffer.
QStringList namesOf(SqlVistorDatabase &store, const VistorDBInfo &filter)
{
    // The pointer has to start as null, because getVistorRecord runs no query when it is handed a
    // buffer already in use.
    VistorDBInfo *rows = nullptr;
    int count = 0;
    store.getVistorRecord(filter, &rows, count);
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << VisitorText::read(rows[i].name);
    // The names were copied into the list above, so nothing refers to the buffer once it is freed.
    SqlVistorDatabase::freeBuffer(rows, count);
    return names;
}

} // namespace

// Tests create a TestDataFolder before any store, since the store opens its database file in that
// folder. Locals are destroyed in reverse order, so a local store goes before its folder does.
// Most tests use a store of their own; those that call instance() share one object, which has to
// be released between tests.
class TestVisitorStore : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after every test method and after each data row, so a shared store made
    // in one run is not carried into the next.
    void cleanup() { SqlVistorDatabase::release(); }
    void nextKey_data();
    void nextKey();
    void deletingOrganisationRemovesSubtreeAndKeepsPersons();
    void featureRoundTrip_data();
    void featureRoundTrip();
    void overlongTextsReadBackCut();
    void personLookupById();
    void personListsByOrganisation();
    void personPagesOfAnOrganisation_data();
    void personPagesOfAnOrganisation();
    void visitQuery_data();
    void visitQuery();
    void visitQueryWithBufferInUseRunsNothing();
    void fileIsOwnerOnly();
    void ownConnectionsDoNotDisturbEachOther();
};

void TestVisitorStore::nextKey_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("next");
    QTest::newRow("empty") << QList<int>{} << 1;
    QTest::newRow("3 and 7") << QList<int>{3, 7} << 8;
    QTest::newRow("7 then 3") << QList<int>{7, 3} << 8;
    // Negative keys do not count towards the largest, so numbering still starts at 1 and not at 0.
    QTest::newRow("only negatives") << QList<int>{-1, -5} << 1;
    QTest::newRow("negative and 2") << QList<int>{-9, 2} << 3;
    // No int follows the largest one: a new key must not wrap to a negative one.
    QTest::newRow("2 and the largest int") << QList<int>{2, std::numeric_limits<int>::max()} << 3;
}

void TestVisitorStore::nextKey()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, next);
    TestDataFolder folder;
    SqlVistorDatabase store;
    for (int key : keys) {
        // The same key goes into both tables, so a single expected value checks organisation and
        // person numbering alike.
        QCOMPARE(store.addOrg("org", key, 0), 0);
        QCOMPARE(store.addPersonInfo(person(key, QStringLiteral("p"), 1), 4), 0);
    }
    QCOMPARE(store.getNextOrgId(), next);
    QCOMPARE(store.getNextPersonId(), next);
}

void TestVisitorStore::deletingOrganisationRemovesSubtreeAndKeepsPersons()
{
    TestDataFolder folder;
    SqlVistorDatabase store;
    // 1 -> {2 -> {4}, 3}; 5 stands apart.
    const QList<ginfo> orgs = {{1, 0, "A"}, {2, 1, "B"}, {3, 1, "C"}, {4, 2, "D"}, {5, 0, "E"}};
    for (const ginfo &org : orgs)
        QCOMPARE(store.addOrg(org.name.toUtf8(), org.orgId, org.parentId), 0);
    for (int org = 1; org <= 5; ++org)
        QCOMPARE(store.addPersonInfo(person(org, QStringLiteral("in %1").arg(org), org), 4), 0);

    // Removing 1 must also reach 4, which is a child of 2 and not of 1 itself. Deleting only the
    // direct children would leave 4 in the list beside 5.
    QCOMPARE(store.delOrg(1), 0);

    QList<ginfo> left;
    store.getOrgList(left);
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().orgId, 5);
    QList<perinfo> persons;
    // Persons keep the number of an organisation that no longer exists. Called without an
    // organisation, getPersonRecord lists them all, here in the order they were added.
    QCOMPARE(store.getPersonRecord(persons), 0);
    QCOMPARE(persons.size(), 5);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(persons[i].org, i + 1);
}

void TestVisitorStore::featureRoundTrip_data()
{
    QTest::addColumn<int>("featureCount");
    QTest::addColumn<int>("storedBytes");
    // A feature value takes four bytes, so 128 of them are stored as 512.
    QTest::newRow("128 values") << 128 << 512;
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("whole field") << 4096 << 16384;
    // 5000 values would need 20000 bytes, more than the record's array holds, so the count has to
    // be limited before the bytes are read from it.
    QTest::newRow("over the field, clamped") << 5000 << 16384;
}

void TestVisitorStore::featureRoundTrip()
{
    QFETCH(int, featureCount);
    QFETCH(int, storedBytes);
    TestDataFolder folder;
    SqlVistorDatabase store;
    perinfo written = person(1, QStringLiteral("Alice"), 1);
    // The whole array is filled, even where fewer values are stored. Because 7 is odd, the pattern
    // repeats only after 256 bytes, so shifted data would show up as a mismatch.
    for (int i = 0; i < perinfo::kFeatureBytes; ++i)
        written.characterCode[i] = uint8_t(i * 7 + 1);
    QCOMPARE(store.addPersonInfo(written, featureCount), 0);

    // Reading through the store's own connection with plain SQL shows the size in the table
    // itself, independent of how getPersonInfoById fills the record.
    QSqlQuery raw(QSqlDatabase::database(store.connectionName()));
    QVERIFY(raw.exec("select length(characterCode) from table_person"));
    QVERIFY(raw.next());
    QCOMPARE(raw.value(0).toInt(), storedBytes);

    perinfo read;
    QVERIFY(store.getPersonInfoById(read, 1));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(read.characterCode), storedBytes),
             QByteArray(reinterpret_cast<const char *>(written.characterCode), storedBytes));
    // Bytes beyond the stored part must be zero in the record read back. They were not zero in the
    // one written, so this also shows that nothing past the given count was saved.
    const QByteArray rest(reinterpret_cast<const char *>(read.characterCode) + storedBytes,
                          perinfo::kFeatureBytes - storedBytes);
    QCOMPARE(rest, QByteArray(perinfo::kFeatureBytes - storedBytes, '\0'));
}

void TestVisitorStore::overlongTextsReadBackCut()
{
    TestDataFolder folder;
    SqlVistorDatabase store;
    // Rows written by another program may hold more than the record's fields.
    QSqlQuery raw(QSqlDatabase::database(store.connectionName()));
    // The note column is left out of the insert, so the row also covers a missing value, which is
    // expected to read back as empty text.
    raw.prepare("insert into table_person (personId,name,sex,org,type,certificate,company,characterCode,picturePath)"
                " values (1, ?, 0, 1, 1, ?, 'u', ?, ?)");
    const QString longName = QString(30, QChar(0x5F20)); // 90 bytes of UTF-8
    raw.addBindValue(longName);
    raw.addBindValue(QString(100, QLatin1Char('9')));
    raw.addBindValue(QByteArray(20000, '\x5a'));
    raw.addBindValue(QString(300, QLatin1Char('p')));
    QVERIFY(raw.exec());

    perinfo read;
    QVERIFY(store.getPersonInfoById(read, 1));
    // Twenty-one characters of three bytes make 63, which leaves one byte for the terminator in a
    // 64-byte field. A twenty-second would need 66.
    QCOMPARE(VisitorText::read(read.name), QString(21, QChar(0x5F20)));
    QCOMPARE(VisitorText::read(read.certificate), QString(63, QLatin1Char('9')));
    QCOMPARE(VisitorText::read(read.picturePath), QString(255, QLatin1Char('p')));
    // The feature is raw bytes without a terminator, so even the last byte of the field holds data
    // from the 20000 stored.
    QCOMPARE(read.characterCode[perinfo::kFeatureBytes - 1], uint8_t(0x5a));
    QCOMPARE(read.note[0], '\0');

    // The list is filled by a different call from the lookup by id, so the same cut has to be
    // checked here too.
    QList<perinfo> listed;
    QCOMPARE(store.getPersonRecord(listed, 1), 0);
    QCOMPARE(listed.size(), 1);
    QCOMPARE(VisitorText::read(listed.first().name), QString(21, QChar(0x5F20)));
}

void TestVisitorStore::personLookupById()
{
    TestDataFolder folder;
    SqlVistorDatabase store;
    QCOMPARE(store.addPersonInfo(person(4, QStringLiteral("first"), 1, 10), 4), 0);
    // The store accepts a second row with the same person id. The lookup then has to settle on one
    // of them, and it is the row added first.
    QCOMPARE(store.addPersonInfo(person(4, QStringLiteral("second"), 2, 20), 4), 0);
    QCOMPARE(store.addPersonInfo(person(5, QStringLiteral("other"), 1, 30), 4), 0);

    perinfo found;
    QVERIFY(store.getPersonInfoById(found, 4));
    QCOMPARE(VisitorText::read(found.name), QStringLiteral("first"));
    QCOMPARE(found.org, 1);
    QCOMPARE(found.characterCode[0], uint8_t(10));
    QCOMPARE(VisitorText::read(found.picturePath), QStringLiteral("/data/facedb/4.jpg"));

    perinfo untouched;
    VisitorText::write(untouched.name, QStringLiteral("keep"));
    // A lookup that finds nothing returns false and leaves the caller's record as it was,
    // including the default person id of -1.
    QVERIFY(!store.getPersonInfoById(untouched, 99));
    QCOMPARE(VisitorText::read(untouched.name), QStringLiteral("keep"));
    QCOMPARE(untouched.personId, -1);
}

void TestVisitorStore::personListsByOrganisation()
{
    TestDataFolder folder;
    SqlVistorDatabase store;
    QCOMPARE(store.addPersonInfo(person(1, QStringLiteral("a"), 3, 1), 4), 0);
    QCOMPARE(store.addPersonInfo(person(2, QStringLiteral("black"), -1, 2), 4), 0);
    QCOMPARE(store.addPersonInfo(person(3, QStringLiteral("b"), 3, 3), 4), 0);

    QList<perinfo> ofOrg;
    QCOMPARE(store.getPersonRecord(ofOrg, 3), 0);
    QCOMPARE(ofOrg.size(), 2);
    QCOMPARE(ofOrg[1].personId, 3);
    // Listed without features or photo paths.
    QCOMPARE(ofOrg[0].characterCode[0], uint8_t(0));
    QCOMPARE(ofOrg[0].picturePath[0], '\0');

    // Organisation -1 holds the blacklist and is a real filter value, so it must not be mistaken
    // for a request to list everyone.
    QList<perinfo> blacklist;
    QCOMPARE(store.getPersonRecord(blacklist, -1), 0);
    QCOMPARE(blacklist.size(), 1);
    QCOMPARE(VisitorText::read(blacklist.first().name), QStringLiteral("black"));

    // The list starts with one entry to show that results are appended: the kept one and three
    // from the store make 4. Index 2 is therefore person 2, whose feature is loaded here, unlike
    // in the listing by organisation.
    QList<perinfo> all{person(9, QStringLiteral("kept"), 1)};
    QCOMPARE(store.getPersonRecord(all), 0);
    QCOMPARE(all.size(), 4);
    QCOMPARE(all[2].characterCode[0], uint8_t(2));
}

void TestVisitorStore::personPagesOfAnOrganisation_data()
{
    QTest::addColumn<int>("org");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QList<int>>("persons");
    QTest::newRow("first page") << 3 << 0 << 2 << QList<int>{1, 3};
    // The offset counts rows, not pages. Organisation 3 has persons 1, 3, 5, 7 and 9, so offset 4
    // leaves only 9.
    QTest::newRow("last page, short") << 3 << 4 << 2 << QList<int>{9};
    // An offset equal to the number of persons gives an empty page and still returns 0, the
    // success value.
    QTest::newRow("past the end") << 3 << 5 << 2 << QList<int>{};
    QTest::newRow("blacklist") << -1 << 0 << 10 << QList<int>{2};
    QTest::newRow("no such organisation") << 8 << 0 << 10 << QList<int>{};
}

void TestVisitorStore::personPagesOfAnOrganisation()
{
    QFETCH(int, org);
    QFETCH(int, offset);
    QFETCH(int, limit);
    QFETCH(QList<int>, persons);
    TestDataFolder folder;
    SqlVistorDatabase store;
    // Each pair is a person id and its organisation. The id also serves as the feature value, so
    // it is never zero and a zero in the listing proves that the feature was left out.
    for (const auto &row : {std::make_pair(1, 3), std::make_pair(2, -1), std::make_pair(3, 3), std::make_pair(5, 3),
                            std::make_pair(6, 4), std::make_pair(7, 3), std::make_pair(9, 3)})
        QCOMPARE(store.addPersonInfo(person(row.first, QStringLiteral("p%1").arg(row.first), row.second, row.first), 4),
                 0);
    QCOMPARE(store.countPersons(3), 5);
    QList<perinfo> page;
    QCOMPARE(store.getPersonPage(page, org, offset, limit), 0);
    QList<int> ids;
    for (const perinfo &listed : page) {
        ids << listed.personId;
        QCOMPARE(VisitorText::read(listed.name), QStringLiteral("p%1").arg(listed.personId));
        QCOMPARE(listed.org, org);
        // Without the feature.
        QCOMPARE(listed.characterCode[0], uint8_t(0));
    }
    QCOMPARE(ids, persons);
}

void TestVisitorStore::visitQuery_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("passReason");
    QTest::addColumn<QString>("begin");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("names");
    // A zero or an empty text switches its term off. The order follows the visit time and not the
    // insertion: the visit called name is added third but has the earliest time, so it comes last.
    QTest::newRow("default: all, latest first")
        << 0 << "" << 0 << "" << "" << QStringList{"Carol", "O\"Brien", "Bob", "Alice", "name"};
    QTest::newRow("pass reason 2") << 0 << "" << 2 << "" << "" << QStringList{"Bob"};
    // The id is that of the visit row, numbered as added, so 2 is Bob even though all visits share
    // person id 1.
    QTest::newRow("by id") << 2 << "" << 0 << "" << "" << QStringList{"Bob"};
    QTest::newRow("quote matched literally") << 0 << "O\"Brien" << 0 << "" << "" << QStringList{"O\"Brien"};
    // Pasted into the statement, this text would close the literal and add a condition that is
    // true for every row. As a bound value it is merely a name that nobody has.
    QTest::newRow("injected quote finds nothing")
        << 0 << "x\" or \"1\"=\"1" << 0 << "" << "" << QStringList{};
    // SQLite takes a double-quoted word that matches a column as that column, so a name quoted
    // into the statement would compare the column with itself and match every visit.
    QTest::newRow("column name is only a name") << 0 << "name" << 0 << "" << "" << QStringList{"name"};
    QTest::newRow("time span") << 0 << "" << 0 << "2024-01-02 00:00:00" << "2024-01-03 23:59:59"
                               << QStringList{"O\"Brien", "Bob"};
    // All terms must hold together, and only the fourth visit meets them: Carol's pass reason is
    // 3, and Alice has reason 1 but another id and name.
    QTest::newRow("every term") << 4 << "O\"Brien" << 1 << "2024-01-01 00:00:00" << "2024-12-31 00:00:00"
                                << QStringList{"O\"Brien"};
}

void TestVisitorStore::visitQuery()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(int, passReason);
    QFETCH(QString, begin);
    QFETCH(QString, end);
    QFETCH(QStringList, names);
    TestDataFolder folder;
    SqlVistorDatabase store;
    // The order of these inserts fixes the row ids 1 to 5 that the id filters in the table refer
    // to, so a new visit belongs at the end.
    QVERIFY(store.addVistorInfo(visit("Alice", 1, "2024-01-01 08:00:00")));
    QVERIFY(store.addVistorInfo(visit("Bob", 2, "2024-01-02 08:00:00")));
    QVERIFY(store.addVistorInfo(visit("name", 4, "2023-12-31 08:00:00")));
    QVERIFY(store.addVistorInfo(visit("O\"Brien", 1, "2024-01-03 08:00:00")));
    QVERIFY(store.addVistorInfo(visit("Carol", 3, "2024-01-04 08:00:00")));

    VistorDBInfo filter;
    filter.id = id;
    VisitorText::write(filter.name, name);
    filter.passReason = passReason;
    VisitorText::write(filter.begin, begin);
    VisitorText::write(filter.end, end);
    QCOMPARE(namesOf(store, filter), names);
}

void TestVisitorStore::visitQueryWithBufferInUseRunsNothing()
{
    TestDataFolder folder;
    SqlVistorDatabase store;
    QVERIFY(store.addVistorInfo(visit("Alice", 1, "2024-01-01 08:00:00")));
    VistorDBInfo filter;
    VistorDBInfo *rows = nullptr;
    int count = 0;
    // The return value is the number of rows found, and the call sets rows to a newly allocated
    // buffer.
    QCOMPARE(store.getVistorRecord(filter, &rows, count), 1);
    VistorDBInfo *previous = rows;
    // With rows still pointing at the first result, the call must return 0 and neither replace nor
    // overwrite it. Otherwise the first buffer would be lost to the caller; the same pointer and
    // the intact texts below show that it is kept.
    QCOMPARE(store.getVistorRecord(filter, &rows, count), 0);
    QCOMPARE(rows, previous);
    QCOMPARE(VisitorText::read(rows[0].visitTime), QStringLiteral("2024-01-01 08:00:00"));
    QCOMPARE(VisitorText::read(rows[0].visitReason), QStringLiteral("meeting"));
    SqlVistorDatabase::freeBuffer(rows, count);
}

void TestVisitorStore::fileIsOwnerOnly()
{
    TestDataFolder folder;
    // Asking for the shared store is enough to create the database file, whose permissions are
    // then read from disk.
    SqlVistorDatabase::instance();
    const QFile::Permissions permissions = QFile::permissions(folder.filePath("vistorsystem.db"));
    QVERIFY(permissions & QFile::ReadOwner);
    QVERIFY(permissions & QFile::WriteOwner);
    QVERIFY(!(permissions & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)));
}

void TestVisitorStore::ownConnectionsDoNotDisturbEachOther()
{
    TestDataFolder folder;
    SqlVistorDatabase *shared = SqlVistorDatabase::instance();
    QCOMPARE(shared->addOrg("A", 1, 0), 0);
    {
        // The registration page's object reconnects and disconnects around each match.
        SqlVistorDatabase own;
        // Qt identifies a database connection by its name, so two objects sharing a name would
        // also share being opened and closed.
        QVERIFY(own.connectionName() != shared->connectionName());
        // The constructor has already connected, so connecting again reports false. Only after a
        // disconnect does the call open the file and return true.
        QVERIFY(!own.connectSqlite());
        own.disconnectSqlite();
        QVERIFY(own.connectSqlite());
        QList<ginfo> orgs;
        own.getOrgList(orgs);
        // Both connections work on the same file, so the organisation added through the shared
        // object is visible here.
        QCOMPARE(orgs.size(), 1);
        QVERIFY(shared->isOpen());
    }
    // The local object has been destroyed by now, and its destructor must close only its own
    // connection. The insert that follows shows that the shared one still works and does not
    // merely report itself open.
    QVERIFY(shared->isOpen());
    QCOMPARE(SqlVistorDatabase::instance(), shared);
    QCOMPARE(shared->addOrg("B", 2, 1), 0);
    QList<ginfo> orgs;
    shared->getOrgList(orgs);
    QCOMPARE(orgs.size(), 2);
}

QTEST_GUILESS_MAIN(TestVisitorStore)
#include "tst_visitor_store.moc"
