// The client as main runs it, with a simulated network in real time: the
// operator opens Resource Management, whose first showing searches the
// network; ticks the devices found and adds them, which brings them online
// with their channels; adds one more through the device dialog; deletes one.

#include "app_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "db/SqlNlogDatabase.h"
#include "resource/AddDevicePage.h"
#include "resource/DeviceManage.h"
#include "resource/Encoder.h"
#include "resource/HasManageDeviceWidget.h"
#include "resource/ManageDeviceTable.h"
#include "resource/OnlineDeviceTable.h"
#include "resource/OnlineDeviceWidget.h"
#include "resource/ResourceManege.h"
#include "shell/MainWindow.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

void configureSite()
{
    const QByteArray site = R"({"seed": 7, "clock": {"mode": "realtime"}, "devices": [
 {"address": "192.168.1.10", "port": 8000, "user": "admin", "password": "907385", "serial": "SIM-NVR-0001",
  "typeText": "NVR-4", "channels": 4, "online": true, "discover": {"pass": 1, "mac": "00:11:22:00:00:10"}},
 {"address": "192.168.1.20", "port": 8000, "user": "admin", "password": "zelka", "serial": "SIM-IPC-0020",
  "typeText": "IPC", "channels": 1, "online": true, "discover": {"pass": 2, "mac": "00:11:22:00:00:20"}},
 {"address": "192.168.1.30", "port": 8000, "user": "admin", "password": "907385", "serial": "SIM-IPC-0030",
  "typeText": "IPC", "channels": 2, "online": true}]})";
    QCOMPARE(VellixSim_configure(site.constData()), 0);
}

int channelCount(int deviceId)
{
    QList<CHANNEL> channels;
    CCommon::Instance()->getChannelsOfDevice(channels, deviceId);
    return channels.size();
}

} // namespace

class ResourceEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void addSearchedAndTypedDevicesThenDeleteOne();
};

void ResourceEndToEndTest::addSearchedAndTypedDevicesThenDeleteOne()
{
    TestDataFolder folder;
    seedDataFolder();
    configureSite();
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("resource-end-to-end").toUtf8());
    initWidgetResources();

    ClientSession session;
    session.setRestartLauncher([] { return true; });
    ClientSession::prepareApplication(*qApp);
    QVERIFY(session.claimInstance());
    LoginTyper typer(QStringLiteral("admin"), QStringLiteral("first-secret"));
    QVERIFY(session.login());
    MainWindow *window = session.mainWindow();
    QVERIFY(window);
    auto *resources = window->findChild<ResourceManege *>();
    QVERIFY(resources);

    window->showResourceManage();
    QTRY_VERIFY(resources->isVisible());
    Encoder *encoders = resources->deviceManage()->encoderPage();
    OnlineDeviceTable *found = encoders->onlineDevices()->table();
    // The first showing searched the network by itself.
    QTRY_VERIFY_WITH_TIMEOUT(!found->isSearching() && found->rowCount() == 2, 20000);

    found->selectAllItem(0, true);
    encoders->onlineDevices()->addSelectedButton()->click();
    ManageDeviceTable *managed = encoders->managedDevices()->table();
    QTRY_COMPARE_WITH_TIMEOUT(managed->rowCount(), 2, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(channelCount(1) == 4 && channelCount(2) == 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(managed->item(managed->rowOfDevice(1), 7)->text(), QStringLiteral("Online"), 10000);

    HasManageDeviceWidget *panel = encoders->managedDevices();
    panel->findChild<QPushButton *>("addDeviceButton")->click();
    AddDevicePage *dialog = panel->devicePage();
    QTRY_VERIFY(dialog->isVisible());
    dialog->findChild<QLineEdit *>("nameEdit")->setText(QStringLiteral("Porch"));
    dialog->findChild<QLineEdit *>("addressEdit")->setText(QStringLiteral("192.168.1.30"));
    dialog->findChild<QLineEdit *>("passwordEdit")->setText(QStringLiteral("907385"));
    dialog->findChild<QPushButton *>("saveButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), 10000);
    DEVICE porch;
    QVERIFY(CCommon::Instance()->getDeviceByName(&porch, QStringLiteral("Porch")));
    QCOMPARE(channelCount(porch.deviceId), 2);
    CHANNEL second;
    QVERIFY(CCommon::Instance()->getChannelByWaynum(&second, porch.deviceId, 2));
    QCOMPARE(second.name, QStringLiteral("Porch-2"));
    QTRY_COMPARE_WITH_TIMEOUT(managed->rowCount(), 3, 10000);

    {
        BoxAnswerer yes(QStringLiteral("Yes"));
        panel->deleteDeviceSlot(2);
    }
    QTRY_COMPARE(managed->rowCount(), 2);
    DEVICE gone;
    QVERIFY(!CCommon::Instance()->getDevice(&gone, 2));
    QCOMPARE(channelCount(2), 0);

    CCommon::Instance()->setTeardownPause([](int) {});
    session.tearDown();
    QVERIFY(!CCommon::hasInstance());
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
}

QTEST_MAIN(ResourceEndToEndTest)
#include "tst_resource_end_to_end.moc"
