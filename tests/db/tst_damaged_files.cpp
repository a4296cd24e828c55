// A file SQLite finds damaged where a store keeps its data is left unused: the
// store is not ready, its reads find nothing, its writes fail, and not a byte of
// the file changes; the file is noted for the operator. The inputs kept by the
// fuzz runs are replayed here (those only the index check finds, by the store
// that makes it: tests/tvwall).

#include "db/PlanViewDatabase.h"
#include "db/PresetPointDatabase.h"
#include "db/SourceDatabase.h"
#include "db/SqlDeviceDatabase.h"
#include "db/SqlEventDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "db/SqliteFile.h"

#include "TestDataFolder.h"
#include "files_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <functional>

namespace {

// Opens the store on its file the way the client does and says whether it took the file.
struct StoreCase
{
    const char *name;
    const char *fileName;
    std::function<bool()> open;
};

const StoreCase kStores[] = {
    {"devices", "Source.db",
     [] {
         const bool ready = SqlDeviceDatabase::instance()->isReady();
         DeviceDBInfo filter;
         DeviceDBInfo *rows = nullptr;
         int count = 0;
         SqlDeviceDatabase::instance()->getDevice(filter, &rows, count);
         SqlDeviceDatabase::freeBuffer(rows, count);
         SqlDeviceDatabase::release();
         return ready || count > 0;
     }},
    {"events", "zozarudaz.db",
     [] {
         const bool ready = SqlEventDatabase::instance()->isReady();
         SqlEventDatabase::release();
         return ready;
     }},
    {"logs", "qellogs.db",
     [] {
         SqlNlogDatabase *store = SqlNlogDatabase::instance();
         const bool ready = store->isReady();
         SysLogDBInfo entry;
         const bool written = store->addSystemLog(entry);
         SqlNlogDatabase::release();
         return ready || written;
     }},
    {"sources", "Source.db",
     [] {
         SourceDatabase store;
         store.connectSqlite();
         GROUP group;
         group.name = QStringLiteral("hall");
         const bool written = store.createTable() || store.addGroup(group);
         store.disconnectSqlite();
         return written;
     }},
    {"presets", "PresetPoint.db",
     [] {
         PresetPointDatabase store;
         store.connectSqlite();
         const bool written = store.createTable();
         store.disconnectSqlite();
         return written;
     }},
    {"view plans", "PlanView.db",
     [] {
         PlanViewDatabase store;
         store.connectSqlite();
         const bool written = store.createTable();
         store.disconnectSqlite();
         return written;
     }},
};

void writeDamagedBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// Whether the page check alone takes the bytes as a file.
bool pageCheckPasses(const QByteArray &bytes)
{
    TestDataFolder folder;
    const QString fileName = folder.filePath(QStringLiteral("probe.db"));
    writeDamagedBytes(fileName, bytes);
    const bool open = SqliteFile::openReadOnly(QStringLiteral("probe"), fileName).isOpen();
    SqliteFile::remove(QStringLiteral("probe"));
    SqliteFile::takeUnusedFiles();
    return open;
}

QByteArray keptStoreInput(const char *name)
{
    return StoreFiles::readAll(QFINDTESTDATA("../../fuzz/regressions/sqlite_stores/") + QLatin1String(name)).mid(1);
}

} // namespace

class DamagedFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void damagedFileIsLeftUnused_data();
    void damagedFileIsLeftUnused();
    void healthyFileIsUsed();
    void readerGoesWithoutThePageCheck();
    void unusedFilesAreNotedOnceWithTheirReason();
    void fileToldOnceIsNotToldAgain_data();
    void fileToldOnceIsNotToldAgain();
    void indexCheckFindsAKeyMissingFromItsIndex();
};

void DamagedFilesTest::damagedFileIsLeftUnused_data()
{
    QTest::addColumn<int>("store");
    QTest::addColumn<QByteArray>("bytes");

    QList<QPair<QString, QByteArray>> files;
    files.append({QStringLiteral("text file"), QByteArray("[system]\nwidth=1024\nnot a database at all, but long enough\n")});
    files.append({QStringLiteral("header of a database only"),
                  QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\x01') + QByteArray(412, '\0')});
    // Kept fuzz inputs: one byte naming the store the run used, then the file.
    const QDir kept(QFINDTESTDATA("../../fuzz/regressions/sqlite_stores"));
    QVERIFY(kept.exists());
    const QStringList names = kept.entryList(QDir::Files);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names) {
        const QByteArray bytes = StoreFiles::readAll(kept.filePath(name)).mid(1);
        if (pageCheckPasses(bytes))
            continue;
        files.append({QStringLiteral("kept ") + name, bytes});
    }

    for (int store = 0; store < int(std::size(kStores)); ++store) {
        for (const auto &file : qAsConst(files))
            QTest::addRow("%s, %s", kStores[store].name, qPrintable(file.first)) << store << file.second;
    }
}

void DamagedFilesTest::damagedFileIsLeftUnused()
{
    QFETCH(int, store);
    QFETCH(QByteArray, bytes);
    TestDataFolder folder;
    const QString fileName = folder.filePath(QLatin1String(kStores[store].fileName));
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }

    QVERIFY(!kStores[store].open());
    QCOMPARE(StoreFiles::readAll(fileName), bytes);
}

void DamagedFilesTest::healthyFileIsUsed()
{
    // The check must not refuse what the stores themselves write.
    TestDataFolder folder;
    for (const StoreCase &store : kStores) {
        QVERIFY2(store.open(), store.name);
        QVERIFY2(store.open(), store.name);
    }
}

// A second connection that only reads a file its store has checked skips the
// check, which reads the whole file; every other open still makes it.
void DamagedFilesTest::readerGoesWithoutThePageCheck()
{
    TestDataFolder folder;
    const QString fileName = folder.filePath(QStringLiteral("damaged.db"));
    const QByteArray bytes = QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\x01') + QByteArray(412, '\0');
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }
    QVERIFY(!SqliteFile::open(QStringLiteral("checked"), fileName).isOpen());
    QVERIFY(!SqliteFile::open(QStringLiteral("checked again"), fileName, SqliteFile::Check::Pages).isOpen());
    QVERIFY(SqliteFile::open(QStringLiteral("reader"), fileName, SqliteFile::Check::None).isOpen());
    for (const char *name : {"checked", "checked again", "reader"})
        SqliteFile::remove(QString::fromLatin1(name));
    QCOMPARE(StoreFiles::readAll(fileName), bytes);
}

// The operator is told which files were left unused and why: each file once,
// by its whole path, with SQLite's own words.
void DamagedFilesTest::unusedFilesAreNotedOnceWithTheirReason()
{
    TestDataFolder folder;
    SqliteFile::takeUnusedFiles();
    const QByteArray header = QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\x01') + QByteArray(412, '\0');
    writeDamagedBytes(folder.filePath(QStringLiteral("Source.db")), header);
    writeDamagedBytes(folder.filePath(QStringLiteral("PlanView.db")), keptStoreInput("bad_table_page"));

    SourceDatabase sources;
    sources.connectSqlite();
    sources.disconnectSqlite();
    SqlDeviceDatabase::instance();
    SqlDeviceDatabase::release();
    PlanViewDatabase plans;
    plans.connectSqlite();
    plans.disconnectSqlite();
    PresetPointDatabase presets;
    presets.connectSqlite();
    presets.disconnectSqlite();

    const QList<SqliteFile::UnusedFile> unused = SqliteFile::takeUnusedFiles();
    QCOMPARE(unused.size(), 2);
    QCOMPARE(unused.at(0).fileName, QFileInfo(folder.filePath(QStringLiteral("Source.db"))).absoluteFilePath());
    QCOMPARE(unused.at(1).fileName, QFileInfo(folder.filePath(QStringLiteral("PlanView.db"))).absoluteFilePath());
    for (const SqliteFile::UnusedFile &file : unused) {
        QCOMPARE(file.reason, SqliteFile::UnusedFile::Damaged);
        QVERIFY2(!file.detail.isEmpty(), qPrintable(file.fileName));
    }
    // Taken once: a second look finds nothing new.
    QVERIFY(SqliteFile::takeUnusedFiles().isEmpty());
}

void DamagedFilesTest::fileToldOnceIsNotToldAgain_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("opened again by a store") << false;
    QTest::newRow("read again by a reader") << true;
}

// A store that opens a damaged file again after the start has told it (a
// second connection, a page opened later) leaves it unused as before, and the
// next start of the client in this program does not tell it again.
void DamagedFilesTest::fileToldOnceIsNotToldAgain()
{
    QFETCH(bool, readOnly);
    TestDataFolder folder;
    SqliteFile::takeUnusedFiles();
    const QString fileName = folder.filePath(QStringLiteral("visitors.db"));
    writeDamagedBytes(fileName, QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\x01') + QByteArray(412, '\0'));
    QVERIFY(!SqliteFile::open(QStringLiteral("first"), fileName).isOpen());
    SqliteFile::remove(QStringLiteral("first"));
    QCOMPARE(SqliteFile::takeUnusedFiles().size(), 1);

    const bool openedAgain = (readOnly ? SqliteFile::openReadOnly(QStringLiteral("again"), fileName)
                                       : SqliteFile::open(QStringLiteral("again"), fileName))
                                 .isOpen();
    SqliteFile::remove(QStringLiteral("again"));
    QVERIFY(!openedAgain);
    QCOMPARE(SqliteFile::takeUnusedFiles().size(), 0);
}

// A key index that misses a stored row: the page check passes the file, the
// index check does not, and the file stays as it was.
void DamagedFilesTest::indexCheckFindsAKeyMissingFromItsIndex()
{
    TestDataFolder folder;
    const QString fileName = folder.filePath(QStringLiteral("walls.db"));
    const QByteArray bytes = keptStoreInput("wall_key_missing_from_index");
    QVERIFY(!bytes.isEmpty());
    writeDamagedBytes(fileName, bytes);
    SqliteFile::takeUnusedFiles();

    QVERIFY(SqliteFile::open(QStringLiteral("pages"), fileName, SqliteFile::Check::Pages).isOpen());
    SqliteFile::remove(QStringLiteral("pages"));
    QVERIFY(SqliteFile::takeUnusedFiles().isEmpty());
    QVERIFY(!SqliteFile::open(QStringLiteral("indexes"), fileName, SqliteFile::Check::PagesAndIndexes).isOpen());
    SqliteFile::remove(QStringLiteral("indexes"));
    const QList<SqliteFile::UnusedFile> unused = SqliteFile::takeUnusedFiles();
    QCOMPARE(unused.size(), 1);
    QVERIFY2(unused.first().detail.contains(QLatin1String("missing from index")), qPrintable(unused.first().detail));
    QCOMPARE(StoreFiles::readAll(fileName), bytes);
}

QTEST_MAIN(DamagedFilesTest)
#include "tst_damaged_files.moc"
