// The wall view against the simulated decoders: loading a wall, the three
// kinds of drop, the bar's buttons, time-outs and deleted decoders.

#include "tvwall_fixture.h"

#include "core/DEVICENOTICE.h"
#include "db/PlanViewDatabase.h"
#include "tvwall/DecoderBlocks.h"
#include "tvwall/PoorCtrBar.h"
#include "tvwall/RichScreen.h"
#include "tvwall/Screen.h"
#include "tvwall/SmallScreen.h"
#include "tvwall/TvWallManage.h"
#include "tvwall/Window.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Six digits 000001 name the recorder, six digits 000102 the channel, and the closing 2 marks a
// channel; refusedDrops() uses keys ending in 0 for a group and 1 for a device.
const QString kChannel2 = QStringLiteral("000001000102") + QLatin1Char('2');

// Keeps one decoder's lines in their order and strips the prefix, so "3:1001/3" becomes "1001/3"
// for decoder 3. The colon belongs to the prefix; without it decoder 3 would also match a line of
// decoder 30.
QStringList of(const QStringList &trace, int decoder)
{
    QStringList mine;
    const QString prefix = QString::number(decoder) + QLatin1Char(':');
    for (const QString &line : trace) {
        if (line.startsWith(prefix))
            mine.append(line.mid(prefix.size()));
    }
    return mine;
}

// The requests expected while a decoder with count windows is loaded: the layout, then 1002, then
// one 1001/4 per window. Windows count from 0 here, so a count of 4 gives six lines ending in
// "1001/4 w3".
QStringList windowRequests(int count)
{
    QStringList requests{QStringLiteral("1001/3"), QStringLiteral("1002")};
    for (int w = 0; w < count; ++w)
        requests.append(QStringLiteral("1001/4 w%1").arg(w));
    return requests;
}

// The point of decoder window n of a wall screen, in the wall screen's coordinates.
QPoint windowPoint(SmallScreen *screen, int window)
{
    // A window's geometry is relative to the decoder's Screen, while drops are sent to the
    // SmallScreen around it, so the centre has to be mapped up. The window number counts from 1.
    Screen *decoder = screen->decoderScreen();
    return decoder->mapTo(screen, decoder->window(window)->geometry().center());
}

} // namespace

// Qt Test calls init() and cleanup() around each test and each data row, so no wall, view or
// message carries over. The usual sequence is load() to save a wall, showView() to build the view,
// refreshTvWallList() and setShowMode(1) to bring the wall up, run() to let the replies in, and
// clearLog() so that the trace holds just the requests of the step under test.
class TestWallView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wallOfTwoDecodersLoadsInOrderAndShowsTheirWindows();
    void enteringThePageLoadsOnce();
    void channelDropLandsInTheDecoderWindow();
    void lastWindowsOfA36WindowDecoder_data();
    void lastWindowsOfA36WindowDecoder();
    void refusedDrops_data();
    void refusedDrops();
    void planViewDropLaysTheLayoutOut();
    void planViewTooLargeIsRefused();
    void newDecoderLoginAsksAgain();
    void silentDecoderTimesOut();
    void twoViewsOnOneDecoder();
    void splits_data();
    void splits();
    void clearInOperation();
    void clearInBinding();
    void sendStopsTheSelectedWindowAndPressNamesItsChannel();
    void deletedDecoderUnbindsItsScreens();
    void bindingModeBindsAndPostsNothing();
    void windowsNameTheirChannels_data();
    void windowsNameTheirChannels();

private:
    // The view belongs to m_top, so callers must not keep the pointer beyond the test.
    RichScreen *showView();
    void run();
    // Each pair is a screen number, counted from 1, and the id of the decoder bound to it.
    void load(const QList<QPair<int, int>> &bindings, int screens = 4);

    // Declared before m_top, so that it outlives the widgets even when the test object itself is
    // destroyed: members go in reverse order.
    std::unique_ptr<TvWallFixture> m_fixture;
    std::unique_ptr<QWidget> m_top;
};

void TestWallView::init()
{
    m_fixture = std::make_unique<TvWallFixture>();
}

void TestWallView::cleanup()
{
    // The views go first, because they work with the bridge and the wall store, which the
    // fixture's destructor tears down.
    m_top.reset();
    m_fixture.reset();
}

RichScreen *TestWallView::showView()
{
    // A second call within one test reuses the top widget, which is how twoViewsOnOneDecoder()
    // gets two views side by side in the same window.
    if (!m_top) {
        m_top = std::make_unique<QWidget>();
        m_top->resize(900, 700);
    }
    auto *view = new RichScreen(m_top.get());
    view->setGeometry(0, 0, 900, 700);
    m_top->show();
    // Clicks and visibility checks need a window that is really on screen. A failure here just
    // warns, and the test carries on.
    if (!QTest::qWaitForWindowExposed(m_top.get()))
        qWarning("the wall view was not exposed");
    return view;
}

// Replies are due a few simulated milliseconds later; each round lets them in.
void TestWallView::run()
{
    // A reply can lead to a further request, as when the layout is followed by 1002 and the window
    // queries, so one step would not finish a load. Six steps move the simulated clock by 600 ms
    // in total.
    for (int round = 0; round < 6; ++round) {
        m_fixture->simulator().advance(100);
        m_fixture->settle();
        QCoreApplication::processEvents();
    }
}

void TestWallView::load(const QList<QPair<int, int>> &bindings, int screens)
{
    // Counting the saved walls gives each wall of a test its own name: "Wall 1", then "Wall 2".
    const QString name = QStringLiteral("Wall %1").arg(TvWallManage::Instance()->GetTvWallCount() + 1);
    // A failing QVERIFY returns from load() and not from the test that called it; the test is
    // marked as failed but goes on running.
    QVERIFY(m_fixture->addWall(name, screens, bindings) > 0);
}

void TestWallView::wallOfTwoDecodersLoadsInOrderAndShowsTheirWindows()
{
    // Presets count windows from 0 and channels from 1: this puts channel 2 into window index 1,
    // which the view calls window 2.
    m_fixture->presetDecoderWindow(3, 1, 2);
    m_fixture->presetDecoderWindow(4, 0, 1);
    load({{1, 3}, {2, 4}});
    RichScreen *view = showView();
    // Presets and logins have already sent requests, so the log is emptied just before the view
    // starts asking.
    BridgeFixture::clearLog();
    view->refreshTvWallList();
    view->setShowMode(1);
    // The simulated clock has not moved since setShowMode(), so no reply is in yet and the screen
    // must still show that it is waiting.
    QCOMPARE(view->screen(1)->labelText(), QStringLiteral("Geting information"));
    QVERIFY(view->screen(1)->isBusy());
    run();

    const QStringList trace = TvWallFixture::decoderTrace();
    // Requests are compared per decoder, because the two loads may interleave and their relative
    // order is not part of the expectation.
    QCOMPARE(of(trace, 3), windowRequests(4));
    QCOMPARE(of(trace, 4), windowRequests(36));
    QCOMPARE(view->screenCount(), 4);
    QCOMPARE(view->screen(1)->decoderScreen()->windowCount(), 4);
    QCOMPARE(view->screen(2)->decoderScreen()->windowCount(), 36);
    // The text ends in a line break after the channel name, and a window without a source has an
    // empty text.
    QCOMPARE(view->screen(1)->decoderScreen()->window(2)->text(), QStringLiteral("channel 2\n"));
    QCOMPARE(view->screen(1)->decoderScreen()->window(2)->toolTip(), QStringLiteral("channel 2\n"));
    QCOMPARE(view->screen(1)->decoderScreen()->window(1)->text(), QString());
    QCOMPARE(view->screen(2)->decoderScreen()->window(1)->text(), QStringLiteral("channel 1\n"));
    QVERIFY(!view->screen(1)->isBusy());
    QVERIFY(!view->screen(2)->isBusy());
    // A timer left running would later replace the loaded picture with a time-out.
    QVERIFY(!view->screen(1)->infoTimer().isActive());
    // No request names a screen without a decoder.
    QCOMPARE(of(trace, -1), QStringList());
}

void TestWallView::enteringThePageLoadsOnce()
{
    load({{1, 3}});
    load({{1, 4}});
    RichScreen *view = showView();
    BridgeFixture::clearLog();
    // As the live view enters its wall page.
    view->splitScreen(TvWallManage::Instance()->GetTvWallCount());
    // Splitting, refreshing and changing the mode each touch the wall on show, yet together they
    // must send a single layout request. Decoder 4 belongs to the second wall and is not asked.
    view->refreshTvWallList();
    view->setShowMode(1);
    QCOMPARE(TvWallFixture::decoderTrace(), QStringList{"3:1001/3"});
    QComboBox *selector = view->ctrlBar()->selector();
    QCOMPARE(selector->count(), 2);
    QCOMPARE(selector->itemData(1, Qt::ToolTipRole).toString(), selector->itemText(1));
    // isHidden() tells whether the button itself was hidden, whatever its parents do; isVisible()
    // would also be false because of a hidden parent.
    QVERIFY(view->ctrlBar()->splitButton(6)->isHidden());
    QVERIFY(view->ctrlBar()->splitButton(64)->isHidden());
    QVERIFY(!view->ctrlBar()->splitButton(9)->isHidden());

    run();
    BridgeFixture::clearLog();
    // Choosing the other entry loads the second wall at once: its screen 1 is bound to decoder 4,
    // so the request goes there before the clock moves.
    selector->setCurrentIndex(1);
    QCOMPARE(TvWallFixture::decoderTrace(), QStringList{"4:1001/3"});
    QCOMPARE(view->screen(1)->binding().deviceid, 4);
}

void TestWallView::channelDropLandsInTheDecoderWindow()
{
    load({{1, 3}});
    RichScreen *view = showView();
    view->refreshTvWallList();
    view->setShowMode(1);
    run();
    BridgeFixture::clearLog();
    SmallScreen *screen = view->screen(1);
    TvWallFixture::drop(screen, TvWallFixture::channelDrag(kChannel2), windowPoint(screen, 3));
    // Checked before run(): the request and the new window text follow the drop directly, without
    // waiting for the decoder's answer. Window 3 of the view is w2 in the request.
    QCOMPARE(TvWallFixture::decoderTrace(), QStringList{"3:1003/5 w2"});
    QCOMPARE(screen->decoderScreen()->window(3)->text(), QStringLiteral("channel 2\n"));
    run();
    // Reading the window back from the simulator shows that the decoder took the source, not just
    // that the view drew it.
    QByteArray block(DecoderBlocks::kWindowBlockSize, '\0');
    QCOMPARE(VellixSim_decoderWindow("3", 2, block.data()), 1);
    // Channel 2 is stored as 1, since the block counts channels from 0. The outer parentheses keep
    // the preprocessor from splitting the braced list at its commas.
    QCOMPARE(DecoderBlocks::entries(block.constData()),
             (QList<DecoderBlocks::Entry>{{QStringLiteral("192.168.1.10"), 1, 8000}}));
    QVERIFY(m_fixture->messages.isEmpty());
}

// The decoder shows 36 windows, but drops are taken up to window 32, posted as w31. Window 33 is
// the first one refused, and then nothing is posted.
void TestWallView::lastWindowsOfA36WindowDecoder_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QStringList>("posted");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("window 32") << 32 << QStringList{"4:1003/5 w31"} << QStringList();
    QTest::newRow("window 33") << 33 << QStringList() << QStringList{"Information|Unable operate this window!"};
    QTest::newRow("window 36") << 36 << QStringList() << QStringList{"Information|Unable operate this window!"};
}

void TestWallView::lastWindowsOfA36WindowDecoder()
{
    QFETCH(int, window);
    QFETCH(QStringList, posted);
    QFETCH(QStringList, messages);
    load({{1, 4}}, 1);
    RichScreen *view = showView();
    view->refreshTvWallList();
    view->setShowMode(1);
    run();
    BridgeFixture::clearLog();
    SmallScreen *screen = view->screen(1);
    QCOMPARE(screen->decoderScreen()->windowCount(), 36);
    TvWallFixture::drop(screen, TvWallFixture::channelDrag(kChannel2), windowPoint(screen, window));
    QCOMPARE(TvWallFixture::decoderTrace(), posted);
    QCOMPARE(m_fixture->messages, messages);
}

// case_ picks the setup in refusedDrops(). Messages are compared as "title|text" with exact case,
// and two of the rows expect a title with a small i.
void TestWallView::refusedDrops_data()
{
    QTest::addColumn<QString>("case_");
    QTest::addColumn<QString>("message");
    QTest::newRow("group") << "group" << "Information|invalid operator!";
    QTest::newRow("device") << "device" << "Information|invalid operator!";
    QTest::newRow("between windows") << "gap" << "Information|Unable operate this window!";
    QTest::newRow("unbound screen") << "unbound" << "information|Please bind a decoder first!";
    QTest::newRow("while fetching") << "busy" << "Information|Fetching information,please wait operation.";
    QTest::newRow("empty view plan") << "emptyplan" << "information|window is empty!";
}

void TestWallView::refusedDrops()
{
    QFETCH(QString, case_);
    QFETCH(QString, message);
    load({{1, 3}});
    RichScreen *view = showView();
    view->refreshTvWallList();
    view->setShowMode(1);
    // Without run() the replies are still outstanding, so the drop meets a screen that is
    // fetching.
    if (case_ != QLatin1String("busy"))
        run();
    BridgeFixture::clearLog();
    SmallScreen *screen = view->screen(case_ == QLatin1String("unbound") ? 2 : 1);
    // Taken from screen 1 even for the unbound case, since screen 2 has no decoder whose windows
    // could be measured.
    QPoint at = windowPoint(view->screen(1), 1);
    // The default payload is a valid channel, so the gap, unbound and busy cases fail because of
    // the place or the state. Cases that need another payload must delete this one first, as
    // drop() frees just the object it is given.
    QMimeData *mime = TvWallFixture::channelDrag(kChannel2);
    if (case_ == QLatin1String("group")) {
        delete mime;
        mime = TvWallFixture::channelDrag(QStringLiteral("0000000000100"));
    } else if (case_ == QLatin1String("device")) {
        delete mime;
        mime = TvWallFixture::channelDrag(QStringLiteral("0000000000011"));
    } else if (case_ == QLatin1String("gap")) {
        // The grid line between windows 1 and 2.
        const QRect first = screen->decoderScreen()->window(1)->geometry();
        // QRect::right() is left + width - 1, so adding 1 gives the first column outside window 1:
        // a window at x 0 with width 100 has right() 99, and the drop lands at x 100.
        at = screen->decoderScreen()->mapTo(screen, QPoint(first.right() + 1, first.center().y()));
    } else if (case_ == QLatin1String("emptyplan")) {
        // No plan with id 99 is stored in this test, so the drop finds nothing to lay out.
        delete mime;
        mime = TvWallFixture::planViewDrag(99);
    }
    TvWallFixture::drop(screen, mime, at);
    QCOMPARE(m_fixture->messages, QStringList{message});
    QCOMPARE(TvWallFixture::decoderTrace(), QStringList());
}

// A plan of four windows is dropped on a decoder showing 36. The decoder must change to four
// windows, with sources in windows 1 and 3 and none in window 2.
void TestWallView::planViewDropLaysTheLayoutOut()
{
    {
        // The plan is written through a separate connection, closed before the bridge opens its
        // own and reads the table.
        PlanViewDatabase store;
        QVERIFY(store.connectSqlite());
        QVERIFY(store.createTable());
        PLANVIEW plan;
        plan.planviewId = 7;
        plan.name = QStringLiteral("Gates");
        plan.wndNum = 4;
        plan.switch_ = 0;
        QList<CHANNELBIND> binds;
        // Gives windows 1 and 3 the recorder's channels 101 and 103, whose numbers on the device
        // are 1 and 3.
        for (int window : {1, 3}) {
            CHANNELBIND bind;
            bind.wndIndex = window;
            bind.deviceId = 1;
            bind.planViewId = 7;
            bind.channelId = 100 + window;
            bind.waynum = window;
            bind.frameType = 1;
            bind.playTime = 20;
            binds.append(bind);
        }
        QVERIFY(store.addPlanViewWithBinds(plan, binds));
        store.disconnectSqlite();
    }
    QVERIFY(m_fixture->bridge()->ConnectSqlite(2));
    // The drop carries just the plan's id, so the bridge must have loaded the table before id 7
    // can be found.
    QVERIFY(m_fixture->bridge()->loadPlanViewTable());

    load({{1, 4}}, 1);
    RichScreen *view = showView();
    view->refreshTvWallList();
    view->setShowMode(1);
    run();
    BridgeFixture::clearLog();
    SmallScreen *screen = view->screen(1);
    TvWallFixture::drop(screen, TvWallFixture::planViewDrag(7), windowPoint(screen, 1));
    QVERIFY(m_fixture->messages.isEmpty());
    // 1003/7 without a window suffix is the same request the clear button sends for a whole
    // decoder; it comes before 1003/6, with a 1002 ahead of each. The view already shows the new
    // layout, though run() has not been called since the drop.
    QCOMPARE(TvWallFixture::decoderTrace(), (QStringList{"4:1002", "4:1003/7", "4:1002", "4:1003/6"}));
    QCOMPARE(screen->decoderScreen()->windowCount(), 4);
    QCOMPARE(screen->decoderScreen()->window(3)->text(), QStringLiteral("channel 3\n"));
    QCOMPARE(screen->decoderScreen()->window(2)->text(), QString());
    run();
    QByteArray block(DecoderBlocks::kWindowBlockSize, '\0');
    // Index 2 is the view's window 3, which got one source from the plan.
    QCOMPARE(VellixSim_decoderWindow("4", 2, block.data()), 1);
    QCOMPARE(DecoderBlocks::entries(block.constData()).size(), 1);
}

// The plan wants 64 windows and uses window 40, more than the decoder's 36. It must be refused as
// a whole: one message, no request, and the old layout kept.
void TestWallView::planViewTooLargeIsRefused()
{
    {
        PlanViewDatabase store;
        QVERIFY(store.connectSqlite());
        QVERIFY(store.createTable());
        PLANVIEW plan;
        plan.planviewId = 8;
        plan.name = QStringLiteral("Everything");
        plan.wndNum = 64;
        plan.switch_ = 0;
        CHANNELBIND bind;
        bind.wndIndex = 40;
        bind.deviceId = 1;
        bind.planViewId = 8;
        bind.channelId = 101;
        bind.waynum = 1;
        QVERIFY(store.addPlanViewWithBinds(plan, {bind}));
        store.disconnectSqlite();
    }
    QVERIFY(m_fixture->bridge()->ConnectSqlite(2));
    QVERIFY(m_fixture->bridge()->loadPlanViewTable());
    load({{1, 4}}, 1);
    RichScreen *view = showView();
    view->refreshTvWallList();
    view->setShowMode(1);
    run();
    BridgeFixture::clearLog();
    SmallScreen *screen = view->screen(1);
    TvWallFixture::drop(screen, TvWallFixture::planViewDrag(8), windowPoint(screen, 1));
    QCOMPARE(m_fixture->messages, QStringList{"Information|This view plan does not fit the decoder!"});
    QCOMPARE(TvWallFixture::decoderTrace(), QStringList());
    QCOMPARE(screen->decoderScreen()->windowCount(), 36);
}

void TestWallView::newDecoderLoginAsksAgain()
{
    load({{1, 3}});
    RichScreen *view = showView();
    view->refreshTvWallList();
    view->setShowMode(1);
    run();
    BridgeFixture::clearLog();
    // A login notice is made by hand for decoder 3. It lives on the stack and is passed by
    // pointer, and the request is expected as soon as emit returns.
    DEVICENOTICE login;
    login.type = 401;
    login.result = 1;
    login.deviceId = QStringLiteral("3");
    emit m_fixture->bridge()->signalDeviceNotice(&login);
    QCOMPARE(TvWallFixture::decoderTrace(), QStringList{"3:1001/3"});
    run();
    // The log was not cleared after the notice, so the first 1001/3 is part of this full sequence
    // and must appear once.
    QCOMPARE(of(TvWallFixture::decoderTrace(), 3), windowRequests(4));
    Q_UNUSED(view);
}

void TestWallView::silentDecoderTimesOut()
{
    load({{1, 3}});
    RichScreen *view = showView();
    view->refreshTvWallList();
    // The override is set before setShowMode(1) starts the load. After run() the screen must still
    // be waiting, with its timer running.
    VellixSim_override(1001, VELLIX_SIM_KEEP_RESULT, -1, 1);
    view->setShowMode(1);
    run();
    SmallScreen *screen = view->screen(1);
    QVERIFY(screen->isBusy());
    QVERIFY(screen->infoTimer().isActive());
    // This is a real QTimer that does not follow the simulated clock, so advancing the simulator
    // cannot make it fire. The test raises its timeout signal by name instead of waiting; the
    // signal is private to QTimer and cannot be emitted directly.
    QCOMPARE(screen->infoTimer().interval(), 10000);
    // Ten seconds pass without a reply.
    QVERIFY(QMetaObject::invokeMethod(const_cast<QTimer *>(&screen->infoTimer()), "timeout"));
    QCOMPARE(screen->labelText(), QStringLiteral("timeout"));
    QVERIFY(!screen->isBusy());
    // Raising the signal by hand does not stop the timer, so an inactive timer proves that the
    // screen stopped it itself.
    QVERIFY(!screen->infoTimer().isActive());
}

void TestWallView::twoViewsOnOneDecoder()
{
    m_fixture->presetDecoderWindow(3, 0, 4);
    load({{1, 3}});
    RichScreen *first = showView();
    RichScreen *second = showView();
    for (RichScreen *view : {first, second}) {
        view->refreshTvWallList();
        view->setShowMode(1);
    }
    run();
    for (RichScreen *view : {first, second})
        QCOMPARE(view->screen(1)->decoderScreen()->window(1)->text(), QStringLiteral("channel 4\n"));
    // One view goes while the other still reads the same replies.
    delete second;
    BridgeFixture::clearLog();
    // Loading the same wall again asks decoder 3 once more, and the answers now arrive with just
    // the first view left to take them.
    first->loadTvWall(first->currentWall().ID);
    run();
    QCOMPARE(first->screen(1)->decoderScreen()->window(1)->text(), QStringLiteral("channel 4\n"));
}

// The requested number is raised to a supported split: 2 becomes 4 and 40 becomes 64, while 0 and
// -3 become a single screen.
void TestWallView::splits_data()
{
    QTest::addColumn<int>("num");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("lastShown");
    QTest::newRow("0") << 0 << 1 << 1;
    QTest::newRow("-3") << -3 << 1 << 1;
    QTest::newRow("2") << 2 << 4 << 4;
    QTest::newRow("40") << 40 << 64 << 64;
}

void TestWallView::splits()
{
    QFETCH(int, num);
    QFETCH(int, count);
    QFETCH(int, lastShown);
    RichScreen *view = showView();
    view->splitScreen(num);
    QCOMPARE(view->screenCount(), count);
    QVERIFY(view->screen(lastShown)->isVisible());
    // The screen after the last one shown still exists but is hidden. At 64 there is no further
    // screen to look at.
    if (lastShown < 64)
        QVERIFY(!view->screen(lastShown + 1)->isVisible());
}

// While a wall is operated, clear empties the decoder's windows with one 1003/7 for the whole
// decoder and leaves the binding in place; compare clearInBinding().
void TestWallView::clearInOperation()
{
    m_fixture->presetDecoderWindow(3, 0, 1);
    load({{1, 3}});
    RichScreen *view = showView();
    view->refreshTvWallList();
    view->setShowMode(1);
    run();
    BridgeFixture::clearLog();
    view->ctrlBar()->clearButton()->click();
    QCOMPARE(TvWallFixture::decoderTrace(), QStringList{"3:1003/7"});
    QCOMPARE(view->screen(1)->decoderScreen()->window(1)->text(), QString());
    QCOMPARE(view->screen(1)->binding().deviceid, 3);
}

void TestWallView::clearInBinding()
{
    // setShowMode(1) is not called and no wall is loaded, so the clear button works on the
    // bindings being edited and posts nothing to the decoders.
    RichScreen *view = showView();
    view->splitScreen(4);
    TvWallFixture::drop(view->screen(1), TvWallFixture::decoderDrag(3, 4), QPoint(5, 5));
    TvWallFixture::drop(view->screen(2), TvWallFixture::decoderDrag(4, 1), QPoint(5, 5));
    QList<DECODINGDATA> edit;
    QCOMPARE(TvWallManage::Instance()->GetCurrentDecodings(edit), 2);
    view->ctrlBar()->clearButton()->click();
    // Emptied before reuse, so that the second call starts from a list without the two earlier
    // entries.
    edit.clear();
    QCOMPARE(TvWallManage::Instance()->GetCurrentDecodings(edit), 0);
    QCOMPARE(view->screen(1)->labelText(), QStringLiteral("Unbound Decoder"));
    QCOMPARE(view->screen(2)->binding().deviceid, -1);
    QCOMPARE(TvWallFixture::decoderTrace(), QStringList());
}

void TestWallView::sendStopsTheSelectedWindowAndPressNamesItsChannel()
{
    // Window index 2 of decoder 4 is window 3 on screen 2, the one pressed below.
    m_fixture->presetDecoderWindow(4, 2, 2);
    load({{1, 3}, {2, 4}});
    RichScreen *view = showView();
    view->refreshTvWallList();
    view->setShowMode(1);
    run();
    BridgeFixture::clearLog();
    Screen *decoder = view->screen(2)->decoderScreen();
    QSignalSpy picked(TvWallManage::Instance(), &TvWallManage::signalPresetPointMsg);
    // The press is in the coordinates of the decoder's Screen, and the signal must pass on the
    // same x, not one mapped to the outer view.
    const QPoint press = decoder->window(3)->geometry().center();
    QTest::mouseClick(decoder, Qt::LeftButton, Qt::NoModifier, press);
    QCOMPARE(view->selectedScreen(), 2);
    QCOMPARE(decoder->selectedWindow(), 3);
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked.first().at(0).toString(), QStringLiteral("000102"));
    QCOMPARE(picked.first().at(1).toInt(), press.x());

    view->ctrlBar()->sendButton()->click();
    // The suffix w2 limits the request to the selected window; the clear button's 1003/7 has none.
    // The window's text goes at once, before any reply.
    QCOMPARE(TvWallFixture::decoderTrace(), QStringList{"4:1003/7 w2"});
    QCOMPARE(decoder->window(3)->text(), QString());

    // A window without a source is selected but names nothing.
    QTest::mouseClick(decoder, Qt::LeftButton, Qt::NoModifier, decoder->window(5)->geometry().center());
    QCOMPARE(decoder->selectedWindow(), 5);
    // Still 1: the second press added no signal.
    QCOMPARE(picked.size(), 1);
}

void TestWallView::deletedDecoderUnbindsItsScreens()
{
    m_fixture->presetDecoderWindow(3, 0, 1);
    load({{1, 3}, {2, 4}});
    RichScreen *view = showView();
    view->refreshTvWallList();
    view->setShowMode(1);
    run();
    BridgeFixture::clearLog();
    // Just the signal is raised; the device stays in the bridge. Screen 1 must drop its decoder
    // and window texts, screen 2 keeps its own, and nothing is sent to the decoder that is gone.
    emit m_fixture->bridge()->signalDeleteDevice(3);
    QCOMPARE(view->screen(1)->labelText(), QStringLiteral("Unbound Decoder"));
    QCOMPARE(view->screen(1)->binding().deviceid, -1);
    QCOMPARE(view->screen(1)->decoderScreen()->window(1)->text(), QString());
    QCOMPARE(view->screen(2)->binding().deviceid, 4);
    QCOMPARE(TvWallFixture::decoderTrace(), QStringList());
}

void TestWallView::bindingModeBindsAndPostsNothing()
{
    RichScreen *view = showView();
    // Wizard mode hides the wall selector and the send button but keeps clear, which is still
    // useful for bindings.
    view->setWizardMode(1);
    view->splitScreen(4);
    QVERIFY(view->ctrlBar()->selector()->isHidden());
    QVERIFY(view->ctrlBar()->sendButton()->isHidden());
    QVERIFY(!view->ctrlBar()->clearButton()->isHidden());
    TvWallManage::Instance()->SetEditMode(TvWallManage::AddMode);

    TvWallFixture::drop(view->screen(1), TvWallFixture::decoderDrag(3, 4), QPoint(5, 5));
    QCOMPARE(view->screen(1)->labelText(), QStringLiteral("decoder 3"));
    // Decoder 3 is already on screen 1, so a second screen may not take it, even with another
    // channel.
    TvWallFixture::drop(view->screen(2), TvWallFixture::decoderDrag(3, 2), QPoint(5, 5));
    QCOMPARE(m_fixture->messages, QStringList{"Information|Repeat bind!"});
    // Dropping the same decoder on its own screen is no repeat: it replaces the binding, so one
    // entry remains, its channel goes from 4 to 2, and no further message appears.
    TvWallFixture::drop(view->screen(1), TvWallFixture::decoderDrag(3, 2), QPoint(5, 5));
    QCOMPARE(m_fixture->messages.size(), 1);
    QList<DECODINGDATA> edit;
    QCOMPARE(TvWallManage::Instance()->GetCurrentDecodings(edit), 1);
    QCOMPARE(edit.first().channel, 2);
    QCOMPARE(edit.first().screen, 1);

    // Decoder notices do not reach a wall being bound.
    DEVICENOTICE layout;
    // The type and channel match the 1001/3 layout request, so a wall in operation could take this
    // for decoder 3's answer.
    layout.type = 1001;
    layout.channel = 3;
    layout.value2 = 4;
    layout.deviceId = QStringLiteral("3");
    emit m_fixture->bridge()->signalDeviceNotice(&layout);
    QVERIFY(view->screen(1)->decoderScreen()->isHidden());
    QCOMPARE(TvWallFixture::decoderTrace(), QStringList());
}

// The rows show that the address and the port must both match a device. Otherwise the text is the
// address and the channel counted from 1, without the port.
void TestWallView::windowsNameTheirChannels_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("names");
    QTest::newRow("channel 2 of the recorder") << "192.168.1.10" << 8000 << "channel 2" << true;
    QTest::newRow("the recorder's address on a port no device has") << "192.168.1.10" << 8001 << "192.168.1.10:2"
                                                                      << false;
    QTest::newRow("an address no device has") << "192.168.1.99" << 8000 << "192.168.1.99:2" << false;
}

// A window names the channel it shows, and follows its renaming; a source
// that is no channel of the model keeps its address and number, and a press
// on it names no channel to the PTZ panels.
void TestWallView::windowsNameTheirChannels()
{
    QFETCH(QString, address);
    QFETCH(int, port);
    QFETCH(QString, shown);
    QFETCH(bool, names);
    if (!m_top)
        m_top = std::make_unique<QWidget>();
    // A Screen on its own is enough here, as the block is handed to it directly and no decoder is
    // asked.
    auto *screen = new Screen(m_top.get());
    screen->resize(400, 300);
    screen->splitScreen(4);
    m_top->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_top.get()));
    DecoderBlocks::Source source;
    // Channels count from 0 in the block, so 1 is shown as "channel 2" or ":2". The window index 1
    // below likewise becomes window 2.
    source.channel = 1;
    source.address = address.toLatin1();
    source.port = port;
    const LogicBuffer block = DecoderBlocks::windowWithSource(1, source);
    screen->setWindowInfo(static_cast<const char *>(block.data()));
    QCOMPARE(screen->window(2)->text(), shown + QLatin1Char('\n'));
    QCOMPARE(screen->window(2)->toolTip(), shown + QLatin1Char('\n'));

    QSignalSpy named(screen, &Screen::signalPresetPointMsg);
    QTest::mouseClick(screen, Qt::LeftButton, {}, screen->window(2)->geometry().center());
    QCOMPARE(named.size(), names ? 1 : 0);
    if (names)
        QCOMPARE(named.first().first().toString(), QStringLiteral("000102"));

    CCommon *bridge = m_fixture->bridge();
    CHANNEL channel;
    // Read the whole record, change the name and write it back, so that the channel's other fields
    // survive.
    QVERIFY(bridge->getChannel(&channel, 102));
    channel.name = QStringLiteral("Gate");
    QVERIFY(bridge->modifyChannel(102, channel));
    // The window follows this signal, raised here by the test with the channel's id. A source that
    // matched no channel keeps its address text.
    emit bridge->signalModifyChannel(102);
    QCOMPARE(screen->window(2)->text(), (names ? QStringLiteral("Gate") : shown) + QLatin1Char('\n'));
}

// QTEST_MAIN supplies main() with an application object. The test class is declared in this .cpp,
// so its moc file has to be included after it.
QTEST_MAIN(TestWallView)
#include "tst_wall_view.moc"
