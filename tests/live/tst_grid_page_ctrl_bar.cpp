// The grid's control bar and its split popup: what each press asks of the
// page, the area and aspect boxes, polling, the tool sets, and the pictures.

#include "../TestDataFolder.h"

#include "videogrid/RealCtrlBar.h"
#include "videogrid/WindowSplitWidget.h"
#include "widgets/WidgetSetup.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using PlaybackBarRules::Button;

namespace {

// Every request signal of the bar, by name, in emission order.
QStringList *recordRequests(RealCtrlBar &bar)
{
    // The log belongs to the bar: it is deleted when the bar is destroyed, so callers must not
    // delete it or read it after cleanup().
    auto *log = new QStringList;
    QObject::connect(&bar, &QObject::destroyed, [log] { delete log; });
    // The trailing underscore is needed because Qt defines "signals" as a macro.
    const std::pair<void (RealCtrlBar::*)(), const char *> signals_[] = {
        {&RealCtrlBar::startPlayback, "start"},   {&RealCtrlBar::stopPlayback, "stop"},
        {&RealCtrlBar::pausePlayback, "pause"},   {&RealCtrlBar::playbackNormal, "normal"},
        {&RealCtrlBar::prevPlayback, "prev"},     {&RealCtrlBar::speedAdd, "faster"},
        {&RealCtrlBar::speedSub, "slower"},       {&RealCtrlBar::synchroPlayback, "synchro"},
        {&RealCtrlBar::stopAllPlayback, "stop all"}};
    for (const auto &entry : signals_) {
        // Captured by value below, as each connection outlives the loop pass that makes it.
        const QString name = QLatin1String(entry.second);
        QObject::connect(&bar, entry.first, [log, name] { log->append(name); });
    }
    return log;
}

// A name missing from the table gives a default Button, the one with value 0, and no error. New
// rows in playbackPresses_data() must therefore spell their presses as they stand here.
Button buttonNamed(const QString &name)
{
    static const QMap<QString, Button> buttons{{"stop", Button::Stop},       {"play", Button::Play},
                                               {"pause", Button::Pause},     {"ff", Button::FastForward},
                                               {"up", Button::SpeedUp},      {"down", Button::SpeedDown},
                                               {"synchro", Button::SynchroPlay}, {"stop all", Button::StopAll}};
    return buttons.value(name);
}

}  // namespace

// Each test works on a new bar in a plain parent widget. No RealTimeMonitor is involved, so
// requests are observed as signals only.
class TestGridPageCtrlBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void playbackPresses_data();
    void playbackPresses();
    void rateLabel();
    void hiddenPlaybackButtonsKeepTheirVisibility();
    void splitButtonsAndPopup();
    void videoWallChoiceReturnsToLocal();
    void aspectIndexGivesItsRatio();
    void pollingState();
    void toolSets();
    void picturesAreDrawn();

private:
    std::unique_ptr<TestDataFolder> m_folder;
    std::unique_ptr<QWidget> m_page;
    // Owned by m_page as its parent; valid from init() to cleanup() and not to be deleted on its
    // own.
    RealCtrlBar *m_bar = nullptr;
};

// Runs once before the first init(), so the resources are set up before any bar is built.
void TestGridPageCtrlBar::initTestCase() { initWidgetResources(); }

// The page is left hidden. Tests that check isVisible() show it themselves, the others press
// buttons without a window on screen.
void TestGridPageCtrlBar::init()
{
    m_folder = std::make_unique<TestDataFolder>();
    m_page = std::make_unique<QWidget>();
    m_page->resize(1000, 600);
    m_bar = new RealCtrlBar(m_page.get());
    m_bar->resize(1000, 40);
}

// Destroying the page also destroys the bar and, through its destroyed signal, any log from
// recordRequests(). The data folder goes last, when nothing built on it is left.
void TestGridPageCtrlBar::cleanup()
{
    m_page.reset();
    m_folder.reset();
}

// Each row lists presses and the requests they must cause, in order. A press that may not act
// leaves no entry, so an unwanted signal fails the row as surely as a missing one.
void TestGridPageCtrlBar::playbackPresses_data()
{
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<QStringList>("requests");
    QTest::newRow("play") << QStringList{"play"} << QStringList{"start"};
    // Resuming has no signal of its own: play on a paused bar sends the pause request a second
    // time.
    QTest::newRow("play after pause resumes") << QStringList{"play", "pause", "play"}
                                               << QStringList{"start", "pause", "pause"};
    // The fast forward button sends prevPlayback, logged as "prev". Play then asks for normal
    // speed and does not start again.
    QTest::newRow("play after fast forward") << QStringList{"play", "ff", "play"}
                                             << QStringList{"start", "prev", "normal"};
    // The speed buttons do nothing until something plays. A synchro start counts as playing for
    // them, as its row shows; after a stop they are silent again.
    QTest::newRow("speed while stopped") << QStringList{"up", "down"} << QStringList{};
    QTest::newRow("speed while playing") << QStringList{"play", "up", "down"}
                                         << QStringList{"start", "faster", "slower"};
    QTest::newRow("speed after stop") << QStringList{"play", "stop", "up"} << QStringList{"start", "stop"};
    QTest::newRow("synchro then speed") << QStringList{"synchro", "up"} << QStringList{"synchro", "faster"};
    QTest::newRow("stop all") << QStringList{"stop all"} << QStringList{"stop all"};
}

// The log is attached after setPlaybackMode(), so it holds only what the presses cause and nothing
// the mode change might send.
void TestGridPageCtrlBar::playbackPresses()
{
    QFETCH(QStringList, presses);
    m_bar->setPlaybackMode();
    QStringList *requests = recordRequests(*m_bar);
    for (const QString &press : presses)
        m_bar->playbackButton(buttonNamed(press))->click();
    QTEST(*requests, "requests");
}

// A rate of 125 reads "4" and a rate of 7 reads "0". Stop also sets the label to "0", whatever the
// last rate put there.
void TestGridPageCtrlBar::rateLabel()
{
    m_bar->setPlaybackMode();
    m_bar->onSlotRateChanged(125);
    QCOMPARE(m_bar->rateLabel()->text(), QStringLiteral("4"));
    m_bar->onSlotRateChanged(7);
    QCOMPARE(m_bar->rateLabel()->text(), QStringLiteral("0"));
    m_bar->onSlotRateChanged(1);
    m_bar->playbackButton(Button::Stop)->click();
    QCOMPARE(m_bar->rateLabel()->text(), QStringLiteral("0"));
}

// Play and pause share a place: while playing, only pause shows. Once the buttons are hidden, a
// change of state must not bring one back.
void TestGridPageCtrlBar::hiddenPlaybackButtonsKeepTheirVisibility()
{
    m_page->show();
    m_bar->setPlaybackMode();
    m_bar->setPlayState(true, false, false);
    QVERIFY(m_bar->playbackButton(Button::Pause)->isVisible());
    QVERIFY(!m_bar->playbackButton(Button::Play)->isVisible());

    m_bar->setPlaybackButtonsHidden(1);
    QVERIFY(!m_bar->playbackButton(Button::Play)->isVisible());
    // Stopping would normally show the play button. It must stay hidden here, while playState()
    // still records that nothing plays.
    m_bar->setPlayState(false, false, false);
    QVERIFY(!m_bar->playbackButton(Button::Play)->isVisible());
    QVERIFY(!m_bar->playState().playing);
}

// Two ways to ask for a split, the bar's own buttons and the playback popup, end in the same
// splitScreenSignal with the number of windows.
void TestGridPageCtrlBar::splitButtonsAndPopup()
{
    QSignalSpy split(m_bar, &RealCtrlBar::splitScreenSignal);
    m_bar->splitButton(25)->click();
    QCOMPARE(split.count(), 1);
    // takeFirst() also empties the spy, so the counts for the popup start from 0 again.
    QCOMPARE(split.takeFirst().first().toInt(), 25);

    m_page->show();
    m_bar->setPlaybackMode();
    m_bar->playbackSplitButton()->click();
    WindowSplitWidget *popup = m_bar->splitPopup();
    QVERIFY(popup->isVisible());
    popup->button(9)->click();
    // Reported once the click has gone back to the event loop.
    QCOMPARE(split.count(), 0);
    // The request arrives only from the event loop, so this has to wait where the direct button
    // above could be checked at once.
    QTRY_COMPARE(split.count(), 1);
    QCOMPARE(split.first().first().toInt(), 9);
    QVERIFY(!popup->isVisible());
}

// Entry 1 works as a press, not as a lasting choice: it is reported once and the box goes back to
// 0, and that step back must not be reported as a second switch.
void TestGridPageCtrlBar::videoWallChoiceReturnsToLocal()
{
    QSignalSpy area(m_bar, &RealCtrlBar::signalAreaSwitch);
    QSignalSpy local(m_bar, &RealCtrlBar::localMonitClicked);
    m_bar->areaBox()->setCurrentIndex(1);
    QCOMPARE(m_bar->areaBox()->currentIndex(), 0);
    QCOMPARE(area.count(), 1);
    QCOMPARE(area.first().first().toInt(), 1);

    // Cleared so that the count after the removal covers the removal alone. The local spy is not
    // cleared, so its check covers both steps.
    area.clear();
    m_bar->removeVideoWallEntry();
    QCOMPARE(m_bar->areaBox()->count(), 1);
    QCOMPARE(area.count(), 0);
    QVERIFY(!local.isEmpty());
}

// Index 2 stands for "16:09" and 3 for "04:03". Setting 3 again changes nothing and sends nothing,
// hence two signals for three calls.
void TestGridPageCtrlBar::aspectIndexGivesItsRatio()
{
    QSignalSpy ratio(m_bar, &RealCtrlBar::changeImgScal);
    m_bar->setScalIndex(2);
    m_bar->setScalIndex(3);
    m_bar->setScalIndex(3);
    QCOMPARE(ratio.count(), 2);
    QCOMPARE(ratio.at(0).first().toString(), QStringLiteral("16:09"));
    QCOMPARE(ratio.at(1).first().toString(), QStringLiteral("04:03"));
}

// Setting the state from outside only changes the look; a signal there would send the page its own
// decision back. A click flips the state and reports the new one, here false. The tool tip names
// what the next press does, so it reads "Stop Polling" while polling is on.
void TestGridPageCtrlBar::pollingState()
{
    QSignalSpy polling(m_bar, &RealCtrlBar::pollingClicked);
    m_bar->setPollingState(true);
    QCOMPARE(polling.count(), 0);
    QCOMPARE(m_bar->pollingButton()->toolTip(), QStringLiteral("Stop Polling"));
    m_bar->pollingButton()->click();
    QCOMPARE(polling.count(), 1);
    QCOMPARE(polling.first().first().toBool(), false);
    QCOMPARE(m_bar->pollingButton()->toolTip(), QStringLiteral("Open Polling"));
}

// Compares the bar's ordinary tools with those left in bind mode, which drops saving, full screen
// and the aspect box but keeps every split button.
void TestGridPageCtrlBar::toolSets()
{
    m_page->show();
    QVERIFY(m_bar->saveViewButton()->isVisible());
    QVERIFY(!m_bar->playbackButton(Button::Stop)->isVisible());
    QCOMPARE(m_bar->height(), 40);

    m_bar->setBindMode();
    QVERIFY(!m_bar->saveViewButton()->isVisible());
    QVERIFY(!m_bar->fullScreenButton()->isVisible());
    QVERIFY(!m_bar->aspectBox()->isVisible());
    for (int split : RealCtrlBar::kSplits)
        QVERIFY(m_bar->splitButton(split)->isVisible());
}

// A missing picture raises no error at run time, the button is merely blank. Loading each path as
// an image catches both a missing file and one that cannot be decoded.
void TestGridPageCtrlBar::picturesAreDrawn()
{
    QStringList paths;
    for (const char *name : {"stopall", "stopcur", "switch", "capture", "record", "record_select", "playback",
                             "playback_select", "cloud", "cloud_select", "electronic", "talkback",
                             "talkback_select", "fullscreen", "quitfullscreen"})
        paths << QStringLiteral(":/contextMenu/%1").arg(QLatin1String(name));
    for (int split : RealCtrlBar::kSplits)
        paths << QStringLiteral(":/realCtrlBar/spt%1-normal").arg(split)
              << QStringLiteral(":/realCtrlBar/spt%1-hover").arg(split);
    for (const char *name : {"save", "seq", "seqstop", "max", "min"})
        for (const char *suffix : {"", "_hover", "_press"})
            paths << QStringLiteral(":/realCtrlBar/%1%2").arg(QLatin1String(name), QLatin1String(suffix));
    paths << QStringLiteral(":/realCtrlBar/down_arrow1") << QStringLiteral(":/realCtrlBar/down_arrow_hover1");
    for (const char *name : {"stop", "play", "pause", "prev", "synch-play", "speed-sub", "speed-add", "stopall",
                             "splitwnd"})
        for (const char *suffix : {"", "_hover"})
            paths << QStringLiteral(":/playCtrlBar/%1%2").arg(QLatin1String(name), QLatin1String(suffix));
    // Guards the lists above: 15 menu pictures; 9 splits * 2 + 5 * 3 + 2 = 35 for the bar; 9 * 2 =
    // 18 for playback. A split added to kSplits changes the middle number by two.
    QCOMPARE(paths.size(), 15 + 35 + 18);
    for (const QString &path : qAsConst(paths))
        QVERIFY2(!QImage(path).isNull(), qPrintable(path));
}

QTEST_MAIN(TestGridPageCtrlBar)
#include "tst_grid_page_ctrl_bar.moc"
