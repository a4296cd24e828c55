// Numbers in a site file that no integer of the simulator can hold are refused
// with a message (the site in use stays); the largest ones it can hold are taken.
// Replays the site files the fuzz runs kept.

#include "sim_fixture.h"

#include "TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

const QByteArray device = R"({"address": "10.0.0.1", "password": "p")";

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSimSiteFile : public QObject
{
    Q_OBJECT

private slots:
    void numbersOutOfRange_data();
    void numbersOutOfRange();
};

void TestSimSiteFile::numbersOutOfRange_data()
{
    QTest::addColumn<QByteArray>("site");
    QTest::addColumn<bool>("taken");

    const QByteArray devices = "[" + device + "}]";
    QTest::newRow("seed past 32 bits") << QByteArray(R"({"seed": 4294967296})") << false;
    QTest::newRow("negative seed") << QByteArray(R"({"seed": -1})") << false;
    QTest::newRow("largest seed") << QByteArray(R"({"seed": 4294967295})") << true;
    QTest::newRow("clock start of 1e300 seconds") << QByteArray(R"({"clock": {"start": 1e300}})") << false;
    QTest::newRow("clock start in seconds") << QByteArray(R"({"clock": {"start": 1714550400}})") << true;
    QTest::newRow("clock offset of 1e300 seconds")
        << QByteArray("{\"devices\": [" + device + ", \"clockOffset\": 1e300}]}") << false;
    QTest::newRow("clock offset of a day") << QByteArray("{\"devices\": [" + device + ", \"clockOffset\": -86400}]}")
                                           << true;
    // Whether a device honours the stop of a search is said, not counted.
    QTest::newRow("honourSearchStop as a number")
        << QByteArray("{\"devices\": [" + device + ", \"honourSearchStop\": 1}]}") << false;
    QTest::newRow("honourSearchStop true") << QByteArray("{\"devices\": [" + device + ", \"honourSearchStop\": true}]}")
                                           << true;
    QTest::newRow("step due in 10^17 hours")
        << QByteArray("{\"devices\": " + devices + R"(, "scenario": [{"at": "+99999999999999999h", "offline": {}}]})")
        << false;
    QTest::newRow("step repeating past 64 bits")
        << QByteArray("{\"devices\": " + devices + R"(, "scenario": [{"every": "99999999999999999999ms", "offline": {}}]})")
        << false;
    QTest::newRow("step due in 1000 hours")
        << QByteArray("{\"devices\": " + devices + R"(, "scenario": [{"at": "+1000h", "offline": {}}]})") << true;

    const QDir kept(QFINDTESTDATA("../../../fuzz/regressions/sim_site"));
    QVERIFY(kept.exists());
    for (const QString &name : kept.entryList(QDir::Files))
        QTest::addRow("kept %s", qPrintable(name)) << readAll(kept.filePath(name)) << false;
}

void TestSimSiteFile::numbersOutOfRange()
{
    QFETCH(QByteArray, site);
    QFETCH(bool, taken);
    TestDataFolder folder;
    SimHarness sim(SimHarness::site("[" + device + "}]"));
    QVERIFY(sim.logIn("1", "10.0.0.1", 8000, "admin", "p"));

    // The site as a file, the way VELLIX_SIM_SITE names it.
    const QString path = folder.filePath(QStringLiteral("site.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(site);
    file.close();
    if (!taken)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^vellix-sim: site refused: .+")));
    QCOMPARE(VellixSim_configure(path.toUtf8().constData()), taken ? 0 : -1);
    // A refused site leaves the session on the site in use.
    if (!taken)
        QCOMPARE(sim.state("1"), 1);
}

QTEST_GUILESS_MAIN(TestSimSiteFile)
#include "tst_sim_site_file.moc"
