// An alarm that matches a plan while the client is locked: the push window
// waits behind the lock, the operator unlocks by typing into the lock screen,
// and then the push window opens with the plan's video. Runs offscreen and,
// under xvfb-run with the xcb platform, against a real X server's stacking.

#include "plan_fixture.h"

#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "core/MessageCenter.h"
#include "core/bridge_fixture.h"
#include "db/SqlNlogDatabase.h"
#include "planview/PushDetails.h"
#include "planview/PushVideoWindow.h"
#include "planview/PushWindowMaker.h"
#include "records/SharedRecords.h"
#include "shell/ScreenLock.h"
#include "shell/lockscreen.h"
#include "videogrid/RealTimeMonitor.h"
#include "widgets/WidgetSetup.h"

#include "TestDataFolder.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QtTest>

// Sends alarms from the simulated encoder through the bridge, the message hub and the plan engine
// to a push window, while a lock screen goes up before or after it. init() leaves a logged-in
// bridge, one stored user and one saved plan; the two tests differ in which window comes first.
// Stacking is read from the screen under xcb alone; elsewhere the checks rest on visibility and
// the modal widget. cleanup() releases the shared singletons so that the next test starts from new
// ones.
class LockPushTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pushWaitsForTheUnlock();
    void pushShownBeforeTheLockStaysBehindIt();

private:
    void deliverAlarm(int channel);
    void unlockByTyping(lockscreen *lock);
    lockscreen *showLock();
    static bool onRealScreen() { return QGuiApplication::platformName() == QLatin1String("xcb"); }
    // The window a user's pointer meets at a point of the screen.
    static QWidget *windowAt(const QPoint &global);

    TestDataFolder *m_folder = nullptr;
    BridgeFixture *m_bridge = nullptr;
    int m_planId = -1;
};

void LockPushTest::init()
{
    m_folder = new TestDataFolder;
    initWidgetResources();
    m_bridge = new BridgeFixture;
    CCommon *bridge = m_bridge->create();
    m_bridge->addFirstEncoder(4, QStringLiteral("gate"));
    QVERIFY(m_bridge->logIn());
    QVERIFY(GlobalDataCenter::instance()->initFilePaths());

    // This name and password are what unlockByTyping() enters in the lock's fields, so a change
    // here has to be made there too, or the typed text no longer matches the stored user.
    UserDBInfo user;
    copyFixedText(user.name, "admin");
    copyFixedText(user.password, "s3cret");
    user.right = 3;
    QVERIFY(SqlNlogDatabase::instance()->addUser(user));
    QVERIFY(bridge->setLoginUser(QStringLiteral("admin"), QString(), 3));

    MessageCenter *hub = MessageCenter::instance();
    hub->setSoundPlayer([](const QString &) {});
    hub->setPopupStatus(true);

    PlanSpec gatePlan;
    gatePlan.name = QStringLiteral("Gate watch");
    gatePlan.level = 1;
    // Both channels belong to the plan because the second test alarms channel 1 and then channel
    // 2. The two live links below account for the two 201 requests that the first test counts.
    gatePlan.sources = {{1, 1}, {1, 2}};
    gatePlan.links = {{1, 1, PlanLinkLive}, {1, 2, PlanLinkLive}};
    m_planId = PlanFixture::savePlan(*EventPlanManage::Instance(), gatePlan);
    QVERIFY(m_planId > 0);
    BridgeFixture::clearLog();
}

void LockPushTest::cleanup()
{
    // A test that stops half way leaves its lock on the heap with no owner, as does showLock()
    // when it returns null. Such a lock goes before the singletons are released.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<lockscreen *>(window))
            delete window;
    }
    EventPlanManage::ClearCurrentData();
    EventPlanManage::Release();
    // Objects waiting after deleteLater() are destroyed at this point instead of at some later
    // turn of an event loop. The plan file's connection is removed only after that, since Qt warns
    // when a connection is removed while still in use.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MessageCenter::release();
    QSqlDatabase::removeDatabase(QLatin1String(EventPlanFile::kConnectionName));
    m_bridge->destroy();
    delete m_bridge;
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
    delete m_folder;
}

void LockPushTest::deliverAlarm(int channel)
{
    // The alarm passes from the simulator to the bridge while settle() runs. The hub's dispatch
    // slot is then called directly, and the helper ends once no message is pending, so callers can
    // check the results right after it.
    QVERIFY(VellixSim_injectAlarm(kSimDevices[0].address, kSimDevices[0].port, channel, 2, 1) >= 1);
    m_bridge->settle();
    MessageCenter::instance()->onSlotDispatchAlarmMessage();
    QTRY_COMPARE(MessageCenter::instance()->pendingCount(), 0);
}

QWidget *LockPushTest::windowAt(const QPoint &global)
{
    QWidget *widget = QApplication::widgetAt(global);
    return widget ? widget->window() : nullptr;
}

lockscreen *LockPushTest::showLock()
{
    // It has no parent and the tests do not delete it: a successful unlock does, which they see
    // through a QPointer that turns null.
    auto *lock = new lockscreen;
    lock->centreOn(lock->screen()->availableGeometry());
    lock->show();
    if (!QTest::qWaitForWindowExposed(lock))
        return nullptr;
    return lock;
}

// What the operator does: a short click on the lock picture where it shows on
// screen, the name, Tab, the password and Enter, each key to the focused field.
void LockPushTest::unlockByTyping(lockscreen *lock)
{
    const QPoint middle = lock->mapToGlobal(lock->rect().center());
    // Under xcb the click goes to whatever widget really lies at that point, so a window covering
    // the lock fails the comparison below. Other platforms click the lock itself.
    QWidget *clicked = onRealScreen() ? QApplication::widgetAt(middle) : lock;
    QVERIFY(clicked);
    QCOMPARE(clicked->window(), static_cast<QWidget *>(lock));
    QTest::mouseClick(clicked, Qt::LeftButton, Qt::NoModifier, clicked->mapFromGlobal(middle));
    QVERIFY(lock->isExpanded());
    QTest::keyClicks(lock->focusWidget(), QStringLiteral("admin"));
    QTest::keyClick(lock->focusWidget(), Qt::Key_Tab);
    QCOMPARE(lock->focusWidget()->objectName(), QStringLiteral("passwordEdit"));
    QTest::keyClicks(lock->focusWidget(), QStringLiteral("s3cret"));
    QTest::keyClick(lock->focusWidget(), Qt::Key_Return);
}

void LockPushTest::pushWaitsForTheUnlock()
{
    QWidget main;
    main.resize(1024, 780);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    installAlarmPush(&main);
    auto *push = main.findChild<PushVideoWindow *>();
    QVERIFY(push);

    QPointer<lockscreen> lock = showLock();
    QVERIFY(lock);
    QVERIFY(ScreenLock::instance()->isLocked());
    QSignalSpy pushed(EventPlanManage::Instance(), &EventPlanManage::signalPushAlarm);
    deliverAlarm(1);
    QCOMPARE(pushed.count(), 1);
    // The plan is taken as usual, but the window waits behind the lock.
    QTRY_COMPARE(push->decision().shown().planId, m_planId);
    m_bridge->settle();
    // The settle() before this gives a push window that ignored the lock its chance to appear;
    // without it the check could pass too early.
    QVERIFY(!push->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(lock.data()));
    if (onRealScreen())
        QCOMPARE(windowAt(lock->mapToGlobal(lock->rect().center())), static_cast<QWidget *>(lock.data()));

    unlockByTyping(lock);
    QTRY_VERIFY(lock.isNull());
    QVERIFY(!ScreenLock::instance()->isLocked());
    QTRY_VERIFY(push->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(push));
    QCOMPARE(push->details()->nameText(), QStringLiteral("Gate watch"));
    m_bridge->settle();
    QTRY_COMPARE(BridgeFixture::requests(201).size(), 2);
    if (onRealScreen())
        QTRY_COMPARE(windowAt(push->mapToGlobal(push->rect().center())), static_cast<QWidget *>(push));
}

void LockPushTest::pushShownBeforeTheLockStaysBehindIt()
{
    QWidget main;
    main.resize(1024, 780);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    installAlarmPush(&main);
    auto *push = main.findChild<PushVideoWindow *>();
    QVERIFY(push);
    deliverAlarm(1);
    QTRY_VERIFY(push->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(push));

    QPointer<lockscreen> lock = showLock();
    QVERIFY(lock);
    // The next alarm only updates the open window; it is not raised over the lock.
    deliverAlarm(2);
    // The text joins the encoder name from init() and the alarm's channel. The earlier alarm was
    // for channel 1, so it can match only once the second alarm has reached the open window.
    QTRY_COMPARE(push->details()->channelText(), QStringLiteral("gate 2"));
    m_bridge->settle();
    if (onRealScreen())
        QCOMPARE(windowAt(lock->mapToGlobal(lock->rect().center())), static_cast<QWidget *>(lock.data()));
    unlockByTyping(lock);
    QTRY_VERIFY(lock.isNull());
    QVERIFY(push->isVisible());
}

QTEST_MAIN(LockPushTest)
#include "tst_lock_push.moc"
