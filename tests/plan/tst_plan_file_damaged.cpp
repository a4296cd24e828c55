// The alarm-plan file "EPDB.db" damaged on disk: it is not opened, nothing is read
// from it and not a byte of it changes. Replays the inputs the fuzz runs kept.

#include "db/SqliteFile.h"
#include "plan/EventPlanFile.h"

#include "TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class PlanFileDamagedTest : public QObject
{
    Q_OBJECT

private slots:
    void damagedFileIsNotOpened_data();
    void damagedFileIsNotOpened();
};

void PlanFileDamagedTest::damagedFileIsNotOpened_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("text file") << QByteArray("ID,Name\n1,night plan\nnot a database at all\n");
    // Kept fuzz inputs: one byte naming the store the run used, then the file.
    const QDir kept(QFINDTESTDATA("../../fuzz/regressions/sqlite_stores"));
    QVERIFY(kept.exists());
    for (const QString &name : kept.entryList(QDir::Files))
        QTest::addRow("kept %s", qPrintable(name)) << readAll(kept.filePath(name)).mid(1);
}

void PlanFileDamagedTest::damagedFileIsNotOpened()
{
    QFETCH(QByteArray, bytes);
    TestDataFolder folder;
    const QString fileName = folder.filePath(QLatin1String(EventPlanFile::kFileName));
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }
    {
        EventPlanFile file;
        QCOMPARE(file.open(), 1);
        QList<EPDATA> plans;
        QList<EPCHANNEL> channels;
        QList<linkchannel> links;
        file.load(plans, channels, links);
        QVERIFY(plans.isEmpty() && channels.isEmpty() && links.isEmpty());
        QVERIFY(!file.insertPlan(EPDATA()));
        file.release();
    }
    SqliteFile::remove(QLatin1String(EventPlanFile::kConnectionName));
    QCOMPARE(readAll(fileName), bytes);
}

QTEST_MAIN(PlanFileDamagedTest)
#include "tst_plan_file_damaged.moc"
