// The alarm push window on a real X server without a window manager: a close
// sent the way a window manager sends it (WM_DELETE_WINDOW) ends the video,
// the recording and the waiting plan as the close button does; an alarm that
// comes while a message box is open leaves the box on top, answerable with the
// pointer, and the push window usable afterwards.

#include "plan_fixture.h"

#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "core/MessageCenter.h"
#include "core/bridge_fixture.h"
#include "planview/PushDetails.h"
#include "planview/PushVideoWindow.h"
#include "planview/PushWindowMaker.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/SingleScreen.h"
#include "widgets/LayoutPushButton.h"
#include "widgets/WidgetSetup.h"
#include "widgets/YMessageBox.h"

#include "TestDataFolder.h"
#include "xcb_pointer_fixture.h"
#include "xcb_windows_fixture.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QtTest>

class XcbPushWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowManagerCloseEndsLikeTheCloseButton();
    void openMessageBoxStaysAboveTheAlarm();

private:
    // Replies not yet taken keep the grid opening.
    void raiseMotion(int waynum, bool takeReplies = true);
    void settle();
    // What the simulator says one window of the push grid shows.
    VellixSimWindowInfo shownIn(int window) const;
    static void closeByWindowManager(QWidget *window);

    TestDataFolder *m_folder = nullptr;
    BridgeFixture *m_bridge = nullptr;
    QWidget *m_main = nullptr;
    PushVideoWindow *m_push = nullptr;
    int m_gatePlan = -1;
    int m_vaultPlan = -1;
};

void XcbPushWindowTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void XcbPushWindowTest::init()
{
    m_folder = new TestDataFolder;
    initWidgetResources();
    m_bridge = new BridgeFixture;
    m_bridge->create();
    m_bridge->addFirstEncoder(4, QStringLiteral("gate"));
    QVERIFY(m_bridge->logIn());
    QVERIFY(GlobalDataCenter::instance()->initFilePaths());

    MessageCenter *hub = MessageCenter::instance();
    hub->setSoundPlayer([](const QString &) {});
    hub->setPopupStatus(true);

    PlanSpec gate;
    gate.name = QStringLiteral("Gate watch");
    gate.level = 2;
    gate.sources = {{1, 1}};
    gate.links = {{1, 1, PlanLinkLive | PlanLinkRecord}, {1, 2, PlanLinkLive}};
    m_gatePlan = PlanFixture::savePlan(*EventPlanManage::Instance(), gate);
    PlanSpec vault;
    vault.name = QStringLiteral("Vault");
    vault.level = 0;
    vault.sources = {{1, 3}};
    vault.links = {{1, 3, PlanLinkLive | PlanLinkRecord}};
    m_vaultPlan = PlanFixture::savePlan(*EventPlanManage::Instance(), vault);
    QVERIFY(m_gatePlan > 0 && m_vaultPlan > 0);

    m_main = new QWidget;
    m_main->setGeometry(40, 40, 1100, 800);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    installAlarmPush(m_main);
    m_push = m_main->findChild<PushVideoWindow *>();
    QVERIFY(m_push);
    BridgeFixture::clearLog();
}

void XcbPushWindowTest::cleanup()
{
    delete m_main;
    m_main = nullptr;
    m_push = nullptr;
    EventPlanManage::ClearCurrentData();
    EventPlanManage::Release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MessageCenter::release();
    QSqlDatabase::removeDatabase(QLatin1String(EventPlanFile::kConnectionName));
    m_bridge->destroy();
    delete m_bridge;
    GlobalDataCenter::release();
    delete m_folder;
}

void XcbPushWindowTest::raiseMotion(int waynum, bool takeReplies)
{
    QVERIFY(VellixSim_injectAlarm(kSimDevices[0].address, kSimDevices[0].port, waynum, 2, 1) >= 1);
    // The alarm reaches the hub's list at once; the other notices wait for the pump.
    if (takeReplies)
        m_bridge->settle();
    else
        QVERIFY(VellixSim_waitIdle(5000));
    MessageCenter::instance()->onSlotDispatchAlarmMessage();
    QTRY_COMPARE(MessageCenter::instance()->pendingCount(), 0);
}

void XcbPushWindowTest::settle()
{
    QCoreApplication::processEvents();
    m_bridge->settle();
    QCoreApplication::processEvents();
}

VellixSimWindowInfo XcbPushWindowTest::shownIn(int window) const
{
    VellixSimWindowInfo info{};
    VellixSim_windowInfo(m_push->grid()->singleScreen(window)->videoHwnd(), &info);
    return info;
}

void XcbPushWindowTest::closeByWindowManager(QWidget *window)
{
    QVERIFY(XcbWindows::askToClose(XcbWindows::Window(window->winId())));
    QTRY_VERIFY(!window->isVisible());
}

void XcbPushWindowTest::windowManagerCloseEndsLikeTheCloseButton()
{
    // A plan on show, playing and recording.
    raiseMotion(1);
    QTRY_VERIFY(m_push->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(m_push));
    QCOMPARE(m_push->details()->nameText(), QStringLiteral("Gate watch"));
    m_bridge->advance(1000);
    settle();
    QTRY_VERIFY_WITH_TIMEOUT(m_push->grid()->isOpenFinished(), 5000);
    QCOMPARE(shownIn(1).kind, int(VELLIX_SIM_WINDOW_LIVE));
    QCOMPARE(shownIn(1).recording, 1);
    QCOMPARE(shownIn(2).kind, int(VELLIX_SIM_WINDOW_LIVE));
    QTRY_VERIFY(PlanFixture::recordedBytes() > 0);

    closeByWindowManager(m_push);
    settle();
    // Nothing plays or records any more, and nothing stays on show.
    QCOMPARE(shownIn(1).kind, int(VELLIX_SIM_WINDOW_NONE));
    QCOMPARE(shownIn(1).recording, 0);
    QCOMPARE(shownIn(2).kind, int(VELLIX_SIM_WINDOW_NONE));
    const qint64 recorded = PlanFixture::recordedBytes();
    m_bridge->advance(3000);
    settle();
    QCOMPARE(PlanFixture::recordedBytes(), recorded);
    QCOMPARE(m_push->decision().shown().planId, -1);

    // Shown again, a more urgent plan waits behind the opening grid; the
    // window manager's close ends it too: nothing opens in the hidden window.
    raiseMotion(1);
    QTRY_VERIFY(m_push->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(m_push));
    QTRY_COMPARE(m_push->decision().shown().planId, m_gatePlan);
    QVERIFY(!m_push->grid()->isOpenFinished());
    raiseMotion(3, false);
    QTRY_COMPARE(m_push->decision().waiting().planId, m_vaultPlan);
    QVERIFY(m_push->isDecisionDue());
    closeByWindowManager(m_push);
    QCOMPARE(m_push->decision().waiting().planId, -1);
    settle();
    BridgeFixture::clearLog();
    // No retry of the waiting plan is left to come.
    QVERIFY(!m_push->isDecisionDue());
    m_bridge->advance(2000);
    settle();
    QCOMPARE(BridgeFixture::requests(201).size(), 0);
    QCOMPARE(BridgeFixture::requests(206).size(), 0);
    QCOMPARE(m_push->decision().shown().planId, -1);
    QVERIFY(!m_push->isVisible());
    QCOMPARE(shownIn(1).kind, int(VELLIX_SIM_WINDOW_NONE));
}

void XcbPushWindowTest::openMessageBoxStaysAboveTheAlarm()
{
    XcbPointer pointer;
    QVERIFY(pointer.isReady());
    bool boxAbove = false;
    bool boxUnderPointer = false;
    bool pushShown = false;
    QPointer<YMessageBox> seen;
    // Runs inside the box's own loop, as the alarm hub's timer does.
    QTimer::singleShot(0, this, [&] {
        // Whatever happens here, the box is answered, so the loop below returns.
        struct Answer
        {
            QPointer<YMessageBox> &box;
            ~Answer()
            {
                if (box && box->isVisible())
                    box->reject();
            }
        } answer{seen};
        QTRY_VERIFY(qobject_cast<YMessageBox *>(QApplication::activeModalWidget()));
        seen = qobject_cast<YMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(QTest::qWaitForWindowExposed(seen));
        raiseMotion(1);
        QTRY_VERIFY(m_push->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(m_push));
        pushShown = true;
        // The push window lies where the box is: the box must be the one on top.
        QVERIFY(m_push->frameGeometry().intersects(seen->frameGeometry()));
        QTRY_VERIFY(XcbWindows::isStackedAbove(XcbWindows::Window(seen->winId()),
                                               XcbWindows::Window(m_push->winId())));
        boxAbove = true;
        QPushButton *ok = seen->findChild<QPushButton *>();
        QVERIFY(ok);
        const QPoint middle = ok->mapToGlobal(ok->rect().center());
        QWidget *hit = QApplication::widgetAt(middle);
        boxUnderPointer = hit && hit->window() == seen.data();
        // The operator answers the box with the pointer.
        QVERIFY(pointer.click(ok, ok->rect().center()));
        QTRY_VERIFY(!seen || !seen->isVisible());
    });
    const int answer = YMessageBox::showMessage(nullptr, QStringLiteral("Information"),
                                                QStringLiteral("Select channel,please!"), YMessageBox::Ok);
    QCOMPARE(answer, int(YMessageBox::Ok));
    QVERIFY(pushShown);
    QVERIFY(boxAbove);
    QVERIFY(boxUnderPointer);

    // Answered, the box gives the input back: the push window's own close works.
    QVERIFY(m_push->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(nullptr));
    LayoutPushButton *close = m_push->closeButton();
    QVERIFY(pointer.click(close, close->rect().center()));
    QTRY_VERIFY(!m_push->isVisible());
    QCOMPARE(m_push->decision().shown().planId, -1);
}

QTEST_MAIN(XcbPushWindowTest)
#include "xcb_push_window.moc"
