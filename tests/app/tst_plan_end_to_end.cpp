// The running client with alarm plans: an import staged by an earlier run is
// put in place at start, a plan made in the wizard for a channel of the
// simulated site through the plan area's wizard (its trees ticked with the
// mouse) is stored, and an alarm of that channel is matched.

#include "app_fixture.h"
#include "plan_wizard_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "core/MessageCenter.h"
#include "core/TreeItemKey.h"
#include "db/SourceDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "plan/EnableRatingWidget.h"
#include "plan/EventPlanManage.h"
#include "plan/HaveChosenPointTable.h"
#include "plan/LinkageSetTableWidget.h"
#include "plan/LinkageSetWidget.h"
#include "plan/PlanArchive.h"
#include "plan/PlanConfigCtrlBar.h"
#include "plan/PlanEvent.h"
#include "plan/PlanEventSelectWidget.h"
#include "plan/PlanNavigationWidget.h"
#include "planview/PlanConfigWidget.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "shell/SkinButtonWidget.h"
#include "widgets/PushButton.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QtTest>

namespace {

const char *const kPlanRecorderAddress = "192.168.1.30";

// The device store as an earlier run's plan import left it staged: one device
// with four channels in one group.
QByteArray stagedDeviceStore()
{
    {
        SourceDatabase store;
        if (!store.connectSqlite() || !store.createTable())
            return QByteArray();
        DEVICE device =
            addedDevice(1, QStringLiteral("imported NVR"), QString::fromLatin1(kPlanRecorderAddress));
        store.addDevice(device);
        GROUP group;
        group.groupId = 1;
        group.name = QStringLiteral("Yard");
        store.addGroup(group);
        for (int waynum = 1; waynum <= 4; ++waynum) {
            CHANNEL channel;
            channel.channelId = 40 + waynum;
            channel.waynum = waynum;
            channel.name = QStringLiteral("yard %1").arg(waynum);
            channel.myDevice = 1;
            channel.myGroup = 1;
            channel.chanBindId = waynum;
            store.addChannel(channel);
            store.addChanBindGroup(channel);
        }
        store.disconnectSqlite();
    }
    QFile file(QStringLiteral("Source.db"));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    file.close();
    QFile::remove(QStringLiteral("Source.db"));
    return bytes;
}

} // namespace

class PlanEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void importedSitePlanMadeInWizardMatchesAlarm();
};

void PlanEndToEndTest::importedSitePlanMadeInWizardMatchesAlarm()
{
    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(configureSimulatedSite(11, {{kPlanRecorderAddress, "SIM-NVR-0030"}}));
    PlanArchive::Parts staged;
    staged.deviceStore = stagedDeviceStore();
    QVERIFY(!staged.deviceStore.isEmpty());
    QString error;
    QVERIFY2(PlanArchive::stage(staged, folder.path(), &error), qPrintable(error));
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("plan-end-to-end").toUtf8());
    initWidgetResources();

    ClientSession session;
    session.setRestartLauncher([] { return true; });
    ClientSession::prepareApplication(*qApp);
    QVERIFY(session.claimInstance());
    // The staged device store is the one the client opens.
    QVERIFY(!QFile::exists(folder.filePath("Source.db.import")));
    LoginTyper typer(QStringLiteral("admin"), QStringLiteral("first-secret"));
    QVERIFY(session.login());
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getDeviceStatus(1) == 1, 20000);
    CHANNEL channel;
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getChannelByWaynum(&channel, 1, 2), 10000);

    // The plan area's wizard: motion detection on channel 2, linked to itself and recorded, enabled.
    MainWindow *window = session.mainWindow();
    SkinButtonWidget *tile = window->homePage()->dashboard()->businessTile(ContentWidget::PlanningTile);
    QVERIFY(tile->isEnabled());
    QTest::mouseClick(tile->pictureButton(), Qt::LeftButton);
    auto *area = window->findChild<PlanConfigWidget *>();
    QVERIFY(area);
    QTRY_COMPARE(window->stackedPages()->currentWidget(), static_cast<QWidget *>(area));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::mouseClick(area->ctrlBar()->eventPlanButton(), Qt::LeftButton);
    QTRY_VERIFY(area->ctrlBar()->newPlanButton()->isVisible());
    QTest::mouseClick(area->ctrlBar()->newPlanButton(), Qt::LeftButton);
    QTRY_VERIFY(area->wizard());
    QTRY_COMPARE(area->pages()->currentWidget(), static_cast<QWidget *>(area->wizard()));
    walkPlanWizard(area->wizard(), {QStringLiteral("Yard motion"), 2, TreeItemKey::channel(1, channel.channelId), true});
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY(!area->wizard());
    EventPlanManage *engine = EventPlanManage::Instance();
    QList<EPDATA> plans;
    engine->GetAllPlans(plans);
    QCOMPARE(plans.size(), 1);
    const int planId = plans.first().ID;
    QCOMPARE(plans.first().name(), QStringLiteral("Yard motion"));
    QCOMPARE(plans.first().Active, 1);
    QList<linkchannel> links;
    QVERIFY(engine->GetPlanLinks(planId, links) >= 0);
    QCOMPARE(links.size(), 1);
    QCOMPARE(links.first().ChannelId, channel.channelId);
    QCOMPARE(links.first().Link, int32_t(PlanLinkLive | PlanLinkRecord));

    // The simulated device raises motion detection on channel 2: the plan takes it.
    MessageCenter::instance()->setPopupStatus(true);
    QSignalSpy pushed(engine, &EventPlanManage::signalPushAlarm);
    QVERIFY(VellixSim_injectAlarm(kPlanRecorderAddress, 8000, 2, 2, 1) >= 1);
    QTRY_VERIFY_WITH_TIMEOUT(!pushed.isEmpty(), 10000);
    QCOMPARE(pushed.first().at(0).toInt(), planId);
    QCOMPARE(pushed.first().at(2).toInt(), 2);

    tearDownSession(session);
    releaseStores();
}

QTEST_MAIN(PlanEndToEndTest)
#include "tst_plan_end_to_end.moc"
