/*
 * Drives the file player through its control bar and compares the result with what the simulator
 * reports for the same window. init() records a file and shows a fresh player; a test then clicks
 * buttons, moves simulated time with advance(), and checks window state, picture, bar and sound.
 * Save As tests look at the copied files and the questions asked on the way. The last tests use
 * VideoDisplayWidget, which has a file player of its own and must finish closing a live preview
 * before a file starts.
 */
#include "core/CCommon.h"
#include "playback/DownloadProgressDialog.h"
#include "playback/EventRealvideoWidget.h"
#include "playback/PlayCtrlBar.h"
#include "playback/PlayFileVideoWidget.h"
#include "playback/PlayerVideoArea.h"
#include "playback/VideoDisplayWidget.h"
#include "players_fixture.h"
#include "save_dialog_fixture.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

class TestFilePlayer : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() before and cleanup() after each test and each data row, so no player
    // state carries over.
    void init();
    void cleanup();
    void playsWhatTheSimulatorRecorded();
    void pauseHoldsAndStepMoves();
    void speedShowsOnTheBar();
    void endOfFileResetsTheBar();
    void missingFileKeepsThePlayButton();
    void fileWithoutTypeIsRefused();
    void volumeOpensTheSound();
    void volumeWhileStoppedResetsTheBar();
    void saveAsCopiesUnderTheChannelName();
    void saveAsOverExistingAsks_data();
    void saveAsOverExistingAsks();
    void saveAsDialogAsksOnlyAboutTheRealTarget();
    void playModeSelectsPage_data();
    void playModeSelectsPage();
    void dialogPlaysAFile();
    void secondFileWaitsForTheClose();

private:
    // Asks the video area on each call instead of keeping a copy; valid only between init() and
    // cleanup().
    int handle() { return m_player->videoArea()->handle(); }
    void startPlaying();

    std::unique_ptr<PlayersFixture> m_fixture;
    std::unique_ptr<QWidget> m_top;
    // Owned by m_top as its parent widget, so it must not be deleted separately.
    PlayFileVideoWidget *m_player = nullptr;
    QString m_file;
};

void TestFilePlayer::init()
{
    m_fixture = std::make_unique<PlayersFixture>();
    // The recording is for channel 2; playsWhatTheSimulatorRecorded() reads that number back
    // through the player.
    m_file = m_fixture->recordFile(QDir::current().filePath("downfile"), 2, 20);
    QVERIFY(!m_file.isEmpty());
    m_top = std::make_unique<QWidget>();
    m_top->resize(400, 345);
    m_player = new PlayFileVideoWidget(m_top.get());
    m_player->setGeometry(0, 0, 400, 345);
    m_top->show();
    // Later tests grab the area's picture and check the slider's visibility, which need a window
    // that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_top.get()));
}

void TestFilePlayer::cleanup()
{
    // The widgets go first, while the fixture they play through still exists; the pointer is
    // cleared because the player died with its parent.
    m_top.reset();
    m_player = nullptr;
    m_fixture.reset();
}

void TestFilePlayer::startPlaying()
{
    // A failing check returns from this helper only; the calling test carries on.
    QVERIFY(m_player->setFile(m_file));
    m_player->ctrlBar()->button(PlayCtrlBar::Play)->click();
    // The sink may appear after the click has returned, so wait for it before a test goes on.
    QTRY_VERIFY(PlayersFixture::sinkOf(m_player->videoArea()));
}

void TestFilePlayer::playsWhatTheSimulatorRecorded()
{
    QVERIFY(m_player->setFile(m_file));
    // Type, device and channel are known from setFile() alone, before Play is clicked.
    QCOMPARE(m_player->fileType(), 1);
    QCOMPARE(m_player->deviceId(), 1);
    QCOMPARE(m_player->channel(), 2);
    m_player->ctrlBar()->button(PlayCtrlBar::Play)->click();
    // Page 1 is shown while playing, page 0 while paused or stopped.
    QCOMPARE(m_player->ctrlBar()->playPage(), 1);
    const VellixSimWindowInfo info = PlayersFixture::windowInfo(handle());
    QCOMPARE(info.kind, int(VELLIX_SIM_WINDOW_FILE));
    QCOMPARE(info.channel, 2);
    QCOMPARE(QString::fromUtf8(info.file), m_file);
    // Playback begins 80 seconds before the fixture's current time: 60 plus the 20 passed to
    // recordFile().
    QCOMPARE(info.position, PlayersFixture::now() - 60 - 20);

    // The area shows the simulator's picture of the recording at that position.
    PlayerVideoArea *area = m_player->videoArea();
    // The picture is requested at the area's own size so that the two images can be compared pixel
    // by pixel.
    const QImage expected = PlayersFixture::simulatorPicture(handle(), area->size());
    QVERIFY(!expected.isNull());
    // Repainting runs through the event loop, so the comparison is retried until it matches or
    // times out.
    QTRY_COMPARE(PlayersFixture::grabOf(area), expected);
    m_fixture->advance(3000);
    QCOMPARE(PlayersFixture::windowInfo(handle()).position, info.position + 3);
    const QImage later = PlayersFixture::simulatorPicture(handle(), area->size());
    // Shows that the picture depends on the position; otherwise an area stuck on the first frame
    // would pass the next check.
    QVERIFY(later != expected);
    QTRY_COMPARE(PlayersFixture::grabOf(area), later);
}

void TestFilePlayer::pauseHoldsAndStepMoves()
{
    startPlaying();
    m_fixture->advance(2000);
    m_player->ctrlBar()->button(PlayCtrlBar::Pause)->click();
    QCOMPARE(m_player->ctrlBar()->playPage(), 0);
    const VellixSimWindowInfo paused = PlayersFixture::windowInfo(handle());
    QCOMPARE(paused.paused, 1);
    // A snapshot must still be available while paused.
    QVERIFY(!m_player->videoArea()->snapshot().isNull());
    // Taken before time moves on, so the comparison after five seconds can reveal a picture that
    // did not hold.
    const QImage held = PlayersFixture::simulatorPicture(handle(), m_player->videoArea()->size());
    m_fixture->advance(5000);
    QCOMPARE(PlayersFixture::windowInfo(handle()).position, paused.position);
    // The paused picture holds still, and the area shows it.
    QCOMPARE(PlayersFixture::simulatorPicture(handle(), m_player->videoArea()->size()), held);
    QTRY_COMPARE(PlayersFixture::grabOf(m_player->videoArea()), held);

    // A step is one frame (a tenth of a second): ten of them move the recording time one second.
    for (int frame = 0; frame < 10; ++frame)
        m_player->ctrlBar()->button(PlayCtrlBar::Step)->click();
    QCOMPARE(PlayersFixture::windowInfo(handle()).step, 1);
    QCOMPARE(PlayersFixture::windowInfo(handle()).position, paused.position + 1);
    QCOMPARE(m_player->ctrlBar()->speedLabelText(), QStringLiteral("0"));
    const QImage stepped = PlayersFixture::simulatorPicture(handle(), m_player->videoArea()->size());
    QTRY_COMPARE(PlayersFixture::grabOf(m_player->videoArea()), stepped);

    // Play returns to normal speed from the step.
    m_player->ctrlBar()->button(PlayCtrlBar::Play)->click();
    QCOMPARE(PlayersFixture::windowInfo(handle()).step, 0);
    m_fixture->advance(2000);
    // One second from the ten steps plus two seconds of normal play make three.
    QCOMPARE(PlayersFixture::windowInfo(handle()).position, paused.position + 3);
}

void TestFilePlayer::speedShowsOnTheBar()
{
    startPlaying();
    PlayCtrlBar *bar = m_player->ctrlBar();
    bar->button(PlayCtrlBar::SpeedAdd)->click();
    QCOMPARE(PlayersFixture::windowInfo(handle()).speed, 50);
    QCOMPARE(bar->speedLabelText(), QStringLiteral("1"));
    // Two clicks, because the first only undoes the SpeedAdd above; the second goes below normal,
    // from 50 down to 12 in all.
    bar->button(PlayCtrlBar::SpeedSub)->click();
    bar->button(PlayCtrlBar::SpeedSub)->click();
    QCOMPARE(PlayersFixture::windowInfo(handle()).speed, 12);
    QCOMPARE(bar->speedLabelText(), QStringLiteral("-1"));
}

void TestFilePlayer::endOfFileResetsTheBar()
{
    startPlaying();
    PlayCtrlBar *bar = m_player->ctrlBar();
    // Moves the label to "1", so that the "0" checked after the end proves a reset.
    bar->button(PlayCtrlBar::SpeedAdd)->click();
    QCOMPARE(bar->playPage(), 1);
    m_fixture->advance(15000);
    // 516 closed the play, the bar shows the play button and the picture is gone.
    QCOMPARE(PlayersFixture::windowInfo(handle()).kind, int(VELLIX_SIM_WINDOW_NONE));
    QCOMPARE(bar->playPage(), 0);
    QCOMPARE(bar->speedLabelText(), QStringLiteral("0"));
    // The sink is removed with the picture, possibly a little after the play has closed.
    QTRY_VERIFY(!PlayersFixture::sinkOf(m_player->videoArea()));
}

void TestFilePlayer::missingFileKeepsThePlayButton()
{
    BoxAnswerer boxes;
    QVERIFY(m_player->setFile(m_file));
    // Removed only after setFile() has accepted it, so the check under test is the one made by
    // Play.
    QVERIFY(QFile::remove(m_file));
    m_player->ctrlBar()->button(PlayCtrlBar::Play)->click();
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("File is not exists!")});
    QTRY_COMPARE(m_player->ctrlBar()->playPage(), 0);
    QCOMPARE(PlayersFixture::windowInfo(handle()).kind, int(VELLIX_SIM_WINDOW_NONE));
}

void TestFilePlayer::fileWithoutTypeIsRefused()
{
    BoxAnswerer boxes;
    QVERIFY(m_player->setFile(m_file));
    const QString broken = QDir::current().filePath("3_0_broken.dav");
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(100, 'x') + QByteArray("VXDAV1", 6) + QByteArray(10, '\0'));
    // Closing flushes the 116 bytes to disk; setFile() could otherwise see an empty file.
    file.close();
    QVERIFY(!m_player->setFile(broken));
    QCOMPARE(boxes.texts.size(), 1);
    // An empty path gets the same message as a missing file.
    QVERIFY(!m_player->setFile(QString()));
    QCOMPARE(boxes.texts.last(), QStringLiteral("File is not exists!"));
    // Play no longer reaches the earlier file either.
    m_player->ctrlBar()->button(PlayCtrlBar::Play)->click();
    // The third box comes from Play: a refused setFile() also drops the file that was accepted
    // first.
    QCOMPARE(boxes.texts.size(), 3);
    QCOMPARE(PlayersFixture::windowInfo(handle()).kind, int(VELLIX_SIM_WINDOW_NONE));
}

void TestFilePlayer::volumeOpensTheSound()
{
    startPlaying();
    PlayCtrlBar *bar = m_player->ctrlBar();
    bar->button(PlayCtrlBar::Sound)->click();
    QVERIFY(bar->volumeSlider()->isVisible());
    // Moving the slider is what opens the sound; clicking the Sound button only brought the slider
    // up.
    bar->volumeSlider()->setValue(40);
    int kind = 0;
    int on = 0;
    int window = 0;
    int channel = 0;
    QString device;
    // Results come back through pointers, and nullptr marks a value this test does not need.
    m_fixture->bridge()->getSoundState(&kind, nullptr, &on, &device, &channel, &window, nullptr);
    QCOMPARE(on, 1);
    // The sound must belong to this player's window.
    QCOMPARE(window, handle());
    int volume = 0;
    int hwnd = handle();
    int wanted = 2;
    m_fixture->bridge()->getVolume(QStringLiteral("1"), &wanted, &hwnd, &volume);
    QCOMPARE(volume, 40);
    QCOMPARE(bar->soundImage(), QStringLiteral(":/playCtrlBar/volume"));

    // Stop closes the sound and shows it muted.
    bar->button(PlayCtrlBar::Stop)->click();
    m_fixture->bridge()->getSoundState(&kind, nullptr, &on, &device, &channel, &window, nullptr);
    QCOMPARE(on, 0);
    QCOMPARE(bar->soundImage(), QStringLiteral(":/playCtrlBar/sound-close"));
}

void TestFilePlayer::volumeWhileStoppedResetsTheBar()
{
    QVERIFY(m_player->setFile(m_file));
    PlayCtrlBar *bar = m_player->ctrlBar();
    bar->button(PlayCtrlBar::Sound)->click();
    bar->volumeSlider()->setValue(30);
    // Without a running play the 30 is not kept: the slider falls back to 0 and hides, and the
    // sound stays off.
    QCOMPARE(bar->volumeSlider()->value(), 0);
    QVERIFY(!bar->volumeSlider()->isVisible());
    int on = 0;
    m_fixture->bridge()->getSoundState(nullptr, nullptr, &on, nullptr, nullptr, nullptr, nullptr);
    QCOMPARE(on, 0);
}

void TestFilePlayer::saveAsCopiesUnderTheChannelName()
{
    QVERIFY(m_player->setFile(m_file));
    // The target folder is made first, so the copy has somewhere to go.
    QVERIFY(QDir::current().mkpath("out"));
    // Stands in for the file dialog. Only the exact filter text yields a path, so a changed filter
    // would leave the expected copy missing.
    m_player->setSaveNameChooser([](QWidget *, const QString &defaultName, const QString &filter) {
        Q_UNUSED(defaultName)
        return filter == QStringLiteral("Save Video Files (*.dav)") ? QDir::current().filePath("out/clip.dav")
                                                                     : QString();
    });
    // Connected before the click, or a signal sent during it would be missed.
    QSignalSpy updated(m_player, &PlayFileVideoWidget::signalUpdateList);
    m_player->ctrlBar()->button(PlayCtrlBar::SaveAs)->click();
    QTRY_COMPARE(updated.count(), 1);
    // The chosen name gets a prefix of device and channel less one: device 1, channel 2 and
    // "clip.dav" become "1_1_clip.dav".
    QFile copy(QDir::current().filePath("out/1_1_clip.dav"));
    QFile source(m_file);
    QVERIFY(copy.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), source.readAll());
}

void TestFilePlayer::saveAsOverExistingAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("yes") << "Yes" << true;
    QTest::newRow("no") << "No" << false;
}

void TestFilePlayer::saveAsOverExistingAsks()
{
    QFETCH(QString, answer);
    QFETCH(bool, replaced);
    QVERIFY(m_player->setFile(m_file));
    // This is the name "old.dav" turns into once prefixed, so the copy meets an existing file.
    const QString existing = QDir::current().filePath("1_1_old.dav");
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();
    m_player->setSaveNameChooser(
        [](QWidget *, const QString &, const QString &) { return QDir::current().filePath("old.dav"); });
    BoxAnswerer boxes(answer);
    QSignalSpy ended(m_player->progressDialog(), &DownloadProgressDialog::copyEnded);
    m_player->ctrlBar()->button(PlayCtrlBar::SaveAs)->click();
    QCOMPARE(boxes.texts.size(), 1);
    // After "No" there is no copy to wait for.
    if (replaced)
        QTRY_COMPARE(ended.count(), 1);
    // "old" is three bytes long, so any other size means the recording has replaced it.
    QCOMPARE(QFileInfo(existing).size() != 3, replaced);
}

void TestFilePlayer::saveAsDialogAsksOnlyAboutTheRealTarget()
{
    QVERIFY(m_player->setFile(m_file));
    // The typed name exists; the copy's own name, "1_1_clip.dav", does not.
    const QString typed = QDir::current().filePath("clip.dav");
    QFile file(typed);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();
    QSignalSpy ended(m_player->progressDialog(), &DownloadProgressDialog::copyEnded);
    // Answers "No" if a question does come up, though none is expected because the prefixed name
    // is free.
    SaveDialogHand hand(typed, QStringLiteral("No"));
    // No name chooser is set in this test, so the click opens the save dialog itself.
    QTest::mouseClick(m_player->ctrlBar()->button(PlayCtrlBar::SaveAs), Qt::LeftButton);
    QVERIFY(hand.dialogSeen);
    QCOMPARE(hand.boxTexts, QStringList());
    QTRY_COMPARE(ended.count(), 1);
    QVERIFY(QFileInfo::exists(QDir::current().filePath("1_1_clip.dav")));
    // Still the three bytes of "old": the typed file was left alone.
    QCOMPARE(QFileInfo(typed).size(), qint64(3));
}

void TestFilePlayer::playModeSelectsPage_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("page");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("2") << 2 << 2;
    // Modes outside 0 to 2 fall back to page 0.
    QTest::newRow("3") << 3 << 0;
    QTest::newRow("-1") << -1 << 0;
}

void TestFilePlayer::playModeSelectsPage()
{
    QFETCH(int, mode);
    QFETCH(int, page);
    VideoDisplayWidget dialog;
    // Starts from page 2, so that an expected page 0 must come from the second call and not from
    // the initial state.
    dialog.setPlayMode(2);
    dialog.setPlayMode(mode);
    QCOMPARE(dialog.currentPage(), page);
}

void TestFilePlayer::dialogPlaysAFile()
{
    VideoDisplayWidget dialog;
    dialog.setPlayMode(2);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.playLocalFile(m_file);
    QVERIFY(dialog.isRunning());
    // The dialog's own player, not m_player; the area stays valid after closing because the dialog
    // lives until the test ends.
    PlayerVideoArea *area = dialog.filePlayer()->videoArea();
    QCOMPARE(PlayersFixture::windowInfo(area->handle()).kind, int(VELLIX_SIM_WINDOW_FILE));
    QTRY_COMPARE(PlayersFixture::grabOf(area),
                 PlayersFixture::simulatorPicture(area->handle(), area->size()));
    dialog.closeButton()->click();
    QVERIFY(!dialog.isVisible());
    // Closing must end the play as well as hide the dialog.
    QVERIFY(!dialog.isRunning());
    QCOMPARE(PlayersFixture::windowInfo(area->handle()).kind, int(VELLIX_SIM_WINDOW_NONE));
}

void TestFilePlayer::secondFileWaitsForTheClose()
{
    const QString second = m_fixture->recordFile(QDir::current().filePath("second"), 3, 20);
    QVERIFY(!second.isEmpty());
    VideoDisplayWidget dialog;
    dialog.setPlayMode(0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // A live preview whose close (203) has not been reported yet.
    dialog.previewChannel(1, 1);
    // Lets the outstanding replies arrive, so the preview is really running before it is stopped.
    m_fixture->simulator().settle();
    QVERIFY(dialog.isRunning());
    dialog.livePane()->stopRealVideo();
    dialog.setPlayMode(2);
    // Requested while the preview's close is still pending: the file must be remembered, not
    // started and not lost.
    dialog.playLocalFile(second);
    PlayerVideoArea *area = dialog.filePlayer()->videoArea();
    QCOMPARE(PlayersFixture::windowInfo(area->handle()).kind, int(VELLIX_SIM_WINDOW_NONE));
    // The 203 reply reports the close and the file starts.
    m_fixture->simulator().settle();
    QCOMPARE(PlayersFixture::windowInfo(area->handle()).kind, int(VELLIX_SIM_WINDOW_FILE));
    // The path shows that the waiting request was for the second recording.
    QCOMPARE(QString::fromUtf8(PlayersFixture::windowInfo(area->handle()).file), second);
}

// Creates the application object that widgets need. The .moc file is included because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TestFilePlayer)
#include "tst_file_player.moc"
