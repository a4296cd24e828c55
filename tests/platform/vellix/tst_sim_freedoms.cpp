// What a real recorder and its library may do beyond the plain answer, each
// told through the control API, the control socket or the site file: record
// searches answered whole, in batches of any size, late, and by record type.
#include "SimulatorSocket.h"
#include "TestDataFolder.h"
#include "sim_fixture.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cstring>

namespace {

using SimSites::persons;

// 10.0.0.1: channel 1 records over midnight and over the edges of 2024-04-30;
// channel 2 holds one recording of each type on the morning of 2024-05-01.
// 10.0.0.2: a day of hourly chunks and a motion event every evening that runs
// past midnight. The manual clock starts at 2024-05-01 08:00:00.
const QByteArray freedomDevices = R"([
 {"address": "10.0.0.1", "port": 8000, "password": "p", "channels": 2,
  "recording": {"segments": {
    "1": [["2024-04-29 23:30:00", "2024-04-30 00:30:00"], ["2024-04-30 01:00:00", "2024-04-30 02:00:00"],
          ["2024-04-30 23:00:00", "2024-05-01 01:00:00"]],
    "2": [["2024-05-01 06:00:00", "2024-05-01 07:00:00"], ["2024-05-01 06:10:00", "2024-05-01 06:12:00", "motion"],
          ["2024-05-01 06:20:00", "2024-05-01 06:21:00", "external"], ["2024-05-01 06:30:00", "2024-05-01 06:31:00", 3],
          ["2024-05-01 06:40:00", "2024-05-01 06:41:00", "card", "6222"]]}}},
 {"address": "10.0.0.2", "port": 8000, "password": "p", "channels": 1,
  "recording": {"days": 2, "chunkMinutes": 60,
                "events": [{"type": "motion", "at": "23:30:00", "seconds": 3600}]}}
])";

qint64 freedomAt(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm:ss")).toSecsSinceEpoch();
}

LogicMessage recordSearch(const QByteArray &id, int channel0, int searchClass, const char *from, const char *to)
{
    LogicMessage m = SimHarness::withText1(CMD_SEARCH_RECORD, id);
    m.param1 = (searchClass << 16) + 1;
    m.param2 = channel0;
    m.param3 = int(freedomAt(from));
    m.param4 = int(freedomAt(to));
    return m;
}

// The records of search answers as "type start-end" (local "MM-dd hh:mm:ss").
QStringList recordsOf(const QList<ReceivedNotice> &answers)
{
    QStringList records;
    const auto text = [](qint64 seconds) {
        return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("MM-dd hh:mm:ss"));
    };
    for (const ReceivedNotice &answer : answers) {
        for (int i = 0; i < answer.block.count; ++i) {
            const char *record = answer.data1.constData() + 616 * i;
            qint32 type = 0;
            qint64 start = 0;
            qint64 end = 0;
            std::memcpy(&type, record, 4);
            std::memcpy(&start, record + 16, 8);
            std::memcpy(&end, record + 24, 8);
            records << QStringLiteral("%1 %2-%3").arg(type).arg(text(start), text(end));
        }
    }
    return records;
}

QJsonObject socketOk()
{
    return QJsonObject{{"ok", true}};
}

// The device's site entry with a key added, for the site-file road.
QByteArray withDeviceKey(const QByteArray &address, const QByteArray &key)
{
    QByteArray devices = freedomDevices;
    const QByteArray entry = "\"address\": \"" + address + "\", ";
    devices.replace(entry, entry + key + ", ");
    return devices;
}

struct FreedomSite
{
    TestDataFolder folder;
    SimHarness sim;
    explicit FreedomSite(const QByteArray &devices = freedomDevices, const QByteArray &extra = persons)
        : sim(SimHarness::site(devices, extra))
    {
        sim.logIn("1", "10.0.0.1", 8000, "admin", "p");
        sim.logIn("2", "10.0.0.2", 8000, "admin", "p");
    }
};

} // namespace

class TestSimFreedoms : public QObject
{
    Q_OBJECT

private slots:
    void recordsWholeOverMidnightAndSpanEdges_data();
    void recordsWholeOverMidnightAndSpanEdges();
    void searchBatchesOfAnySize_data();
    void searchBatchesOfAnySize();
    void searchAnswerBeginsAfterTheGiveUp_data();
    void searchAnswerBeginsAfterTheGiveUp();
    void eachTypeAnsweredWithItsOwnRecords_data();
    void eachTypeAnsweredWithItsOwnRecords();
};

void TestSimFreedoms::recordsWholeOverMidnightAndSpanEdges_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("records");
    // Asked: 2024-04-30, 00:00:00 to 23:59:59.
    QTest::newRow("clipped and cut at midnight by default")
        << "" << QStringList{"0 04-30 00:00:00-04-30 00:30:00", "0 04-30 01:00:00-04-30 02:00:00",
                             "0 04-30 23:00:00-04-30 23:59:59"};
    const QStringList whole{"0 04-29 23:30:00-04-30 00:30:00", "0 04-30 01:00:00-04-30 02:00:00",
                            "0 04-30 23:00:00-05-01 01:00:00"};
    QTest::newRow("whole by the control API") << "api" << whole;
    QTest::newRow("whole by the control socket") << "socket" << whole;
    QTest::newRow("whole by the site file") << "site" << whole;
}

// A recorder may answer a recording as it was made: over midnight and past
// both edges of the asked span, whole.
void TestSimFreedoms::recordsWholeOverMidnightAndSpanEdges()
{
    QFETCH(QString, how);
    QFETCH(QStringList, records);
    FreedomSite site(how == QLatin1String("site") ? withDeviceKey("10.0.0.1", R"("wholeRecords": true)") : freedomDevices);
    if (how == QLatin1String("api"))
        QCOMPARE(VellixSim_wholeRecords("10.0.0.1", 8000, 1), 0);
    if (how == QLatin1String("socket"))
        QCOMPARE(simulatorSocketCommand({{"cmd", "wholeRecords"}, {"address", "10.0.0.1"}, {"port", 8000}, {"on", true}}),
                 socketOk());
    QCOMPARE(VellixSim_wholeRecords("10.9.9.9", 8000, 1), -1);
    site.sim.post(recordSearch("1", 0, 0, "2024-04-30 00:00:00", "2024-04-30 23:59:59"));
    QCOMPARE(recordsOf(site.sim.takeCode(CMD_SEARCH_RECORD)), records);
    // A day that only the recording of the evening before reaches.
    site.sim.post(recordSearch("1", 0, 0, "2024-05-01 00:00:00", "2024-05-01 00:59:59"));
    QCOMPARE(recordsOf(site.sim.takeCode(CMD_SEARCH_RECORD)).size(), 1);
}

void TestSimFreedoms::searchBatchesOfAnySize_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("records");
    // 32 hourly chunks of 10.0.0.2 and its evening's motion cut at midnight: 34 records.
    QTest::addColumn<QList<int>>("counts");
    QTest::newRow("64 by default") << "" << 0 << QList<int>{34, 0};
    QList<int> ones;
    for (int i = 0; i < 34; ++i)
        ones << 1;
    QTest::newRow("one by the control API") << "api" << 1 << ones + QList<int>{0};
    QTest::newRow("seven by the control socket") << "socket" << 7 << QList<int>{7, 7, 7, 7, 6, 0};
    QTest::newRow("one by the site file") << "site" << 1 << ones + QList<int>{0};
}

// The batch size is the library's: any, down to one record a batch; the
// records keep their order and the count-0 answer comes last.
void TestSimFreedoms::searchBatchesOfAnySize()
{
    QFETCH(QString, how);
    QFETCH(int, records);
    QFETCH(QList<int>, counts);
    FreedomSite site(how == QLatin1String("site") ? withDeviceKey("10.0.0.2", R"("searchBatchSize": 1)") : freedomDevices);
    if (how == QLatin1String("api"))
        QCOMPARE(VellixSim_searchBatchSize("10.0.0.2", 8000, records), 0);
    if (how == QLatin1String("socket"))
        QCOMPARE(simulatorSocketCommand({{"cmd", "searchBatchSize"}, {"address", "10.0.0.2"}, {"records", records}}),
                 socketOk());
    QCOMPARE(VellixSim_searchBatchSize("10.9.9.9", 8000, 1), -1);
    const LogicMessage search = recordSearch("2", 0, 0, "2024-04-30 00:00:00", "2024-05-01 08:00:00");
    site.sim.post(search);
    const QList<ReceivedNotice> answers = site.sim.takeCode(CMD_SEARCH_RECORD);
    QList<int> seen;
    for (const ReceivedNotice &answer : answers)
        seen << answer.block.count;
    QCOMPARE(seen, counts);
    const QStringList found = recordsOf(answers);
    QStringList sorted = found;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.mid(2) < b.mid(2); });
    QCOMPARE(found, sorted);
    // Back to the site's own size.
    if (how == QLatin1String("api") || how == QLatin1String("socket")) {
        QCOMPARE(VellixSim_searchBatchSize("10.0.0.2", 8000, 0), 0);
        site.sim.post(search);
        QCOMPARE(site.sim.takeCode(CMD_SEARCH_RECORD).size(), 2);
    }
}

void TestSimFreedoms::searchAnswerBeginsAfterTheGiveUp_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("override by the control API") << "api";
    QTest::newRow("override by the control socket") << "socket";
    QTest::newRow("override by a scenario step of the site file") << "site";
}

// An answer may begin at any delay, also after the client's 61 s give-up;
// then it comes whole, and the next search is answered as usual.
void TestSimFreedoms::searchAnswerBeginsAfterTheGiveUp()
{
    QFETCH(QString, how);
    FreedomSite site(freedomDevices,
                     how == QLatin1String("site")
                         ? persons + R"(, "scenario": [{"at": "+0s", "override": {"code": 501, "delayMs": 70000}}])"
                         : persons);
    if (how == QLatin1String("api"))
        VellixSim_override(CMD_SEARCH_RECORD, VELLIX_SIM_KEEP_RESULT, 70000, 1);
    if (how == QLatin1String("socket"))
        QCOMPARE(simulatorSocketCommand({{"cmd", "override"}, {"code", 501}, {"delayMs", 70000}, {"times", 1}}), socketOk());
    if (how == QLatin1String("site"))
        VellixSim_advance(0);
    const LogicMessage search = recordSearch("1", 0, 0, "2024-04-30 00:00:00", "2024-04-30 23:59:59");
    site.sim.post(search);
    VellixSim_advance(61000);
    QVERIFY(site.sim.takeCode(CMD_SEARCH_RECORD).isEmpty());
    VellixSim_advance(8999);
    QVERIFY(site.sim.takeCode(CMD_SEARCH_RECORD).isEmpty());
    VellixSim_advance(1);
    const QList<ReceivedNotice> late = site.sim.takeCode(CMD_SEARCH_RECORD);
    QCOMPARE(recordsOf(late).size(), 3);
    QCOMPARE(late.last().block.count, 0);
    site.sim.post(search);
    QCOMPARE(site.sim.takeCode(CMD_SEARCH_RECORD).size(), 2);
}

void TestSimFreedoms::eachTypeAnsweredWithItsOwnRecords_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("searchClass");   // 0 all, 1 external alarm, 2 motion, 3 any alarm, 5 card
    QTest::addColumn<QStringList>("records");
    // Types set in the site file: 10.0.0.1 channel 2, 2024-05-01 00:00:00 to 07:59:59.
    const QString regular = "0 05-01 06:00:00-05-01 07:00:00";
    const QString motion = "2 05-01 06:10:00-05-01 06:12:00";
    const QString external = "1 05-01 06:20:00-05-01 06:21:00";
    const QString alarm = "3 05-01 06:30:00-05-01 06:31:00";
    const QString card = "5 05-01 06:40:00-05-01 06:41:00";
    QTest::newRow("site file, all") << "site" << 0 << QStringList{regular, motion, external, alarm, card};
    QTest::newRow("site file, motion") << "site" << 2 << QStringList{motion};
    QTest::newRow("site file, external alarm") << "site" << 1 << QStringList{external};
    QTest::newRow("site file, any alarm") << "site" << 3 << QStringList{motion, external, alarm};
    QTest::newRow("site file, card") << "site" << 5 << QStringList{card};
    // Added to 10.0.0.2 whose model records hourly chunks: 2024-05-01 05:00:00 to 06:59:59.
    const QString added = "3 05-01 05:20:00-05-01 05:21:00";
    const QStringList chunks{"0 05-01 05:00:00-05-01 06:00:00", "0 05-01 06:00:00-05-01 06:59:59"};
    QTest::newRow("added by the control API, all") << "api" << 0 << QStringList{chunks.at(0), added, chunks.at(1)};
    QTest::newRow("added by the control API, any alarm") << "api" << 3 << QStringList{added};
    QTest::newRow("added by the control socket, all") << "socket" << 0 << QStringList{chunks.at(0), added, chunks.at(1)};
    QTest::newRow("added by the control socket, motion") << "socket" << 2 << QStringList{};
    QTest::newRow("added by the control socket, any alarm") << "socket" << 3 << QStringList{added};
    // The model's evening motion of 10.0.0.2 runs into the next day: 2024-05-01 00:00:00 to 00:59:59.
    QTest::newRow("the evening's motion, next morning") << "model" << 2 << QStringList{"2 05-01 00:00:00-05-01 00:30:00"};
}

// One span holds records of several types; each type's search is answered
// with its own, "All" with every one.
void TestSimFreedoms::eachTypeAnsweredWithItsOwnRecords()
{
    QFETCH(QString, how);
    QFETCH(int, searchClass);
    QFETCH(QStringList, records);
    FreedomSite site;
    if (how == QLatin1String("api")) {
        QCOMPARE(VellixSim_addRecording("10.0.0.2", 8000, 1, freedomAt("2024-05-01 05:20:00"), freedomAt("2024-05-01 05:21:00"), 3),
                 0);
        QCOMPARE(VellixSim_addRecording("10.0.0.2", 8000, 2, freedomAt("2024-05-01 05:20:00"), freedomAt("2024-05-01 05:21:00"), 3),
                 -1);
        QCOMPARE(VellixSim_addRecording("10.0.0.2", 8000, 1, freedomAt("2024-05-01 05:20:00"), freedomAt("2024-05-01 05:20:00"), 3),
                 -1);
    }
    if (how == QLatin1String("socket")) {
        QCOMPARE(simulatorSocketCommand({{"cmd", "addRecording"}, {"address", "10.0.0.2"}, {"channel", 1},
                                         {"start", "2024-05-01 05:20:00"}, {"end", "2024-05-01 05:21:00"}, {"type", "alarm"}}),
                 socketOk());
        QCOMPARE(simulatorSocketCommand({{"cmd", "addRecording"}, {"address", "10.0.0.2"}, {"channel", 1},
                                         {"start", "2024-05-01 05:20:00"}, {"end", "2024-05-01 05:21:00"}, {"type", "bogus"}})
                     .value("ok"),
                 QJsonValue(false));
    }
    if (how == QLatin1String("site"))
        site.sim.post(recordSearch("1", 1, searchClass, "2024-05-01 00:00:00", "2024-05-01 07:59:59"));
    else if (how == QLatin1String("model"))
        site.sim.post(recordSearch("2", 0, searchClass, "2024-05-01 00:00:00", "2024-05-01 00:59:59"));
    else
        site.sim.post(recordSearch("2", 0, searchClass, "2024-05-01 05:00:00", "2024-05-01 06:59:59"));
    QCOMPARE(recordsOf(site.sim.takeCode(CMD_SEARCH_RECORD)), records);
}

QTEST_GUILESS_MAIN(TestSimFreedoms)
#include "tst_sim_freedoms.moc"
