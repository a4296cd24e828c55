/*
 * Checks a database opened through SqliteFile in two ways: the permissions of the file it creates,
 * and whether a SqlTransaction that ends without commit() leaves its insert behind. Both tests let
 * the database handle go out of scope before removing the connection by name.
 */
#include "db/SqliteFile.h"

#include "TestDataFolder.h"

#include <QSqlQuery>
#include <QtTest>

class SqliteFileTest : public QObject
{
    Q_OBJECT

private slots:
    void createsOwnerOnlyFile();
    void transactionRollsBackUnlessCommitted();
};

void SqliteFileTest::createsOwnerOnlyFile()
{
    TestDataFolder folder;
    {
        QSqlDatabase database = SqliteFile::open(QStringLiteral("test_owner"), QStringLiteral("owner.db"));
        QVERIFY(database.isOpen());
        QVERIFY(QSqlQuery(database).exec(QStringLiteral("CREATE TABLE t (a INTEGER)")));
        database.close();
    }
    // Qt warns that a connection is still in use if a handle to it is alive here, hence the inner
    // block.
    QSqlDatabase::removeDatabase(QStringLiteral("test_owner"));
    const auto permissions = QFile::permissions(folder.filePath(QStringLiteral("owner.db")));
    QCOMPARE(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther), QFileDevice::Permissions());
}

void SqliteFileTest::transactionRollsBackUnlessCommitted()
{
    TestDataFolder folder;
    {
        QSqlDatabase database = SqliteFile::open(QStringLiteral("test_tx"), QStringLiteral("tx.db"));
        QSqlQuery(database).exec(QStringLiteral("CREATE TABLE t (a INTEGER)"));
        {
            // No commit() follows, so leaving this block has to undo the insert of 1.
            SqlTransaction transaction(database);
            QVERIFY(transaction.isActive());
            QSqlQuery(database).exec(QStringLiteral("INSERT INTO t VALUES (1)"));
        }
        {
            SqlTransaction transaction(database);
            QSqlQuery(database).exec(QStringLiteral("INSERT INTO t VALUES (2)"));
            QVERIFY(transaction.commit());
        }
        QSqlQuery query(database);
        QVERIFY(query.exec(QStringLiteral("SELECT group_concat(a) FROM t")) && query.next());
        // group_concat joins the remaining values: "1,2" would mean the first insert survived.
        QCOMPARE(query.value(0).toString(), QStringLiteral("2"));
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("test_tx"));
}

QTEST_GUILESS_MAIN(SqliteFileTest)
#include "tst_sqlite_file.moc"
