// Which of a device's connections a notice ends: a login's successful reply
// those before the login, a logout's reply those before the logout, the
// device's loss every one so far; a request posted while a reply is pending
// went out on the new connection and outlives the old one's end.

#include "core/ConnectionNumbers.h"

#include "Vellix.h"

#include <QtTest>

namespace {

// One step: a request posted ("login", "logout") or a notice arriving
// ("login ok", "login refused", "logout reply", "logout failed", "lost",
// "loss cleared", "information"), of device 1 unless ":<device>" follows.
struct Step
{
    QString what;
    int device = 1;
};

QList<Step> stepsOf(const QString &text)
{
    QList<Step> steps;
    for (const QString &part : text.split(QLatin1Char(','))) {
        Step step;
        step.what = part.section(QLatin1Char(':'), 0, 0).trimmed();
        if (part.contains(QLatin1Char(':')))
            step.device = part.section(QLatin1Char(':'), 1).toInt();
        steps.append(step);
    }
    return steps;
}

// Posts and hears the steps; what each notice ended, in order.
QList<int> run(ConnectionNumbers &connections, const QString &steps)
{
    // (type, result, subType) of each notice; results count from 1.
    const QHash<QString, QVector<int>> notices{{"login ok", {CMD_LOGIN, 1, 0}},
                                               {"login refused", {CMD_LOGIN, -9997, 0}},
                                               {"logout reply", {CMD_LOGOUT, 1, 0}},
                                               {"logout failed", {CMD_LOGOUT, -9996, 0}},
                                               {"lost", {NTF_ALARM, 1, 233}},
                                               {"loss cleared", {NTF_ALARM, 2, 233}},
                                               {"information", {CMD_GET_DEVICE_INFO, 1, 0}}};
    QList<int> seen;
    for (const Step &step : stepsOf(steps)) {
        if (step.what == QLatin1String("login")) {
            connections.loginPosted(step.device);
        } else if (step.what == QLatin1String("logout")) {
            connections.logoutPosted(step.device);
        } else {
            const QVector<int> notice = notices.value(step.what);
            if (notice.isEmpty())
                qFatal("unknown step %s", qPrintable(step.what));
            seen.append(connections.endedBy(notice[0], notice[1], notice[2], step.device));
        }
    }
    return seen;
}

} // namespace

class TestConnectionNumbers : public QObject
{
    Q_OBJECT

private slots:
    void noticesEndTheConnectionsBeforeTheirRequest_data();
    void noticesEndTheConnectionsBeforeTheirRequest();
    void loginsOutlivedByALoss_data();
    void loginsOutlivedByALoss();
};

void TestConnectionNumbers::noticesEndTheConnectionsBeforeTheirRequest_data()
{
    QTest::addColumn<QString>("steps");
    // What each notice ends (below that number; 0 nothing), in order.
    QTest::addColumn<QList<int>>("ended");
    // The connection device 1's requests go out on at the end.
    QTest::addColumn<int>("current");
    QTest::newRow("login answered") << "login, login ok" << QList<int>{1} << 1;
    QTest::newRow("login refused") << "login, login refused" << QList<int>{0} << 1;
    // A request posted meanwhile went out on connection 2: the second reply spares it.
    QTest::newRow("two logins, the first refused") << "login, login, login refused, login ok" << QList<int>{0, 2}
                                                   << 2;
    QTest::newRow("a login posted again after a lost reply")
        << "login, login, login ok" << QList<int>{1} << 2;
    QTest::newRow("logout") << "login, login ok, logout, logout reply" << QList<int>{1, 2} << 2;
    // Failed or not, the connection it went out on ended: what went on it may be lost.
    QTest::newRow("logout failed") << "login, login ok, logout, logout failed" << QList<int>{1, 2} << 2;
    QTest::newRow("loss, then its own logout")
        << "login, login ok, lost, logout, logout reply" << QList<int>{1, 2, 2} << 2;
    QTest::newRow("loss while a login is pending") << "login, login ok, login, lost" << QList<int>{1, 3} << 2;
    QTest::newRow("information reply") << "login, login ok, information" << QList<int>{1, 0} << 1;
    QTest::newRow("loss cleared") << "login, login ok, loss cleared" << QList<int>{1, 0} << 1;
    QTest::newRow("logout reply nothing asked for") << "logout reply" << QList<int>{1} << 0;
    QTest::newRow("another device's login") << "login, login:2, login ok:2, login ok" << QList<int>{1, 1} << 1;
}

void TestConnectionNumbers::noticesEndTheConnectionsBeforeTheirRequest()
{
    QFETCH(QString, steps);
    QFETCH(QList<int>, ended);
    QFETCH(int, current);
    ConnectionNumbers connections;
    QCOMPARE(run(connections, steps), ended);
    QCOMPARE(connections.current(1), current);
}

// Whether the next login reply of device 1 answers a login whose connection
// has already ended (it leaves no session, whatever it says).
void TestConnectionNumbers::loginsOutlivedByALoss_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("outlived");
    QTest::newRow("login pending") << "login" << false;
    QTest::newRow("lost while the login is pending") << "login, lost, logout" << true;
    QTest::newRow("lost, its logout answered") << "login, lost, logout, logout reply" << true;
    QTest::newRow("logged in again after the loss") << "login, lost, logout, login" << false;
    QTest::newRow("lost before the login") << "login, login ok, lost, logout, login" << false;
    QTest::newRow("a login posted straight after the loss") << "login, login ok, lost, login" << false;
    // The older login's late answer does not make the newer one's connection live.
    QTest::newRow("an older login answered after the loss") << "login, login, lost, login ok" << true;
    // A reply that never came leaves its login: a newer one may be the one answered.
    QTest::newRow("an answer lost, then lost and logged in again")
        << "login, login, login ok, lost, logout, logout reply, login" << false;
    QTest::newRow("another device lost") << "login, lost:2" << false;
    QTest::newRow("nothing pending") << "login, login ok, lost" << false;
}

void TestConnectionNumbers::loginsOutlivedByALoss()
{
    QFETCH(QString, steps);
    QFETCH(bool, outlived);
    ConnectionNumbers connections;
    run(connections, steps);
    QCOMPARE(connections.loginsOutlived(1), outlived);
}

QTEST_MAIN(TestConnectionNumbers)
#include "tst_connection_numbers.moc"
