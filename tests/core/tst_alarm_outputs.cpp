// Alarm outputs (a door) switched through the bridge end off as the device
// heard it: an off that a device offline or a refused post kept from it is
// sent again at the device's next login, as is an output an earlier run left
// on; a switch-on the library refused is not taken and owes nothing. What the
// simulated device heard is read from its output history.

#include "bridge_fixture.h"

#include "TestDataFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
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
    void backInsideTheOpeningKeepsIt();
    void refusedSwitchOnIsNotTaken();
    void leftOnByAnEarlierRunGoesOffAtLogin();

private:
    bool setRecorderOnline(bool online);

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
    QVERIFY(!QFile::exists(AlarmOutputs::kLedger));
    // Heard once: a later login sends nothing more.
    const int heard = recorderSwitches().size();
    QVERIFY(setRecorderOnline(false));
    QVERIFY(setRecorderOnline(true));
    QCOMPARE(recorderSwitches().size(), heard);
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

void TestAlarmOutputs::refusedSwitchOnIsNotTaken()
{
    using namespace AlarmOutputs;
    CCommon *bridge = m_fixture->bridge();
    VellixSim_refusePosts(CMD_ALARM_OUTPUT, 1);
    QCOMPARE(bridge->setAlarmOutput(1, 1, AlarmOutputs::kRecorder), -1);
    QVERIFY(!QFile::exists(AlarmOutputs::kLedger));
    QVERIFY(setRecorderOnline(false));
    QVERIFY(setRecorderOnline(true));
    QCOMPARE(recorderSwitches(), (QList<Switch>{{1, false}}));
}

void TestAlarmOutputs::leftOnByAnEarlierRunGoesOffAtLogin()
{
    using namespace AlarmOutputs;
    m_fixture->destroy();
    QFile ledger(AlarmOutputs::kLedger);
    QVERIFY(ledger.open(QIODevice::WriteOnly));
    ledger.write(R"([{"device":"1","output":1}])");
    ledger.close();
    VellixSim_clearLog();
    const int before = recorderSwitches().size();

    CCommon *bridge = m_fixture->create();
    bridge->addDevice(BridgeFixture::device(1, kSimDevices[0]));
    // A new library object: its replies keep real time.
    bridge->reloginDevices();
    QTRY_VERIFY((m_fixture->settle(), bridge->getDeviceStatus(1) == 1));
    m_fixture->settle();
    QCOMPARE(recorderSwitches().mid(before), (QList<Switch>{{0, true}}));
    QVERIFY(!QFile::exists(AlarmOutputs::kLedger));
}

QTEST_MAIN(TestAlarmOutputs)
#include "tst_alarm_outputs.moc"
