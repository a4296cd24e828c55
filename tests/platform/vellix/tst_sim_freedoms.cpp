// What a real recorder and its library may do beyond the plain answer, each
// told through the control API, the control socket or the site file: record
// searches answered whole, in batches of any size, late, and by record type;
// logouts answered by the library alone, posts taken with a non-zero result,
// replies after their connection ended (and a late search answer that keeps
// its channel's order while its connection lives), and what a device's
// outputs heard;
// a device's own clock set back, downloads refused, unanswered or short, a
// device that moves to another address or changes its account, a dead link
// back before it was noticed.
#include "SimulatorSocket.h"
#include "TestDataFolder.h"
#include "sim_fixture.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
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

LogicMessage outputSwitch(const QByteArray &id, int output, int value)
{
    LogicMessage m = SimHarness::withText1(802, id);
    m.param1 = output;
    m.param2 = value;
    return m;
}

QJsonArray outputHistory()
{
    QByteArray text(1 << 16, '\0');
    VellixSim_outputHistory(text.data(), text.size());
    return QJsonDocument::fromJson(text.constData()).array();
}

// Codes of what arrived, 801 as its type (233 = the device's loss).
QStringList arrivals(const QList<ReceivedNotice> &notices)
{
    QStringList codes;
    for (const ReceivedNotice &notice : notices)
        codes << QString::number(notice.block.code == NTF_ALARM ? notice.block.param1 : notice.block.code);
    return codes;
}

LogicMessage download(const QByteArray &id, int channel0, const QString &folder, const char *from, const char *to)
{
    LogicMessage m = SimHarness::withText1(CMD_DOWNLOAD_RECORD, id);
    m.param2 = channel0;
    qstrncpy(m.text2, folder.toUtf8().constData(), sizeof m.text2);
    const qint32 head[3] = {2, 1, 1};
    const qint64 start = freedomAt(from);
    const qint64 end = freedomAt(to);
    std::memcpy(m.text3, head, sizeof head);
    std::memcpy(m.text3 + 16, &start, 8);
    std::memcpy(m.text3 + 24, &end, 8);
    return m;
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

// The site's "persons" and, on the site-file road, a scenario of these steps.
QByteArray scenarioOn(const QString &how, const QByteArray &steps)
{
    return how == QLatin1String("site") ? persons + ", \"scenario\": [" + steps + "]" : persons;
}

// The roads a knob is told by, as rows of a "how" column.
void addKnobRoads()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("control API") << "api";
    QTest::newRow("control socket") << "socket";
    QTest::newRow("scenario step of the site file") << "site";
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
    void logoutOverADeadLinkAnsweredByTheLibrary_data();
    void logoutOverADeadLinkAnsweredByTheLibrary();
    void postTakenWithANonZeroResult_data();
    void postTakenWithANonZeroResult();
    void searchStopHonouredPerDevice_data();
    void searchStopHonouredPerDevice();
    void repliesAfterTheirConnectionEnded_data();
    void repliesAfterTheirConnectionEnded();
    void lateSearchAnswerKeepsItsChannelsOrder_data();
    void lateSearchAnswerKeepsItsChannelsOrder();
    void lastHeardSwitchIsWhatTheDeviceHeard_data();
    void lastHeardSwitchIsWhatTheDeviceHeard();
    void deviceClockSetBackApartFromTheLibrary_data();
    void deviceClockSetBackApartFromTheLibrary();
    void libraryTimeSetKeepsWhatWasPending_data();
    void libraryTimeSetKeepsWhatWasPending();
    void downloadsRefusedUnansweredOrShort_data();
    void downloadsRefusedUnansweredOrShort();
    void deviceMovesItsAddressKeepingItsSerial_data();
    void deviceMovesItsAddressKeepingItsSerial();
    void accountChangeRefusesTheOldOne_data();
    void accountChangeRefusesTheOldOne();
    void deadLinkBackBeforeItsLossWasNoticed_data();
    void deadLinkBackBeforeItsLossWasNoticed();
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
                     scenarioOn(how, R"({"at": "+0s", "override": {"code": 501, "delayMs": 70000}})"));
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

void TestSimFreedoms::logoutOverADeadLinkAnsweredByTheLibrary_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("the library gives up by default") << "" << -9997;
    QTest::newRow("answered by itself, control API") << "api" << 0;
    QTest::newRow("answered by itself, control socket") << "socket" << 0;
    QTest::newRow("answered by itself, site file") << "site" << 0;
}

// A library may answer a logout by itself over a link that died unnoticed:
// a success though the device heard neither the off before it nor the logout.
void TestSimFreedoms::logoutOverADeadLinkAnsweredByTheLibrary()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    FreedomSite site(how == QLatin1String("site") ? withDeviceKey("10.0.0.1", R"("answerLogoutLocally": true)")
                                                  : freedomDevices);
    if (how == QLatin1String("api"))
        QCOMPARE(VellixSim_answerLogoutLocally("10.0.0.1", 8000, 1), 0);
    if (how == QLatin1String("socket"))
        QCOMPARE(simulatorSocketCommand({{"cmd", "answerLogoutLocally"}, {"address", "10.0.0.1"}, {"on", true}}), socketOk());
    QCOMPARE(VellixSim_answerLogoutLocally("10.9.9.9", 8000, 1), -1);
    QCOMPARE(site.sim.post(outputSwitch("1", 0, 1)), 0);
    QCOMPARE(VellixSim_dropLink("10.0.0.1", 8000, -1), 0);
    // A dead link carries none of the device's alarms either.
    QCOMPARE(VellixSim_injectAlarm("10.0.0.1", 8000, 1, 3, 1), 0);
    QVERIFY(site.sim.takeCode(NTF_ALARM).isEmpty());
    QCOMPARE(site.sim.post(outputSwitch("1", 0, 0)), 0);
    site.sim.post(SimHarness::logout("1"));
    const QList<ReceivedNotice> replies = site.sim.takeCode(CMD_LOGOUT);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies.first().block.param1, result);
    QCOMPARE(replies.first().text2(), QByteArray("1"));
    QCOMPARE(VellixSim_outputState("10.0.0.1", 8000, 0), 1);
    QCOMPARE(outputHistory().last().toObject().value("known").toBool(), false);
    // A live link's logout is the device's answer either way.
    VellixSim_setOnline("10.0.0.1", 8000, 1);
    QVERIFY(site.sim.logIn("1", "10.0.0.1", 8000, "admin", "p"));
    site.sim.post(SimHarness::logout("1"));
    QCOMPARE(site.sim.takeCode(CMD_LOGOUT).first().block.param1, 0);
}

void TestSimFreedoms::postTakenWithANonZeroResult_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");   // what postMessage answers
    QTest::addColumn<int>("heard");    // the door as the device heard it
    QTest::newRow("refused: not taken") << "refuse" << -1 << 0;
    QTest::newRow("taken with 1, control API") << "api" << 1 << 1;
    QTest::newRow("taken with 7, control socket") << "socket" << 7 << 1;
    QTest::newRow("taken with 1, scenario step of the site file") << "site" << 1 << 1;
}

// A non-zero result of postMessage proves neither way: a library may return
// one for a post it took and acted on.
void TestSimFreedoms::postTakenWithANonZeroResult()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    QFETCH(int, heard);
    FreedomSite site(freedomDevices, scenarioOn(how, R"({"at": "+0s", "postResult": {"code": 802, "result": 1}})"));
    if (how == QLatin1String("refuse"))
        VellixSim_refusePosts(802, 1);
    if (how == QLatin1String("api"))
        VellixSim_postResult(802, result, 1);
    if (how == QLatin1String("socket"))
        QCOMPARE(simulatorSocketCommand({{"cmd", "postResult"}, {"code", 802}, {"result", result}, {"times", 1}}), socketOk());
    if (how == QLatin1String("site"))
        VellixSim_advance(0);
    QCOMPARE(site.sim.post(outputSwitch("1", 0, 1)), result);
    QCOMPARE(VellixSim_outputState("10.0.0.1", 8000, 0), heard);
    const QJsonObject entry = outputHistory().last().toObject();
    QCOMPARE(entry.value("known").toBool(), heard == 1);
    QCOMPARE(entry.value("postResult").toInt(), result > 0 ? result : 0);
    // Only once: the off that follows is taken with 0 and heard.
    QCOMPARE(site.sim.post(outputSwitch("1", 0, 0)), 0);
    QCOMPARE(VellixSim_outputState("10.0.0.1", 8000, 0), 0);
    // Any request: a live view taken with a result still opens and is answered.
    VellixSim_postResult(CMD_START_REAL_PLAY, 1, 1);
    LogicMessage live = SimHarness::withText1(CMD_START_REAL_PLAY, "1");
    live.param3 = 70;
    QCOMPARE(site.sim.post(live), 1);
    QCOMPARE(site.sim.takeCode(CMD_START_REAL_PLAY).first().block.param1, 0);
    QCOMPARE(VellixSim_windowInfo(70, nullptr), 1);
}

void TestSimFreedoms::searchStopHonouredPerDevice_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("firstHonours");    // 10.0.0.1
    QTest::addColumn<bool>("secondHonours");   // 10.0.0.2
    QTest::newRow("ignored by default") << "" << false << false;
    QTest::newRow("every device, the library's default by the control API") << "default api" << true << true;
    QTest::newRow("every device, the library's default by the control socket") << "default socket" << true << true;
    QTest::newRow("every device, the library's default by a scenario step") << "default site" << true << true;
    QTest::newRow("one device, control API") << "api" << true << false;
    QTest::newRow("one device, control socket") << "socket" << true << false;
    QTest::newRow("one device, site file") << "site" << true << false;
    QTest::newRow("one device, scenario step of the site file") << "scenario" << true << false;
    QTest::newRow("the default honoured, one device ignores by the control API") << "default api, one ignores" << true << false;
    QTest::newRow("the default honoured, one device ignores by the site file") << "default api, site ignores" << true << false;
}

// Recorders of both kinds side by side: each honours the stop of a search
// (502) or ignores it by its own setting, else by the library's default.
void TestSimFreedoms::searchStopHonouredPerDevice()
{
    QFETCH(QString, how);
    QFETCH(bool, firstHonours);
    QFETCH(bool, secondHonours);
    QByteArray devices = freedomDevices;
    if (how == QLatin1String("site"))
        devices = withDeviceKey("10.0.0.1", R"("honourSearchStop": true)");
    if (how == QLatin1String("default api, site ignores"))
        devices = withDeviceKey("10.0.0.2", R"("honourSearchStop": false)");
    QByteArray steps;
    if (how == QLatin1String("default site"))
        steps = R"({"at": "+0s", "honourSearchStop": {"on": true}})";
    if (how == QLatin1String("scenario"))
        steps = R"({"at": "+0s", "honourSearchStop": {"device": "10.0.0.1", "on": true}})";
    FreedomSite site(devices, steps.isEmpty() ? persons : persons + ", \"scenario\": [" + steps + "]");
    VellixSim_advance(0);
    if (how.startsWith(QLatin1String("default api")))
        VellixSim_honourSearchStop(1);
    if (how == QLatin1String("default socket"))
        QCOMPARE(simulatorSocketCommand({{"cmd", "honourSearchStop"}, {"on", true}}), socketOk());
    if (how == QLatin1String("api"))
        QCOMPARE(VellixSim_honourSearchStopOf("10.0.0.1", 8000, 1), 0);
    if (how == QLatin1String("socket"))
        QCOMPARE(simulatorSocketCommand({{"cmd", "honourSearchStop"}, {"address", "10.0.0.1"}, {"port", 8000}, {"on", true}}),
                 socketOk());
    if (how == QLatin1String("default api, one ignores"))
        QCOMPARE(VellixSim_honourSearchStopOf("10.0.0.2", 0, 0), 0);
    QCOMPARE(VellixSim_honourSearchStopOf("10.9.9.9", 8000, 1), -1);
    QCOMPARE(simulatorSocketCommand({{"cmd", "honourSearchStop"}, {"address", "10.9.9.9"}, {"on", true}})
                 .value("ok").toBool(), false);

    // Both searched and stopped while every answer is still queued.
    site.sim.holdWorker();
    site.sim.post(recordSearch("1", 0, 0, "2024-04-30 00:00:00", "2024-04-30 23:59:59"));
    site.sim.post(recordSearch("2", 0, 0, "2024-04-30 00:00:00", "2024-05-01 08:00:00"));
    for (const QByteArray &id : {QByteArray("1"), QByteArray("2")}) {
        LogicMessage stop = SimHarness::withText1(CMD_STOP_PLAYBACK, id);
        stop.param1 = 0;
        site.sim.post(stop, 1);
    }
    site.sim.releaseWorker();
    QStringList answered;
    for (const ReceivedNotice &answer : site.sim.takeCode(CMD_SEARCH_RECORD))
        answered << QStringLiteral("%1:%2").arg(QString::fromLatin1(answer.text1())).arg(answer.block.count);
    QStringList expected;
    if (!firstHonours)
        expected << "1:3" << "1:0";
    if (!secondHonours)
        expected << "2:34" << "2:0";
    QCOMPARE(answered, expected);
}

void TestSimFreedoms::repliesAfterTheirConnectionEnded_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("code");   // the late reply's request
    QTest::addColumn<QStringList>("order");
    // A logout, then a new login under the same id.
    QTest::newRow("logout reply in order by default") << "" << 403 << QStringList{"403", "401"};
    QTest::newRow("logout reply after the next login, control API") << "api" << 403 << QStringList{"401", "403"};
    QTest::newRow("logout reply after the next login, control socket") << "socket" << 403 << QStringList{"401", "403"};
    QTest::newRow("logout reply after the next login, site file") << "site" << 403 << QStringList{"401", "403"};
    // A record search, then the device is lost.
    QTest::newRow("search answer before the loss by default") << "" << 501 << QStringList{"501", "501", "233"};
    QTest::newRow("search answer after the loss, control API") << "api" << 501 << QStringList{"233", "501", "501"};
    // The device back, a new login under the id stops the channel's searches.
    QTest::newRow("search answer after the loss and a new login's stop, device honours stops")
        << "api, new login stops" << 501 << QStringList{"233", "401", "501", "501"};
}

// Replies may come late and after their connection ended: after the news of
// its end and after a new connection's own replies.
void TestSimFreedoms::repliesAfterTheirConnectionEnded()
{
    QFETCH(QString, how);
    QFETCH(int, code);
    QFETCH(QStringList, order);
    FreedomSite site(freedomDevices,
                     scenarioOn(how, R"({"at": "+0s", "lateReplies": {"code": 403, "delayMs": 3000}})"));
    const bool newLoginStops = how == QLatin1String("api, new login stops");
    if (how == QLatin1String("api") || newLoginStops)
        VellixSim_lateReplies(code, 3000, 1);
    if (how == QLatin1String("socket"))
        QCOMPARE(simulatorSocketCommand({{"cmd", "lateReplies"}, {"code", code}, {"delayMs", 3000}, {"times", 1}}), socketOk());
    if (how == QLatin1String("site"))
        VellixSim_advance(0);
    if (code == CMD_LOGOUT) {
        site.sim.post(SimHarness::logout("1"));
        QCOMPARE(site.sim.state("1"), 0);
        site.sim.post(SimHarness::login("1", "10.0.0.1", 8000, "admin", "p"));
    } else {
        site.sim.post(recordSearch("1", 0, 0, "2024-04-30 00:00:00", "2024-04-30 23:59:59"));
        VellixSim_setOnline("10.0.0.1", 8000, 0);
    }
    if (newLoginStops) {
        // The stop belongs to the new connection: the ended one's answer is
        // not its to end.
        QCOMPARE(VellixSim_honourSearchStopOf("10.0.0.1", 8000, 1), 0);
        VellixSim_setOnline("10.0.0.1", 8000, 1);
        site.sim.post(SimHarness::login("1", "10.0.0.1", 8000, "admin", "p"));
        LogicMessage stop = SimHarness::withText1(CMD_STOP_PLAYBACK, "1");
        stop.param1 = 0;
        site.sim.post(stop, 1);
    }
    QList<ReceivedNotice> arrived = site.sim.take();
    VellixSim_advance(3000);
    arrived += site.sim.take();
    QCOMPARE(arrivals(arrived), order);
    // The late reply is the one asked for, whole.
    for (const ReceivedNotice &notice : arrived) {
        if (notice.block.code == CMD_LOGOUT) {
            QCOMPARE(notice.block.param1, 0);
            QCOMPARE(notice.text2(), QByteArray("1"));
        }
    }
}

void TestSimFreedoms::lateSearchAnswerKeepsItsChannelsOrder_data()
{
    QTest::addColumn<bool>("channelsApart");
    QTest::addColumn<bool>("honoursStop");
    // Channel 2's answers as "<types of its records>:<count>", in the order
    // they came: before the late answer is due, then after.
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("then");
    // Whether channel 1 waits behind the late answer too.
    QTest::addColumn<bool>("otherHeld");
    const QStringList all{"0 2 1 3 5:5", ":0"};
    const QStringList motion{"2:1", ":0"};
    QTest::newRow("the session's answers in order, the stop ignored")
        << false << false << QStringList() << all + motion << true;
    QTest::newRow("each channel apart, the stop ignored") << true << false << QStringList() << all + motion << false;
    // The late answer silenced: it holds nothing back any more.
    QTest::newRow("the stop honoured") << false << true << motion << QStringList() << false;
    QTest::newRow("each channel apart, the stop honoured") << true << true << motion << QStringList() << false;
}

// On one live connection a channel answers its queries in the order they
// were sent: an "All" search answered late and stopped (the Cancel) holds the
// channel's next search, of motion, behind its own answer, unless the stop
// silenced it.
void TestSimFreedoms::lateSearchAnswerKeepsItsChannelsOrder()
{
    QFETCH(bool, channelsApart);
    QFETCH(bool, honoursStop);
    QFETCH(QStringList, first);
    QFETCH(QStringList, then);
    QFETCH(bool, otherHeld);
    FreedomSite site;
    QCOMPARE(VellixSim_interleaveSearches("10.0.0.1", 8000, channelsApart ? 1 : 0), 0);
    QCOMPARE(VellixSim_honourSearchStopOf("10.0.0.1", 8000, honoursStop ? 1 : 0), 0);
    // The answers that came, per channel.
    const auto answers = [&site] {
        QMap<int, QStringList> seen;
        for (const ReceivedNotice &answer : site.sim.takeCode(CMD_SEARCH_RECORD)) {
            QStringList types;
            for (const QString &record : recordsOf({answer}))
                types << record.section(QLatin1Char(' '), 0, 0);
            seen[answer.block.param2] << QStringLiteral("%1:%2").arg(types.join(QLatin1Char(' '))).arg(answer.block.count);
        }
        return seen;
    };
    VellixSim_lateReplies(CMD_SEARCH_RECORD, 3000, 1);
    site.sim.post(recordSearch("1", 1, 0, "2024-05-01 06:00:00", "2024-05-01 07:00:00"));
    LogicMessage stop = SimHarness::withText1(CMD_STOP_PLAYBACK, "1");
    stop.param1 = 1;
    site.sim.post(stop, 1);
    site.sim.post(recordSearch("1", 1, 2, "2024-05-01 06:00:00", "2024-05-01 07:00:00"));
    site.sim.post(recordSearch("1", 0, 0, "2024-04-30 01:00:00", "2024-04-30 01:30:00"));
    const QStringList other{"0:1", ":0"};
    // Answers of channels apart leave 10 ms from each other.
    VellixSim_advance(100);
    QMap<int, QStringList> early = answers();
    QCOMPARE(early.value(1), first);
    QCOMPARE(early.value(0), otherHeld ? QStringList() : other);
    VellixSim_advance(3400);
    QMap<int, QStringList> later = answers();
    QCOMPARE(later.value(1), then);
    QCOMPARE(later.value(0), otherHeld ? other : QStringList());
}

void TestSimFreedoms::lastHeardSwitchIsWhatTheDeviceHeard_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("heard");   // the door as the device last heard it
    QTest::newRow("off heard") << "heard" << 0;
    QTest::newRow("off over a link dead unnoticed") << "dead link" << 1;
    QTest::newRow("off refused") << "refused" << 1;
    QTest::newRow("off taken with result 1") << "result" << 0;
    QTest::newRow("off to a session logged out") << "logged out" << 1;
    QTest::newRow("off heard, read through the control socket") << "socket" << 0;
    QTest::newRow("device moved to another address, serial kept") << "moved" << 1;
}

// The device's side of its outputs: the last switch it heard, whichever
// session or address it heard it through.
void TestSimFreedoms::lastHeardSwitchIsWhatTheDeviceHeard()
{
    QFETCH(QString, road);
    QFETCH(int, heard);
    FreedomSite site;
    QCOMPARE(VellixSim_outputState("10.0.0.1", 8000, 0), 0);
    QCOMPARE(site.sim.post(outputSwitch("1", 0, 1)), 0);
    QCOMPARE(outputHistory().last().toObject().value("device").toString(), QStringLiteral("10.0.0.1"));
    if (road == QLatin1String("dead link"))
        VellixSim_dropLink("10.0.0.1", 8000, -1);
    if (road == QLatin1String("refused"))
        VellixSim_refusePosts(802, 1);
    if (road == QLatin1String("result"))
        VellixSim_postResult(802, 1, 1);
    if (road == QLatin1String("logged out"))
        site.sim.post(SimHarness::logout("1"));
    if (road == QLatin1String("moved")) {
        QByteArray moved = freedomDevices;
        moved.replace("\"address\": \"10.0.0.1\", \"port\": 8000,", "\"address\": \"10.0.0.9\", \"port\": 8000, \"serial\": \"SIM-10.0.0.1\",");
        QVERIFY(moved.contains("10.0.0.9"));
        QCOMPARE(VellixSim_configure(SimHarness::site(moved, persons).constData()), 0);
        QCOMPARE(VellixSim_outputState("10.0.0.1", 8000, 0), -1);
        QCOMPARE(VellixSim_outputState("10.0.0.9", 8000, 0), 1);
        // Its old session ended with the move; the off goes nowhere.
    }
    site.sim.post(outputSwitch("1", 0, 0));
    const QByteArray address = road == QLatin1String("moved") ? "10.0.0.9" : "10.0.0.1";
    if (road == QLatin1String("socket"))
        QCOMPARE(simulatorSocketCommand({{"cmd", "outputState"}, {"address", "10.0.0.1"}, {"output", 0}}),
                 (QJsonObject{{"ok", true}, {"value", heard}}));
    QCOMPARE(VellixSim_outputState(address.constData(), 8000, 0), heard);
    QCOMPARE(outputHistory().last().toObject().value("known").toBool(), heard == 0);
    QCOMPARE(VellixSim_outputState("10.0.0.1", 8000, 1), road == QLatin1String("moved") ? -1 : 0);
}

void TestSimFreedoms::deviceClockSetBackApartFromTheLibrary_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("control API") << "api";
    QTest::newRow("control socket, an offset") << "socket";
    QTest::newRow("control socket, the time to show") << "socket time";
    QTest::newRow("scenario step of the site file") << "site";
}

// A device's clock may be set back at any time, its own only: the library's
// time, and so its timers, run on.
void TestSimFreedoms::deviceClockSetBackApartFromTheLibrary()
{
    QFETCH(QString, how);
    FreedomSite site(freedomDevices,
                     scenarioOn(how, R"({"at": "+0s", "deviceClock": {"device": "10.0.0.2", "offsetSeconds": -3600}})"));
    const qint64 now = VellixSim_now();
    if (how == QLatin1String("api"))
        QCOMPARE(VellixSim_setDeviceClock("10.0.0.2", 8000, -3600), 0);
    if (how == QLatin1String("socket"))
        QCOMPARE(simulatorSocketCommand({{"cmd", "setDeviceClock"}, {"address", "10.0.0.2"}, {"offsetSeconds", -3600}}),
                 (QJsonObject{{"ok", true}, {"offsetSeconds", -3600}}));
    if (how == QLatin1String("socket time"))
        QCOMPARE(simulatorSocketCommand({{"cmd", "setDeviceClock"}, {"address", "10.0.0.2"}, {"time", "2024-05-01 07:00:00"}}),
                 (QJsonObject{{"ok", true}, {"offsetSeconds", -3600}}));
    if (how == QLatin1String("site"))
        VellixSim_advance(0);
    QCOMPARE(VellixSim_setDeviceClock("10.9.9.9", 8000, 0), -1);
    QCOMPARE(VellixSim_now(), now);
    QCOMPARE(VellixSim_injectAlarm("10.0.0.2", 8000, 1, 2, 1), 1);
    QCOMPARE(VellixSim_injectAlarm("10.0.0.1", 8000, 1, 2, 1), 1);
    QList<ReceivedNotice> alarms = site.sim.takeCode(NTF_ALARM);
    QCOMPARE(alarms.size(), 2);
    QCOMPARE(alarms.at(0).text2(), QByteArray("2024-05-01 07:00:00"));
    QCOMPARE(alarms.at(1).text2(), QByteArray("2024-05-01 08:00:00"));
    // It has recorded up to its own time: a download after it finds nothing.
    site.sim.post(download("2", 0, site.folder.filePath(QStringLiteral("down")), "2024-05-01 07:30:00", "2024-05-01 07:30:59"));
    QCOMPARE(site.sim.takeCode(CMD_DOWNLOAD_RECORD).first().block.param1, -1);
    // A 413 sets it right.
    site.sim.post(SimHarness::withText1(CMD_SYNC_TIME, "2"));
    VellixSim_injectAlarm("10.0.0.2", 8000, 1, 2, 1);
    QCOMPARE(site.sim.takeCode(NTF_ALARM).first().text2(), QByteArray("2024-05-01 08:00:00"));
}

void TestSimFreedoms::libraryTimeSetKeepsWhatWasPending_data()
{
    QTest::addColumn<int>("bySeconds");
    QTest::addColumn<QByteArray>("alarmTime");
    QTest::newRow("set back an hour") << -3600 << QByteArray("2024-05-01 07:00:00");
    QTest::newRow("set forward an hour") << 3600 << QByteArray("2024-05-01 09:00:00");
}

// The simulated time set back or forward: a reply asked afterwards comes at
// its own latency, not after the time the session's last reply was due, and
// a running download goes on to its end.
void TestSimFreedoms::libraryTimeSetKeepsWhatWasPending()
{
    QFETCH(int, bySeconds);
    QFETCH(QByteArray, alarmTime);
    FreedomSite site;
    site.sim.post(download("2", 0, site.folder.filePath(QStringLiteral("down")), "2024-05-01 07:00:00", "2024-05-01 07:00:59"));
    QCOMPARE(site.sim.takeCode(CMD_DOWNLOAD_RECORD).first().block.param1, 0);
    // Half way through its first step; the clock was moved by hand before.
    VellixSim_advance(250);
    const qint64 set = VellixSim_now() / 1000 + bySeconds;
    VellixSim_setTime(set);
    QCOMPARE(VellixSim_now(), set * 1000);
    LogicMessage live = SimHarness::withText1(CMD_START_REAL_PLAY, "2");
    live.param3 = 71;
    site.sim.post(live);
    QList<ReceivedNotice> after = site.sim.take();
    QCOMPARE(arrivals(after).count(QStringLiteral("201")), 1);
    QCOMPARE(VellixSim_now(), set * 1000);
    VellixSim_advance(1000);
    after += site.sim.take();
    int percent = 0;
    for (const ReceivedNotice &notice : after)
        percent = notice.block.code == NTF_DOWNLOAD ? notice.block.param1 : percent;
    QCOMPARE(percent, 100);
    VellixSim_injectAlarm("10.0.0.1", 8000, 1, 2, 1);
    QCOMPARE(site.sim.takeCode(NTF_ALARM).first().text2(), alarmTime.left(17) + QByteArray("01"));
}

void TestSimFreedoms::downloadsRefusedUnansweredOrShort_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QList<int>>("replies");   // results of the 510 replies
    QTest::addColumn<int>("lastPercent");      // of the 512s, 0 when none
    QTest::addColumn<int>("records");          // seconds in the file, -1 when none
    // Asked: one recorded minute of 10.0.0.2.
    QTest::newRow("whole by default") << "" << QList<int>{0} << 100 << 60;
    QTest::newRow("refused") << "refused" << QList<int>{-1} << 0 << -1;
    QTest::newRow("never answered") << "unanswered" << QList<int>{} << 0 << -1;
    QTest::newRow("shorter than asked, control API") << "short api" << QList<int>{0} << 100 << 30;
    QTest::newRow("stalls short of its end, control socket") << "stall socket" << QList<int>{0} << 50 << 30;
    QTest::newRow("shorter than asked, scenario step of the site file") << "short site" << QList<int>{0} << 100 << 15;
}

// A recorder may refuse a download, never answer it, or deliver less than
// asked, ending at 100 or never.
void TestSimFreedoms::downloadsRefusedUnansweredOrShort()
{
    QFETCH(QString, how);
    QFETCH(QList<int>, replies);
    QFETCH(int, lastPercent);
    QFETCH(int, records);
    FreedomSite site(freedomDevices,
                     how == QLatin1String("short site")
                         ? persons + R"(, "scenario": [{"at": "+0s", "shapeDownloads": {"keepPercent": 25}}])"
                         : persons);
    if (how == QLatin1String("refused"))
        VellixSim_override(CMD_DOWNLOAD_RECORD, -1, 0, 1);
    if (how == QLatin1String("unanswered"))
        VellixSim_override(CMD_DOWNLOAD_RECORD, -1, -1, 1);
    if (how == QLatin1String("short api"))
        VellixSim_shapeDownloads(50, 0, 1);
    if (how == QLatin1String("stall socket"))
        QCOMPARE(simulatorSocketCommand({{"cmd", "shapeDownloads"}, {"keepPercent", 50}, {"stall", true}, {"times", 1}}), socketOk());
    if (how == QLatin1String("short site"))
        VellixSim_advance(0);
    const QString folder = site.folder.filePath(QStringLiteral("down"));
    const LogicMessage asked = download("2", 0, folder, "2024-05-01 07:00:00", "2024-05-01 07:00:59");
    site.sim.post(asked);
    VellixSim_advance(60000);
    QList<int> results;
    int percent = 0;
    for (const ReceivedNotice &notice : site.sim.take()) {
        if (notice.block.code == CMD_DOWNLOAD_RECORD)
            results << notice.block.param1;
        if (notice.block.code == NTF_DOWNLOAD) {
            QVERIFY(notice.block.param1 > percent);
            percent = notice.block.param1;
            // Named for what was asked, whatever it holds.
            QCOMPARE(qint64(notice.block.param3), freedomAt("2024-05-01 07:00:00"));
            QCOMPARE(qint64(notice.block.param4), freedomAt("2024-05-01 07:00:59"));
        }
    }
    QCOMPARE(results, replies);
    QCOMPARE(percent, lastPercent);
    QFile file(folder + QStringLiteral("/2_0_20240501070000_20240501070059.dav"));
    QCOMPARE(file.exists() ? int((file.size() - 256 - 16) / 1024) : -1, records);
    if (how == QLatin1String("stall socket")) {
        LogicMessage stop = asked;
        stop.code = CMD_STOP_DOWNLOAD;
        site.sim.post(stop);
        QCOMPARE(site.sim.takeCode(CMD_STOP_DOWNLOAD).first().block.param1, 0);
    }
    // Shaped once: the next download is whole.
    QFile::remove(file.fileName());
    site.sim.post(asked);
    VellixSim_advance(60000);
    QCOMPARE(site.sim.takeCode(NTF_DOWNLOAD).last().block.param1, 100);
}

void TestSimFreedoms::deviceMovesItsAddressKeepingItsSerial_data()
{
    addKnobRoads();
    QTest::newRow("a new site") << "configure";
}

// A device may change its address while its serial stays: its sessions end
// as its link does, and it answers at the new address as the same device.
void TestSimFreedoms::deviceMovesItsAddressKeepingItsSerial()
{
    QFETCH(QString, how);
    FreedomSite site(freedomDevices,
                     scenarioOn(how, R"({"at": "+5s", "move": {"device": "10.0.0.1", "to": "10.0.0.9"}})"));
    QCOMPARE(site.sim.post(outputSwitch("1", 0, 1)), 0);
    if (how == QLatin1String("api")) {
        QCOMPARE(VellixSim_moveDevice("10.0.0.1", 8000, "10.0.0.2", 8000), -1);
        QCOMPARE(VellixSim_moveDevice("10.0.0.1", 8000, "10.0.0.9", 8000), 0);
    }
    if (how == QLatin1String("socket"))
        QCOMPARE(simulatorSocketCommand({{"cmd", "moveDevice"}, {"address", "10.0.0.1"}, {"newAddress", "10.0.0.9"}}), socketOk());
    if (how == QLatin1String("site"))
        VellixSim_advance(5000);
    if (how == QLatin1String("configure")) {
        QByteArray moved = freedomDevices;
        moved.replace(R"("address": "10.0.0.1", "port": 8000,)", R"("address": "10.0.0.9", "port": 8000, "serial": "SIM-10.0.0.1",)");
        QCOMPARE(VellixSim_configure(SimHarness::site(moved, persons).constData()), 0);
    }
    const QList<ReceivedNotice> lost = site.sim.takeCode(NTF_ALARM);
    QCOMPARE(lost.size(), 1);
    QCOMPARE(lost.first().block.param1, 233);
    QCOMPARE(lost.first().text1(), QByteArray("1"));
    QCOMPARE(site.sim.state("1"), 0);
    site.sim.post(SimHarness::login("1", "10.0.0.1", 8000, "admin", "p"));
    QCOMPARE(site.sim.takeCode(CMD_LOGIN).first().block.param1, -9997);
    site.sim.post(SimHarness::login("1", "10.0.0.9", 8000, "admin", "p"));
    const ReceivedNotice there = site.sim.takeCode(CMD_LOGIN).first();
    QCOMPARE(there.block.param1, 0);
    QCOMPARE(there.text2(), QByteArray("SIM-10.0.0.1"));
    // The same device: its door is still on until it hears the off.
    QCOMPARE(VellixSim_outputState("10.0.0.9", 8000, 0), 1);
    site.sim.post(outputSwitch("1", 0, 0));
    QCOMPARE(VellixSim_outputState("SIM-10.0.0.1", 0, 0), 0);
}

void TestSimFreedoms::accountChangeRefusesTheOldOne_data()
{
    addKnobRoads();
}

// A device's account may change: the open session stays, a login with the
// old account is refused as a wrong password.
void TestSimFreedoms::accountChangeRefusesTheOldOne()
{
    QFETCH(QString, how);
    FreedomSite site(freedomDevices,
                     scenarioOn(how, R"({"at": "+1s", "credentials": {"device": "10.0.0.1", "password": "q"}})"));
    if (how == QLatin1String("api"))
        QCOMPARE(VellixSim_setCredentials("10.0.0.1", 8000, "admin", "q"), 0);
    if (how == QLatin1String("socket"))
        QCOMPARE(simulatorSocketCommand({{"cmd", "setCredentials"}, {"address", "10.0.0.1"}, {"user", "admin"}, {"password", "q"}}),
                 socketOk());
    if (how == QLatin1String("site"))
        VellixSim_advance(1000);
    QCOMPARE(VellixSim_setCredentials("10.9.9.9", 8000, "admin", "q"), -1);
    QCOMPARE(site.sim.state("1"), 1);
    site.sim.post(SimHarness::login("3", "10.0.0.1", 8000, "admin", "p"));
    QCOMPARE(site.sim.takeCode(CMD_LOGIN).first().block.param1, -9998);
    QVERIFY(site.sim.logIn("3", "10.0.0.1", 8000, "admin", "q"));
}

void TestSimFreedoms::deadLinkBackBeforeItsLossWasNoticed_data()
{
    addKnobRoads();
}

// The library may notice a lost link only after the device is back and a new
// login got in: the offline alarm then comes after that login's reply.
void TestSimFreedoms::deadLinkBackBeforeItsLossWasNoticed()
{
    QFETCH(QString, how);
    FreedomSite site(freedomDevices, scenarioOn(how, R"({"at": "+1s", "dropLink": {"device": "10.0.0.1", "noticeAfterMs": 3000}},
                                                     {"at": "+2s", "restoreLink": {"device": "10.0.0.1"}})"));
    if (how == QLatin1String("site")) {
        VellixSim_advance(1000);
        QCOMPARE(site.sim.post(outputSwitch("1", 0, 1)), 0);
        QCOMPARE(VellixSim_outputState("10.0.0.1", 8000, 0), 0);
        VellixSim_advance(1000);
    } else {
        QCOMPARE(VellixSim_restoreLink("10.0.0.1", 8000), -1);
        QCOMPARE(VellixSim_dropLink("10.0.0.1", 8000, 3000), 0);
        VellixSim_advance(1000);
    }
    if (how == QLatin1String("api"))
        QCOMPARE(VellixSim_restoreLink("10.0.0.1", 8000), 0);
    if (how == QLatin1String("socket"))
        QCOMPARE(simulatorSocketCommand({{"cmd", "restoreLink"}, {"address", "10.0.0.1"}}), socketOk());
    site.sim.post(SimHarness::login("5", "10.0.0.1", 8000, "admin", "p"));
    QCOMPARE(site.sim.post(outputSwitch("5", 0, 1)), 0);
    QCOMPARE(VellixSim_outputState("10.0.0.1", 8000, 0), 1);
    VellixSim_advance(2000);
    QStringList order;
    for (const ReceivedNotice &notice : site.sim.take())
        order << QStringLiteral("%1 %2").arg(arrivals({notice}).first(), notice.block.code == NTF_ALARM ? notice.text1() : notice.text3());
    QCOMPARE(order, (QStringList{"401 5", "233 1", "233 5"}));
    QCOMPARE(site.sim.state("5"), 0);
}

QTEST_GUILESS_MAIN(TestSimFreedoms)
#include "tst_sim_freedoms.moc"
