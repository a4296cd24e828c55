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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
    void movedRecorderIsAskedAtTheTypedAddress();
    void timeoutKeepsWhatTheFormShowed_data();
    void timeoutKeepsWhatTheFormShowed();
    void timeoutKeepsTheLastAnswerAndNamesItsAddress_data();
    void timeoutKeepsTheLastAnswerAndNamesItsAddress();

private:
    void fillSiteDevice();
    // Device 1 as stored, its recorder's serial number and counts, opened for modifying.
    void modifyStoredRecorder();
    QStringList shownCounts() const;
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

void TestAddDeviceQuery::modifyStoredRecorder()
{
    DEVICE device = BridgeFixture::device(1, kSimDevices[0]);
    device.name = QStringLiteral("NVR");
    device.seqNum = QStringLiteral("SIM-NVR-0001");
    device.vedioInNum = 4;
    device.alarmInNum = 4;
    m_site->seedDevice(device, 10, 0);
    openForModifying(*m_page, 1);
}

QStringList TestAddDeviceQuery::shownCounts() const
{
    return {formEdit(*m_page, "serialEdit")->text(), formEdit(*m_page, "videoInEdit")->text(),
            formEdit(*m_page, "alarmInEdit")->text()};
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
    QTest::addColumn<bool>("cleared");
    QTest::newRow("-9996") << -9996 << "Device is locked" << true;
    QTest::newRow("-9997") << -9997 << "Timeout" << false;
    QTest::newRow("-9930") << -9930 << "Timeout" << false;
    QTest::newRow("-9998") << -9998 << "Wrong Passwd" << true;
    QTest::newRow("-9995") << -9995 << "Join the blacklist" << true;
    QTest::newRow("-9994") << -9994 << "System busy" << true;
    QTest::newRow("-1") << -1 << "Fail" << true;
}

// A failing 402 after a good 401: the counts the first reply filled in go,
// unless the device only did not answer in time, which proves nothing.
void TestAddDeviceQuery::failedReplyStatus()
{
    QFETCH(int, result);
    QFETCH(QString, status);
    QFETCH(bool, cleared);
    fillSiteDevice();
    m_page->getDeviceMsgSlot();
    m_site->simulator().settle();
    QCOMPARE(formEdit(*m_page, "videoInEdit")->text(), QStringLiteral("4"));
    const QStringList shown{formEdit(*m_page, "serialEdit")->text(), formEdit(*m_page, "videoInEdit")->text(),
                            formEdit(*m_page, "alarmInEdit")->text()};

    VellixSim_override(CMD_GET_DEVICE_INFO, result, 0, 1);
    m_page->getDeviceMsgSlot();
    m_site->simulator().settle();
    QVERIFY(!m_page->isWaitingForReply());
    QCOMPARE(m_page->statusText(), status);
    const QStringList now{formEdit(*m_page, "serialEdit")->text(), formEdit(*m_page, "videoInEdit")->text(),
                          formEdit(*m_page, "alarmInEdit")->text()};
    const QStringList emptied{QString(), QStringLiteral("0"), QStringLiteral("0")};
    QCOMPARE(now, cleared ? emptied : shown);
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

// The recorder moved; the login loop still tries it at the stored address and
// waits for the answer. "Get Device Info" with the new address asks that
// address under a login of its own (the loop's answers for the device's id are
// not the dialog's), then logs it out again; nothing is stored.
void TestAddDeviceQuery::movedRecorderIsAskedAtTheTypedAddress()
{
    QCOMPARE(VellixSim_moveDevice(kSimDevices[0].address, kSimDevices[0].port, "192.168.1.11", kSimDevices[0].port), 0);
    modifyStoredRecorder();
    m_site->bridge()->reloginDevices();
    BridgeFixture::clearLog();
    formEdit(*m_page, "addressEdit")->setText("192.168.1.11");
    m_page->getDeviceMsgSlot();
    m_site->simulator().advance(3000);
    m_site->simulator().settle();

    QVERIFY(!m_page->isWaitingForReply());
    QCOMPARE(m_page->statusText(), QStringLiteral("Get the device message successful!"));
    QCOMPARE(shownCounts(), (QStringList{"SIM-NVR-0001", "4", "0"}));
    const QList<QJsonObject> asked = BridgeFixture::requests(CMD_LOGIN);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().value("t1").toString(), QStringLiteral("192.168.1.11"));
    QCOMPARE(asked.first().value("t3").toString(), QStringLiteral("2"));
    QVERIFY(BridgeFixture::requests(CMD_GET_DEVICE_INFO).isEmpty());
    const QList<QJsonObject> logouts = BridgeFixture::requests(CMD_LOGOUT);
    QCOMPARE(logouts.size(), 1);
    QCOMPARE(logouts.first().value("t2").toString(), QStringLiteral("2"));
    DEVICE stored;
    QVERIFY(m_site->bridge()->getDevice(&stored, 1));
    QCOMPARE(stored.ip, QString::fromLatin1(kSimDevices[0].address));
    QCOMPARE(m_site->bridge()->getMaxDeviceId(), 1);
}

void TestAddDeviceQuery::timeoutKeepsWhatTheFormShowed_data()
{
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("saving");
    QTest::newRow("answered \"Timeout\"") << true << false;
    QTest::newRow("no answer") << false << false;
    QTest::newRow("no answer to a save") << false << true;
}

// A device that did not answer in time says nothing about its counts: the
// form keeps the stored recorder's, and a save keeps them stored.
void TestAddDeviceQuery::timeoutKeepsWhatTheFormShowed()
{
    QFETCH(bool, answered);
    QFETCH(bool, saving);
    BoxAnswerer boxes;
    modifyStoredRecorder();
    const QStringList stored = shownCounts();
    QCOMPARE(stored, (QStringList{"SIM-NVR-0001", "4", "4"}));
    // An address nobody answers at, or a recorder that never answers.
    if (!answered)
        VellixSim_override(CMD_LOGIN, VELLIX_SIM_KEEP_RESULT, -1, 1);
    formEdit(*m_page, "addressEdit")->setText(answered ? "192.168.1.99" : "192.168.1.11");
    if (saving)
        m_page->saveSlot();
    else
        m_page->getDeviceMsgSlot();
    m_site->simulator().advance(3000);
    m_site->simulator().settle();
    if (answered) {
        QVERIFY(!m_page->isWaitingForReply());
        QCOMPARE(m_page->statusText(), QStringLiteral("Timeout"));
    } else {
        QVERIFY(m_page->isWaitingForReply());
        timeOut();
    }
    QCOMPARE(m_page->isVisible(), !saving);
    if (!saving)
        QCOMPARE(shownCounts(), stored);
    const QList<QVariantList> row{{"SIM-NVR-0001", 4, 4}};
    QCOMPARE(ResourceSite::select("Source.db", "select seqNum, vedioInNum, alarmInNum from DeviceTable"), row);
    // The login made for the question went again.
    QCOMPARE(BridgeFixture::requests(CMD_LOGOUT).first().value("t2").toString(), QStringLiteral("2"));
}

void TestAddDeviceQuery::timeoutKeepsTheLastAnswerAndNamesItsAddress_data()
{
    QTest::addColumn<bool>("answered");
    QTest::newRow("answered \"Timeout\"") << true;
    QTest::newRow("no answer") << false;
}

// The recorder answered "Get Device Info"; the operator types another address,
// where nothing answers, and asks again. The form keeps the recorder's serial
// number and counts, and a note under them names the address they came from.
// Saved at the new address, the device does not take them: it is stored
// without a serial number and without channels.
void TestAddDeviceQuery::timeoutKeepsTheLastAnswerAndNamesItsAddress()
{
    QFETCH(bool, answered);
    BoxAnswerer boxes;
    fillSiteDevice();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    auto *getInfo = m_page->findChild<QPushButton *>(QStringLiteral("getInfoButton"));
    auto *note = m_page->findChild<QLabel *>(QStringLiteral("countsOriginLabel"));
    QVERIFY(getInfo && note);
    QTest::mouseClick(getInfo, Qt::LeftButton);
    m_site->simulator().settle();
    QTRY_VERIFY(!m_page->isWaitingForReply());
    const QStringList answer = shownCounts();
    QCOMPARE(answer, (QStringList{"SIM-NVR-0001", "4", "0"}));
    QVERIFY(!note->isVisible());

    QLineEdit *address = formEdit(*m_page, "addressEdit");
    address->selectAll();
    QTest::keyClicks(address, answered ? QStringLiteral("192.168.1.99") : QStringLiteral("192.168.1.11"));
    if (!answered)
        VellixSim_override(CMD_LOGIN, VELLIX_SIM_KEEP_RESULT, -1, 1);
    QTest::mouseClick(getInfo, Qt::LeftButton);
    m_site->simulator().advance(3000);
    m_site->simulator().settle();
    if (answered) {
        QTRY_VERIFY(!m_page->isWaitingForReply());
        QCOMPARE(m_page->statusText(), QStringLiteral("Timeout"));
    } else {
        QVERIFY(m_page->isWaitingForReply());
        timeOut();
        QCOMPARE(boxes.texts, QStringList{"Connection failure!"});
    }
    QCOMPARE(shownCounts(), answer);
    QVERIFY(note->isVisible());
    const QString from = QStringLiteral("From %1, the last address that answered").arg(kSimDevices[0].address);
    QCOMPARE(note->text(), from);
    // The note stays within the form and reads whole.
    QVERIFY(m_page->rect().contains(QRect(note->mapTo(m_page.get(), QPoint(0, 0)), note->size())));
    QVERIFY(note->fontMetrics().horizontalAdvance(from) <= note->contentsRect().width());

    // Back at the address that answered, the counts are its own again.
    address->selectAll();
    QTest::keyClicks(address, QString::fromLatin1(kSimDevices[0].address));
    QVERIFY(!note->isVisible());
    address->selectAll();
    QTest::keyClicks(address, QStringLiteral("192.168.1.99"));
    QVERIFY(note->isVisible());

    QTest::mouseClick(m_page->findChild<QPushButton *>(QStringLiteral("saveButton")), Qt::LeftButton);
    m_site->simulator().advance(3000);
    m_site->simulator().settle();
    if (m_page->isWaitingForReply())
        timeOut();
    QTRY_VERIFY(!m_page->isVisible());
    const QList<QVariantList> row{{"192.168.1.99", QString(), 0, 0}};
    QCOMPARE(ResourceSite::select("Source.db", "select ip, seqNum, vedioInNum, alarmInNum from DeviceTable"), row);
    QCOMPARE(ResourceSite::count("Source.db", "select count(*) from ChannelTable"), 0);
}

QTEST_MAIN(TestAddDeviceQuery)
#include "tst_add_device_query.moc"
