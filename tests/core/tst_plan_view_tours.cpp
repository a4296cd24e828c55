// View plans against the simulated library: a plan run on a monitor switches each
// window through its steps at their dwell times, the editor's preview does the
// same through the bridge, and the model's plan, monitor and editor state.

#include "bridge_fixture.h"

#include "core/PlanViewWindow.h"
#include "core/WindowTour.h"
#include "db/PlanViewDatabase.h"

#include "TestDataFolder.h"

#include <QJsonObject>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// A live window as the grid will provide it: its own tour over the bridge.
class TourWindow : public PlanViewWindow
{
public:
    TourWindow(CCommon *bridge, int index)
        : m_index(index), tour(*this, bridge->tourActions(), [bridge] { return bridge->monotonicMs(); })
    {
    }
    void setPlanViewData(const QList<CHANNELBIND> &steps) override { tour.setSteps(steps); }
    void startPlanView() override { tour.start(); }
    void stopPlanView() override { tour.stop(); }
    PLAYDATA playData() override
    {
        PLAYDATA p = play;
        p.hwnd = videoHwnd();
        p.wndIndex = m_index;
        return p;
    }
    void setPlayData(const PLAYDATA &p) override
    {
        play = p;
        play.hwnd = videoHwnd();
        play.wndIndex = m_index;
    }
    bool isPlaying() override
    {
        VellixSimWindowInfo info;
        return VellixSim_windowInfo(videoHwnd(), &info) == 1 && info.kind == VELLIX_SIM_WINDOW_LIVE;
    }
    int videoHwnd() override { return 1000 + m_index; }

    PLAYDATA play;
    int m_index;
    WindowTour tour;
};

class TourGrid : public PlanViewGrid
{
public:
    TourGrid(CCommon *bridge, int count)
    {
        for (int i = 1; i <= count; ++i)
            windows.emplace_back(new TourWindow(bridge, i));
    }
    PlanViewWindow *singleScreen(int index) override
    {
        return index >= 1 && index <= int(windows.size()) ? windows[index - 1].get() : nullptr;
    }
    TourWindow *window(int index) { return windows[index - 1].get(); }
    void tick()
    {
        for (auto &w : windows)
            w->tour.tick();
    }
    std::vector<std::unique_ptr<TourWindow>> windows;
};

CHANNELBIND bind(int wndIndex, int deviceId, int waynum, int playTime)
{
    CHANNELBIND b;
    b.wndIndex = wndIndex;
    b.planViewId = 1;
    b.deviceId = deviceId;
    b.channelId = deviceId * 100 + waynum;
    b.waynum = waynum;
    b.frameType = 0;
    b.playTime = playTime;
    return b;
}

// Plan 1 "Two windows": window 1 shows device 1 channels 1 (10 s) and 2 (20 s),
// window 2 device 2 channels 1 (10 s) and 3 (10 s).
void writePlan()
{
    PlanViewDatabase store;
    QVERIFY(store.connectSqlite());
    QVERIFY(store.createTable());
    PLANVIEW plan;
    plan.planviewId = 1;
    plan.name = QStringLiteral("Two windows");
    plan.wndNum = 4;
    plan.switch_ = 0;
    QVERIFY(store.addPlanViewWithBinds(
        plan, {bind(1, 1, 1, 10), bind(1, 1, 2, 20), bind(2, 2, 1, 10), bind(2, 2, 3, 10)}));
    store.disconnectSqlite();
}

// The live-view requests since the last call: "open|close window device/channel(1-based)".
QStringList takeVideoRequests()
{
    QStringList lines;
    for (const QJsonObject &r : BridgeFixture::requestLog()) {
        const int code = r.value("code").toInt();
        if (code != CMD_START_REAL_PLAY && code != CMD_STOP_REAL_PLAY)
            continue;
        if (code == CMD_STOP_REAL_PLAY && r.value("t1").toString().isEmpty())
            continue; // closing a window that showed nothing
        lines << QStringLiteral("%1 %2 %3/%4")
                     .arg(code == CMD_START_REAL_PLAY ? "open" : "close")
                     .arg(r.value("p3").toInt())
                     .arg(r.value("t1").toString())
                     .arg(r.value("p2").toInt() + 1);
    }
    BridgeFixture::clearLog();
    return lines;
}

} // namespace

class TestPlanViewTours : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void monitorTourSwitchesAtEachDwell();
    void suspendedWindowAndDeviceRemoval();
    void previewTourThroughTheBridge();
    void planList();
    void editorBuffer();

private:
    TestDataFolder *m_folder = nullptr;
    BridgeFixture *m_fixture = nullptr;
};

void TestPlanViewTours::init()
{
    m_folder = new TestDataFolder;
    m_fixture = new BridgeFixture;
    CCommon *bridge = m_fixture->create();
    m_fixture->addSiteDevices();
    bridge->reloginDevices();
    m_fixture->settle();
    QCOMPARE(bridge->getDeviceStatus(1), 1);
    QCOMPARE(bridge->getDeviceStatus(2), 1);
    writePlan();
    BridgeFixture::clearLog();
}

void TestPlanViewTours::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
    delete m_folder;
    m_folder = nullptr;
}

void TestPlanViewTours::monitorTourSwitchesAtEachDwell()
{
    CCommon *bridge = m_fixture->bridge();
    TourGrid grid(bridge, 4);
    bridge->setMonitorPlanViewGrid(2, &grid);
    bridge->runPlanView(1, 1);
    QCOMPARE(bridge->getMonitorPlanViewId(2), 1);
    QVERIFY(grid.window(1)->tour.isRunning());
    QVERIFY(!grid.window(3)->tour.isRunning());

    // The first tick shows each window's first step at once.
    grid.tick();
    QCOMPARE(takeVideoRequests(), QStringList({"open 1001 1/1", "open 1002 2/1"}));
    // The device state tells that something is open (the state trees skip the
    // channel questions of devices with nothing open).
    int state = 0, live = 0, playbacks = 0, recordings = 0, talking = 0;
    bridge->getDeviceState(QStringLiteral("1"), &state, &live, &playbacks, &recordings, &talking);
    QCOMPARE(state, 1);
    QCOMPARE(live, 1);

    // Nothing before the dwell is over.
    m_fixture->advance(9000);
    grid.tick();
    QCOMPARE(takeVideoRequests(), QStringList());

    // At 10 s both first steps have had their own 10 s.
    m_fixture->advance(1000);
    grid.tick();
    QCOMPARE(takeVideoRequests(), QStringList({"close 1001 1/1", "open 1001 1/2", "close 1002 2/1", "open 1002 2/3"}));
    // Window 1's second step stays its own 20 s; window 2's its own 10 s.
    m_fixture->advance(10000);
    grid.tick();
    QCOMPARE(takeVideoRequests(), QStringList({"close 1002 2/3", "open 1002 2/1"}));
    m_fixture->advance(10000);
    grid.tick();
    QCOMPARE(takeVideoRequests(), QStringList({"close 1001 1/2", "open 1001 1/1", "close 1002 2/1", "open 1002 2/3"}));

    // Stopping the plan stops every window's tour.
    bridge->stopPlanView(1);
    QCOMPARE(bridge->getMonitorPlanViewId(2), -1);
    QVERIFY(!grid.window(1)->tour.isRunning());
    QVERIFY(grid.window(1)->tour.steps().isEmpty());
    QVERIFY(bridge->isMonitorPlanViewEmpty(2));
}

void TestPlanViewTours::suspendedWindowAndDeviceRemoval()
{
    CCommon *bridge = m_fixture->bridge();
    TourGrid grid(bridge, 4);
    bridge->setMonitorPlanViewGrid(1, &grid);

    // Monitors out of range do nothing.
    bridge->runPlanView(1, 4);
    bridge->runPlanView(1, -1);
    QVERIFY(bridge->isMonitorPlanViewEmpty(1));
    bridge->stopPlanView(0);
    QCOMPARE(bridge->getMonitorPlanViewId(1), -1);

    bridge->runPlanView(1, 0);
    QVERIFY(!bridge->isMonitorPlanViewEmpty(1));
    // A window handed suspended steps holds its current channel.
    bridge->setPlanViewWindowSuspended(1, 2, 1);
    bridge->applyMonitorPlanView1(true);
    grid.tick();
    QCOMPARE(takeVideoRequests(), QStringList({"open 1001 1/1"}));

    // The device leaves every plan; the emptied window keeps its (empty) entry
    // and a stop still stops its tour.
    bridge->removeDeviceFromPlanViews(2);
    QVERIFY(!bridge->isMonitorPlanViewEmpty(1));
    bridge->removeDeviceFromPlanViews(1);
    QVERIFY(bridge->isMonitorPlanViewEmpty(1));
    QVERIFY(grid.window(2)->tour.isRunning());
    bridge->stopPlanView(0);
    QVERIFY(!grid.window(2)->tour.isRunning());
}

void TestPlanViewTours::previewTourThroughTheBridge()
{
    CCommon *bridge = m_fixture->bridge();
    TourGrid preview(bridge, 4);
    bridge->setPlanViewPreviewGrid(&preview);
    bridge->loadPlanViewEdit(1, 1);
    QCOMPARE(bridge->getPlanViewEditId(), 1);
    QCOMPARE(bridge->getPlanViewEdit().name, QStringLiteral("Two windows"));
    bridge->startPlanViewPreview();
    QVERIFY(bridge->isPlanViewPreviewRunning());

    bridge->onPlanViewPreviewTimer();
    QCOMPARE(takeVideoRequests(), QStringList({"open 1001 1/1", "open 1002 2/1"}));
    // Window 1 alone, with one step that is already playing: not reopened.
    QMap<int, QList<CHANNELBIND>> only{{1, {bind(1, 1, 1, 10)}}};
    bridge->setPlanViewEditBinds(only);
    m_fixture->advance(10000);
    bridge->onPlanViewPreviewTimer();
    QCOMPARE(takeVideoRequests(), QStringList());

    // Once its stream stops, the next tick opens it again.
    int window = 1001, stream = 0, channel = 1;
    bridge->stopRealPlay(&window, &stream, &channel, QStringLiteral("1"));
    m_fixture->settle();
    BridgeFixture::clearLog();
    bridge->onPlanViewPreviewTimer();
    QCOMPARE(takeVideoRequests(), QStringList({"close 1001 1/1", "open 1001 1/1"}));

    // A preview step with 10 s on a window that switched 9 s ago waits.
    bridge->setPlanViewEditPlayTime(1, 10);
    m_fixture->advance(9000);
    bridge->stopRealPlay(&window, &stream, &channel, QStringLiteral("1"));
    BridgeFixture::clearLog();
    bridge->onPlanViewPreviewTimer();
    QCOMPARE(takeVideoRequests(), QStringList());
    m_fixture->advance(1000);
    bridge->onPlanViewPreviewTimer();
    QCOMPARE(takeVideoRequests(), QStringList({"close 1001 1/1", "open 1001 1/1"}));

    bridge->stopPlanViewPreview();
    QVERIFY(!bridge->isPlanViewPreviewRunning());
}

void TestPlanViewTours::planList()
{
    CCommon *bridge = m_fixture->bridge();
    QVERIFY(bridge->ConnectSqlite(2));
    QVERIFY(bridge->loadPlanViewTable());
    QMap<int, QList<CHANNELBIND>> binds;
    QVERIFY(bridge->loadPlanViewBinds(1, binds));
    QVERIFY(bridge->loadChannelBindTable());
    bridge->DisconnectSqlite(2);

    QCOMPARE(binds.keys(), QList<int>({1, 2}));
    QCOMPARE(binds.value(2).at(1).waynum, 3);
    QList<CHANNELBIND> all;
    bridge->getChannelBindsOfPlanView(1, all);
    QCOMPARE(all.size(), 4);
    QCOMPARE(bridge->getMaxPlanViewId(), 1);
    QCOMPARE(bridge->getPlanViewWndNum(1), 4);
    QCOMPARE(bridge->getPlanViewWndNum(9), -1);
    QVERIFY(bridge->hasPlanViewWithWndNum(4));
    PLANVIEW found;
    QVERIFY(bridge->getPlanViewByName(QStringLiteral("Two windows"), &found));
    QVERIFY(!bridge->getPlanViewByName(QStringLiteral("two windows"), &found));

    PLANVIEW second = found;
    second.planviewId = bridge->getMaxPlanViewId() + 1;
    second.name = QStringLiteral("Nine");
    second.wndNum = 9;
    bridge->addPlanView(second);
    second.name = QStringLiteral("Nine renamed");
    int id = 2;
    bridge->modifyPlanView(&id, second);
    PLANVIEW read;
    bridge->getPlanView(&id, &read);
    QCOMPARE(read.name, QStringLiteral("Nine renamed"));
    bridge->removePlanView(&id);
    QCOMPARE(bridge->getMaxPlanViewId(), 1);
    QList<PLANVIEW *> copies;
    bridge->getPlanViewList(copies);
    QCOMPARE(copies.size(), 1);
    qDeleteAll(copies);
}

void TestPlanViewTours::editorBuffer()
{
    CCommon *bridge = m_fixture->bridge();
    bridge->loadPlanViewEdit(1, 1);
    QCOMPARE(bridge->getPlanViewEditBinds().value(1).size(), 2);
    bridge->setPlanViewEditStream(2, 1);
    QCOMPARE(bridge->getPlanViewEditBinds().value(2).at(1).frameType, 1);
    bridge->addPlanViewEditBind(5, bind(5, 2, 4, 20));
    bridge->clearPlanViewEditWindow(5);
    QCOMPARE(bridge->getPlanViewEditBinds().keys(), QList<int>({1, 2}));
    bridge->removeDeviceFromPlanViewEdit(1);
    QVERIFY(bridge->getPlanViewEditBinds().value(1).isEmpty());
    bridge->clearPlanViewEditWindow(-3);
    QVERIFY(bridge->getPlanViewEditBinds().isEmpty());

    const int keptSwitch = bridge->getPlanViewEdit().switch_;
    bridge->clearPlanViewEdit();
    QCOMPARE(bridge->getPlanViewEditId(), -1);
    QCOMPARE(bridge->getPlanViewEdit().wndNum, 4);
    QCOMPARE(bridge->getPlanViewEdit().planviewId, -1);
    QVERIFY(bridge->getPlanViewEdit().name.isEmpty());
    QCOMPARE(bridge->getPlanViewEdit().switch_, keptSwitch);
    // A new plan: the id it will get, nothing read.
    bridge->loadPlanViewEdit(2, 2);
    QCOMPARE(bridge->getPlanViewEditId(), 2);
    QVERIFY(bridge->getPlanViewEditBinds().isEmpty());
}

QTEST_GUILESS_MAIN(TestPlanViewTours)
#include "tst_plan_view_tours.moc"
