// The real program takes an alarm storm and is killed (SIGKILL) in the middle
// of it. Every alarm it had committed is still in the alarm store afterwards,
// every store passes SQLite's full check, the plan engine's store is as it was,
// and the next start is a normal one: empty event lists, zero counts on the
// status bar, and new alarms stored after the old ones.

#include "faults_fixture.h"
#include "app_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "db/SqlNlogDatabase.h"
#include "event/EventCenterWidget.h"
#include "event/EventListWidget.h"
#include "event/EventViewWidget.h"
#include "plan/EventPlanManage.h"
#include "shell/AlarmLevelStatistic.h"
#include "shell/MainWindow.h"
#include "widgets/FlowLayoutWidget.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QCryptographicHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

// What a store holds, table by table, as one digest.
QByteArray storeDigest(const QString &file)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("digest"));
        database.setDatabaseName(file);
        if (database.open()) {
            for (const QString &table : database.tables()) {
                QSqlQuery rows(QStringLiteral("select * from ") + table, database);
                hash.addData(table.toUtf8());
                while (rows.next())
                    for (int column = 0; column < 32 && rows.value(column).isValid(); ++column)
                        hash.addData(rows.value(column).toString().toUtf8() + '\x1f');
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("digest"));
    return hash.result().toHex();
}

int cardCount(EventCenterWidget *centre)
{
    int cards = 0;
    for (int list = 0; list < EventViewWidget::kListCount; ++list)
        cards += centre->view()->list(list)->container()->cards().size();
    return cards;
}

} // namespace

class KilledMidStormTest : public QObject
{
    Q_OBJECT

private slots:
    void committedAlarmsSurviveTheKill();
};

void KilledMidStormTest::committedAlarmsSurviveTheKill()
{
    TestDataFolder folder;
    Faults::prepareFolder(Faults::siteJson(Faults::stormScenario()));
    const int stormMs = Faults::fullForm() ? 3000 : 1500;

    ClientProcess client(folder.path(), "storm");
    QVERIFY(client.start());
    // The storm reaches the store once the recorder is logged in.
    QTRY_VERIFY_WITH_TIMEOUT(Faults::scalar(Faults::kAlarmStore, QStringLiteral("select count(*) from table_alarm")) > 0, 30000);
    const QString planStore = folder.filePath(QStringLiteral("EPDB.db"));
    const QByteArray planBefore = storeDigest(planStore);

    // What a reader of the store saw committed, up to the moment of the kill.
    qint64 committed = 0;
    qint64 lastId = 0;
    QElapsedTimer storm;
    storm.start();
    while (storm.elapsed() < stormMs) {
        // Count and newest id of one snapshot of the store.
        const qint64 both = Faults::scalar(Faults::kAlarmStore, QStringLiteral("select count(*) * 4294967296 + "
                                                                       "ifnull(max(id), 0) from table_alarm"));
        const qint64 count = both >> 32;
        const qint64 maxId = both & 0xffffffff;
        if (both >= 0 && count >= committed && maxId >= lastId) {
            committed = count;
            lastId = maxId;
        }
        QTest::qWait(25);
    }
    client.kill();

    QStringList checked;
    for (const QString &store : Faults::storeFiles(folder.path())) {
        QCOMPARE(Faults::integrity(store), QStringLiteral("ok"));
        checked << QFileInfo(store).fileName();
    }
    QVERIFY(checked.contains(Faults::kAlarmStore));
    const qint64 found = Faults::scalar(Faults::kAlarmStore, QStringLiteral("select count(*) from table_alarm where id <= %1").arg(lastId));
    QCOMPARE(found, committed);
    const qint64 afterKill = Faults::scalar(Faults::kAlarmStore, QStringLiteral("select count(*) from table_alarm"));
    QVERIFY(afterKill >= committed);
    QCOMPARE(storeDigest(planStore), planBefore);

    // The next start, in this process, with the storm over.
    QCOMPARE(VellixSim_configure(Faults::siteJson().constData()), 0);
    qputenv("TALVEX_INSTANCE_KEY", client.key().toUtf8());
    initWidgetResources();
    StallMeter stalls;
    ClientSession session;
    QVERIFY(Faults::startSession(session));
    MainWindow *window = session.mainWindow();
    QVERIFY(window->isBuilt());
    // The start itself (login and building every area) runs on the GUI
    // thread before it turns; the stalls once the client is up count apart.
    const qint64 startMs = stalls.longestMs();
    stalls.reset();
    auto *centre = qobject_cast<EventCenterWidget *>(window->workArea(TitleWidget::EventCenter).widget);
    QVERIFY(centre);
    QCOMPARE(cardCount(centre), 0);
    for (int counter = 0; counter < AlarmLevelStatistic::CounterCount; ++counter)
        QCOMPARE(AlarmLevelStatistic::instance()->count(AlarmLevelStatistic::Counter(counter)), 0);
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getDeviceStatus(1) == 1, 20000);
    QVERIFY(VellixSim_injectAlarm(Faults::kAddress, 8000, 3, 2, 1) >= 1);
    QTRY_COMPARE_WITH_TIMEOUT(cardCount(centre) > 0, true, 10000);
    QCOMPARE(AlarmLevelStatistic::instance()->count(AlarmLevelStatistic::Total), 1);
    QTRY_COMPARE(Faults::scalar(Faults::kAlarmStore, QStringLiteral("select count(*) from table_alarm where id > %1").arg(afterKill)), qint64(1));

    tearDownSession(session);
    releaseStores();
    for (const QString &store : Faults::storeFiles(folder.path()))
        QCOMPARE(Faults::integrity(store), QStringLiteral("ok"));

    Faults::recordFigures(QStringLiteral("killed mid-storm"),
                          QStringLiteral("committed alarms kept, integrity_check of every store, plan store unchanged, "
                                         "restart: empty lists, zero counts, new alarm stored"),
                          QStringLiteral("storm %1 ms at 1000/s; committed before kill %2, found after %3 (rows after kill %4); "
                                         "stores ok %5/%5 (%6); restart: start %7 ms, longest stall once up %8 ms")
                              .arg(stormMs)
                              .arg(committed)
                              .arg(found)
                              .arg(afterKill)
                              .arg(checked.size())
                              .arg(checked.join(QLatin1Char(' ')))
                              .arg(startMs)
                              .arg(stalls.longestMs()));
}

QTEST_MAIN(KilledMidStormTest)
#include "tst_killed_mid_storm.moc"
