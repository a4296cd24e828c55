// A file SQLite finds damaged where a store keeps its data is left unused: the
// store is not ready, its reads find nothing, its writes fail, and not a byte of
// the file changes. The inputs kept by the fuzz runs are replayed here.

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

} // namespace

class DamagedFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void damagedFileIsLeftUnused_data();
    void damagedFileIsLeftUnused();
    void healthyFileIsUsed();
    void readerGoesWithoutThePageCheck();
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
    for (const QString &name : names)
        files.append({QStringLiteral("kept ") + name, StoreFiles::readAll(kept.filePath(name)).mid(1)});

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

QTEST_MAIN(DamagedFilesTest)
#include "tst_damaged_files.moc"
