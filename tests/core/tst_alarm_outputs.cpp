// Alarm outputs (a door) switched through the bridge end off as the device
// heard it: an off that a device offline, a link dead unnoticed or a refused
// post kept from it is sent again at the device's next login, as is an output
// an earlier run left on. No reply to an off proves the device heard it (a
// logout's reply neither, the library may give it by itself): every off goes
// again a fixed number of times, past the longest a link may be dead
// unnoticed, and no more; one whose connection ended inside that goes at the
// next login, and every one at the next start; a refused off is tried again
// while the device stays online; another client of the folder keeps its
// running opening for its time, and a killed one's door is shut; a
// switch-on the library answered with anything but 0 may have opened, and is
// switched off at once. An owed off goes to the device it is owed to,
// wherever it now is, and to no other that took its id. What the simulated
// device heard is read from its output history.

#include "bridge_fixture.h"

#include "core/SwitchedOnOutputs.h"

#include "TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include "FileAge.h"

#include <QtTest>

// Named, not anonymous: the cases of this folder are compiled together.
namespace AlarmOutputs {

const QString kRecorder = QStringLiteral("1");
const QString kLedger = QStringLiteral("alarmoutputs.json");

struct Switch
{
    int value;
    bool heard;
    bool operator==(const Switch &other) const { return value == other.value && heard == other.heard; }
};

// The switches of the recorder's output 1 as the simulated device saw them, in order.
QList<Switch> recorderSwitches()
{
    QByteArray text(1 << 20, '\0');
    VellixSim_outputHistory(text.data(), text.size());
    QList<Switch> switches;
    for (const QJsonValue &value : QJsonDocument::fromJson(text.constData()).array()) {
        const QJsonObject entry = value.toObject();
        if (entry.value(QStringLiteral("id")).toString() == kRecorder && entry.value(QStringLiteral("output")).toInt() == 0)
            switches.append({entry.value(QStringLiteral("value")).toInt(), entry.value(QStringLiteral("known")).toBool()});
    }
    return switches;
}

// The values of output 1 the device at this address heard, in order.
QList<int> heardAt(const char *address)
{
    QByteArray text(1 << 20, '\0');
    VellixSim_outputHistory(text.data(), text.size());
    QList<int> values;
    for (const QJsonValue &value : QJsonDocument::fromJson(text.constData()).array()) {
        const QJsonObject entry = value.toObject();
        if (entry.value(QStringLiteral("known")).toBool() && entry.value(QStringLiteral("output")).toInt() == 0
            && entry.value(QStringLiteral("device")).toString() == QLatin1String(address))
            values.append(entry.value(QStringLiteral("value")).toInt());
    }
    return values;
}

} // namespace AlarmOutputs

namespace QTest {
template <> inline char *toString(const AlarmOutputs::Switch &s)
{
    return qstrdup(qPrintable(QStringLiteral("%1%2").arg(s.value ? "on" : "off", s.heard ? "" : " (unheard)")));
}
} // namespace QTest

class TestAlarmOutputs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void unheardOffGoesAtTheNextLogin_data();
    void unheardOffGoesAtTheNextLogin();
    void offLostOnALinkThatComesBackGoesAgain();
    void backInsideTheOpeningKeepsIt();
    void backInsideASecondOpeningKeepsIt();
    void switchOnNotTakenIsSwitchedOff_data();
    void switchOnNotTakenIsSwitchedOff();
    void leftOnByAnEarlierRunGoesOffAtLogin_data();
    void leftOnByAnEarlierRunGoesOffAtLogin();
    void unprovenOffGoesAgainAfterARestart();
    void logoutReplyProvesNothing_data();
    void logoutReplyProvesNothing();
    void failedLogoutOwesTheOff();
    void movedDeviceGetsItsOffAtItsNewAddress();
    void refusedOffIsRetriedWhileOnline();
    void refusedOffIsRetriedLessAndLessOften();
    void movedDeviceAddedAnewGetsItsOff_data();
    void movedDeviceAddedAnewGetsItsOff();
    void addressMistypedAndMendedKeepsTheOwedOff_data();
    void addressMistypedAndMendedKeepsTheOwedOff();
    void loginAnsweredAfterItsLossKeepsTheOwedOff();
    void handedOverOffGoesAtItsTime();
    void anotherClientsOpeningIsNotCut_data();
    void anotherClientsOpeningIsNotCut();
    void killedClientsDoorShutsWhileThisOneRuns();
    void offPostedBeforeAQuitIsNoDoorLeftOn();
    void openingPastItsTimeIsShutWhoeverOpenedIt();
    void offWaitsForAnotherOpeningNoLongerThanItsTime_data();
    void offWaitsForAnotherOpeningNoLongerThanItsTime();
    void offIsRepeatedPastTheBoundAndNoMore_data();
    void offIsRepeatedPastTheBoundAndNoMore();
    void twoRecordersOfOneSerialEachGetTheirOff_data();
    void twoRecordersOfOneSerialEachGetTheirOff();

private:
    bool setRecorderOnline(bool online);
    void logOutRecorder();
    // The fixture's clock moved on past every repeat of the offs sent: true
    // when nothing more is owed.
    bool offsRunOut();
    // The fixture's bridge gone and a new one started over the same data folder,
    // its recorder logged in.
    void restart();

    TestDataFolder *m_folder = nullptr;
    BridgeFixture *m_fixture = nullptr;
};

void TestAlarmOutputs::init()
{
    m_folder = new TestDataFolder;
    m_fixture = new BridgeFixture;
    m_fixture->create()->addDevice(BridgeFixture::device(1, kSimDevices[0]));
    QVERIFY(m_fixture->logIn());
}

void TestAlarmOutputs::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
    delete m_folder;
    m_folder = nullptr;
}

bool TestAlarmOutputs::offsRunOut()
{
    for (int repeat = 0; repeat <= DeviceRequests::kOffRepeats; ++repeat) {
        m_fixture->advance(DeviceRequests::kOffRepeatMs);
        m_fixture->settle();
    }
    return !QFile::exists(AlarmOutputs::kLedger);
}

bool TestAlarmOutputs::setRecorderOnline(bool online)
{
    VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, online ? 1 : 0);
    m_fixture->settle();
    return online ? m_fixture->logIn() : m_fixture->bridge()->getDeviceStatus(1) != 1;
}

void TestAlarmOutputs::unheardOffGoesAtTheNextLogin_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("offline at the off") << "offline";
    QTest::newRow("link dead unnoticed at the off") << "silent drop";
    QTest::newRow("link dead unnoticed until it is back") << "silent drop until back";
    QTest::newRow("off refused by the library") << "refused";
    QTest::newRow("session let go while offline") << "logout";
    QTest::newRow("renamed while offline") << "renamed";
    QTest::newRow("first login answer lost") << "answer lost";
}

void TestAlarmOutputs::unheardOffGoesAtTheNextLogin()
{
    using namespace AlarmOutputs;
    QFETCH(QString, road);
    CCommon *bridge = m_fixture->bridge();
    QCOMPARE(bridge->setAlarmOutput(1, 1, AlarmOutputs::kRecorder), 0);
    int style = kSimDevices[0].style;
    int port = kSimDevices[0].port;
    const QString address = QString::fromLatin1(kSimDevices[0].address);
    if (road == QLatin1String("refused")) {
        VellixSim_refusePosts(CMD_ALARM_OUTPUT, 1);
        QCOMPARE(bridge->setAlarmOutput(1, 0, AlarmOutputs::kRecorder), -1);
        QVERIFY(setRecorderOnline(false));
    } else if (road.startsWith(QLatin1String("silent drop"))) {
        const bool untilBack = road.endsWith(QLatin1String("until back"));
        VellixSim_dropLink(kSimDevices[0].address, kSimDevices[0].port, untilBack ? -1 : 1500);
        // Taken by the library, lost on the way.
        QCOMPARE(bridge->setAlarmOutput(1, 0, AlarmOutputs::kRecorder), 0);
        m_fixture->settle();
        QCOMPARE(recorderSwitches().last(), (Switch{0, false}));
        if (!untilBack) {
            m_fixture->advance(1500);
            m_fixture->settle();
            QVERIFY(bridge->getDeviceStatus(1) != 1);
        }
    } else {
        QVERIFY(setRecorderOnline(false));
        if (road == QLatin1String("logout")) {
            bridge->logoutDevice(&style, &port, address, AlarmOutputs::kRecorder);
        } else {
            QCOMPARE(bridge->setAlarmOutput(1, 0, AlarmOutputs::kRecorder), -1);
        }
        if (road == QLatin1String("renamed")) {
            DEVICE recorder;
            QVERIFY(bridge->getDevice(&recorder, 1));
            recorder.name = QStringLiteral("Gate recorder");
            QVERIFY(bridge->modifyDevice(1, recorder));
        }
    }
    QVERIFY(!recorderSwitches().endsWith(Switch{0, true}));
    // Kept in the data folder until it is heard, for the operator alone.
    QVERIFY(QFile::exists(AlarmOutputs::kLedger));
    QCOMPARE(QFileInfo(AlarmOutputs::kLedger).permissions() & 0x0077, QFileDevice::Permissions());

    if (road == QLatin1String("answer lost")) {
        // Logged in, but the client never heard so: nothing is sent yet.
        VellixSim_override(CMD_LOGIN, VELLIX_SIM_KEEP_RESULT, -1, 1);
        QVERIFY(!setRecorderOnline(true));
        QVERIFY(!recorderSwitches().endsWith(Switch{0, true}));
        // The login loop asks again once the answer is overdue.
        m_fixture->advance(31000);
    }
    QVERIFY(setRecorderOnline(true));
    QVERIFY2(recorderSwitches().endsWith(Switch{0, true}), "the device never heard the off");
    // Repeated past the bound of a link dead unnoticed: nothing more owed.
    QVERIFY(offsRunOut());
    const int heard = recorderSwitches().size();
    QVERIFY(setRecorderOnline(false));
    QVERIFY(setRecorderOnline(true));
    QCOMPARE(recorderSwitches().mid(heard), QList<Switch>());
}

// The link dies unnoticed inside the opening and comes back, its loss never
// told: the off it took is lost. Nothing the device answered proves it, so
// it goes again until the device's own answer does, with no login between.
void TestAlarmOutputs::offLostOnALinkThatComesBackGoesAgain()
{
    using namespace AlarmOutputs;
    CCommon *bridge = m_fixture->bridge();
    QCOMPARE(bridge->setAlarmOutput(1, 1, AlarmOutputs::kRecorder), 0);
    VellixSim_dropLink(kSimDevices[0].address, kSimDevices[0].port, -1);
    QCOMPARE(bridge->setAlarmOutput(1, 0, AlarmOutputs::kRecorder), 0);
    m_fixture->settle();
    QCOMPARE(recorderSwitches(), (QList<Switch>{{1, true}, {0, false}}));
    const int logins = BridgeFixture::requests(CMD_LOGIN).size();
    QCOMPARE(VellixSim_restoreLink(kSimDevices[0].address, kSimDevices[0].port), 0);
    // The link is back inside the repeats: a later repeat of the off goes
    // over it, and this time the device hears it.
    QTRY_VERIFY_WITH_TIMEOUT((m_fixture->advance(100), m_fixture->settle(), !QFile::exists(AlarmOutputs::kLedger)),
                             15000);
    QCOMPARE(recorderSwitches().last(), (Switch{0, true}));
    QCOMPARE(VellixSim_outputState(kSimDevices[0].address, kSimDevices[0].port, 0), 0);
    QCOMPARE(BridgeFixture::requests(CMD_LOGIN).size(), logins);
    QCOMPARE(bridge->getDeviceStatus(1), 1);
    // Its repeats ran out: settled.
    QVERIFY(!QFile::exists(AlarmOutputs::kLedger));
}

// Back before the opening's end: its off comes at its time, not at the login.
void TestAlarmOutputs::backInsideTheOpeningKeepsIt()
{
    using namespace AlarmOutputs;
    CCommon *bridge = m_fixture->bridge();
    QCOMPARE(bridge->setAlarmOutput(1, 1, AlarmOutputs::kRecorder), 0);
    QVERIFY(setRecorderOnline(false));
    QVERIFY(setRecorderOnline(true));
    QCOMPARE(recorderSwitches(), (QList<Switch>{{1, true}}));
    QCOMPARE(bridge->setAlarmOutput(1, 0, AlarmOutputs::kRecorder), 0);
    QCOMPARE(recorderSwitches(), (QList<Switch>{{1, true}, {0, true}}));
}

// A second opening of an output whose first off is not proven: a reconnection
// inside it leaves it open until its own off.
void TestAlarmOutputs::backInsideASecondOpeningKeepsIt()
{
    using namespace AlarmOutputs;
    CCommon *bridge = m_fixture->bridge();
    QCOMPARE(bridge->setAlarmOutput(1, 1, AlarmOutputs::kRecorder), 0);
    QCOMPARE(bridge->setAlarmOutput(1, 0, AlarmOutputs::kRecorder), 0);
    QCOMPARE(bridge->setAlarmOutput(1, 1, AlarmOutputs::kRecorder), 0);
    QVERIFY(setRecorderOnline(false));
    QVERIFY(setRecorderOnline(true));
    QCOMPARE(recorderSwitches(), (QList<Switch>{{1, true}, {0, true}, {1, true}}));
    QCOMPARE(bridge->setAlarmOutput(1, 0, AlarmOutputs::kRecorder), 0);
    QCOMPARE(recorderSwitches().last(), (Switch{0, true}));
}

void TestAlarmOutputs::switchOnNotTakenIsSwitchedOff_data()
{
    QTest::addColumn<bool>("taken");
    QTest::newRow("refused") << false;
    QTest::newRow("taken, answered 1") << true;
}

// The library answered the switch-on with anything but 0: taken or not, the
// door may be open. Its off goes at once, and stays owed.
void TestAlarmOutputs::switchOnNotTakenIsSwitchedOff()
{
    using namespace AlarmOutputs;
    QFETCH(bool, taken);
    CCommon *bridge = m_fixture->bridge();
    if (taken)
        VellixSim_postResult(CMD_ALARM_OUTPUT, 1, 1);
    else
        VellixSim_refusePosts(CMD_ALARM_OUTPUT, 1);
    QCOMPARE(bridge->setAlarmOutput(1, 1, AlarmOutputs::kRecorder), -1);
    m_fixture->settle();
    QCOMPARE(recorderSwitches(), (QList<Switch>{{1, taken}, {0, true}}));
    QCOMPARE(VellixSim_outputState(kSimDevices[0].address, kSimDevices[0].port, 0), 0);
    QVERIFY(offsRunOut());
    const int repeated = recorderSwitches().size();
    QCOMPARE(repeated, 2 + DeviceRequests::kOffRepeats);
    QVERIFY(setRecorderOnline(false));
    QVERIFY(setRecorderOnline(true));
    QCOMPARE(recorderSwitches().size(), repeated);
}

void TestAlarmOutputs::leftOnByAnEarlierRunGoesOffAtLogin_data()
{
    QTest::addColumn<QByteArray>("ledger");
    QTest::addColumn<bool>("owed");
    QTest::newRow("the same device")
        << QByteArray(R"([{"device":"1","serial":"SIM-NVR-0001","output":1,"owner":"ended","on":true}])") << true;
    QTest::newRow("an older client's record") << QByteArray(R"([{"device":"1","output":1}])") << true;
    // Deleted, and its id taken by the device now logging in.
    QTest::newRow("another device that had its id")
        << QByteArray(R"([{"device":"1","serial":"SIM-NVR-0999","output":1,"owner":"ended","on":true}])") << false;
}

void TestAlarmOutputs::leftOnByAnEarlierRunGoesOffAtLogin()
{
    using namespace AlarmOutputs;
    QFETCH(QByteArray, ledger);
    QFETCH(bool, owed);
    QFile file(AlarmOutputs::kLedger);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ledger);
    file.close();
    VellixSim_clearLog();
    const int before = recorderSwitches().size();

    restart();
    const QList<Switch> off{{0, true}};
    QCOMPARE(recorderSwitches().mid(before), owed ? off : QList<Switch>());
}

void TestAlarmOutputs::logOutRecorder()
{
    int style = kSimDevices[0].style;
    int port = kSimDevices[0].port;
    m_fixture->bridge()->logoutDevice(&style, &port, QString::fromLatin1(kSimDevices[0].address),
                                      AlarmOutputs::kRecorder);
    m_fixture->settle();
}

void TestAlarmOutputs::restart()
{
    m_fixture->destroy();
    CCommon *bridge = m_fixture->create();
    bridge->addDevice(BridgeFixture::device(1, kSimDevices[0]));
    // A new library object: its replies keep real time.
    bridge->reloginDevices();
    QTRY_VERIFY_WITH_TIMEOUT((m_fixture->settle(), bridge->getDeviceStatus(1) == 1), 5000);
    m_fixture->settle();
}

// Taken, and even heard, but killed inside its repeats: nothing proves it was
// heard, so the next start sends it again.
void TestAlarmOutputs::unprovenOffGoesAgainAfterARestart()
{
    using namespace AlarmOutputs;
    CCommon *bridge = m_fixture->bridge();
    QCOMPARE(bridge->setAlarmOutput(1, 1, AlarmOutputs::kRecorder), 0);
    VellixSim_override(CMD_GET_DEVICE_INFO, VELLIX_SIM_KEEP_RESULT, -1, 1);
    QCOMPARE(bridge->setAlarmOutput(1, 0, AlarmOutputs::kRecorder), 0);
    m_fixture->settle();
    QCOMPARE(recorderSwitches(), (QList<Switch>{{1, true}, {0, true}}));
    QVERIFY(QFile::exists(AlarmOutputs::kLedger));
    restart();
    // A new library: its history starts anew.
    QCOMPARE(recorderSwitches(), (QList<Switch>{{0, true}}));
}

void TestAlarmOutputs::logoutReplyProvesNothing_data()
{
    QTest::addColumn<bool>("linkDropped");
    QTest::addColumn<bool>("infoAsked");
    QTest::addColumn<bool>("answeredLocally");
    QTest::newRow("logout answered") << false << false << false;
    QTest::newRow("logout answered, the device's information asked before") << false << true << false;
    QTest::newRow("link dead unnoticed at the logout") << true << false << false;
    QTest::newRow("link dead, the logout answered by the library") << true << false << true;
}

// The client switches off before letting a session go; the logout's answer
// may come from the library alone. The logout ends the off's connection
// inside its repeats, so the off goes again at the next login. A page's
// own information request is told to it.
void TestAlarmOutputs::logoutReplyProvesNothing()
{
    using namespace AlarmOutputs;
    QFETCH(bool, linkDropped);
    QFETCH(bool, infoAsked);
    QFETCH(bool, answeredLocally);
    CCommon *bridge = m_fixture->bridge();
    int informationTold = 0;
    QObject::connect(bridge, &CCommon::signalDeviceNotice, bridge, [&](void *notice) {
        informationTold += static_cast<DEVICENOTICE *>(notice)->type == CMD_GET_DEVICE_INFO ? 1 : 0;
    });
    QCOMPARE(bridge->setAlarmOutput(1, 1, AlarmOutputs::kRecorder), 0);
    VellixSim_answerLogoutLocally(kSimDevices[0].address, kSimDevices[0].port, answeredLocally ? 1 : 0);
    if (infoAsked) {
        QCOMPARE(bridge->setAlarmOutput(1, 0, AlarmOutputs::kRecorder), 0);
        const DEVICE recorder = BridgeFixture::device(1, kSimDevices[0]);
        bridge->getDeviceInfo(AlarmOutputs::kRecorder, recorder.style.toInt(), recorder.user, recorder.passwd,
                              recorder.ip, recorder.port, recorder.addingMode.toInt(), 0);
        m_fixture->settle();
    }
    if (linkDropped)
        VellixSim_dropLink(kSimDevices[0].address, kSimDevices[0].port, -1);
    logOutRecorder();
    m_fixture->advance(2500);
    m_fixture->settle();
    QCOMPARE(recorderSwitches().last(), (Switch{0, !linkDropped}));
    // The logout ended the off's connection inside the bound: owed.
    QVERIFY(QFile::exists(AlarmOutputs::kLedger));
    QCOMPARE(informationTold, infoAsked ? 1 : 0);
    if (answeredLocally)
        QCOMPARE(BridgeFixture::requests(CMD_LOGOUT).size(), 1);

    // Logged in again without a restart (the link back), then after one: the
    // off goes each time.
    VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 0);
    m_fixture->settle();
    VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 1);
    int id = 1;
    int status = 0;
    bridge->setDeviceStatus(&id, &status);
    const int heard = recorderSwitches().size();
    QVERIFY(m_fixture->logIn());
    QCOMPARE(recorderSwitches().mid(heard), (QList<Switch>{{0, true}}));
    QVERIFY(offsRunOut());
    restart();
    QCOMPARE(recorderSwitches(), QList<Switch>());
}

// The library answers the logout that follows a lost off with a failure: that
// connection ended all the same, and the off goes at the next login.
void TestAlarmOutputs::failedLogoutOwesTheOff()
{
    using namespace AlarmOutputs;
    CCommon *bridge = m_fixture->bridge();
    QCOMPARE(bridge->setAlarmOutput(1, 1, AlarmOutputs::kRecorder), 0);
    VellixSim_dropLink(kSimDevices[0].address, kSimDevices[0].port, -1);
    QCOMPARE(bridge->setAlarmOutput(1, 0, AlarmOutputs::kRecorder), 0);
    VellixSim_override(CMD_LOGOUT, -1, 0, 1);
    logOutRecorder();
    QCOMPARE(recorderSwitches(), (QList<Switch>{{1, true}, {0, false}, {0, false}}));
    QVERIFY(setRecorderOnline(false));
    QVERIFY(setRecorderOnline(true));
    QCOMPARE(recorderSwitches().last(), (Switch{0, true}));
}

// The recorder moved to another address, and the client is told so while its
// door's off is owed: it gets the off at its new address.
void TestAlarmOutputs::movedDeviceGetsItsOffAtItsNewAddress()
{
    using namespace AlarmOutputs;
    CCommon *bridge = m_fixture->bridge();
    QCOMPARE(bridge->setAlarmOutput(1, 1, AlarmOutputs::kRecorder), 0);
    const QString moved = QStringLiteral("192.168.1.99");
    QJsonArray devices = BridgeFixture::siteDevices();
    QJsonObject recorder = devices.at(0).toObject();
    recorder.insert(QStringLiteral("address"), moved);
    devices.replace(0, recorder);
    QVERIFY(VellixSim_configure(BridgeFixture::siteJson(devices).constData()) == 0);
    m_fixture->settle();
    QVERIFY(bridge->getDeviceStatus(1) != 1);
    // The off could not reach it: owed.
    QCOMPARE(bridge->setAlarmOutput(1, 0, AlarmOutputs::kRecorder), -1);

    // The address edited as the device form does it.
    DEVICE stored;
    QVERIFY(bridge->getDevice(&stored, 1));
    int style = stored.style.toInt();
    int port = stored.port;
    bridge->logoutDevice(&style, &port, stored.ip, AlarmOutputs::kRecorder);
    DEVICE edited = stored;
    edited.ip = moved;
    QVERIFY(bridge->modifyDevice(1, edited));
    int id = 1;
    int status = 0;
    bridge->setDeviceStatus(&id, &status);
    QVERIFY(m_fixture->logIn());
    QCOMPARE(recorderSwitches().last(), (Switch{0, true}));
}

// Refused while the device stays online, no login comes to carry it: it goes
// again by itself.
void TestAlarmOutputs::refusedOffIsRetriedWhileOnline()
{
    using namespace AlarmOutputs;
    CCommon *bridge = m_fixture->bridge();
    QCOMPARE(bridge->setAlarmOutput(1, 1, AlarmOutputs::kRecorder), 0);
    VellixSim_refusePosts(CMD_ALARM_OUTPUT, 2);
    QCOMPARE(bridge->setAlarmOutput(1, 0, AlarmOutputs::kRecorder), -1);
    const int logins = BridgeFixture::requests(CMD_LOGIN).size();
    QTRY_VERIFY_WITH_TIMEOUT((m_fixture->settle(), recorderSwitches().endsWith(Switch{0, true})), 5000);
    QCOMPARE(recorderSwitches(), (QList<Switch>{{1, true}, {0, false}, {0, false}, {0, true}}));
    QCOMPARE(BridgeFixture::requests(CMD_LOGIN).size(), logins);
    QCOMPARE(bridge->getDeviceStatus(1), 1);
    // Taken: no more tries.
    QTest::qWait(1500);
    QCOMPARE(recorderSwitches().size(), 4);
}

// A device that keeps refusing the off is asked again after 1, 2, 4 ... s, up
// to once a minute, not every second for good.
void TestAlarmOutputs::refusedOffIsRetriedLessAndLessOften()
{
    using namespace AlarmOutputs;
    CCommon *bridge = m_fixture->bridge();
    QCOMPARE(bridge->setAlarmOutput(1, 1, AlarmOutputs::kRecorder), 0);
    VellixSim_refusePosts(CMD_ALARM_OUTPUT, 1000);
    QCOMPARE(bridge->setAlarmOutput(1, 0, AlarmOutputs::kRecorder), -1);
    // Tries at 0, 1, 3 and 7 s: a late timer on a busy machine makes fewer.
    QTest::qWait(7500);
    m_fixture->settle();
    const int refused = int(recorderSwitches().count(Switch{0, false}));
    VellixSim_refusePosts(CMD_ALARM_OUTPUT, 0);
    QVERIFY2(refused >= 2 && refused <= 4, qPrintable(QString::number(refused)));
    QCOMPARE(bridge->getDeviceStatus(1), 1);
}

void TestAlarmOutputs::movedDeviceAddedAnewGetsItsOff_data()
{
    QTest::addColumn<bool>("oldEntryDeleted");
    QTest::addColumn<int>("anewId");
    QTest::newRow("the old entry kept") << false << 2;
    QTest::newRow("the old entry deleted") << true << 2;
    // New devices take the stored maximum plus 1: the id it had.
    QTest::newRow("the old entry deleted, added anew under its id") << true << 1;
}

// The recorder moves to another address while its door is open, so the off is
// owed. The operator adds it anew at its new address, rather than
// editing the old entry, and may then delete the old entry, which no longer
// reaches it. The same recorder (its serial number tells) logs in under its
// new entry: it gets the off it is owed, wherever it now is.
void TestAlarmOutputs::movedDeviceAddedAnewGetsItsOff()
{
    using namespace AlarmOutputs;
    QFETCH(bool, oldEntryDeleted);
    QFETCH(int, anewId);
    CCommon *bridge = m_fixture->bridge();
    QCOMPARE(bridge->setAlarmOutput(1, 1, AlarmOutputs::kRecorder), 0);
    const char moved[] = "192.168.1.99";
    QCOMPARE(VellixSim_moveDevice(kSimDevices[0].address, kSimDevices[0].port, moved, kSimDevices[0].port), 0);
    m_fixture->settle();
    QVERIFY(bridge->getDeviceStatus(1) != 1);
    // The off could not reach it: owed.
    QCOMPARE(bridge->setAlarmOutput(1, 0, AlarmOutputs::kRecorder), -1);
    QCOMPARE(VellixSim_outputState(moved, kSimDevices[0].port, 0), 1);

    if (oldEntryDeleted) {
        // As the device list deletes it: let go, its outputs told as left on.
        DEVICE stored;
        QVERIFY(bridge->getDevice(&stored, 1));
        int style = stored.style.toInt();
        int port = stored.port;
        bridge->logoutDevice(&style, &port, stored.ip, AlarmOutputs::kRecorder);
        bridge->outputsLeftOn(AlarmOutputs::kRecorder);
        bridge->removeDevicesWithChannels({stored.deviceId});
    }
    DEVICE anew = BridgeFixture::device(anewId, kSimDevices[0]);
    anew.ip = QString::fromLatin1(moved);
    bridge->addDevice(anew);
    bridge->reloginDevices();
    QTRY_VERIFY_WITH_TIMEOUT((m_fixture->settle(), bridge->getDeviceStatus(anewId) == 1), 5000);
    m_fixture->settle();
    QCOMPARE(VellixSim_outputState(moved, kSimDevices[0].port, 0), 0);
}

// The recorder is offline while its door's off is owed. The operator edits its
// address and mistypes it: another recorder answers there, under this id, with
// its own serial number (it is sent nothing, and the desk is told the door may
// be left on). The address is put right: the recorder the off is owed to logs
// in again under its id, with its serial number, and gets its off.
void TestAlarmOutputs::addressMistypedAndMendedKeepsTheOwedOff_data()
{
    QTest::addColumn<bool>("openedMeanwhile"); // the door pulsed while the other recorder was logged in at the id
    QTest::newRow("mended at once") << false;
    QTest::newRow("the other recorder's door opened meanwhile") << true;
}

void TestAlarmOutputs::addressMistypedAndMendedKeepsTheOwedOff()
{
    using namespace AlarmOutputs;
    QFETCH(bool, openedMeanwhile);
    CCommon *bridge = m_fixture->bridge();
    QCOMPARE(bridge->setAlarmOutput(1, 1, AlarmOutputs::kRecorder), 0);
    QVERIFY(setRecorderOnline(false));
    QCOMPARE(bridge->setAlarmOutput(1, 0, AlarmOutputs::kRecorder), -1);
    QCOMPARE(VellixSim_outputState(kSimDevices[0].address, kSimDevices[0].port, 0), 1);

    DEVICE stored;
    QVERIFY(bridge->getDevice(&stored, 1));
    const auto editTo = [&](const DEVICE &edited) {
        DEVICE now;
        QVERIFY(bridge->getDevice(&now, 1));
        int style = now.style.toInt();
        int port = now.port;
        bridge->logoutDevice(&style, &port, now.ip, AlarmOutputs::kRecorder);
        QVERIFY(bridge->modifyDevice(1, edited));
        int id = 1;
        int status = 0;
        bridge->setDeviceStatus(&id, &status);
    };
    DEVICE mistyped = BridgeFixture::device(1, kSimDevices[1]);
    mistyped.name = stored.name;
    const int switches = BridgeFixture::requests(CMD_ALARM_OUTPUT).size();
    editTo(mistyped);
    QVERIFY(m_fixture->logIn());
    QCOMPARE(BridgeFixture::requests(CMD_ALARM_OUTPUT).size(), switches);
    if (openedMeanwhile) {
        // The other recorder's own door, on and off: its entry must not take
        // the place of the off still owed to the first recorder.
        QCOMPARE(bridge->setAlarmOutput(1, 1, AlarmOutputs::kRecorder), 0);
        QCOMPARE(bridge->setAlarmOutput(1, 0, AlarmOutputs::kRecorder), 0);
        m_fixture->settle();
        QCOMPARE(VellixSim_outputState(kSimDevices[1].address, kSimDevices[1].port, 0), 0);
    }
    const int switchesThen = BridgeFixture::requests(CMD_ALARM_OUTPUT).size();

    // Logging the other recorder out sends it no off of the first one's
    // (one of its own door it may get again).
    editTo(stored);
    if (!openedMeanwhile)
        QCOMPARE(BridgeFixture::requests(CMD_ALARM_OUTPUT).size(), switchesThen);
    VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 1);
    QVERIFY(m_fixture->logIn());
    m_fixture->settle();
    QCOMPARE(VellixSim_outputState(kSimDevices[0].address, kSimDevices[0].port, 0), 0);
}

// The door's off is owed (the recorder was offline at it). The recorder is
// back and the client logs in; the link dies at once, and the library tells
// the loss (801/233) 500 ms later, before it answers that login, which it
// answers with success 3 s after it was asked. The recorder is reachable
// again: it hears its door off.
void TestAlarmOutputs::loginAnsweredAfterItsLossKeepsTheOwedOff()
{
    using namespace AlarmOutputs;
    CCommon *bridge = m_fixture->bridge();
    QCOMPARE(bridge->setAlarmOutput(1, 1, AlarmOutputs::kRecorder), 0);
    VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 0);
    m_fixture->settle();
    QVERIFY(bridge->getDeviceStatus(1) != 1);
    QCOMPARE(bridge->setAlarmOutput(1, 0, AlarmOutputs::kRecorder), -1);

    VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 1);
    VellixSim_lateReplies(CMD_LOGIN, 3000, 1);
    bridge->reloginDevices();
    m_fixture->settle();
    QCOMPARE(VellixSim_dropLink(kSimDevices[0].address, kSimDevices[0].port, 500), 0);
    m_fixture->advance(3500);
    m_fixture->settle();
    VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 1);
    // The login loop and the retry of refused offs run their course.
    for (int second = 0; second < 20; ++second) {
        m_fixture->advance(1000);
        m_fixture->settle();
        bridge->reloginDevices();
        m_fixture->settle();
    }
    QTest::qWait(2500);
    m_fixture->settle();
    QCOMPARE(VellixSim_outputState(kSimDevices[0].address, kSimDevices[0].port, 0), 0);
}

// A page that goes before its opening ends hands the off over: it goes at
// its time, with no logout to carry it.
void TestAlarmOutputs::handedOverOffGoesAtItsTime()
{
    using namespace AlarmOutputs;
    CCommon *bridge = m_fixture->bridge();
    QCOMPARE(bridge->setAlarmOutput(1, 1, AlarmOutputs::kRecorder), 0);
    bridge->switchOffOutputIn(AlarmOutputs::kRecorder, 1, 50);
    m_fixture->settle();
    QCOMPARE(recorderSwitches(), (QList<Switch>{{1, true}}));
    QTRY_COMPARE(recorderSwitches(), (QList<Switch>{{1, true}, {0, true}}));
}

void TestAlarmOutputs::anotherClientsOpeningIsNotCut_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("quit") << "quit";
    QTest::newRow("logout or address edit") << "logout";
    QTest::newRow("deletion") << "deletion";
    QTest::newRow("login") << "login";
    QTest::newRow("switch-on answered non-zero") << "post answered non-zero";
    QTest::newRow("its own opening's end") << "own end";
}

// Another client of the folder opens the door this client switched before.
// Whichever road this client sends its offs by, none goes while that
// opening runs: its off comes from the client that opened.
void TestAlarmOutputs::anotherClientsOpeningIsNotCut()
{
    using namespace AlarmOutputs;
    QFETCH(QString, road);
    CCommon *bridge = m_fixture->bridge();
    QCOMPARE(bridge->setAlarmOutput(1, 1, AlarmOutputs::kRecorder), 0);
    if (road != QLatin1String("own end"))
        QCOMPARE(bridge->setAlarmOutput(1, 0, AlarmOutputs::kRecorder), 0);
    m_fixture->settle();
    // The other client, running on: its switch-on is in the record.
    SwitchedOnOutputs other(kLedger);
    QVERIFY(other.switchedOn(AlarmOutputs::kRecorder, QStringLiteral("SIM-NVR-0001"), 1));
    const int before = recorderSwitches().size();
    DEVICE recorder;
    QVERIFY(bridge->getDevice(&recorder, 1));
    int style = recorder.style.toInt();
    int port = recorder.port;
    if (road == QLatin1String("quit")) {
        bridge->logoutAllDevices();
    } else if (road == QLatin1String("logout")) {
        bridge->logoutDevice(&style, &port, recorder.ip, AlarmOutputs::kRecorder);
    } else if (road == QLatin1String("deletion")) {
        bridge->logoutDevice(&style, &port, recorder.ip, AlarmOutputs::kRecorder, CCommon::Openings::Cut);
    } else if (road == QLatin1String("login")) {
        QVERIFY(setRecorderOnline(false));
        QVERIFY(setRecorderOnline(true));
    } else if (road == QLatin1String("post answered non-zero")) {
        VellixSim_postResult(CMD_ALARM_OUTPUT, -1, 1);
        QCOMPARE(bridge->setAlarmOutput(1, 1, AlarmOutputs::kRecorder), -1);
    } else {
        QCOMPARE(bridge->setAlarmOutput(1, 0, AlarmOutputs::kRecorder), 0);
    }
    m_fixture->settle();
    for (const Switch &sent : recorderSwitches().mid(before))
        QCOMPARE(sent.value, 1);
}

// The other client is killed inside its opening while this one keeps running
// with a steady link: once its lease runs out, this client shuts its door
// and says so.
void TestAlarmOutputs::killedClientsDoorShutsWhileThisOneRuns()
{
    using namespace AlarmOutputs;
    CCommon *bridge = m_fixture->bridge();
    QSignalSpy shut(bridge, &CCommon::signalOtherDesksDoorSwitchedOff);
    QStringList marks = QDir().entryList({kLedger + QStringLiteral(".*.running")}, QDir::Files);
    // In this process: a restart that got the killed client's process id.
    SwitchedOnOutputs killed(kLedger);
    QVERIFY(killed.switchedOn(AlarmOutputs::kRecorder, QStringLiteral("SIM-NVR-0001"), 1));
    const qint64 openedAt = killed.openedAt(AlarmOutputs::kRecorder, 1);
    QVERIFY(openedAt > 0);
    QCOMPARE(bridge->setAlarmOutput(1, 1, AlarmOutputs::kRecorder), 0);
    QCOMPARE(bridge->setAlarmOutput(1, 0, AlarmOutputs::kRecorder), 0);
    m_fixture->settle();
    // Its opening runs: this client's off waits for it.
    QCOMPARE(recorderSwitches(), (QList<Switch>{{1, true}}));
    QStringList killedMarks = QDir().entryList({kLedger + QStringLiteral(".*.running")}, QDir::Files);
    for (const QString &mark : qAsConst(marks))
        killedMarks.removeAll(mark);
    QCOMPARE(killedMarks.size(), 1);
    QVERIFY(ageFileBy(killedMarks.first(), SwitchedOnOutputs::kLeaseBoundMs + 2000));
    // The lease timer's next round, with no login or start.
    QTRY_VERIFY_WITH_TIMEOUT((m_fixture->settle(), recorderSwitches().endsWith(Switch{0, true})), 15000);
    QCOMPARE(shut.count(), 1);
    QCOMPARE(shut.first().at(0).toString(), AlarmOutputs::kRecorder);
    QCOMPARE(shut.first().at(1).toInt(), 1);
    // When that desk opened it, by its own clock, and which client it was.
    QCOMPARE(shut.first().at(2).toLongLong(), openedAt);
    QCOMPARE(killedMarks.first(), kLedger + QLatin1Char('.') + shut.first().at(3).toString() + QStringLiteral(".running"));
}

// Another desk of the folder posted its off, then logged out or quit: its
// entry stays (nothing proved the off heard) and this client sends that
// off again, but there is nothing to tell: that desk shut its door.
void TestAlarmOutputs::offPostedBeforeAQuitIsNoDoorLeftOn()
{
    using namespace AlarmOutputs;
    CCommon *bridge = m_fixture->bridge();
    QSignalSpy shut(bridge, &CCommon::signalOtherDesksDoorSwitchedOff);
    {
        SwitchedOnOutputs other(kLedger);
        QVERIFY(other.switchedOn(AlarmOutputs::kRecorder, QStringLiteral("SIM-NVR-0001"), 1));
        other.sent(AlarmOutputs::kRecorder, 1, 1);
        other.connectionsEnded(AlarmOutputs::kRecorder, 2);
        QVERIFY(other.outputsOf(AlarmOutputs::kRecorder) == QList<int>{1});
    }
    bridge->takeOverEndedClients();
    m_fixture->settle();
    QCOMPARE(recorderSwitches(), (QList<Switch>{{0, true}}));
    QCOMPARE(shut.count(), 0);
}

// Another desk of the folder opens the door and stands still (stopped, its
// lease renewed or not): once its opening's time and margin have passed by
// this client's clock, the lease timer's round shuts it and tells when it
// opened, once; that desk's own off, when it resumes, changes nothing here.
void TestAlarmOutputs::openingPastItsTimeIsShutWhoeverOpenedIt()
{
    using namespace AlarmOutputs;
    CCommon *bridge = m_fixture->bridge();
    QSignalSpy shut(bridge, &CCommon::signalOtherDesksDoorSwitchedOff);
    SwitchedOnOutputs stopped(kLedger);
    QVERIFY(stopped.switchedOn(AlarmOutputs::kRecorder, QStringLiteral("SIM-NVR-0001"), 1));
    bridge->takeOverEndedClients();
    m_fixture->settle();
    m_fixture->advance(SwitchedOnOutputs::kOpeningMs + SwitchedOnOutputs::kOffMarginMs - 1);
    stopped.renewLease();
    bridge->takeOverEndedClients();
    m_fixture->settle();
    QCOMPARE(recorderSwitches(), QList<Switch>());
    m_fixture->advance(1);
    bridge->takeOverEndedClients();
    m_fixture->settle();
    QCOMPARE(recorderSwitches(), (QList<Switch>{{0, true}}));
    QCOMPARE(shut.count(), 1);
    QCOMPARE(shut.first().at(2).toLongLong(), stopped.openedAt(AlarmOutputs::kRecorder, 1));
    // Resumed, it writes its opening again before its off: shut and told once.
    stopped.renewLease();
    stopped.takeOverEnded();
    m_fixture->advance(SwitchedOnOutputs::kOpeningMs + SwitchedOnOutputs::kOffMarginMs);
    bridge->takeOverEndedClients();
    m_fixture->settle();
    QCOMPARE(shut.count(), 1);
}

void TestAlarmOutputs::offWaitsForAnotherOpeningNoLongerThanItsTime_data()
{
    QTest::addColumn<bool>("opensAgain");
    QTest::newRow("the other client writes nothing more") << false;
    QTest::newRow("the other client opens again") << true;
}

// Another client of the folder opens the door inside this client's opening,
// then stands still (stopped, or its writes failing): this client's off
// waits for that opening's time and margin, by this client's clock, and
// goes with no login, start or lease running out. A later opening of the
// other client holds it back anew.
void TestAlarmOutputs::offWaitsForAnotherOpeningNoLongerThanItsTime()
{
    using namespace AlarmOutputs;
    QFETCH(bool, opensAgain);
    CCommon *bridge = m_fixture->bridge();
    QCOMPARE(bridge->setAlarmOutput(1, 1, AlarmOutputs::kRecorder), 0);
    SwitchedOnOutputs other(kLedger);
    QVERIFY(other.switchedOn(AlarmOutputs::kRecorder, QStringLiteral("SIM-NVR-0001"), 1));
    m_fixture->advance(SwitchedOnOutputs::kOpeningMs);
    QCOMPARE(bridge->setAlarmOutput(1, 0, AlarmOutputs::kRecorder), 0);
    m_fixture->settle();
    QCOMPARE(recorderSwitches(), (QList<Switch>{{1, true}}));
    QVERIFY(bridge->nextOffDueMs() > m_fixture->monotonicMs);
    const qint64 waits = SwitchedOnOutputs::kOpeningMs + SwitchedOnOutputs::kOffMarginMs;
    if (opensAgain) {
        m_fixture->advance(waits - 100);
        other.sent(AlarmOutputs::kRecorder, 1, 1);
        QVERIFY(other.switchedOn(AlarmOutputs::kRecorder, QStringLiteral("SIM-NVR-0001"), 1));
    }
    m_fixture->advance(opensAgain ? 100 : waits - 1);
    m_fixture->settle();
    QCOMPARE(recorderSwitches(), (QList<Switch>{{1, true}}));
    m_fixture->advance(opensAgain ? waits : 1);
    m_fixture->settle();
    QCOMPARE(recorderSwitches(), (QList<Switch>{{1, true}, {0, true}}));
    QCOMPARE(bridge->nextOffDueMs(), m_fixture->monotonicMs + DeviceRequests::kOffRepeatMs);
}

void TestAlarmOutputs::offIsRepeatedPastTheBoundAndNoMore_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("steady link") << "steady";
    QTest::newRow("the device refuses every information request") << "402 refused";
    QTest::newRow("link dead unnoticed at the off, back after 5 s") << "back after 5 s";
    QTest::newRow("an opening since") << "opened again";
}

// No reply proves an off heard: each off goes again every kOffRepeatMs,
// kOffRepeats times, which outlasts a link dead unnoticed; a link back inside
// that hears a repeat. Then the off is done: no more offs, however long the
// client runs and whatever the device answers, and nothing left owed. An
// opening since ends the repeats: its own off takes over.
void TestAlarmOutputs::offIsRepeatedPastTheBoundAndNoMore()
{
    using namespace AlarmOutputs;
    QFETCH(QString, road);
    CCommon *bridge = m_fixture->bridge();
    if (road == QLatin1String("402 refused"))
        VellixSim_override(CMD_GET_DEVICE_INFO, 0, 0, 1000);
    QCOMPARE(bridge->setAlarmOutput(1, 1, AlarmOutputs::kRecorder), 0);
    const qint64 offAt = m_fixture->monotonicMs;
    if (road == QLatin1String("back after 5 s"))
        VellixSim_dropLink(kSimDevices[0].address, kSimDevices[0].port, -1);
    QCOMPARE(bridge->setAlarmOutput(1, 0, AlarmOutputs::kRecorder), 0);
    m_fixture->settle();
    qint64 heardOffAt = -1;
    for (int step = 0; step < 60; ++step) {
        m_fixture->advance(500);
        if (road == QLatin1String("back after 5 s") && m_fixture->monotonicMs - offAt == 5000)
            QCOMPARE(VellixSim_restoreLink(kSimDevices[0].address, kSimDevices[0].port), 0);
        if (road == QLatin1String("opened again") && m_fixture->monotonicMs - offAt == 3000)
            QCOMPARE(bridge->setAlarmOutput(1, 1, AlarmOutputs::kRecorder), 0);
        m_fixture->settle();
        if (heardOffAt < 0 && !recorderSwitches().isEmpty() && recorderSwitches().last() == Switch{0, true})
            heardOffAt = m_fixture->monotonicMs - offAt;
    }
    const QList<Switch> switches = recorderSwitches();
    if (road == QLatin1String("opened again")) {
        // The first off and one repeat, then the opening: on, its off never due here.
        QCOMPARE(switches, (QList<Switch>{{1, true}, {0, true}, {0, true}, {1, true}}));
        return;
    }
    QCOMPARE(switches.size(), 2 + DeviceRequests::kOffRepeats);
    QCOMPARE(switches.mid(1).count(switches.last()) + switches.mid(1).count(Switch{0, false}),
             1 + DeviceRequests::kOffRepeats);
    if (road == QLatin1String("back after 5 s"))
        QVERIFY2(heardOffAt > 5000 && heardOffAt <= 5000 + DeviceRequests::kOffRepeatMs,
                 qPrintable(QString::number(heardOffAt)));
    QCOMPARE(recorderSwitches().last(), (Switch{0, true}));
    QVERIFY(!QFile::exists(AlarmOutputs::kLedger));
    QCOMPARE(bridge->nextOffDueMs(), qint64(-1));
}

void TestAlarmOutputs::twoRecordersOfOneSerialEachGetTheirOff_data()
{
    QTest::addColumn<bool>("restarted");
    QTest::newRow("the first logged in this run") << false;
    QTest::newRow("a restart between") << true;
}

// A second recorder gives the first one's serial. The first one's owed off
// goes to it as well, but the first still gets its own at its login.
void TestAlarmOutputs::twoRecordersOfOneSerialEachGetTheirOff()
{
    using namespace AlarmOutputs;
    QFETCH(bool, restarted);
    CCommon *bridge = m_fixture->bridge();
    QCOMPARE(bridge->setAlarmOutput(1, 1, AlarmOutputs::kRecorder), 0);
    QVERIFY(setRecorderOnline(false));
    QCOMPARE(bridge->setAlarmOutput(1, 0, AlarmOutputs::kRecorder), -1);
    // The site's second encoder answers with the same serial.
    QJsonArray devices = BridgeFixture::siteDevices();
    QJsonObject twin = devices.at(1).toObject();
    twin.insert(QStringLiteral("serial"), QStringLiteral("SIM-NVR-0001"));
    twin.insert(QStringLiteral("alarmOutputs"), 2);
    devices.replace(1, twin);
    const QByteArray site = BridgeFixture::siteJson(devices);
    if (restarted) {
        m_fixture->destroy();
        bridge = m_fixture->create();
        bridge->addDevice(BridgeFixture::device(1, kSimDevices[0]));
    }
    QCOMPARE(VellixSim_configure(site.constData()), 0);
    VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 0);
    bridge->addDevice(BridgeFixture::device(2, kSimDevices[1]));
    bridge->reloginDevices();
    QTRY_VERIFY_WITH_TIMEOUT((m_fixture->settle(), bridge->getDeviceStatus(2) == 1), 5000);
    m_fixture->settle();
    QCOMPARE(heardAt(kSimDevices[1].address), QList<int>{0});
    // The first recorder back: its off is still owed to it.
    QVERIFY(setRecorderOnline(true));
    QVERIFY(heardAt(kSimDevices[0].address).endsWith(0));
}

QTEST_MAIN(TestAlarmOutputs)
#include "tst_alarm_outputs.moc"
