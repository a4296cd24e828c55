// The pieces every store shares: read-only connections of their own that
// leave damaged or missing files alone, largest keys read only from tables
// the file has, and owner-only files.

#include "db/OwnerOnlyFile.h"
#include "db/SqliteFile.h"
#include "db/StoreStatements.h"

#include "TestDataFolder.h"
#include "files_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QtTest>

#include <csignal>

#include <sys/resource.h>

namespace {

// The owner's, the group's and the others' permissions (the user's mirror the owner's).
QFileDevice::Permissions ownerGroupOther(const QString &path)
{
    // Qt reports a file of mode 0600 as 0x6600, with the user's bits beside the owner's; the mask
    // drops the user's digit and leaves 0x6000.
    return QFile::permissions(path) & QFileDevice::Permissions(0x7077);
}

// A file with one table "wall" (ID 3 and 9) written through the client's own open.
void writeStore(const QString &fileName)
{
    const QString connection = QStringLiteral("statements_writer");
    {
        QSqlDatabase database = SqliteFile::open(connection, fileName);
        QVERIFY(database.isOpen());
        QVERIFY(StoreStatements::run(database, QStringLiteral("create table wall(ID INT PRIMARY KEY, name TEXT)")));
        // With keys 3 and 9 the row count is 2 and the largest key 9, so a test cannot take one
        // for the other.
        QVERIFY(StoreStatements::runAll(database, {{QStringLiteral("insert into wall values(:id, 'a')"), {"id", 3}},
                                                   {QStringLiteral("insert into wall values(:id, 'b')"), {"id", 9}}}));
    }
    // The handle has gone out of scope by now, so the connection can be removed and its name used
    // again by the next call.
    SqliteFile::remove(connection);
}

} // namespace

// The tests build their files in a data folder of their own, so they do not depend on one another
// or on their order.
class StoreStatementsTest : public QObject
{
    Q_OBJECT

private slots:
    void readerReadsAHealthyFile();
    void readerLeavesDamagedAndMissingFilesAlone();
    void largestKeyReadsOnlyTablesOfTheFile_data();
    void largestKeyReadsOnlyTablesOfTheFile();
    void ownerOnlyFilesAreTheOwnersAlone();
    void ownerOnlyFileCutShortKeepsTheOldFile();
};

void StoreStatementsTest::readerReadsAHealthyFile()
{
    TestDataFolder folder;
    const QString fileName = folder.filePath(QStringLiteral("walls.db"));
    writeStore(fileName);
    const SqliteReader reader("statements_test", fileName);
    QVERIFY(reader.isOpen());
    QSqlQuery query(reader.database());
    QVERIFY(StoreStatements::exec(query, QStringLiteral("select count(*) from wall")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 2);
    // Read-only: a write is refused.
    QSqlQuery write(reader.database());
    QVERIFY(!write.exec(QStringLiteral("delete from wall")));
}

void StoreStatementsTest::readerLeavesDamagedAndMissingFilesAlone()
{
    TestDataFolder folder;
    const QString damaged = folder.filePath(QStringLiteral("damaged.db"));
    // 16 + 84 + 412 = 512 bytes. The first 16 are the signature of a real SQLite file, with the
    // explicit length keeping its final zero byte; the rest of the 100-byte header is nonsense.
    // The file thus looks like a database until its header is read.
    const QByteArray bytes = QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\x01') + QByteArray(412, '\0');
    {
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }
    {
        const SqliteReader reader("statements_test", damaged);
        QVERIFY(!reader.isOpen());
    }
    // Compared after the reader is gone, so a change made while closing would show as well.
    QCOMPARE(StoreFiles::readAll(damaged), bytes);

    const QString missing = folder.filePath(QStringLiteral("missing.db"));
    {
        const SqliteReader reader("statements_test", missing);
        QVERIFY(!reader.isOpen());
    }
    // SQLite by default creates a missing file when it opens one for writing, so a reader opened
    // that way would leave a new file here.
    QVERIFY(!QFileInfo::exists(missing));
}

void StoreStatementsTest::largestKeyReadsOnlyTablesOfTheFile_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("largest");

    QTest::newRow("the table") << QStringLiteral("wall") << QStringLiteral("ID") << 9;
    QTest::newRow("no such table") << QStringLiteral("screen") << QStringLiteral("ID") << 0;
    QTest::newRow("statement text as a name") << QStringLiteral("wall; drop table wall") << QStringLiteral("ID") << 0;
    // Pasted into a max(...) call, this text would complete the statement and comment out the
    // rest, giving 9. The expected 0 tells a refusal from a successful read.
    QTest::newRow("statement text as a column") << QStringLiteral("wall") << QStringLiteral("ID) from wall;--") << 0;
}

void StoreStatementsTest::largestKeyReadsOnlyTablesOfTheFile()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(int, largest);

    TestDataFolder folder;
    const QString fileName = folder.filePath(QStringLiteral("walls.db"));
    writeStore(fileName);
    const QString connection = QStringLiteral("statements_keys");
    {
        const QSqlDatabase database = SqliteFile::open(connection, fileName);
        QCOMPARE(StoreStatements::largestKey(database, table, column), largest);
        // Catches the case where largestKey returns 0 as expected but the drop statement in the
        // table name ran.
        QVERIFY(database.tables().contains(QStringLiteral("wall")));
    }
    SqliteFile::remove(connection);
}

void StoreStatementsTest::ownerOnlyFilesAreTheOwnersAlone()
{
    TestDataFolder folder;
    const QString written = folder.filePath(QStringLiteral("login.cfg"));
    QVERIFY(OwnerOnlyFile::write(written, QByteArrayLiteral("10admin")));
    QCOMPARE(StoreFiles::readAll(written), QByteArrayLiteral("10admin"));
    QCOMPARE(ownerGroupOther(written), OwnerOnlyFile::kPermissions);

    const QString created = folder.filePath(QStringLiteral("config.ini"));
    QVERIFY(OwnerOnlyFile::createEmpty(created));
    QCOMPARE(QFileInfo(created).size(), qint64(0));
    QCOMPARE(ownerGroupOther(created), OwnerOnlyFile::kPermissions);

    QString error;
    // The parent folders do not exist, so the write has to fail and give its reason in error.
    QVERIFY(!OwnerOnlyFile::write(folder.filePath(QStringLiteral("no/such/folder/file")), QByteArray("x"), &error));
    QVERIFY(!error.isEmpty());
}

// A disk that fills in the middle of a write takes only part of it: the write
// fails and the file keeps what it held, rather than a cut copy taking its place.
void StoreStatementsTest::ownerOnlyFileCutShortKeepsTheOldFile()
{
    TestDataFolder folder;
    const QString fileName = folder.filePath(QStringLiteral("alarmoutputs.json"));
    QVERIFY(OwnerOnlyFile::write(fileName, QByteArrayLiteral("[]")));
    // 6000 bytes are more than the 4096 allowed below, so the write must be cut short. Passing the
    // limit raises SIGXFSZ, which by default ends the process; once ignored, the write call
    // reports an error instead.
    const QByteArray whole(6000, 'x');
    QString error;
    // Starts as true so that the check below passes only if write() itself returned false.
    bool written = true;
    {
        // The file system takes 4 KB of any file of this process, then refuses.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        // Copies the hard limit and lowers just the soft one, which a process without privileges
        // may raise again afterwards.
        rlimit limit = previous;
        limit.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
        written = OwnerOnlyFile::write(fileName, whole, &error);
        // Restored before the checks, because a failing QVERIFY returns at once and would leave
        // later tests with the 4096-byte limit.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QCOMPARE(StoreFiles::readAll(fileName), QByteArrayLiteral("[]"));
}

QTEST_GUILESS_MAIN(StoreStatementsTest)
#include "tst_store_statements.moc"
