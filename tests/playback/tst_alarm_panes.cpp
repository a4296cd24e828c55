/*
 * Drives two panes against a simulated recorder: one plays the recording around an alarm, the
 * other shows the alarm's channel live. The checks read the requests logged by the bridge, the
 * state the simulator keeps for each window, and the panes' own buttons, timer and marks. Each
 * test gets a new fixture and new widgets. All but the last go through playAlarm, which hands over
 * an alarm, clicks Play and lets the simulator settle. The log keeps growing within a test, so one
 * that counts only later requests clears it first.
 */
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "playback/EventRealvideoWidget.h"
#include "playback/EventRecordvideoWidget.h"
#include "playback/PlayCtrlBar.h"
#include "playback/PlayerVideoArea.h"
#include "players_fixture.h"
#include "widgets/EndingQuestion.h"

#include "EnterOnBoxes.h"

#include <QDateTime>
#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The pattern for the alarm's time and for the bounds passed to startPlaybackByTime. It has no
// zone, so the text is the local time of the QDateTime.
const char kTimeFormat[] = "yyyy-MM-dd hh:mm:ss";

// Reduces requests to their codes in log order, so one comparison checks which were sent, how many
// and in what order.
QList<int> codesOf(const QList<QJsonObject> &requests)
{
    QList<int> codes;
    for (const QJsonObject &request : requests)
        codes << request.value("code").toInt();
    return codes;
}

} // namespace

// Qt Test runs init before and cleanup after every test function, and again for each data row, so
// no row sees the windows or requests of another. A slot ending in _data supplies the rows of the
// slot with the same name.
class TestAlarmPanes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void recordPlaysAroundTheAlarm_data();
    void recordPlaysAroundTheAlarm();
    void channelPlayedElsewhereIsClosedFirst();
    void pauseHoldsTheTime();
    void watchdog_data();
    void watchdog();
    void pausedWindowIsNeverStopped();
    void saveAsWritesARecording();
    void closeWhileSavingStopsBoth();
    void saveUnderWayIsNamedBeforeTheEnd();
    void deviceOfflineStops();
    void livePaneOpensAndReportsItsClose();
    void livePaneWithoutChannelOnlyStores();

private:
    int recordHandle() { return m_record->videoArea()->handle(); }
    // The default type, 3, is one of those for which the record pane does play, as the "motion"
    // row shows.
    void playAlarm(int type = 3);
    EventDBInfo alarm(int type) const;

    // Must outlive the widgets, so cleanup resets it last.
    std::unique_ptr<PlayersFixture> m_fixture;
    std::unique_ptr<QWidget> m_top;
    // Both panes are children of m_top, which deletes them; these pointers are valid only between
    // init and cleanup.
    EventRecordvideoWidget *m_record = nullptr;
    EventRealvideoWidget *m_live = nullptr;
    QDateTime m_alarmTime;
};

void TestAlarmPanes::init()
{
    m_fixture = std::make_unique<PlayersFixture>();
    // Ten minutes before the fixture's present, so the 30 seconds played after the alarm are
    // already past too.
    m_alarmTime = QDateTime::fromSecsSinceEpoch(PlayersFixture::now() - 600);
    m_top = std::make_unique<QWidget>();
    m_top->resize(700, 345);
    m_record = new EventRecordvideoWidget(m_top.get());
    m_record->setGeometry(0, 0, 400, 345);
    m_live = new EventRealvideoWidget(m_top.get());
    m_live->setGeometry(410, 0, 280, 200);
    m_top->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_top.get()));
}

void TestAlarmPanes::cleanup()
{
    // The panes go first, while the bridge and simulator they work with still exist.
    m_top.reset();
    m_fixture.reset();
}

EventDBInfo TestAlarmPanes::alarm(int type) const
{
    EventDBInfo info;
    info.dev = 1;
    info.chan = 2;
    info.alarmtype = type;
    // The time goes into a fixed array; qstrncpy cuts what doesn't fit and always ends it with a
    // null.
    qstrncpy(info.alarmtime, m_alarmTime.toString(kTimeFormat).toUtf8().constData(), sizeof info.alarmtime);
    return info;
}

void TestAlarmPanes::playAlarm(int type)
{
    EventDBInfo info = alarm(type);
    m_record->setEventInfo(&info);
    m_record->ctrlBar()->button(PlayCtrlBar::Play)->click();
    // Without this the checks that follow could run before the simulator has dealt with the
    // requests of the click.
    m_fixture->simulator().settle();
}

// Types 3 and 7 are played, 8 and 101 are not.
void TestAlarmPanes::recordPlaysAroundTheAlarm_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("plays");
    QTest::newRow("motion") << 3 << true;
    QTest::newRow("type 7") << 7 << true;
    QTest::newRow("type 8") << 8 << false;
    QTest::newRow("intelligent") << 101 << false;
}

void TestAlarmPanes::recordPlaysAroundTheAlarm()
{
    QFETCH(int, type);
    QFETCH(bool, plays);
    playAlarm(type);
    const QList<QJsonObject> starts = BridgeFixture::requests(CMD_START_PLAYBACK);
    QCOMPARE(starts.size(), plays ? 1 : 0);
    if (plays) {
        QCOMPARE(starts.first().value("p3").toInt(), recordHandle());
        QCOMPARE(starts.first().value("p1").toInt(), 1);
        // The span is the alarm's second with 30 seconds on either side: an alarm at 1000 asks for
        // 970 to 1030.
        QCOMPARE(qint64(starts.first().value("start").toDouble()), m_alarmTime.toSecsSinceEpoch() - 30);
        QCOMPARE(qint64(starts.first().value("end").toDouble()), m_alarmTime.toSecsSinceEpoch() + 30);
        QCOMPARE(PlayersFixture::windowInfo(recordHandle()).kind, int(VELLIX_SIM_WINDOW_PLAYBACK));
        QCOMPARE(m_record->ctrlBar()->playPage(), 1);
        QVERIFY(m_record->isPlayTimerActive());
        QTRY_VERIFY(PlayersFixture::sinkOf(m_record->videoArea()));
    } else {
        // The whole log is checked, not just the starts: an alarm that isn't played must send
        // nothing at all.
        QVERIFY(BridgeFixture::requestLog().isEmpty());
        QTRY_COMPARE(m_record->ctrlBar()->playPage(), 0);
    }
}

void TestAlarmPanes::channelPlayedElsewhereIsClosedFirst()
{
    auto *elsewhere = new PlayerVideoArea(m_top.get());
    elsewhere->setGeometry(410, 210, 100, 80);
    elsewhere->show();
    // This span, 100 seconds either way, contains the one the pane will ask for, so both windows
    // want the same channel at the same time.
    const QString from = m_alarmTime.addSecs(-100).toString(kTimeFormat);
    const QString to = m_alarmTime.addSecs(100).toString(kTimeFormat);
    QCOMPARE(m_fixture->bridge()->startPlaybackByTime("1", 2, elsewhere->handle(), from, to), 0);
    m_fixture->simulator().settle();
    QCOMPARE(PlayersFixture::windowInfo(elsewhere->handle()).kind, int(VELLIX_SIM_WINDOW_PLAYBACK));
    BridgeFixture::clearLog();

    playAlarm();
    QList<QJsonObject> requests;
    for (const QJsonObject &request : BridgeFixture::requestLog()) {
        // Other requests may come in between; only the close and the start, and their order,
        // matter here.
        if (request.value("code").toInt() == CMD_PLAYBACK_CONTROL || request.value("code").toInt() == CMD_START_PLAYBACK)
            requests << request;
    }
    // The close has to come before the start; afterwards the other window is empty and the pane
    // holds the playback.
    QCOMPARE(codesOf(requests), (QList<int>{CMD_PLAYBACK_CONTROL, CMD_START_PLAYBACK}));
    QCOMPARE(requests.at(0).value("p3").toInt(), 0);
    QCOMPARE(requests.at(0).value("p1").toInt(), 1);
    QCOMPARE(PlayersFixture::windowInfo(elsewhere->handle()).kind, int(VELLIX_SIM_WINDOW_NONE));
    QCOMPARE(PlayersFixture::windowInfo(recordHandle()).kind, int(VELLIX_SIM_WINDOW_PLAYBACK));
}

void TestAlarmPanes::pauseHoldsTheTime()
{
    playAlarm();
    m_fixture->advance(3000);
    const int64_t playing = PlayersFixture::windowInfo(recordHandle()).position;
    // Playback begins 30 seconds before the alarm, so after 3 simulated seconds it stands 27
    // seconds before it.
    QCOMPARE(playing, m_alarmTime.toSecsSinceEpoch() - 30 + 3);
    m_record->ctrlBar()->button(PlayCtrlBar::Pause)->click();
    QCOMPARE(PlayersFixture::windowInfo(recordHandle()).paused, 1);
    QVERIFY(!m_record->isPlayTimerActive());
    QCOMPARE(m_record->ctrlBar()->playPage(), 0);
    // Time goes on for 4 seconds while paused; a pause that only changed the buttons would show up
    // as a moved position.
    m_fixture->advance(4000);
    QCOMPARE(PlayersFixture::windowInfo(recordHandle()).position, playing);
    m_record->ctrlBar()->button(PlayCtrlBar::Play)->click();
    QCOMPARE(PlayersFixture::windowInfo(recordHandle()).paused, 0);
    QVERIFY(m_record->isPlayTimerActive());
    m_record->ctrlBar()->button(PlayCtrlBar::SpeedAdd)->click();
    QCOMPARE(m_record->ctrlBar()->speedLabelText(), QStringLiteral("1"));
}

void TestAlarmPanes::watchdog_data()
{
    QTest::addColumn<QList<int>>("readings");
    QTest::addColumn<int>("slower");
    QTest::addColumn<bool>("stopped");
    // Here the readings 1, 3, 4, 6 and 7 each come twice, five repeats in all, but a new reading
    // follows each one, so the count never builds up and playback goes on.
    QTest::newRow("four scattered stalls")
        << QList<int>{1, 1, 2, 3, 3, 4, 4, 5, 6, 6, 7, 7} << 0 << false;
    QTest::newRow("four in a row") << QList<int>{1, 2, 2, 2, 2, 3} << 0 << false;
    // The fifth equal reading is what stops playback; the row above has only four 2s before the 3
    // and goes on.
    QTest::newRow("five in a row") << QList<int>{1, 2, 2, 2, 2, 2} << 0 << true;
    // The earlier pairs neither add to the run of 3s nor prevent it from being counted: five 3s
    // stop it.
    QTest::newRow("five in a row after hiccups") << QList<int>{1, 1, 2, 2, 3, 3, 3, 3, 3} << 0 << true;
    QTest::newRow("no position yet") << QList<int>{0, 0, 0, 0, 0, 0} << 0 << false;
    // The same run of five that stops playback at normal speed must not do so after one click on
    // the slower button.
    QTest::newRow("five in a row, slowed") << QList<int>{1, 1, 1, 1, 1} << 1 << false;
}

// Feeds the pane one position per tick by calling its timer slot directly, so the number of ticks
// is exactly the number of readings and doesn't hang on real time.
void TestAlarmPanes::watchdog()
{
    QFETCH(QList<int>, readings);
    QFETCH(int, slower);
    QFETCH(bool, stopped);
    playAlarm();
    for (int i = 0; i < slower; ++i)
        m_record->ctrlBar()->button(PlayCtrlBar::SpeedSub)->click();
    BridgeFixture::clearLog();
    const int64_t base = m_alarmTime.toSecsSinceEpoch();
    for (int reading : readings) {
        // A reading of 0 stands for no position known at all: the entry is removed, rather than
        // set to the base time.
        if (reading == 0)
            m_fixture->bridge()->removeDownloadProgress(recordHandle());
        else
            m_fixture->bridge()->setDownloadProgress(recordHandle(), base + reading);
        m_record->playTimeSlot();
    }
    const QList<QJsonObject> closes = BridgeFixture::requests(CMD_PLAYBACK_CONTROL);
    QCOMPARE(closes.size(), stopped ? 1 : 0);
    QCOMPARE(PlayersFixture::windowInfo(recordHandle()).kind,
             int(stopped ? VELLIX_SIM_WINDOW_NONE : VELLIX_SIM_WINDOW_PLAYBACK));
    QCOMPARE(m_record->isPlayTimerActive(), !stopped);
    QCOMPARE(m_record->ctrlBar()->playPage(), stopped ? 0 : 1);
}

void TestAlarmPanes::pausedWindowIsNeverStopped()
{
    playAlarm();
    m_record->ctrlBar()->button(PlayCtrlBar::Pause)->click();
    BridgeFixture::clearLog();
    // Twelve ticks with the same position, more than twice the five that stop a running playback.
    for (int tick = 0; tick < 12; ++tick) {
        m_fixture->bridge()->setDownloadProgress(recordHandle(), m_alarmTime.toSecsSinceEpoch());
        m_record->playTimeSlot();
    }
    QVERIFY(BridgeFixture::requests(CMD_PLAYBACK_CONTROL).isEmpty());
    QCOMPARE(PlayersFixture::windowInfo(recordHandle()).kind, int(VELLIX_SIM_WINDOW_PLAYBACK));
}

void TestAlarmPanes::saveAsWritesARecording()
{
    const QString folder = QDir::current().filePath("video");
    playAlarm();
    m_record->ctrlBar()->button(PlayCtrlBar::SaveAs)->click();
    QVERIFY(m_record->isSaving());
    QVERIFY(m_record->savingMark()->isVisible());
    QCOMPARE(BridgeFixture::requests(CMD_SAVE_RECORD_AS).size(), 1);
    m_fixture->advance(3000);
    // The same button ends the save: the first click starts it, this one stops it.
    m_record->ctrlBar()->button(PlayCtrlBar::SaveAs)->click();
    QVERIFY(!m_record->isSaving());
    QVERIFY(!m_record->savingMark()->isVisible());
    QCOMPARE(BridgeFixture::requests(CMD_STOP_SAVE_RECORD_AS).size(), 1);
    m_fixture->simulator().settle();
    const QStringList files = QDir(folder).entryList({"1_1_*.dav"}, QDir::Files);
    // Exactly one file may match, so the folder must hold no such file from before.
    QCOMPARE(files.size(), 1);
    QVERIFY(QFileInfo(QDir(folder).filePath(files.first())).size() > 16);
}

void TestAlarmPanes::closeWhileSavingStopsBoth()
{
    playAlarm();
    m_record->ctrlBar()->button(PlayCtrlBar::SaveAs)->click();
    QSignalSpy closed(m_record, &EventRecordvideoWidget::signalClosePlayingOk);
    BridgeFixture::clearLog();
    // Someone else closes the playback of this window.
    m_fixture->bridge()->controlPlayback("1", 2, recordHandle(), 1, 0);
    m_fixture->simulator().settle();
    QCOMPARE(closed.count(), 1);
    // The whole log is compared: after the close from outside, the save is stopped before the
    // playback, and nothing else may be sent.
    QCOMPARE(codesOf(BridgeFixture::requestLog()),
             (QList<int>{CMD_PLAYBACK_CONTROL, CMD_STOP_SAVE_RECORD_AS, CMD_STOP_PLAYBACK}));
    QVERIFY(!m_record->isSaving());
    QVERIFY(!m_record->savingMark()->isVisible());
    QCOMPARE(m_record->ctrlBar()->playPage(), 0);
}

// A save of the alarm's recording is work the end would cut short: the
// question before it names the save, and Enter keeps the client.
void TestAlarmPanes::saveUnderWayIsNamedBeforeTheEnd()
{
    const QString question = QStringLiteral("Exit the program?");
    playAlarm();
    m_record->ctrlBar()->button(PlayCtrlBar::SaveAs)->click();
    QVERIFY(m_record->isSaving());
    {
        // Lives only in this block, so it is gone before the second question, whose own helper
        // then starts with an empty list of texts.
        EnterOnBoxes enter;
        QVERIFY(!EndingQuestion::ask(nullptr, QStringLiteral("Tip"), question));
        QCOMPARE(enter.texts, QStringList{QStringLiteral("1 alarm recording is being saved. The save will stop; its "
                                                         "file keeps what was saved.\n")
                                          + question});
    }
    // Saved and stopped: nothing is left, and Enter ends.
    m_record->ctrlBar()->button(PlayCtrlBar::SaveAs)->click();
    QVERIFY(!m_record->isSaving());
    EnterOnBoxes enter;
    QVERIFY(EndingQuestion::ask(nullptr, QStringLiteral("Tip"), question));
    QCOMPARE(enter.texts, QStringList{question});
}

void TestAlarmPanes::deviceOfflineStops()
{
    playAlarm();
    // Waits until the picture has a sink, so that its absence at the end shows it was taken away
    // and not that it never came.
    QTRY_VERIFY(PlayersFixture::sinkOf(m_record->videoArea()));
    VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 0);
    m_fixture->simulator().settle();
    QCOMPARE(PlayersFixture::windowInfo(recordHandle()).kind, int(VELLIX_SIM_WINDOW_NONE));
    QCOMPARE(m_record->ctrlBar()->playPage(), 0);
    QVERIFY(!m_record->isPlayTimerActive());
    QTRY_VERIFY(!PlayersFixture::sinkOf(m_record->videoArea()));
}

void TestAlarmPanes::livePaneOpensAndReportsItsClose()
{
    EventDBInfo info = alarm(3);
    m_live->setEventInfo(&info);
    m_live->onClickedPlay();
    m_fixture->simulator().settle();
    const int handle = m_live->videoArea()->handle();
    QCOMPARE(PlayersFixture::windowInfo(handle).kind, int(VELLIX_SIM_WINDOW_LIVE));
    QCOMPARE(PlayersFixture::windowInfo(handle).channel, 2);
    // The colour of the picture itself shows that channel 2 is drawn, beyond what the window's
    // state says.
    QTRY_COMPARE(PlayersFixture::grabOf(m_live->videoArea()).pixel(8, 8), QRgb(VellixSim_channelColour(2)));

    QSignalSpy closed(m_live, &EventRealvideoWidget::signalClosePlayingOk);
    // A close of another window is not this pane's.
    playAlarm();
    m_fixture->bridge()->controlPlayback("1", 2, recordHandle(), 1, 0);
    int otherWindow = recordHandle();
    int stream = 0;
    int channel = 3;
    m_fixture->bridge()->stopRealPlay(&otherWindow, &stream, &channel, "1");
    m_fixture->simulator().settle();
    QCOMPARE(closed.count(), 0);
    m_live->stopRealVideo();
    m_fixture->simulator().settle();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(PlayersFixture::windowInfo(handle).kind, int(VELLIX_SIM_WINDOW_NONE));
}

void TestAlarmPanes::livePaneWithoutChannelOnlyStores()
{
    // Channel 0 means none: no live request goes out, yet the device and channel must still be
    // kept in the pane's event.
    m_live->playRealVideo(1, 0);
    m_fixture->simulator().settle();
    QVERIFY(BridgeFixture::requests(CMD_START_REAL_PLAY).isEmpty());
    QCOMPARE(m_live->eventInfo().dev, 1);
    QCOMPARE(m_live->eventInfo().chan, 0);
}

// Supplies main with a QApplication, which the widgets need. The class is declared in a .cpp file
// with Q_OBJECT, so its moc output has to be included after it.
QTEST_MAIN(TestAlarmPanes)
#include "tst_alarm_panes.moc"
