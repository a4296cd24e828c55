// Plan configuration as the operator meets it: the area opened from the main
// window, a view plan made by double-clicking the site's channels into the
// editor grid and saved, the plan in the live view's list, an alarm plan made
// in the area's wizard by ticking the site's channel in its trees, and the
// plans exported to an ".ep" file.

#include "app_fixture.h"
#include "plan_wizard_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "core/TreeItemKey.h"
#include "db/SqlNlogDatabase.h"
#include "live/MonitorWidget.h"
#include "live/RealMonitorWidget.h"
#include "live/RealVideoWidget.h"
#include "plan/EnableRatingWidget.h"
#include "plan/EventPlanManage.h"
#include "plan/HaveChosenPointTable.h"
#include "plan/LinkageSetTableWidget.h"
#include "plan/LinkageSetWidget.h"
#include "plan/PlanConfigCtrlBar.h"
#include "plan/PlanConfigTable.h"
#include "plan/PlanEvent.h"
#include "plan/PlanEventSelectWidget.h"
#include "plan/PlanNavigationWidget.h"
#include "planview/PlanConfigWidget.h"
#include "planview/PlanViewIcon.h"
#include "planview/PlanViewSetLeft.h"
#include "planview/PlanViewSetRight.h"
#include "planview/PlanViewSetWidget.h"
#include "planview/PlanViewTable.h"
#include "planview/PlanViewWidget.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "shell/SkinButtonWidget.h"
#include "videogrid/DeviceTree.h"
#include "videogrid/ViewWidget.h"
#include "widgets/PushButton.h"
#include "widgets/WidgetSetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

namespace {

// Walks the whole tree, parents before children, and compares column 0 exactly, whatever kind of
// item it is: a device or group of the same name above a channel would be returned first. The
// result is null when no text matches, and the pointer dies with the tree's next refill.
QTreeWidgetItem *firstItemNamed(QTreeWidget *tree, const QString &name)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->text(0) == name)
            return *it;
    }
    return nullptr;
}

} // namespace

class PlanViewEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void viewPlanAndAlarmPlanFromPlanConfig();
};

// Ids link the stages: the saved view plan's id finds its tile and its live view entry, and the
// channel's id goes into the wizard and is compared with what the engine stored.
void PlanViewEndToEndTest::viewPlanAndAlarmPlanFromPlanConfig()
{
    // Declared before the session, so it is destroyed after it, also when a failed check returns
    // early.
    TestDataFolder folder;
    // path() drops the last component: "/b/data" gives "/b", which the script takes as its first
    // argument.
    const QString build = QFileInfo(qEnvironmentVariable("TALVEX_SHIPPED_DATA")).path();
    QProcess prepare;
    prepare.start(QStringLiteral("bash"), {qEnvironmentVariable("TALVEX_PREPARE_DATA"), build, folder.path(),
                                           QStringLiteral("--with-site")});
    // False on a timeout and also when bash could not start, so the exit code is read just for a
    // process that ended.
    QVERIFY(prepare.waitForFinished(60000));
    QCOMPARE(prepare.exitCode(), 0);
    BoxAnswerer boxes;

    ClientSession session;
    MainWindow *window = openWithDeviceOnline(session, uniqueInstanceKey("planview-end-to-end"));
    QVERIFY(window);
    CCommon *bridge = CCommon::Instance();

    // Plan Config from the home page's tile, enabled now that the area exists.
    SkinButtonWidget *tile = window->homePage()->dashboard()->businessTile(ContentWidget::PlanningTile);
    QVERIFY(tile->isEnabled());
    QTest::mouseClick(tile->pictureButton(), Qt::LeftButton);
    auto *area = window->findChild<PlanConfigWidget *>();
    QVERIFY(area);
    // The cast gives both sides the same type, which QCOMPARE's template needs.
    QTRY_COMPARE(window->stackedPages()->currentWidget(), static_cast<QWidget *>(area));
    QCOMPARE(area->pages()->currentWidget(), static_cast<QWidget *>(area->tiles()));

    // A new view plan: two channels double-clicked into windows 1 and 2.
    QTest::mousePress(area->tiles()->newTile(), Qt::LeftButton);
    QTRY_COMPARE(area->pages()->currentWidget(), static_cast<QWidget *>(area->editor()));
    PlanViewSetWidget *editor = area->editor();
    QCOMPARE(editor->leftPanel()->planName(), QStringLiteral("View Plan_00001"));
    DeviceTree *picker = editor->rightPanel()->tree();
    // Items are looked up where they are used: a device notice refills the tree.
    QTRY_VERIFY(firstItemNamed(picker, QStringLiteral("NVR-1")) && firstItemNamed(picker, QStringLiteral("NVR-2")));
    doubleClickItem(picker, firstItemNamed(picker, QStringLiteral("NVR-1")));
    // Row 0 is window 1. Waiting for it before the second double click fixes the order: NVR-1 in
    // row 0, NVR-2 in row 1.
    QTRY_COMPARE(editor->leftPanel()->table()->item(0, 1)->text(), QStringLiteral("NVR-1"));
    doubleClickItem(picker, firstItemNamed(picker, QStringLiteral("NVR-2")));
    QTRY_COMPARE(editor->leftPanel()->table()->item(1, 1)->text(), QStringLiteral("NVR-2"));
    editor->leftPanel()->setPlanName(QStringLiteral("Gate and yard"));
    editor->rightPanel()->saveButton()->click();
    PLANVIEW saved;
    // Checked once, without polling: the plan must be stored by the time click() returns. The
    // lookup also supplies the id used below.
    QVERIFY(bridge->getPlanViewByName(QStringLiteral("Gate and yard"), &saved));
    QTRY_VERIFY(area->tiles()->tileOf(saved.planviewId));
    QTRY_COMPARE(area->pages()->currentWidget(), static_cast<QWidget *>(area->tiles()));

    // The live view's plan list shows it.
    auto *monitor = dynamic_cast<RealMonitorWidget *>(window->monitor(1));
    QVERIFY(monitor);
    QTRY_VERIFY(monitor->livePage()->videoPanel()->viewList()->itemOfPlanView(saved.planviewId));

    // An alarm plan from the Event Plan tab's wizard.
    QTest::mouseClick(area->ctrlBar()->eventPlanButton(), Qt::LeftButton);
    QTRY_COMPARE(area->pages()->currentWidget(), static_cast<QWidget *>(area->planTable()));
    area->ctrlBar()->addNewPlanSlot();
    QTRY_VERIFY(area->wizard());
    QTRY_COMPARE(area->pages()->currentWidget(), static_cast<QWidget *>(area->wizard()));
    PlanEvent *wizard = area->wizard();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    CHANNEL channel;
    QVERIFY(bridge->getChannelByWaynum(&channel, 1, 2));
    // The 2 comes back as the plan's AlarmType and the true as Active 1; the key names the channel
    // on device 1.
    walkPlanWizard(wizard, {QStringLiteral("Yard motion"), 2, TreeItemKey::channel(1, channel.channelId), true});
    // A failed check inside the helper returns from the helper alone, so the test has to stop
    // itself here.
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY(!area->wizard());
    QTRY_COMPARE(area->pages()->currentWidget(), static_cast<QWidget *>(area->planTable()));
    QList<EPDATA> plans;
    EventPlanManage *engine = EventPlanManage::Instance();
    engine->GetAllPlans(plans);
    // The prepared site brings no alarm plan, so first() is the one just made.
    QCOMPARE(plans.size(), 1);
    QCOMPARE(plans.first().name(), QStringLiteral("Yard motion"));
    QCOMPARE(plans.first().AlarmType, 2);
    QCOMPARE(plans.first().Active, 1);
    QList<EPCHANNEL> planSources;
    // A negative result means failure; zero passes here, and the size check then catches an empty
    // list.
    QVERIFY(engine->GetPlanChannels(plans.first().ID, planSources) >= 0);
    QCOMPARE(planSources.size(), 1);
    QCOMPARE(planSources.first().ChannelId, channel.channelId);
    QList<linkchannel> planLinks;
    QVERIFY(engine->GetPlanLinks(plans.first().ID, planLinks) >= 0);
    QCOMPARE(planLinks.size(), 1);
    QCOMPARE(planLinks.first().ChannelId, channel.channelId);
    // Link is a set of flags compared as a whole: a missing flag fails, and so does an extra one.
    QCOMPARE(planLinks.first().Link, int32_t(PlanLinkLive | PlanLinkRecord));
    QVERIFY(!bridge->isPlanEditing());

    // The plans exported to an ".ep" file.
    const QString exported = folder.filePath(QStringLiteral("plans.ep"));
    QVERIFY(area->ctrlBar()->exportPlanFile(exported));
    // QFile::size() is 0 for a file that doesn't exist, so this covers a missing export as well as
    // an empty one.
    QVERIFY(QFile(exported).size() > 0);

    // The session ends before the stores are released. The bridge and engine pointers must not be
    // used after this.
    tearDownSession(session);
    releaseStores();
}

QTEST_MAIN(PlanViewEndToEndTest)
#include "tst_planview_end_to_end.moc"
