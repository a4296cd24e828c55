// The device dialog's query against the simulated site: 401 for the first
// query of a new device and 402 after it, the reply's status texts, the
// busy indicator's time-out with and without a save waiting on it, and the
// logout of "cancel".

#include "resource/AddDevicePage.h"
#include "resource_fixture.h"
#include "widgets/BusyWidget.h"

#include "Vellix.h"
#include "VellixSim.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

class TestAddDeviceQuery : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void secondQueryAsksTheSameLogin();
    void failedReplyStatus_data();
    void failedReplyStatus();
    void timeoutWithoutSave();
    void timeoutCompletesTheSave_data();
    void timeoutCompletesTheSave();
    void cancelLogsOutTheDialogsLogin();

private:
    void fillSiteDevice();
    void timeOut();

    std::unique_ptr<ResourceSite> m_site;
    std::unique_ptr<AddDevicePage> m_page;
};

void TestAddDeviceQuery::init()
{
    m_site.reset(new ResourceSite);
    m_page.reset(new AddDevicePage);
    openForAdding(*m_page);
}

void TestAddDeviceQuery::cleanup()
{
    m_page.reset();
    m_site.reset();
}

void TestAddDeviceQuery::fillSiteDevice()
{
    fillForm(*m_page, "Hall", kSimDevices[0].address, kSimDevices[0].port, kSimDevices[0].password);
}

// The busy indicator's thirty one-second pictures, driven directly.
void TestAddDeviceQuery::timeOut()
{
    for (int tick = 0; tick < BusyWidget::TimeoutSeconds; ++tick)
        m_page->busyIndicator()->changePicture();
}

void TestAddDeviceQuery::secondQueryAsksTheSameLogin()
{
    fillSiteDevice();
    m_page->getDeviceMsgSlot();
    QVERIFY(m_page->isWaitingForReply());
    QVERIFY(!formEdit(*m_page, "nameEdit")->isEnabled());
    m_site->simulator().settle();
    QVERIFY(!m_page->isWaitingForReply());
    QCOMPARE(m_page->statusText(), QStringLiteral("Get the device message successful!"));
    QCOMPARE(formEdit(*m_page, "serialEdit")->text(), QStringLiteral("SIM-NVR-0001"));
    QCOMPARE(formEdit(*m_page, "videoInEdit")->text(), QStringLiteral("4"));
    QVERIFY(formEdit(*m_page, "nameEdit")->isEnabled());

    m_page->getDeviceMsgSlot();
    m_site->simulator().settle();
    const QList<QJsonObject> logins = BridgeFixture::requests(CMD_LOGIN);
    const QList<QJsonObject> queries = BridgeFixture::requests(CMD_GET_DEVICE_INFO);
    QCOMPARE(logins.size(), 1);
    QCOMPARE(queries.size(), 1);
    QCOMPARE(logins.first().value("t3").toString(), QStringLiteral("1"));
    QCOMPARE(queries.first().value("t3").toString(), QStringLiteral("1"));
    QCOMPARE(m_page->loggedInDeviceId(), 1);
    // Nothing was saved by querying.
    QCOMPARE(m_site->bridge()->getMaxDeviceId(), 0);
}

void TestAddDeviceQuery::failedReplyStatus_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("status");
    QTest::newRow("-9996") << -9996 << "Device is locked";
    QTest::newRow("-9997") << -9997 << "Timeout";
    QTest::newRow("-9930") << -9930 << "Timeout";
    QTest::newRow("-9998") << -9998 << "Wrong Passwd";
    QTest::newRow("-9995") << -9995 << "Join the blacklist";
    QTest::newRow("-9994") << -9994 << "System busy";
    QTest::newRow("-1") << -1 << "Fail";
}

// A failing 402 after a good 401: the counts the first reply filled in go.
void TestAddDeviceQuery::failedReplyStatus()
{
    QFETCH(int, result);
    QFETCH(QString, status);
    fillSiteDevice();
    m_page->getDeviceMsgSlot();
    m_site->simulator().settle();
    QCOMPARE(formEdit(*m_page, "videoInEdit")->text(), QStringLiteral("4"));

    VellixSim_override(CMD_GET_DEVICE_INFO, result, 0, 1);
    m_page->getDeviceMsgSlot();
    m_site->simulator().settle();
    QVERIFY(!m_page->isWaitingForReply());
    QCOMPARE(m_page->statusText(), status);
    QCOMPARE(formEdit(*m_page, "serialEdit")->text(), QString());
    QCOMPARE(formEdit(*m_page, "videoInEdit")->text(), QStringLiteral("0"));
    QCOMPARE(formEdit(*m_page, "alarmInEdit")->text(), QStringLiteral("0"));
    QCOMPARE(formEdit(*m_page, "nameEdit")->text(), QStringLiteral("Hall"));
}

void TestAddDeviceQuery::timeoutWithoutSave()
{
    BoxAnswerer boxes;
    VellixSim_override(CMD_LOGIN, VELLIX_SIM_KEEP_RESULT, -1, 1);
    fillSiteDevice();
    formBox(*m_page, "loginStyleBox")->setCurrentIndex(1);
    m_page->getDeviceMsgSlot();
    m_site->simulator().settle();
    QVERIFY(m_page->isWaitingForReply());
    timeOut();
    QCOMPARE(boxes.texts, QStringList{"Connection failure!"});
    QVERIFY(!m_page->isWaitingForReply());
    QVERIFY(!m_page->busyIndicator()->isRunning());
    // Unlike after a reply, the user name opens for every login style.
    QVERIFY(formEdit(*m_page, "userEdit")->isEnabled());
    QVERIFY(!formEdit(*m_page, "portEdit")->isEnabled());
    QVERIFY(m_page->isVisible());
    QCOMPARE(m_site->bridge()->getMaxDeviceId(), 0);
}

void TestAddDeviceQuery::timeoutCompletesTheSave_data()
{
    QTest::addColumn<bool>("andContinue");
    QTest::newRow("save") << false;
    QTest::newRow("save and continue") << true;
}

// The save goes on without the device's counts; the reply that comes after
// the time-out commits nothing more.
void TestAddDeviceQuery::timeoutCompletesTheSave()
{
    QFETCH(bool, andContinue);
    VellixSim_override(CMD_LOGIN, VELLIX_SIM_KEEP_RESULT, 60000, 1);
    fillSiteDevice();
    if (andContinue)
        m_page->saveAndAddContinueSlot();
    else
        m_page->saveSlot();
    m_site->simulator().settle();
    QVERIFY(m_page->isWaitingForReply());
    timeOut();
    QVERIFY(!m_page->hasPendingSave());
    QCOMPARE(m_page->isVisible(), andContinue);
    if (andContinue) {
        QCOMPARE(formEdit(*m_page, "nameEdit")->text(), QString());
        QCOMPARE(m_page->mode(), int(AddDevicePage::Adding));
    }
    DEVICE saved;
    QVERIFY(m_site->bridge()->getDeviceByName(&saved, "Hall"));
    QCOMPARE(saved.vedioInNum, 0);
    QCOMPARE(ResourceSite::count("Source.db", "select count(*) from DeviceTable"), 1);

    m_site->simulator().advance(60000);
    m_site->simulator().settle();
    QCOMPARE(m_site->bridge()->getMaxDeviceId(), 1);
    QCOMPARE(ResourceSite::count("Source.db", "select count(*) from DeviceTable"), 1);
    QCOMPARE(ResourceSite::count("Source.db", "select count(*) from ChannelTable"), 0);
}

void TestAddDeviceQuery::cancelLogsOutTheDialogsLogin()
{
    fillSiteDevice();
    m_page->getDeviceMsgSlot();
    m_site->simulator().settle();
    // What the form shows now is not what was logged in.
    formEdit(*m_page, "addressEdit")->setText("10.9.9.9");
    formEdit(*m_page, "portEdit")->setText("9000");
    BridgeFixture::clearLog();
    m_page->cancelSlot();
    VellixSim_waitIdle(5000);
    const QList<QJsonObject> logouts = BridgeFixture::requests(CMD_LOGOUT);
    QCOMPARE(logouts.size(), 1);
    QCOMPARE(logouts.first().value("t2").toString(), QStringLiteral("1"));
    QCOMPARE(logouts.first().value("t1").toString(), QString::fromLatin1(kSimDevices[0].address));
    QCOMPARE(logouts.first().value("p2").toInt(), kSimDevices[0].port);
    QCOMPARE(logouts.first().value("p1").toInt(), 1);
    QVERIFY(!m_page->isVisible());
    QCOMPARE(m_page->mode(), int(AddDevicePage::Idle));
    QCOMPARE(m_page->loggedInDeviceId(), 0);
}

QTEST_MAIN(TestAddDeviceQuery)
#include "tst_add_device_query.moc"
