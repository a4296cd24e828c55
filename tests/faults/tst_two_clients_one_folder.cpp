// Two programs on one data folder (each with an instance key of its own) take
// alarms at the same time: the alarm store keeps every alarm of both, in one
// sound file. A third writer that holds the store past the busy time-out makes
// the programs' writes fail: they say so, keep the alarms and write them later.

#include "faults_fixture.h"

#include "TestDataFolder.h"

#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <array>

namespace {

QJsonObject alarmOn(int channel)
{
    return {{QStringLiteral("cmd"), QStringLiteral("injectAlarm")},
            {QStringLiteral("address"), QString::fromLatin1(Faults::kAddress)},
            {QStringLiteral("channel"), channel},
            {QStringLiteral("type"), 2}};
}

// Sends alarms until one reaches a logged-in session.
bool probeUntilDelivered(const ClientProcess &client, int channel)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 30000) {
        if (client.sim(alarmOn(channel)).value(QStringLiteral("sent")).toInt() > 0)
            return true;
        QTest::qWait(100);
    }
    return false;
}

qint64 rowsOf(int channel)
{
    // The store counts channels from 0.
    return Faults::scalar(Faults::kAlarmStore, QStringLiteral("select count(*) from table_alarm where chan = %1").arg(channel - 1));
}

} // namespace

class TwoClientsOneFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void bothClientsKeepEveryAlarm();
};

void TwoClientsOneFolderTest::bothClientsKeepEveryAlarm()
{
    TestDataFolder folder;
    Faults::prepareFolder(Faults::siteJson());
    const int alarmsEach = Faults::fullForm() ? 600 : 80;

    ClientProcess first(folder.path(), "first");
    ClientProcess second(folder.path(), "second");
    std::array<ClientProcess *, 2> clients{&first, &second};
    std::array<qint64, 2> delivered{};
    for (int client = 0; client < 2; ++client) {
        QVERIFY(clients[client]->start());
        QVERIFY(clients[client]->waitForSimulator());
        QVERIFY(probeUntilDelivered(*clients[client], client + 1));
        delivered[client] = 1;
    }

    // Both take alarms at once, each on a channel of its own.
    const auto burst = [&](int alarms) {
        for (int index = 0; index < alarms; ++index) {
            for (int client = 0; client < 2; ++client)
                delivered[client] += clients[client]->sim(alarmOn(client + 1)).value(QStringLiteral("sent")).toInt();
        }
    };
    burst(alarmsEach);
    QTRY_COMPARE_WITH_TIMEOUT(rowsOf(1), delivered[0], 30000);
    QTRY_COMPARE_WITH_TIMEOUT(rowsOf(2), delivered[1], 30000);

    // A writer of the test holds the store longer than a program waits for it.
    QStringList refusals;
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(folder.filePath(Faults::kAlarmStore));
        QVERIFY(holder.open());
        QSqlQuery lock(holder);
        QVERIFY(lock.exec(QStringLiteral("begin exclusive")));
        burst(alarmsEach / 3);
        QTRY_VERIFY_WITH_TIMEOUT(first.output().contains(QLatin1String("the alarm store refuses"))
                                     && second.output().contains(QLatin1String("the alarm store refuses")),
                                 20000);
        QVERIFY(lock.exec(QStringLiteral("commit")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    for (ClientProcess *client : clients)
        refusals << QString::number(client->output().count(QLatin1String("the alarm store refuses")));
    QTRY_COMPARE_WITH_TIMEOUT(rowsOf(1), delivered[0], 30000);
    QTRY_COMPARE_WITH_TIMEOUT(rowsOf(2), delivered[1], 30000);

    for (ClientProcess *client : clients)
        QVERIFY(client->terminate());
    QCOMPARE(rowsOf(1), delivered[0]);
    QCOMPARE(rowsOf(2), delivered[1]);
    QStringList checked;
    for (const QString &store : Faults::storeFiles(folder.path())) {
        QCOMPARE(Faults::integrity(store), QStringLiteral("ok"));
        checked << QFileInfo(store).fileName();
    }

    Faults::recordFigures(QStringLiteral("two clients on one data folder"),
                          QStringLiteral("every alarm of both stored, store held past the busy time-out: refusal "
                                         "reported and alarms written later, integrity_check of every store"),
                          QStringLiteral("alarms delivered %1 + %2, stored %3 + %4; refusals reported %5; stores ok %6")
                              .arg(delivered[0])
                              .arg(delivered[1])
                              .arg(rowsOf(1))
                              .arg(rowsOf(2))
                              .arg(refusals.join(QLatin1String(" + ")))
                              .arg(checked.size()));
}

QTEST_MAIN(TwoClientsOneFolderTest)
#include "tst_two_clients_one_folder.moc"
