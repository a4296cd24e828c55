// Record, capture, instant playback, talkback and sound for the grid's windows
// against the simulated library: the files that appear, the requests posted,
// the messages shown and the flags the windows are left with.

#include "fake_grid_fixture.h"
#include "live_fixture.h"

#include "core/GlobalDataCenter.h"
#include "videogrid/LiveMediaCommands.h"
#include "videogrid/SingleScreen.h"
#include "videogrid/VolumeSlider.h"
#include "widgets/IrRegularButton.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// The codes come in the order they were posted, so a comparison checks the sequence as well as the
// number of requests. Tests clear the log right before the command, otherwise the requests of
// play() would be in the list too.
QList<int> codesPosted()
{
    QList<int> codes;
    for (const QJsonObject &r : BridgeFixture::requestLog())
        codes << r.value("code").toInt();
    return codes;
}

// Sorted by name. A folder that does not exist gives an empty list, so the checks for no files
// also hold when the folder was not created.
QFileInfoList filesIn(const QString &folder, const QString &pattern)
{
    return QDir(folder).entryInfoList({pattern}, QDir::Files, QDir::Name);
}

// Reopens the file on each call and so sees what is on disk at that moment, even during a
// recording. A missing file or one shorter than 16 bytes gives an empty array, which fails the
// comparison instead of matching by chance.
QByteArray trailerOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16)
        return {};
    file.seek(file.size() - 16);
    return file.read(16);
}

// The settings object writes its file when it goes out of scope, so the value is on disk once this
// returns. Call it before the command that is to use the folder.
void setFolder(const char *key, const QString &folder)
{
    QSettings config(QDir::current().filePath("config.ini"), QSettings::IniFormat);
    config.setValue(key, folder);
}

} // namespace

using Command = std::function<void(LiveMediaCommands &)>;
// Lets a row carry the action itself, so the menu and tool bar entry points run through one test
// body.
Q_DECLARE_METATYPE(Command)

class TestLiveMediaCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void recordWritesAGrowingFile_data();
    void recordWritesAGrowingFile();
    void recordRefused_data();
    void recordRefused();
    void captureWritesThePicture();
    void captureOnlyWhereThereIsAFrame_data();
    void captureOnlyWhereThereIsAFrame();
    void captureThatCannotBeTakenSaysSo_data();
    void captureThatCannotBeTakenSaysSo();
    void instantPlaybackToggles();
    void instantPlaybackEndsBackToLive();
    void instantPlaybackShowsTheRecordersLastSeconds_data();
    void instantPlaybackShowsTheRecordersLastSeconds();
    void offlineDeviceChangesNothing();
    void talk_data();
    void talk();
    void talkMenuClosesAnOpenTalk();
    void talkFromToolBarClosesTheSound_data();
    void talkFromToolBarClosesTheSound();
    void volumeSliderShowsTheWindowsVolume();
    void volumeSliderRefusedWhileTalking();
    void soundFollowsTheChannel();
    void soundTakenOverByAnotherChannel();

private:
    LiveMediaCommands &commands() { return *m_commands; }

    // Declared in the order they depend on each other: the grid uses the fixture's simulator and
    // the commands work on the grid. Members are destroyed in reverse order, which keeps that safe
    // even without cleanup().
    std::unique_ptr<LiveFixture> m_live;
    std::unique_ptr<FakeGrid> m_grid;
    std::unique_ptr<LiveMediaCommands> m_commands;
};

// Runs before each data row, not just once per test, so no row sees windows, marks or requests of
// the one before.
void TestLiveMediaCommands::init()
{
    m_live = std::make_unique<LiveFixture>();
    m_grid = std::make_unique<FakeGrid>(m_live->simulator(), 3);
    m_commands = std::make_unique<LiveMediaCommands>(*m_grid);
    // Instant playback asks for the simulator's recent past.
    m_commands->setClock([] { return VellixSim_now() / 1000; });
}

// Takes things down against the order of init(). The simulator is settled while the fixture that
// owns it still exists, and after the commands and the grid are gone.
void TestLiveMediaCommands::cleanup()
{
    m_commands.reset();
    m_grid.reset();
    m_live->simulator().settle();
    m_live.reset();
}

// The menu has one toggle for both ends of a recording, the tool bar says which end it means; both
// have to lead to the same file and the same single stop request.
void TestLiveMediaCommands::recordWritesAGrowingFile_data()
{
    QTest::addColumn<Command>("start");
    QTest::addColumn<Command>("stop");
    QTest::addColumn<QString>("folderSetting"); // empty: the key holds nothing
    QTest::addColumn<QString>("folder");        // under the data folder
    QTest::newRow("menu") << Command([](LiveMediaCommands &c) { c.toggleRecord(); })
                          << Command([](LiveMediaCommands &c) { c.toggleRecord(); }) << "records/deep/video"
                          << "records/deep/video";
    QTest::newRow("tool bar") << Command([](LiveMediaCommands &c) { c.setRecord(true); })
                              << Command([](LiveMediaCommands &c) { c.setRecord(false); }) << "clips" << "clips";
    QTest::newRow("no folder set") << Command([](LiveMediaCommands &c) { c.toggleRecord(); })
                                   << Command([](LiveMediaCommands &c) { c.toggleRecord(); }) << "" << "video";
}

void TestLiveMediaCommands::recordWritesAGrowingFile()
{
    QFETCH(Command, start);
    QFETCH(Command, stop);
    QFETCH(QString, folderSetting);
    QFETCH(QString, folder);
    const QString data = QDir::currentPath();
    // With no folder in the row the key is written without a value, rather than as the data folder
    // plus a slash, so that the fallback to the video folder is really used.
    setFolder("FilePath/videofile", folderSetting.isEmpty() ? QString() : data + "/" + folderSetting);
    QVERIFY(m_grid->play(1, 2));
    BridgeFixture::clearLog();

    start(commands());
    m_live->simulator().settle();
    // A window that records must not be switched to another channel by the tour, so it leaves
    // before anything else is checked.
    QCOMPARE(m_grid->tourCalls, QStringList{"leave 1"});
    const QFileInfoList files = filesIn(data + "/" + folder, "*.dav");
    QCOMPARE(files.size(), 1);
    QVERIFY2(files.first().fileName().startsWith("1_1_"), qPrintable(files.first().fileName()));
    const QString path = files.first().filePath();
    // The size is taken after settling and compared after 5000 ms of simulated time, so the growth
    // does not depend on how fast the test runs.
    const qint64 first = QFileInfo(path).size();
    m_live->simulator().advance(5000);
    QVERIFY(QFileInfo(path).size() > first);
    // Checked while the recording still runs: the file has to end in a complete trailer at this
    // point too, not just after the stop. The length 8 is given because the text ends in a zero
    // byte, which the plain constructor would drop.
    QCOMPARE(trailerOf(path).left(8), QByteArray("VXDAV:1\0", 8));
    QVERIFY(m_live->windowInfo(m_grid->window(1)->videoHwnd()).recording);

    stop(commands());
    m_live->simulator().settle();
    QCOMPARE(BridgeFixture::requests(207).size(), 1);
    QVERIFY(!m_live->windowInfo(m_grid->window(1)->videoHwnd()).recording);
    const qint64 closed = QFileInfo(path).size();
    m_live->simulator().advance(3000);
    // Three more simulated seconds with the stream still playing must add nothing once the
    // recording is stopped.
    QCOMPARE(QFileInfo(path).size(), closed);
    QCOMPARE(trailerOf(path).left(8), QByteArray("VXDAV:1\0", 8));
    // Never the file system's root.
    QVERIFY(filesIn(QStringLiteral("/"), "*.dav").isEmpty());
}

// Two reasons to refuse: the window shows an instant playback, or it shows nothing. The second is
// tried from both entry points.
void TestLiveMediaCommands::recordRefused_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<bool>("instantPlayback");
    QTest::addColumn<bool>("playing");
    QTest::newRow("menu, instant playback") << Command([](LiveMediaCommands &c) { c.toggleRecord(); }) << true
                                            << true;
    QTest::newRow("tool bar, idle window") << Command([](LiveMediaCommands &c) { c.setRecord(true); }) << false
                                           << false;
    QTest::newRow("menu, idle window") << Command([](LiveMediaCommands &c) { c.toggleRecord(); }) << false << false;
}

void TestLiveMediaCommands::recordRefused()
{
    QFETCH(Command, command);
    QFETCH(bool, instantPlayback);
    QFETCH(bool, playing);
    if (playing)
        QVERIFY(m_grid->play(1, 1));
    // Marks the window as the reply to a playback open would, without opening a playback, so the
    // refusal rests on the mark alone.
    if (instantPlayback)
        m_grid->window(1)->setPlaybackState(true);
    BridgeFixture::clearLog();
    command(commands());
    m_live->simulator().settle();
    // A refused recording posts nothing and must not take the window out of the tour either, as
    // nothing would bring it back.
    QCOMPARE(codesPosted(), QList<int>());
    QVERIFY(m_grid->tourCalls.isEmpty());
}

void TestLiveMediaCommands::captureWritesThePicture()
{
    const QString folder = QDir::current().filePath("shots/today");
    setFolder("FilePath/capturefile", folder);
    QVERIFY(m_grid->play(1, 3));
    commands().capture();
    // The flash answers the click and is up before the simulator has handled the request; the
    // picture file is there only after settling.
    QVERIFY(m_grid->window(1)->captureFlash()->isVisible());
    m_live->simulator().settle();
    const QFileInfoList files = filesIn(folder, "*.jpg");
    QCOMPARE(files.size(), 1);
    QImage picture;
    QVERIFY(picture.load(files.first().filePath()));
    const QColor shown = picture.pixelColor(8, 8);
    const QColor channel = QColor::fromRgba(VellixSim_channelColour(3));
    // JPEG does not keep colours exactly, so the three channel differences are added up and
    // compared with 40: off by 10 in each gives 30 and passes, off by 15 gives 45 and fails.
    const int distance = qAbs(shown.red() - channel.red()) + qAbs(shown.green() - channel.green())
                         + qAbs(shown.blue() - channel.blue());
    QVERIFY2(distance < 40, qPrintable(shown.name() + " against " + channel.name()));
    // The flash goes away some time later, so the check is repeated while events are processed
    // instead of being made once.
    QTRY_VERIFY(!m_grid->window(1)->captureFlash()->isVisible());
}

// The request depends on the kind of grid as well as on the window: 208 in a live grid, 517 in a
// playback grid, and none for a playback inside a live grid.
void TestLiveMediaCommands::captureOnlyWhereThereIsAFrame_data()
{
    QTest::addColumn<bool>("playbackGrid");
    QTest::addColumn<bool>("instantPlayback");
    QTest::addColumn<int>("code"); // 0: nothing posted, no flash
    QTest::newRow("live") << false << false << 208;
    QTest::newRow("instant playback in a live grid") << false << true << 0;
    QTest::newRow("playback grid") << true << true << 517;
}

void TestLiveMediaCommands::captureOnlyWhereThereIsAFrame()
{
    QFETCH(bool, playbackGrid);
    QFETCH(bool, instantPlayback);
    QFETCH(int, code);
    m_grid->playbackGrid = playbackGrid;
    QVERIFY(m_grid->play(1, 2));
    if (instantPlayback)
        m_grid->window(1)->setPlaybackState(true);
    BridgeFixture::clearLog();
    commands().capture();
    // The flash must agree with the requests: shown when one was posted, absent when none was, so
    // that the user is not told of a picture that is not taken.
    QCOMPARE(m_grid->window(1)->captureFlash()->isVisible(), code != 0);
    QCOMPARE(codesPosted(), code ? QList<int>{code} : QList<int>());
    m_live->simulator().settle();
}

void TestLiveMediaCommands::captureThatCannotBeTakenSaysSo_data()
{
    QTest::addColumn<bool>("fromToolBar"); // else the live menu
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    const QString noDevice = QStringLiteral("Capture failed: this window shows no device!");
    const QString offline = QStringLiteral("Capture failed: the device is not online!");
    // The %1 stays open here and is filled in by the test, which builds the path of the folder.
    const QString folder = QStringLiteral("Capture failed: the capture folder %1 cannot be written!");
    // Runs each of the three faults through both entry points, as both have to give the same
    // message.
    for (bool toolBar : {false, true}) {
        const char *path = toolBar ? "tool bar" : "menu";
        QTest::newRow(qPrintable(QStringLiteral("%1, no device").arg(path))) << toolBar << "no device" << noDevice;
        QTest::newRow(qPrintable(QStringLiteral("%1, device offline").arg(path))) << toolBar << "offline" << offline;
        QTest::newRow(qPrintable(QStringLiteral("%1, folder under a file").arg(path)))
            << toolBar << "folder" << folder;
    }
}

void TestLiveMediaCommands::captureThatCannotBeTakenSaysSo()
{
    QFETCH(bool, fromToolBar);
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QString folder = QDir::current().filePath("shots");
    if (fault == "folder") {
        // An ordinary file stands where a folder would be needed, so the folder cannot be created
        // under it. This fails for any user, while a write-protected folder would not stop root.
        QFile blocker(QDir::current().filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        folder = blocker.fileName() + "/shots";
        message = message.arg(folder);
    }
    setFolder("FilePath/capturefile", folder);
    SingleScreen *window = m_grid->window(1);
    // The window plays before the fault is set up, so each row has one reason to fail and the
    // message can be pinned to it.
    QVERIFY(m_grid->play(1, 2));
    if (fault == "no device") {
        PLAYDATA play = window->playData();
        play.deviceId.clear();
        window->setPlayData(play);
    } else if (fault == "offline") {
        VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 0);
    }
    BridgeFixture::clearLog();
    // In place before the command, so that a box opened during the call is seen as well.
    BoxWatcher boxes;

    // The tool bar path enters through the window's own slot, the menu path through the commands.
    if (fromToolBar)
        window->screenShortSlot(1);
    else
        commands().capture();
    QTRY_COMPARE(boxes.texts, QStringList{message});
    QVERIFY(!window->captureFlash()->isVisible());
    QCOMPARE(codesPosted(), QList<int>());
    m_live->simulator().settle();
    // For the folder fault this path lies under a file and cannot be listed, which also counts as
    // empty; for the other two it shows that no picture was left behind.
    QVERIFY(filesIn(folder, "*.jpg").isEmpty());
}

void TestLiveMediaCommands::instantPlaybackToggles()
{
    SingleScreen *window = m_grid->window(1);
    QVERIFY(m_grid->play(1, 2));
    window->setPtzOn(true);
    QSignalSpy ptzOff(m_commands.get(), &LiveMediaCommands::ptzModeSwitchedOff);
    // A fixed second makes the requested range predictable: 80 seconds back from 1700000600 is
    // 1700000520.
    constexpr int64_t now = 1700000600;
    // Brings the simulator's clock, which counts in milliseconds, to the same second as the one
    // given to the commands, so both agree on what the recent past is.
    m_live->simulator().advance((now - VellixSim_now() / 1000) * 1000);
    commands().setClock([] { return now; });
    QByteArray descriptor;
    // The block is copied while the request is being posted, since its buffer need not outlive the
    // call. All 616 bytes are taken, zeros included.
    m_live->bridge()->setPostObserver([&descriptor](const LogicMessage &block, int) {
        if (block.code == 503)
            descriptor = QByteArray(block.text3, 616);
    });
    BridgeFixture::clearLog();

    commands().toggleInstantPlayback();
    // The order matters: the live stream is closed before the playback is opened in the same
    // window.
    QCOMPARE(codesPosted(), (QList<int>{203, 503}));
    // Starts from zeros, then puts three 32-bit words at bytes 0 to 11 and the two 64-bit times at
    // 16 to 31. Bytes 12 to 15 and the rest from 32 on stay zero, so anything left uninitialised
    // in the posted block fails the comparison.
    QByteArray expected(616, '\0');
    const int32_t words[3] = {2, 1, 1};
    const int64_t range[2] = {now - 80, now};
    std::memcpy(expected.data(), words, sizeof words);
    std::memcpy(expected.data() + 16, range, sizeof range);
    QCOMPARE(descriptor, expected);
    QCOMPARE(window->openState(), 1);
    QVERIFY(window->isPlaybackWatchRunning());
    // The test switched PTZ on beforehand, so both the cleared flag and the single signal are due
    // to the toggle.
    QVERIFY(!window->isPtzOn());
    QCOMPARE(ptzOff.count(), 1);
    QCOMPARE(m_grid->tourCalls, QStringList{"leave 1"});
    m_live->simulator().settle();
    QCOMPARE(m_live->windowInfo(window->videoHwnd()).kind, int(VELLIX_SIM_WINDOW_PLAYBACK));

    // The reply marks the window as the grid does; the second toggle ends the playback.
    window->setPlaybackState(true);
    BridgeFixture::clearLog();
    commands().toggleInstantPlayback();
    QCOMPARE(codesPosted(), (QList<int>{505, 502}));
    const QJsonObject control = BridgeFixture::requests(505).first();
    // The control request names the window by its video handle, not by its number in the grid.
    QCOMPARE(control.value("p3").toInt(), window->videoHwnd());
    QCOMPARE(window->openState(), 3);
    m_live->simulator().settle();
    QCOMPARE(m_live->windowInfo(window->videoHwnd()).kind, int(VELLIX_SIM_WINDOW_NONE));
}

void TestLiveMediaCommands::instantPlaybackEndsBackToLive()
{
    SingleScreen *window = m_grid->window(1);
    QVERIFY(m_grid->play(1, 2));
    commands().toggleInstantPlayback();
    m_live->simulator().settle();
    window->setPlaybackState(true);
    // Drops the leave recorded by the toggle, so that the list below holds the calls made on the
    // way back.
    m_grid->tourCalls.clear();
    BridgeFixture::clearLog();

    commands().endInstantPlayback(window);
    // One call does it all: the playback is stopped and closed, and the live stream is requested
    // right after, before any reply.
    QCOMPARE(codesPosted(), (QList<int>{505, 502, 201}));
    // The live video is awaited again: another play stays refused until its reply.
    QCOMPARE(window->openState(), int(GridWindowState::LiveOpenRequested));
    QVERIFY(!window->isPlayback());
    QCOMPARE(m_grid->tourCalls, QStringList{"rejoin 1 at once"});
    m_live->simulator().settle();
    // Settled, the window shows what it had before the playback: a live stream of channel 2.
    const VellixSimWindowInfo info = m_live->windowInfo(window->videoHwnd());
    QCOMPARE(info.kind, int(VELLIX_SIM_WINDOW_LIVE));
    QCOMPARE(info.channel, 2);
}

void TestLiveMediaCommands::instantPlaybackShowsTheRecordersLastSeconds_data()
{
    QTest::addColumn<int>("clockOffset"); // the recorder's clock minus the computer's, seconds
    QTest::newRow("recorder 30 s behind") << -30;
    QTest::newRow("recorder 90 s ahead") << 90;
}

// The last 80 s are the recorder's: a recorder behind has not recorded the
// computer's last seconds, one ahead recorded past them.
void TestLiveMediaCommands::instantPlaybackShowsTheRecordersLastSeconds()
{
    QFETCH(int, clockOffset);
    // Has to come before the alarm below, since that alarm carries the recorder's time and is what
    // makes the offset known.
    QVERIFY(BridgeFixture::configureRecorderClock(clockOffset));
    m_live->simulator().wallSeconds = VellixSim_now() / 1000;
    // An alarm of the recorder tells its time.
    QCOMPARE(VellixSim_injectAlarm(kSimDevices[0].address, kSimDevices[0].port, 3, 2, 1), 1);
    // The alarm must have been handled before the toggle, or the range would be worked out from
    // the computer's clock alone.
    m_live->simulator().settle();
    SingleScreen *window = m_grid->window(1);
    QVERIFY(m_grid->play(1, 2));

    commands().toggleInstantPlayback();
    m_live->simulator().settle();
    const VellixSimWindowInfo info = m_live->windowInfo(window->videoHwnd());
    QCOMPARE(info.kind, int(VELLIX_SIM_WINDOW_PLAYBACK));
    // With the recorder 30 s behind, the playback starts 110 s before the simulator's now; with it
    // 90 s ahead, 10 s after it.
    QCOMPARE(info.position, VellixSim_now() / 1000 + clockOffset - 80);
}

void TestLiveMediaCommands::offlineDeviceChangesNothing()
{
    SingleScreen *window = m_grid->window(1);
    QVERIFY(m_grid->play(1, 1));
    VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 0);
    // Whatever going offline does to the window, it is marked live again, so that the commands
    // fail because of the device and not because the window is dark.
    window->setLiveState(true);
    BridgeFixture::clearLog();

    commands().toggleInstantPlayback();
    // A playback open that could not be posted must leave the window idle; if it stayed in the
    // awaiting state, later plays would be refused with no reply to free it.
    QCOMPARE(window->openState(), 0);
    QVERIFY(!window->isPlaybackWatchRunning());
    QCOMPARE(BridgeFixture::requests(503).size(), 0);

    // The sound cannot be opened either, so neither the window nor the tool bar may show it as on.
    m_commands->volumeSlider()->setValue(40);
    QVERIFY(!window->isSoundOn());
    QVERIFY(!m_grid->toolBar()->isSoundOn());
}

void TestLiveMediaCommands::talk_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<bool>("talkActive");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("talkIndicator"); // the replies set it: only a refusal clears it here
    QTest::newRow("menu") << Command([](LiveMediaCommands &c) { c.toggleTalk(); }) << false << QString() << true;
    QTest::newRow("tool bar") << Command([](LiveMediaCommands &c) { c.setTalk(true); }) << false << QString()
                              << true;
    // The two entry points word the same refusal differently, and the long run of spaces in the
    // tool bar's text is part of what is compared.
    QTest::newRow("menu, another talk open")
        << Command([](LiveMediaCommands &c) { c.toggleTalk(); }) << true
        << "The Talkback is already open, can't turn on the talk,Please shut off the original voice intercom!" << true;
    QTest::newRow("tool bar, another talk open")
        << Command([](LiveMediaCommands &c) { c.setTalk(true); }) << true
        << "The Talkback is already open, can't turn on the talk,                           Please shut off the "
           "original voice intercom!"
        << false;
}

void TestLiveMediaCommands::talk()
{
    QFETCH(Command, command);
    QFETCH(bool, talkActive);
    QFETCH(QString, message);
    QFETCH(bool, talkIndicator);
    m_grid->talkActive = talkActive;
    // Set beforehand so that a change is visible: the refusal from the tool bar has to switch it
    // off, while the other rows have to leave it on.
    m_grid->toolBar()->setTalkOn(true);
    QVERIFY(m_grid->play(1, 3));
    BridgeFixture::clearLog();
    BoxWatcher boxes;

    command(commands());
    m_live->simulator().settle();
    QCOMPARE(m_grid->toolBar()->isTalkOn(), talkIndicator);
    // A refusal ends here: one box, no request, and the talk state below has nothing to show.
    if (talkActive) {
        QTRY_COMPARE(boxes.texts, QStringList{message});
        QCOMPARE(boxes.titles, QStringList{"Alarm"});
        QCOMPARE(codesPosted(), QList<int>());
        return;
    }
    QVERIFY(boxes.texts.isEmpty());
    const QList<QJsonObject> talks = BridgeFixture::requests(701);
    QCOMPARE(talks.size(), 1);
    QCOMPARE(talks.first().value("p1").toInt(), 1);
    // Channel 3 goes out as 2, one less than the number used in the state queries below.
    QCOMPARE(talks.first().value("p2").toInt(), 2);
    int talking = 0;
    m_live->bridge()->getChannelPlayState(QStringLiteral("1"), 3, 0, nullptr, nullptr, nullptr, &talking);
    QCOMPARE(talking, 1);
    // The volume starts at 0, so the 100 expected below must have been written by the query.
    int waynum = 3, handle = m_grid->window(1)->videoHwnd(), volume = 0;
    m_live->bridge()->getVolume(QStringLiteral("1"), &waynum, &handle, &volume);
    QCOMPARE(volume, 100);
}

void TestLiveMediaCommands::talkMenuClosesAnOpenTalk()
{
    SingleScreen *window = m_grid->window(1);
    QVERIFY(m_grid->play(1, 1));
    commands().toggleTalk();
    m_live->simulator().settle();
    // Set by hand, like the tool bar's indicator, because the toggle looks at the window's own
    // state to tell closing from opening.
    window->setTalking(true);
    m_grid->toolBar()->setTalkOn(true);
    // The grid knows a talk is open; the menu closes it all the same.
    m_grid->talkActive = true;
    BridgeFixture::clearLog();

    commands().toggleTalk();
    m_live->simulator().settle();
    // A single close request and no new talk: the window's own talk is checked ahead of the
    // refusal for a talk that is already open.
    QCOMPARE(codesPosted(), QList<int>{702});
    QVERIFY(!window->isTalking());
    QVERIFY(!m_grid->toolBar()->isTalkOn());
    // Starts at 1, so the 0 below must have been written by the query.
    int talking = 1;
    m_live->bridge()->getChannelPlayState(QStringLiteral("1"), 1, 0, nullptr, nullptr, nullptr, &talking);
    QCOMPARE(talking, 0);
}

void TestLiveMediaCommands::talkFromToolBarClosesTheSound_data()
{
    QTest::addColumn<bool>("tourRunning");
    QTest::newRow("no tour") << false;
    QTest::newRow("tour running") << true;
}

void TestLiveMediaCommands::talkFromToolBarClosesTheSound()
{
    QFETCH(bool, tourRunning);
    // The answer is captured by value, so the callback stays valid for as long as the commands
    // keep it.
    m_commands->setTourRunning([tourRunning] { return tourRunning; });
    QVERIFY(m_grid->play(1, 3));
    QVERIFY(m_grid->play(2, 1));
    m_grid->barIndex = 2;
    // Opens the sound on window 2, the one the bar points at; the talk is then started from window
    // 1, so the sound to be closed belongs to another window.
    m_commands->volumeSlider()->setValue(50);
    QVERIFY(m_grid->window(2)->isSoundOn());
    m_grid->toolBar()->setSoundToggled(true);
    m_grid->tourCalls.clear();

    m_grid->barIndex = 1;
    m_commands->setTalk(true);
    // Read without settling first: the sound has to be off by the time setTalk() returns.
    int on = 1;
    m_live->bridge()->getSoundState(nullptr, nullptr, &on, nullptr, nullptr, nullptr, nullptr);
    QCOMPARE(on, 0);
    QVERIFY(!m_grid->window(2)->isSoundOn());
    QVERIFY(!m_grid->toolBar()->isSoundOn());
    QVERIFY(!m_grid->toolBar()->isSoundToggled());
    // In a tour the talking window stays out and the now idle one follows again.
    QCOMPARE(m_grid->tourCalls, tourRunning ? QStringList{"leave 1"} : QStringList());
    // Opening the sound took window 2 out of the tour. It is let back in when a tour is running;
    // without one it stays out, as the row expects.
    QCOMPARE(m_grid->window(2)->tourEnabled(), tourRunning);
    QCOMPARE(BridgeFixture::requests(701).size(), 1);
}

void TestLiveMediaCommands::volumeSliderShowsTheWindowsVolume()
{
    QVERIFY(m_grid->play(2, 1));
    m_grid->barIndex = 2;
    // Gives window 2 sound at volume 35, which the slider has to show once it is opened.
    m_commands->sliderChanged(35);
    // Created after the sound was opened, so it counts signals from here on.
    QSignalSpy soundTouched(m_commands.get(), &LiveMediaCommands::closeVolume);

    // Moving the slider to the window's volume opens or changes no sound.
    m_commands->toggleVolumeSlider(2);
    VolumeSlider *slider = m_commands->volumeSlider();
    QVERIFY(slider->isVisible());
    QCOMPARE(slider->value(), 35);
    QCOMPARE(soundTouched.count(), 0);
    const QRect bar = m_grid->toolBar()->geometry();
    // The slider stands over the right end of the tool bar, overlapping it by 5 pixels. For a bar
    // at (10, 400) that is 200 wide and a slider 100 high, this gives (180, 305).
    QCOMPARE(slider->pos(), QPoint(bar.x() + bar.width() - 30, bar.y() - slider->height() + 5));
    m_commands->toggleVolumeSlider(2);
    QVERIFY(!slider->isVisible());

    // A window without the sound reads 0.
    QVERIFY(m_grid->play(3, 2));
    m_commands->toggleVolumeSlider(3);
    QCOMPARE(slider->value(), 0);
}

void TestLiveMediaCommands::volumeSliderRefusedWhileTalking()
{
    QVERIFY(m_grid->play(1, 1));
    m_grid->talkActive = true;
    // Both indicators are on before the call, as after a click on the button, so the refusal has
    // to take them back.
    m_grid->toolBar()->setSoundOn(true);
    m_grid->toolBar()->setSoundToggled(true);
    BoxWatcher boxes;
    m_commands->toggleVolumeSlider(1);
    QTRY_COMPARE(boxes.texts, QStringList{"The Talkback is already open, can't turn on the audio!"});
    QCOMPARE(boxes.titles, QStringList{"Alarm"});
    QVERIFY(!m_grid->toolBar()->isSoundOn());
    QVERIFY(!m_grid->toolBar()->isSoundToggled());
    QVERIFY(!m_commands->volumeSlider()->isVisible());
}

void TestLiveMediaCommands::soundFollowsTheChannel()
{
    // Windows 1 and 2 show channel 1 (main and sub stream), window 3 channel 2.
    QVERIFY(m_grid->play(1, 1, 0));
    QVERIFY(m_grid->play(2, 1, 1));
    QVERIFY(m_grid->play(3, 2));
    m_grid->barIndex = 2;

    m_commands->volumeSlider()->setValue(60);
    int kind = 0, on = 0, channel = 0, handle = 0;
    QString deviceId;
    m_live->bridge()->getSoundState(&kind, nullptr, &on, &deviceId, &channel, &handle, nullptr);
    QCOMPARE(on, 1);
    QCOMPARE(channel, 1);
    QCOMPARE(handle, m_grid->window(2)->videoHwnd());
    // The sound belongs to the channel: window 1 shows the same channel in its other stream and is
    // marked too, although the handle in use is that of window 2.
    QCOMPARE(m_grid->window(1)->isSoundOn(), true);
    QCOMPARE(m_grid->window(2)->isSoundOn(), true);
    QCOMPARE(m_grid->window(3)->isSoundOn(), false);
    QVERIFY(m_grid->toolBar()->isSoundOn());
    QCOMPARE(m_grid->toolBar()->index(), 2);
    // The window the sound was opened from leaves the tour; window 1 is marked but makes no such
    // call.
    QCOMPARE(m_grid->tourCalls, QStringList{"leave 2"});

    // The pointer moves to the other window of the channel: the sound follows it.
    m_grid->barIndex = 1;
    m_commands->volumeSlider()->setValue(40);
    m_live->bridge()->getSoundState(&kind, nullptr, &on, &deviceId, &channel, &handle, nullptr);
    QCOMPARE(on, 1);
    QCOMPARE(handle, m_grid->window(1)->videoHwnd());

    // From here on the calls are those of switching the sound off.
    m_grid->tourCalls.clear();
    // Volume 0 closes the sound instead of playing it silently, and clears the mark on both
    // windows of the channel, each of which then rejoins the tour.
    m_commands->volumeSlider()->setValue(0);
    m_live->bridge()->getSoundState(&kind, nullptr, &on, &deviceId, &channel, &handle, nullptr);
    QCOMPARE(on, 0);
    QCOMPARE(m_grid->window(1)->isSoundOn(), false);
    QCOMPARE(m_grid->window(2)->isSoundOn(), false);
    QVERIFY(!m_grid->toolBar()->isSoundOn());
    QCOMPARE(m_grid->tourCalls, (QStringList{"rejoin 1", "rejoin 2"}));
}

void TestLiveMediaCommands::soundTakenOverByAnotherChannel()
{
    QVERIFY(m_grid->play(1, 1));
    QVERIFY(m_grid->play(3, 2));
    m_grid->barIndex = 3;
    m_commands->volumeSlider()->setValue(30);
    QVERIFY(m_grid->window(3)->isSoundOn());
    // Having the sound keeps window 3 out of the tour, which is what the last check of this test
    // expects to be undone.
    QVERIFY(!m_grid->window(3)->tourEnabled());
    QSignalSpy closed(m_commands.get(), &LiveMediaCommands::closeVolume);

    m_grid->barIndex = 1;
    m_commands->volumeSlider()->setValue(50);
    // One signal for the old sound being closed; the new one is opened on channel 1 by the same
    // slider move.
    QCOMPARE(closed.count(), 1);
    int kind = 0, on = 0, channel = 0, handle = 0;
    QString deviceId;
    m_live->bridge()->getSoundState(&kind, nullptr, &on, &deviceId, &channel, &handle, nullptr);
    QCOMPARE(on, 1);
    QCOMPARE(channel, 1);
    QVERIFY(m_grid->window(1)->isSoundOn());
    QVERIFY(!m_grid->window(3)->isSoundOn());
    // Window 3 does nothing else by hand: it follows a tour again.
    QVERIFY(m_grid->window(3)->tourEnabled());
}

// Creates an application object, which the widgets, the message boxes and the waiting checks need.
QTEST_MAIN(TestLiveMediaCommands)
#include "tst_live_media_commands.moc"
