/*
 * Drives the playback control bar without a player behind it: each test builds a bar on a bare
 * owner widget, calls its slots or clicks its buttons, and reads back the label, images, slider
 * and page. The volume tests count volumeChanged through a spy, which has to be attached after the
 * starting volume is set, or that change would be counted too. The last test plays the owner's
 * part, answering the bar's signals with setPlayStatus() while the click is still being handled.
 * Where the bar is a local, it is declared after its owner and so destroyed before it.
 */
#include "playback/PlayCtrlBar.h"
#include "playback/PlayerRules.h"
#include "widgets/WidgetSetup.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

class TestPlayCtrlBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initWidgetResources(); }
    void speedLabel_data();
    void speedLabel();
    void wheelVolume_data();
    void wheelVolume();
    void resetEmitsVolumeZero();
    void sliderAtZeroMutes();
    void soundButtonToggles();
    void clickedPageWinsOverOwner_data();
    void clickedPageWinsOverOwner();
};

void TestPlayCtrlBar::speedLabel_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("label");
    // Code 25 is the middle, "0"; the four codes below it count down to "-4" and the four above it
    // up to "4". The last four codes are not in the scale and fall back to "0", even 24, which
    // lies next to a valid one.
    const QList<QPair<int, const char *>> rows = {{1, "-4"},  {3, "-3"},  {6, "-2"},  {12, "-1"}, {25, "0"},
                                                  {50, "1"},  {75, "2"},  {100, "3"}, {125, "4"}, {0, "0"},
                                                  {24, "0"},  {150, "0"}, {-1, "0"}};
    for (const auto &row : rows)
        QTest::addRow("%d", row.first) << row.first << QString::fromLatin1(row.second);
}

void TestPlayCtrlBar::speedLabel()
{
    QFETCH(int, code);
    QFETCH(QString, label);
    QWidget owner;
    PlayCtrlBar bar(&owner);
    bar.onSlotSpeedValue(code);
    QCOMPARE(bar.speedLabelText(), label);
}

void TestPlayCtrlBar::wheelVolume_data()
{
    QTest::addColumn<bool>("sliderShown");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("expected");
    // One wheel notch of 120 moves the volume by 5, so 40 becomes 45. Near the ends the result is
    // clamped: 98 + 5 stops at 100 and 3 - 5 at 0.
    QTest::newRow("up") << true << 40 << 120 << 45;
    QTest::newRow("down") << true << 40 << -120 << 35;
    QTest::newRow("top stays") << true << 100 << 120 << 100;
    QTest::newRow("near top clamps") << true << 98 << 120 << 100;
    QTest::newRow("bottom stays") << true << 0 << -120 << 0;
    QTest::newRow("near bottom clamps") << true << 3 << -120 << 0;
    QTest::newRow("hidden slider ignores") << false << 40 << 120 << 40;
}

void TestPlayCtrlBar::wheelVolume()
{
    QFETCH(bool, sliderShown);
    QFETCH(int, start);
    QFETCH(int, delta);
    QFETCH(int, expected);
    QWidget owner;
    owner.resize(400, 300);
    // On the heap here, since the owner deletes its child widgets when it goes out of scope.
    auto *bar = new PlayCtrlBar(&owner);
    bar->setGeometry(0, 255, 400, 45);
    // The owner must be on screen first: a child of a hidden window does not count as visible, and
    // a hidden slider ignores the wheel.
    owner.show();
    bar->volumeSlider()->setValue(start);
    bar->volumeSlider()->setVisible(sliderShown);
    bar->onSlotChangeVolume(delta);
    QCOMPARE(bar->volumeSlider()->value(), expected);
}

void TestPlayCtrlBar::resetEmitsVolumeZero()
{
    QWidget owner;
    PlayCtrlBar bar(&owner);
    bar.volumeSlider()->setValue(60);
    QCOMPARE(bar.soundImage(), QStringLiteral(":/playCtrlBar/volume"));
    // Moves the label off "0", so that the "0" checked after the stop proves a reset.
    bar.onSlotSpeedValue(50);
    QSignalSpy volume(&bar, &PlayCtrlBar::volumeChanged);
    bar.setPlayStatus(true);
    QCOMPARE(bar.playPage(), 1);
    QCOMPARE(volume.count(), 0);
    // Leaving the playing state resets the bar as a whole: page 0, speed "0", the muted image, and
    // a single volumeChanged carrying 0.
    bar.setPlayStatus(false);
    QCOMPARE(volume.count(), 1);
    QCOMPARE(volume.first().first().toInt(), 0);
    QCOMPARE(bar.playPage(), 0);
    QCOMPARE(bar.speedLabelText(), QStringLiteral("0"));
    QCOMPARE(bar.soundImage(), QStringLiteral(":/playCtrlBar/sound-close"));
    QVERIFY(!bar.volumeSlider()->isVisible());
}

void TestPlayCtrlBar::sliderAtZeroMutes()
{
    QWidget owner;
    PlayCtrlBar bar(&owner);
    bar.volumeSlider()->setValue(30);
    // Attached after the slider was set to 30, so only the step to 0 is counted.
    QSignalSpy volume(&bar, &PlayCtrlBar::volumeChanged);
    bar.volumeSlider()->setValue(0);
    QCOMPARE(volume.count(), 1);
    QCOMPARE(volume.first().first().toInt(), 0);
    QCOMPARE(bar.soundImage(), QStringLiteral(":/playCtrlBar/sound-close"));
    // Clearing the flag brings the volume image back although the slider still stands at 0.
    bar.setSoundMuteFlag(false);
    QCOMPARE(bar.soundImage(), QStringLiteral(":/playCtrlBar/volume"));
}

void TestPlayCtrlBar::soundButtonToggles()
{
    QWidget owner;
    owner.resize(400, 300);
    auto *bar = new PlayCtrlBar(&owner);
    bar->setGeometry(0, 255, 400, 45);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QVERIFY(!bar->volumeSlider()->isVisible());
    bar->button(PlayCtrlBar::Sound)->click();
    QVERIFY(bar->volumeSlider()->isVisible());
    // Directly above the bar, which sits at the bottom of the window.
    QCOMPARE(bar->volumeSlider()->geometry().bottom() + 1, bar->y());
    bar->button(PlayCtrlBar::Sound)->click();
    QVERIFY(!bar->volumeSlider()->isVisible());
}

void TestPlayCtrlBar::clickedPageWinsOverOwner_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("ownerPlaying");
    QTest::addColumn<int>("page");
    // The page a button chooses beats the owner's answer: Play gives page 1 though the owner
    // reports false. Speed chooses no page, so there the owner's true gives page 1.
    QTest::newRow("play, owner resets") << int(PlayCtrlBar::Play) << false << 1;
    QTest::newRow("pause, owner shows pause") << int(PlayCtrlBar::Pause) << true << 0;
    QTest::newRow("stop, owner shows pause") << int(PlayCtrlBar::Stop) << true << 0;
    QTest::newRow("step, owner shows pause") << int(PlayCtrlBar::Step) << true << 0;
    QTest::newRow("speed keeps the owner's page") << int(PlayCtrlBar::SpeedAdd) << true << 1;
}

void TestPlayCtrlBar::clickedPageWinsOverOwner()
{
    QFETCH(int, button);
    QFETCH(bool, ownerPlaying);
    QFETCH(int, page);
    QWidget owner;
    PlayCtrlBar bar(&owner);
    int emitted = 0;
    // Runs inside click(), as the connections are direct, so the owner's answer arrives before the
    // click has finished. The bar must end on the right page all the same.
    auto ownerAnswer = [&] {
        ++emitted;
        bar.setPlayStatus(ownerPlaying);
    };
    connect(&bar, &PlayCtrlBar::onSignalStart, this, ownerAnswer);
    connect(&bar, &PlayCtrlBar::onSignalPause, this, ownerAnswer);
    connect(&bar, &PlayCtrlBar::onSignalStop, this, ownerAnswer);
    connect(&bar, &PlayCtrlBar::onSignalPrev, this, ownerAnswer);
    connect(&bar, &PlayCtrlBar::onSignalSpeedAdd, this, ownerAnswer);
    bar.button(PlayCtrlBar::Button(button))->click();
    // All five signals share the counter, so 1 means the click raised just one of them, once.
    QCOMPARE(emitted, 1);
    QCOMPARE(bar.playPage(), page);
}

QTEST_MAIN(TestPlayCtrlBar)
#include "tst_play_ctrl_bar.moc"
