// The alarm push window against the simulator: a plan's live links play in
// its grid (recorded where asked), its details fill in, a second alarm of the
// plan leaves the video alone, and a storm over many plans reopens the grid
// at most once per turn.

#include "plan_fixture.h"

#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "core/MessageCenter.h"
#include "core/bridge_fixture.h"
#include "planview/PushDetails.h"
#include "planview/PushVideoWindow.h"
#include "planview/PushWindowMaker.h"
#include "videogrid/PlayVideoWidget.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/SingleScreen.h"
#include "widgets/LayoutPushButton.h"
#include "widgets/WidgetSetup.h"

#include "TestDataFolder.h"

#include <QLabel>
#include <QSqlDatabase>
#include <QtTest>

namespace {

void addSiteChannels(CCommon *bridge)
{
    for (int device = 1; device <= 2; ++device) {
        bridge->addDevice(BridgeFixture::device(device, kSimDevices[device - 1]));
        for (int waynum = 1; waynum <= 4; ++waynum) {
            CHANNEL channel;
            channel.channelId = device * 100 + waynum;
            channel.waynum = waynum;
            channel.myDevice = device;
            channel.name = QStringLiteral("channel %1-%2").arg(device).arg(waynum);
            bridge->addChannel(channel);
        }
    }
}

QImage grabOf(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class PushWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void planPlaysItsLinks();
    void captionsLineUpWithTheirValues_data();
    void captionsLineUpWithTheirValues();
    void titleStripNamesTheWindow();
    void stormReopensOncePerTurn();
    void closeEndsTheWaitingPlan();
    void lessUrgentPlanReplacesTheShownOneOnAnIdleGrid();

private:
    void settle();
    // A motion alarm of device 1's channel, through the hub as every alarm comes.
    void raiseMotion(int waynum);

    TestDataFolder *m_folder = nullptr;
    BridgeFixture *m_bridge = nullptr;
};

void PushWindowTest::init()
{
    m_folder = new TestDataFolder;
    initWidgetResources();
    m_bridge = new BridgeFixture;
    CCommon *bridge = m_bridge->create();
    addSiteChannels(bridge);
    bridge->reloginDevices();
    m_bridge->settle();
    QCOMPARE(bridge->getDeviceStatus(1), 1);
    QCOMPARE(bridge->getDeviceStatus(2), 1);
    QVERIFY(GlobalDataCenter::instance()->initFilePaths());
    BridgeFixture::clearLog();
}

void PushWindowTest::cleanup()
{
    MessageCenter::release();
    EventPlanManage::ClearCurrentData();
    EventPlanManage::Release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QSqlDatabase::removeDatabase(QLatin1String(EventPlanFile::kConnectionName));
    m_bridge->destroy();
    delete m_bridge;
    delete m_folder;
}

void PushWindowTest::settle()
{
    QCoreApplication::processEvents();
    m_bridge->settle();
    QCoreApplication::processEvents();
}

void PushWindowTest::raiseMotion(int waynum)
{
    MessageCenter *hub = MessageCenter::instance();
    hub->setSoundPlayer([](const QString &) {});
    hub->setPopupStatus(true);
    QVERIFY(VellixSim_injectAlarm(kSimDevices[0].address, kSimDevices[0].port, waynum, 2, 1) >= 1);
    m_bridge->settle();
    hub->onSlotDispatchAlarmMessage();
    QTRY_COMPARE(hub->pendingCount(), 0);
}

// The strip along the top, as it shows at the first opening and at the next:
// the event centre's picture and the window's name, in white, beside the close
// button.
void PushWindowTest::titleStripNamesTheWindow()
{
    qApp->setStyleSheet(loadStyleSheet());
    PushVideoWindow window;
    for (int opening = 1; opening <= 2; ++opening) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage shown = grabOf(&window);
        // The strip, left of the close button.
        const QRect strip(0, 0, window.closeButton()->x(), 40);
        int picture = 0;
        int text = 0;
        for (int y = strip.top(); y <= strip.bottom(); ++y) {
            for (int x = strip.left(); x <= strip.right(); ++x) {
                const QColor pixel = shown.pixelColor(x, y);
                if (pixel.red() > 200 && pixel.green() > 100 && pixel.green() < 180 && pixel.blue() < 90)
                    ++picture; // the picture's orange
                else if (pixel.red() > 230 && pixel.green() > 230 && pixel.blue() > 230)
                    ++text;
            }
        }
        QVERIFY2(picture > 200,
                 qPrintable(QStringLiteral("opening %1: %2 pixels of the picture").arg(opening).arg(picture)));
        QVERIFY2(text > 40, qPrintable(QStringLiteral("opening %1: %2 pixels of the title").arg(opening).arg(text)));
        auto *title = window.findChild<QLabel *>(QStringLiteral("pushTitle"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Alarm Linkage"));
        QVERIFY(title->isVisible());
        QVERIFY(strip.contains(title->geometry().translated(title->parentWidget()->pos())));
        window.closeButton()->click();
        QVERIFY(!window.isVisible());
    }
    qApp->setStyleSheet(QString());
}

void PushWindowTest::captionsLineUpWithTheirValues_data()
{
    QTest::addColumn<QStringList>("channels");
    QTest::addColumn<bool>("updated");
    QTest::newRow("the first alarm") << QStringList{QStringLiteral("channel 1-1")} << false;
    QTest::newRow("two channels") << QStringList{QStringLiteral("channel 1-1"), QStringLiteral("channel 1-2")}
                                  << false;
    QTest::newRow("a later alarm of the plan") << QStringList{QStringLiteral("channel 1-1")} << true;
}

// As the operator reads the details: each caption's text on the line of its
// value's (first) line, the captions' colons under one another, and no blank
// line between one row and the next.
void PushWindowTest::captionsLineUpWithTheirValues()
{
    QFETCH(QStringList, channels);
    QFETCH(bool, updated);
    PushDetails details;
    details.setStyleSheet(QStringLiteral("QWidget{background-color:#ffffff}"));
    details.resize(300, 400);
    details.setDetails(QStringLiteral("Dock watch"), QStringLiteral("2023-11-14 22:13:20"), channels,
                       QStringLiteral("A plan"), QStringLiteral("motion detect"));
    if (updated)
        details.updateAlarm(channels.constFirst(), QStringLiteral("2023-11-14 22:14:00"));
    details.show();
    QVERIFY(QTest::qWaitForWindowExposed(&details));
    const QImage shown = grabOf(&details);
    // The box around the dark pixels within a label.
    const auto inkOf = [&shown](const QLabel *label) {
        const QRect area = label->geometry();
        QRect ink;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (qGray(shown.pixel(x, y)) < 0x80)
                    ink |= QRect(x, y, 1, 1);
            }
        }
        return ink;
    };
    const QList<QLabel *> labels = details.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    const QStringList captions{QStringLiteral("Event Name:"), QStringLiteral("Time:"),
                               QStringLiteral("Alarm Channel:"), QStringLiteral("Event Type:")};
    const QStringList values{details.nameText(), details.timeText(), details.channelText(), details.typeText()};
    QVector<QRect> captionInks;
    QVector<QRect> rowInks;
    for (int row = 0; row < captions.size(); ++row) {
        const QLabel *caption = nullptr;
        const QLabel *value = nullptr;
        for (QLabel *label : labels) {
            if (label->text() == captions.at(row))
                caption = label;
            else if (label->text() == values.at(row))
                value = label;
        }
        QVERIFY2(caption && value, qPrintable(captions.at(row)));
        const QRect captionInk = inkOf(caption);
        const QRect valueInk = inkOf(value);
        QVERIFY(!captionInk.isEmpty() && !valueInk.isEmpty());
        // Letters of one line start within a pixel or two ("T" against "2").
        QVERIFY2(qAbs(captionInk.top() - valueInk.top()) <= 2,
                 qPrintable(QStringLiteral("%1 at %2, its value at %3")
                                .arg(captions.at(row))
                                .arg(captionInk.top())
                                .arg(valueInk.top())));
        captionInks.append(captionInk);
        rowInks.append(captionInk | valueInk);
    }
    for (int row = 1; row < captions.size(); ++row) {
        QVERIFY2(qAbs(captionInks.at(row).right() - captionInks.at(0).right()) <= 1,
                 qPrintable(QStringLiteral("%1 ends at x %2, %3 at %4")
                                .arg(captions.at(row))
                                .arg(captionInks.at(row).right())
                                .arg(captions.at(0))
                                .arg(captionInks.at(0).right())));
    }
    // The gap from the channel row's last line to the type row is the gap from
    // the time row to the channel row (neither has letters below the line).
    const int gapAbove = rowInks.at(2).top() - rowInks.at(1).bottom();
    const int gapBelow = rowInks.at(3).top() - rowInks.at(2).bottom();
    QVERIFY2(qAbs(gapBelow - gapAbove) <= 2,
             qPrintable(QStringLiteral("%1 px above the channels, %2 px below").arg(gapAbove).arg(gapBelow)));
}

void PushWindowTest::planPlaysItsLinks()
{
    EventPlanManage *engine = EventPlanManage::Instance();
    PlanSpec dockPlan;
    dockPlan.name = QStringLiteral("Dock watch");
    dockPlan.level = 1;
    dockPlan.sources = {{1, 1}};
    dockPlan.links = {{1, 1, PlanLinkLive | PlanLinkRecord}, {1, 2, PlanLinkLive}, {1, 3, PlanLinkLive | PlanLinkRecord},
                  {1, 4, PlanLinkLive}, {2, 2, PlanLinkLive}, {2, 3, 0}};
    const int planId = PlanFixture::savePlan(*engine, dockPlan);
    QVERIFY(planId > 0);

    PushVideoWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.pushAlarm(planId, QStringLiteral("2023-11-14 22:13:20"), 2, QStringLiteral("channel 1-1"));
    QTRY_COMPARE(window.decision().shown().planId, planId);
    settle();

    // Six links split the grid into six; five of them play, two of those record.
    RealTimeMonitor *grid = window.grid();
    QCOMPARE(grid->wndNum(), 6);
    QTRY_COMPARE(BridgeFixture::requests(201).size(), 5);
    QTRY_COMPARE(BridgeFixture::requests(206).size(), 2);
    // The recorded links write growing ".dav" files into the video folder.
    const auto recorded = PlanFixture::recordedBytes;
    QTRY_VERIFY(recorded() > 0);
    const qint64 firstBytes = recorded();
    m_bridge->advance(2000);
    settle();
    QTRY_VERIFY(recorded() > firstBytes);
    QTRY_VERIFY_WITH_TIMEOUT(grid->isOpenFinished(), 5000);
    // The first window shows channel 1's test pattern.
    PlayVideoWidget *first = grid->singleScreen(1)->videoWidget();
    QTRY_COMPARE(grabOf(first).pixel(8, 8), QRgb(VellixSim_channelColour(1)));

    PushDetails *details = window.details();
    QCOMPARE(details->nameText(), QStringLiteral("Dock watch"));
    QCOMPARE(details->timeText(), QStringLiteral("2023-11-14 22:13:20"));
    QCOMPARE(details->channelText(), QStringLiteral("channel 1-1"));
    QVERIFY(!details->typeText().isEmpty());

    // A second alarm of the plan: labels only, no video request.
    BridgeFixture::clearLog();
    window.pushAlarm(planId, QStringLiteral("2023-11-14 22:14:00"), 2, QStringLiteral("channel 1-1"));
    settle();
    QTRY_COMPARE(details->timeText(), QStringLiteral("2023-11-14 22:14:00"));
    QCOMPARE(details->channelText(), QStringLiteral("channel 1-1"));
    QCOMPARE(BridgeFixture::requests(201).size(), 0);
    QCOMPARE(BridgeFixture::requests(203).size(), 0);

    // Close: hidden, the grid closed, the plan shows again from scratch next time.
    window.closeButton()->click();
    QVERIFY(!window.isVisible());
    QCOMPARE(window.decision().shown().planId, -1);
    settle();
    QVERIFY(BridgeFixture::requests(203).size() >= 5);
}

void PushWindowTest::stormReopensOncePerTurn()
{
    EventPlanManage *engine = EventPlanManage::Instance();
    QList<int> plans;
    for (int n = 0; n < 10; ++n) {
        PlanSpec dockPlan;
        dockPlan.level = 5 - n % 5;
        dockPlan.sources = {{1, 1 + n % 4}};
        dockPlan.links = {{1, 1 + n % 4, PlanLinkLive}};
        plans << PlanFixture::savePlan(*engine, dockPlan);
        QVERIFY(plans.last() > 0);
    }
    PushVideoWindow window;
    window.show();
    for (int alarm = 0; alarm < 30; ++alarm)
        window.pushAlarm(plans.at(alarm % 10), QStringLiteral("2023-11-14 22:00:%1").arg(alarm, 2, 10, QLatin1Char('0')),
                         2, QStringLiteral("channel 1-%1").arg(1 + alarm % 4));
    QTRY_VERIFY(window.decision().shown().isValid());
    settle();
    QCOMPARE(window.reopenCount(), 1);
    // The most urgent plan (level 1, the first of them) is on show with its newest alarm.
    QCOMPARE(window.decision().shown().level, 1);
    QCOMPARE(window.decision().shown().planId, plans.at(4));
    QCOMPARE(window.details()->timeText(), QStringLiteral("2023-11-14 22:00:24"));
    QCOMPARE(BridgeFixture::requests(201).size(), 1);
}

void PushWindowTest::closeEndsTheWaitingPlan()
{
    EventPlanManage *engine = EventPlanManage::Instance();
    PlanSpec yard;
    yard.name = QStringLiteral("Yard");
    yard.level = 3;
    yard.sources = {{1, 1}};
    yard.links = {{1, 1, PlanLinkLive}};
    const int yardPlan = PlanFixture::savePlan(*engine, yard);
    PlanSpec vault;
    vault.name = QStringLiteral("Vault");
    vault.level = 1;
    vault.sources = {{1, 2}};
    vault.links = {{1, 2, PlanLinkLive | PlanLinkRecord}, {2, 1, PlanLinkLive | PlanLinkRecord}};
    const int vaultPlan = PlanFixture::savePlan(*engine, vault);
    QVERIFY(yardPlan > 0 && vaultPlan > 0);

    PushVideoWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.pushAlarm(yardPlan, QStringLiteral("2023-11-14 22:13:20"), 2, QStringLiteral("channel 1-1"));
    QTRY_COMPARE(window.decision().shown().planId, yardPlan);
    // The grid still waits for the simulator's reply: the more urgent plan waits.
    QVERIFY(!window.grid()->isOpenFinished());
    window.pushAlarm(vaultPlan, QStringLiteral("2023-11-14 22:13:21"), 2, QStringLiteral("channel 1-2"));
    QTRY_COMPARE(window.decision().waiting().planId, vaultPlan);
    // The waiting plan is tried again until the grid has opened.
    QVERIFY(window.isDecisionDue());

    window.closeButton()->click();
    QVERIFY(!window.isVisible());
    QCOMPARE(window.decision().waiting().planId, -1);
    settle();
    BridgeFixture::clearLog();
    // No retry is left to come: nothing opens and nothing records in the hidden window.
    QVERIFY(!window.isDecisionDue());
    m_bridge->advance(2000);
    settle();
    QCOMPARE(BridgeFixture::requests(201).size(), 0);
    QCOMPARE(BridgeFixture::requests(206).size(), 0);
    QCOMPARE(PlanFixture::recordedBytes(), qint64(0));
    QCOMPARE(window.decision().shown().planId, -1);

    // An alarm after the close is decided afresh.
    window.show();
    window.pushAlarm(vaultPlan, QStringLiteral("2023-11-14 22:14:00"), 2, QStringLiteral("channel 1-2"));
    QTRY_COMPARE(window.decision().shown().planId, vaultPlan);
    settle();
    QTRY_COMPARE(BridgeFixture::requests(201).size(), 2);
    QCOMPARE(window.details()->nameText(), QStringLiteral("Vault"));
}

void PushWindowTest::lessUrgentPlanReplacesTheShownOneOnAnIdleGrid()
{
    EventPlanManage *engine = EventPlanManage::Instance();
    PlanSpec vault;
    vault.name = QStringLiteral("Vault");
    vault.level = 1;
    vault.sources = {{1, 1}};
    vault.links = {{1, 2, PlanLinkLive}};
    PlanSpec yard;
    yard.name = QStringLiteral("Yard");
    yard.level = 3;
    yard.sources = {{1, 3}};
    yard.links = {{2, 4, PlanLinkLive}};
    QVERIFY(PlanFixture::savePlan(*engine, vault) > 0);
    QVERIFY(PlanFixture::savePlan(*engine, yard) > 0);

    QWidget main;
    main.resize(1024, 780);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    installAlarmPush(&main);
    auto *push = main.findChild<PushVideoWindow *>();
    QVERIFY(push);
    raiseMotion(1);
    QTRY_COMPARE(push->details()->nameText(), QStringLiteral("Vault"));
    settle();
    QTRY_VERIFY_WITH_TIMEOUT(push->grid()->isOpenFinished(), 5000);
    const int first = push->grid()->singleScreen(1)->videoHwnd();
    VellixSimWindowInfo shown{};
    QVERIFY(VellixSim_windowInfo(first, &shown));
    QCOMPARE(shown.channel, 2);

    // The grid is idle: the less urgent plan's alarm takes the window.
    raiseMotion(3);
    QTRY_COMPARE(push->details()->nameText(), QStringLiteral("Yard"));
    settle();
    QTRY_VERIFY(VellixSim_windowInfo(first, &shown) && shown.channel == 4);
    QCOMPARE(QString::fromLatin1(shown.id), QString::number(2));
    QCOMPARE(push->details()->channelText(), QStringLiteral("channel 1-3"));
}

QTEST_MAIN(PushWindowTest)
#include "tst_push_window.moc"
