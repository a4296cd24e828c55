/*
 * Tests the plan archive, a single file that carries the plan store and the device store behind a
 * 16-byte header with their sizes. An export is written and read back, then damaged files and
 * targets that would overwrite the program's own data are offered and must be refused. An import
 * takes two steps: stage puts the new stores beside the current ones, and swapStaged exchanges
 * them at the next start. Each test works in a TestDataFolder of its own, where store names given
 * without a path are also looked up. Most checks compare whole files byte for byte, so an unwanted
 * change to a store shows up.
 */
#include "plan/PlanArchive.h"

#include "TestDataFolder.h"
#include "plan_fixture.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtEndian>
#include <QtTest>

class PlanArchiveTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTripIsByteExact_data();
    void roundTripIsByteExact();
    void exportFailureKeepsOlderFile();
    void ownFilesAreRefused_data();
    void ownFilesAreRefused();
    void refusedFiles_data();
    void refusedFiles();
    void stagedImportSwappedAtNextStart();
    void incompleteStageIsThrownAway();
    void failedSwapKeepsBothStores();
};

namespace {

// The two lists share no table name. In the swapped case both parts are sound SQLite files of the
// right size, so their tables are what tells them apart.
const QStringList kPlanTables{"EventPlan", "EPChannel", "EPLinkChannel"};
const QStringList kDeviceTables{"DeviceTable", "ChannelTable", "GroupTable", "ChanBindGroupTable"};

// A SQLite file with the tables and a row of its own, then padding bytes so that
// the file has an exact size (SQLite ignores what lies past its last page).
QByteArray makeStore(const QString &path, const QStringList &tables, const QString &mark, int padding = 0)
{
    // A file left under this name would already hold the tables, and the create statements would
    // fail.
    QFile::remove(path);
    {
        // The inner block ends the lives of the query and the database object before
        // removeDatabase is called; Qt warns that a connection is still in use when one of them is
        // alive at that point.
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "archive-test-store");
        database.setDatabaseName(path);
        database.open();
        QSqlQuery query(database);
        for (const QString &table : tables)
            query.exec(QStringLiteral("create table %1(ID INT, Name TEXT)").arg(table));
        // Only the first table gets a row. The mark in it makes an old and a new store differ in
        // content.
        query.exec(QStringLiteral("insert into %1 values(1, '%2')").arg(tables.first(), mark));
        database.close();
    }
    QSqlDatabase::removeDatabase("archive-test-store");
    QFile file(path);
    // Padding is added after the connection is closed, so SQLite does not write to the file any
    // more and the bytes returned below are its final content.
    file.open(QIODevice::Append);
    file.write(QByteArray(padding, '\x5a'));
    file.close();
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Replaces whatever the file held. A failing QVERIFY returns from this helper only: the test is
// marked as failed, but its caller runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Two signed 64-bit sizes, little-endian, plan store first and device store second. A size of 4096
// is stored as the bytes 00 10 followed by six zeros. Negative values are accepted, because the
// refusal tests need them.
QByteArray header(qint64 first, qint64 second)
{
    QByteArray bytes(16, '\0');
    qToLittleEndian<qint64>(first, bytes.data());
    qToLittleEndian<qint64>(second, bytes.data() + 8);
    return bytes;
}

} // namespace

void PlanArchiveTest::roundTripIsByteExact_data()
{
    QTest::addColumn<int>("planPadding");
    QTest::addColumn<bool>("deviceStoreEmpty");

    // SQLite files are whole 4096-byte pages: the padding reaches 1024 x k and 1024 x k + 1.
    QTest::newRow("1024 x k bytes") << 1024 << false;
    QTest::newRow("1024 x k + 1 bytes") << 1025 << false;
    // The second size in the header is 0 here. An empty device store is a valid part, and reading
    // it must succeed.
    QTest::newRow("page multiple, empty device store") << 0 << true;
    QTest::newRow("one byte past a page") << 1 << false;
}

void PlanArchiveTest::roundTripIsByteExact()
{
    QFETCH(int, planPadding);
    QFETCH(bool, deviceStoreEmpty);
    TestDataFolder folder;
    const QByteArray plans = makeStore(folder.filePath("EPDB.db"), kPlanTables, "plan", planPadding);
    QByteArray devices;
    if (deviceStoreEmpty)
        writeFile(folder.filePath("Source.db"), devices);
    else
        devices = makeStore(folder.filePath("Source.db"), kDeviceTables, "device", 3);
    // Confirms the fixture itself: the SQLite part is a multiple of 1024, so with 1025 bytes of
    // padding the remainder is 1. A different page layout would show here and not as a puzzling
    // failure later.
    QCOMPARE(plans.size() % 1024, planPadding % 1024);

    const QString target = folder.filePath("EPDB.ep");
    QString error;
    QVERIFY2(PlanArchive::write(target, "EPDB.db", "Source.db", &error), qPrintable(error));
    const QByteArray file = PlanFixture::fileContents(target);
    QCOMPARE(file, header(plans.size(), devices.size()) + plans + devices);
    // The export must not be readable by the group or by others, so masking those two bits has to
    // leave nothing.
    QCOMPARE(QFile::permissions(target) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

    PlanArchive::Parts parts;
    QVERIFY2(PlanArchive::read(target, &parts, &error), qPrintable(error));
    QCOMPARE(parts.planStore, plans);
    QCOMPARE(parts.deviceStore, devices);

    // A file with a tail beyond its two parts reads the same.
    writeFile(target, file + QByteArray(5000, 'x'));
    // The sizes in the header, not the length of the file, decide where the parts end, so the 5000
    // extra bytes are ignored.
    QVERIFY(PlanArchive::read(target, &parts, &error));
    QCOMPARE(parts.planStore, plans);
}

void PlanArchiveTest::exportFailureKeepsOlderFile()
{
    TestDataFolder folder;
    makeStore(folder.filePath("EPDB.db"), kPlanTables, "plan");
    const QString target = folder.filePath("old.ep");
    writeFile(target, "an older export");

    QString error;
    QVERIFY(!PlanArchive::write(target, "EPDB.db", "Source.db", &error)); // no device store
    QVERIFY(!error.isEmpty());
    // The older export must survive with its content, so a failed write may not truncate the
    // target first.
    QCOMPARE(PlanFixture::fileContents(target), QByteArray("an older export"));
    // The two files are EPDB.db and old.ep. Hidden files are counted too, so a temporary file left
    // behind by the failed export would be noticed.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    error.clear();
    // Both store names point to the existing EPDB.db, which rules out a missing store as the
    // cause. What fails is the target, whose folder does not exist.
    QVERIFY(!PlanArchive::write(folder.filePath("missing/x.ep"), "EPDB.db", "EPDB.db", &error));
    QVERIFY(!error.isEmpty());
}

void PlanArchiveTest::ownFilesAreRefused_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("refused");

    QTest::newRow("plan store") << "EPDB.db" << true;
    QTest::newRow("device store") << "Source.db" << true;
    QTest::newRow("event store") << "zozarudaz.db" << true;
    // The test never creates this file, so the refusal cannot depend on finding something to
    // overwrite.
    QTest::newRow("store not made yet") << "PlanView.db" << true;
    QTest::newRow("upper-case suffix") << "Source.DB" << true;
    QTest::newRow("journal of a store") << "EPDB.db-journal" << true;
    // The folder elsewhere is really created by the test, so this path leads back to the device
    // store although its text differs.
    QTest::newRow("round-about path") << "elsewhere/../Source.db" << true;
    // The name ends in .ep like an accepted plan file, but the link leads to Source.db and writing
    // through it would hit the store.
    QTest::newRow("link to a store") << "link.ep" << true;
    // The link points to the data folder itself, so the plan store is reached through a path that
    // looks like another folder.
    QTest::newRow("link to the folder") << "folder-link/EPDB.db" << true;
    QTest::newRow("settings") << "config.ini" << true;
    QTest::newRow("login settings not made yet") << "loginconfig.txt" << true;
    QTest::newRow("language list") << "language.ini" << true;
    QTest::newRow("skin settings") << "Theme/tc.ini" << true;
    QTest::newRow("staged import") << "EPDB.db.import" << true;
    QTest::newRow("import marker") << "plan-import.ready" << true;
    QTest::newRow("any other file of the folder") << "README" << true;
    QTest::newRow("plan file") << "EPDB.ep" << false;
    QTest::newRow("earlier plan file") << "old.ep" << false;
    // A store's name alone is no ground for refusal: in another folder the same name is an
    // ordinary target.
    QTest::newRow("store name elsewhere") << "elsewhere/EPDB.db" << false;
}

void PlanArchiveTest::ownFilesAreRefused()
{
    QFETCH(QString, target);
    QFETCH(bool, refused);
    TestDataFolder folder;
    const QByteArray plans = makeStore(folder.filePath("EPDB.db"), kPlanTables, "plan");
    const QByteArray devices = makeStore(folder.filePath("Source.db"), kDeviceTables, "device");
    writeFile(folder.filePath("zozarudaz.db"), "events");
    const QStringList kept{"config.ini", "language.ini", "Theme/tc.ini", "README"};
    QVERIFY(QDir(folder.path()).mkdir("Theme"));
    for (const QString &file : kept)
        writeFile(folder.filePath(file), file.toUtf8());
    writeFile(folder.filePath("old.ep"), "an older export");
    QVERIFY(QDir(folder.path()).mkdir("elsewhere"));
    QVERIFY(QFile::link(folder.filePath("Source.db"), folder.filePath("link.ep")));
    QVERIFY(QFile::link(folder.path(), folder.filePath("folder-link")));

    const auto files = [&folder] {
        // Hidden entries, system entries and folders are listed as well, so that a stray file or
        // link from a refused write changes the list. Only the top level is covered.
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const QStringList before = files();

    QString error;
    QCOMPARE(PlanArchive::write(target, "EPDB.db", "Source.db", &error), !refused);
    // The error text has to be set exactly when write fails; a successful export leaves it empty.
    QCOMPARE(error.isEmpty(), !refused);
    QCOMPARE(PlanFixture::fileContents(folder.filePath("EPDB.db")), plans);
    QCOMPARE(PlanFixture::fileContents(folder.filePath("Source.db")), devices);
    QCOMPARE(PlanFixture::fileContents(folder.filePath("zozarudaz.db")), QByteArray("events"));
    for (const QString &file : kept)
        QCOMPARE(PlanFixture::fileContents(folder.filePath(file)), file.toUtf8());
    // A refused write adds or removes nothing in the folder. An accepted one must hold the header
    // and both stores, read here through the same relative target.
    if (refused)
        QCOMPARE(files(), before);
    else
        QCOMPARE(PlanFixture::fileContents(folder.filePath(target)), header(plans.size(), devices.size()) + plans + devices);
}

void PlanArchiveTest::refusedFiles_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("shorter than the header") << "short header";
    QTest::newRow("truncated") << "truncated";
    // A negative size makes the total smaller than the file, so comparing only the total with the
    // file length would let it through.
    QTest::newRow("negative first size") << "negative first";
    QTest::newRow("negative second size") << "negative second";
    // Both sizes are the largest qint64. Their sum does not fit in 64 bits, so a bounds check that
    // simply adds them cannot be relied on.
    QTest::newRow("sizes beyond the file") << "huge";
    // The header is consistent here, 100 bytes and 0 bytes, so only the content shows that this is
    // no plan store.
    QTest::newRow("foreign bytes") << "foreign";
    QTest::newRow("stores swapped") << "swapped";
    QTest::newRow("damaged page") << "damaged";
}

void PlanArchiveTest::refusedFiles()
{
    QFETCH(QString, kind);
    TestDataFolder folder;
    const QByteArray plans = makeStore(folder.filePath("EPDB.db"), kPlanTables, "plan");
    const QByteArray devices = makeStore(folder.filePath("Source.db"), kDeviceTables, "device");
    const QByteArray good = header(plans.size(), devices.size()) + plans + devices;

    QByteArray file;
    // Twelve bytes hold the first size and only half of the second.
    if (kind == "short header")
        file = good.left(12);
    else if (kind == "truncated")
        file = good.left(good.size() - 1);
    else if (kind == "negative first")
        file = header(-1, devices.size()) + plans + devices;
    else if (kind == "negative second")
        file = header(plans.size(), -4096) + plans + devices;
    else if (kind == "huge")
        file = header(std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()) + plans + devices;
    else if (kind == "foreign")
        file = header(100, 0) + QByteArray(100, 'q');
    else if (kind == "swapped")
        file = header(devices.size(), plans.size()) + devices + plans;
    else if (kind == "damaged") {
        QByteArray broken = plans;
        // The first 4096-byte page stays whole, including SQLite's file signature, and the pages
        // after it, which hold the tables, are overwritten. Looking at the start of the file is
        // therefore not enough to find the damage.
        for (int i = 4096; i < broken.size(); ++i)
            broken[i] = char(0xEE);
        file = header(broken.size(), devices.size()) + broken + devices;
    }
    writeFile(folder.filePath("bad.ep"), file);

    PlanArchive::Parts parts;
    QString reason;
    QVERIFY(!PlanArchive::read(folder.filePath("bad.ep"), &parts, &reason));
    QVERIFY(!reason.isEmpty());
    // Neither part may be handed out after a failure, even where one of them was intact, as the
    // plan store is in the truncated file.
    QVERIFY(parts.planStore.isEmpty() && parts.deviceStore.isEmpty());
    QCOMPARE(PlanFixture::fileContents(folder.filePath("EPDB.db")), plans);
    QCOMPARE(PlanFixture::fileContents(folder.filePath("Source.db")), devices);
}

void PlanArchiveTest::stagedImportSwappedAtNextStart()
{
    TestDataFolder folder;
    const QByteArray oldPlans = makeStore(folder.filePath("EPDB.db"), kPlanTables, "old plan");
    const QByteArray oldDevices = makeStore(folder.filePath("Source.db"), kDeviceTables, "old device");
    writeFile(folder.filePath("EPDB.db-journal"), "stale journal of the old store");
    PlanArchive::Parts parts;
    // The new stores are built under other names in the same folder, because makeStore would
    // remove the current ones if it were given their names.
    parts.planStore = makeStore(folder.filePath("new-plans"), kPlanTables, "new plan");
    parts.deviceStore = makeStore(folder.filePath("new-devices"), kDeviceTables, "new device");

    QString error;
    QVERIFY2(PlanArchive::stage(parts, folder.path(), &error), qPrintable(error));
    // Staging alone leaves the current stores untouched; they are exchanged only by swapStaged.
    QCOMPARE(PlanFixture::fileContents(folder.filePath("EPDB.db")), oldPlans);
    QCOMPARE(PlanFixture::fileContents(folder.filePath("Source.db")), oldDevices);

    QCOMPARE(PlanArchive::swapStaged(folder.path()), PlanArchive::SwapResult::Swapped);
    QCOMPARE(PlanFixture::fileContents(folder.filePath("EPDB.db")), parts.planStore);
    QCOMPARE(PlanFixture::fileContents(folder.filePath("Source.db")), parts.deviceStore);
    // SQLite takes a journal beside a database as belonging to it. One left from the old store
    // could be applied to the new one, so it has to go with the swap.
    QVERIFY(!QFile::exists(folder.filePath("EPDB.db-journal")));
    // The first swap uses up the stage. A second start finds nothing to do and keeps the imported
    // stores.
    QCOMPARE(PlanArchive::swapStaged(folder.path()), PlanArchive::SwapResult::NothingStaged);
    QCOMPARE(PlanFixture::fileContents(folder.filePath("EPDB.db")), parts.planStore);
}

void PlanArchiveTest::incompleteStageIsThrownAway()
{
    TestDataFolder folder;
    const QByteArray oldPlans = makeStore(folder.filePath("EPDB.db"), kPlanTables, "old plan");
    const QByteArray oldDevices = makeStore(folder.filePath("Source.db"), kDeviceTables, "old device");
    // A stage cut short before its marker: the plan part alone.
    writeFile(folder.filePath("EPDB.db.import"), "half an import");

    // Without the marker the stage does not count as an import, so the result is NothingStaged and
    // not Failed. The leftover part is deleted all the same, as checked below.
    QCOMPARE(PlanArchive::swapStaged(folder.path()), PlanArchive::SwapResult::NothingStaged);
    QCOMPARE(PlanFixture::fileContents(folder.filePath("EPDB.db")), oldPlans);
    QCOMPARE(PlanFixture::fileContents(folder.filePath("Source.db")), oldDevices);
    QVERIFY(!QFile::exists(folder.filePath("EPDB.db.import")));
}

void PlanArchiveTest::failedSwapKeepsBothStores()
{
    TestDataFolder folder;
    const QByteArray oldPlans = makeStore(folder.filePath("EPDB.db"), kPlanTables, "old plan");
    const QByteArray oldDevices = makeStore(folder.filePath("Source.db"), kDeviceTables, "old device");
    PlanArchive::Parts parts;
    parts.planStore = makeStore(folder.filePath("new-plans"), kPlanTables, "new plan");
    QString error;
    // The device part is still empty at this point, and stage accepts it.
    QVERIFY(PlanArchive::stage(parts, folder.path(), &error));
    // The device store cannot be moved aside: a folder stands in the way.
    QVERIFY(QDir(folder.path()).mkpath("Source.db.replaced/blocked"));

    QString reason;
    // The folder at Source.db.replaced is not empty, so neither a rename onto that name nor a
    // plain removal can clear the way.
    QCOMPARE(PlanArchive::swapStaged(folder.path(), &reason), PlanArchive::SwapResult::Failed);
    QVERIFY(reason.contains("Source.db"));
    // Both stores must hold their old bytes, whichever was moved first. New plans beside old
    // devices would be a mixed pair.
    QCOMPARE(PlanFixture::fileContents(folder.filePath("EPDB.db")), oldPlans);
    QCOMPARE(PlanFixture::fileContents(folder.filePath("Source.db")), oldDevices);
    // The failed stage is gone: the next start does not try it again.
    for (const char *staged : {"EPDB.db.import", "Source.db.import", "plan-import.ready"})
        QVERIFY2(!QFile::exists(folder.filePath(staged)), staged);
    QCOMPARE(PlanArchive::swapStaged(folder.path()), PlanArchive::SwapResult::NothingStaged);
    QCOMPARE(PlanFixture::fileContents(folder.filePath("EPDB.db")), oldPlans);
}

// No window system is needed, but Qt's SQL drivers are plugins and need a QCoreApplication, which
// this macro creates.
QTEST_GUILESS_MAIN(PlanArchiveTest)
#include "tst_plan_archive.moc"
