// The PTZ panel against the simulated device: the requests of the pad, the lens
// rows, the speed slider and 3D positioning, and the presets of a channel.

#include "ptz_fixture.h"

#include "db/PresetPointDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "live/CruiseRouteTable.h"
#include "live/PTZStatusButton.h"
#include "live/PTZTabWidget.h"
#include "live/PointPatroWidget.h"
#include "live/PtzOperateWidget.h"
#include "live/PtzTourService.h"
#include "live/Slider.h"
#include "live/StepSliderWidget.h"
#include "widgets/IrRegularButton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Channel keys are text: this one ends in the channel, 02, and "000103" below is channel 3 of the
// same device. Requests carry the channel counted from zero, so a request for Gate has 1 in p2.
// The tour service takes the same key as the number 102.
const QString Gate = QStringLiteral("000102"); // channel 2 of device 1

// Sends the press alone, so a test can change the selection, the speed or the stream while the
// button is still held, and call release() afterwards.
void press(QWidget *button)
{
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

void release(QWidget *button)
{
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

// The requests' fields that the device reads, one text per request.
QStringList fields(const QList<QJsonObject> &requests, const QStringList &keys)
{
    QStringList lines;
    for (const QJsonObject &request : requests) {
        QStringList values;
        for (const QString &key : keys)
            values << request.value(key).toVariant().toString();
        // A number and a string both become text, and a key that a request lacks becomes an empty
        // text between its separators. With the keys p1 and p2, a request holding 3 and 1 gives "3
        // 1", so one string comparison checks all the chosen fields and their order.
        lines << values.join(QLatin1Char(' '));
    }
    return lines;
}

// Puts the text in the box without key events and leaves the current item as it was, so text and
// item can disagree. QComboBox ignores the call unless it is editable, which is why the tests
// select a channel first.
void typeName(PtzOperateWidget &panel, const QString &name)
{
    panel.presetBox()->setEditText(name);
}

// Types into the preset box over whatever it shows, as the operator does.
void typeOver(PtzOperateWidget &panel, const QString &name)
{
    QLineEdit *edit = panel.presetBox()->lineEdit();
    // Real key events make the line edit emit textEdited, which setEditText() does not. The box
    // must be editable here too, since otherwise lineEdit() is null.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, name);
}

void clickOn(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

// Plants a preset of device 1 as if it had been set earlier. The tests check the bridge's model
// and the rows in the database separately, so a preset missing from either would make their
// starting counts wrong. Nothing is sent to the device.
void storePresetInModelAndFile(CCommon *bridge, int number, const QString &name, int waynum)
{
    PRESETPOINT preset;
    preset.presetPointId = number;
    preset.name = name;
    preset.myDevice = 1;
    preset.waynum = waynum;
    bridge->addPresetPoint(preset);
    PresetPointDatabase store;
    store.connectSqlite();
    store.addPresetPoint(preset);
    store.disconnectSqlite();
}

} // namespace

// Qt Test runs the private slots in the order declared here and calls a test once per row of the
// slot with the same name plus _data. Every test creates its PtzFixture before its panels, so the
// panels are destroyed first, while the bridge and simulator they use still exist. Most tests then
// select a channel, clear the request log, operate the controls and compare requests, stored rows
// and the state of the panel.
class PtzPanelTest : public QObject
{
    Q_OBJECT

private slots:
    void padPressAndReleaseSendStartThenStop_data();
    void padPressAndReleaseSendStartThenStop();
    void releaseStopsEvenWhenPlayingEndedWhileHeld();
    void pressRefusedByThePlayCheckSendsNothing();
    void releaseStopsThePressedChannelAtThePressedSpeed();
    void lensRowsSendTheirGroup_data();
    void lensRowsSendTheirGroup();
    void speedSliderStoresThePagesSpeedOnly();
    void position3DSendsTheLastPressPosition();
    void presetNumbering_data();
    void presetNumbering();
    void presetNames_data();
    void presetNames();
    void setOnAnOfflineDeviceStoresNothing();
    void goToOnlyForAStoredNameAndNumber();
    void deleteRemovesPresetAndItsSteps();
    void deleteTakesThePresetTheBoxNames_data();
    void deleteTakesThePresetTheBoxNames();
    void enterKeepsATypedNameForSet();
    void deleteRefusedWhileItsPathTours();
    void failedDeleteKeepsThePreset();
    void unknownChannelLeavesNoChannelState_data();
    void unknownChannelLeavesNoChannelState();
    void goToBringsTheHeadBack();
    void deletedDeviceLeavesTheChannelControls();
    void tabHeaderSwitchesThePages();
    void setWritesThePresetLogRow();
};

// Buttons are numbered row by row from the top left, while the direction is the code sent in p1,
// and the two orders differ: button 0 sends 5 and button 1 sends 1. Direction 0 marks the centre,
// which must send nothing.
void PtzPanelTest::padPressAndReleaseSendStartThenStop_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("direction");
    QTest::newRow("left-up") << 0 << 5;
    QTest::newRow("up") << 1 << 1;
    QTest::newRow("right-up") << 2 << 7;
    QTest::newRow("left") << 3 << 3;
    QTest::newRow("centre") << 4 << 0;
    QTest::newRow("right") << 5 << 4;
    QTest::newRow("left-down") << 6 << 6;
    QTest::newRow("down") << 7 << 2;
    QTest::newRow("right-down") << 8 << 8;
}

void PtzPanelTest::padPressAndReleaseSendStartThenStop()
{
    QFETCH(int, button);
    QFETCH(int, direction);
    PtzFixture site;
    QVERIFY(site.play(2));
    PtzOperateWidget panel;
    panel.setRealtimeMonitorType(1);
    panel.presetPointMsgSlot(Gate, 0, 0);
    // Cleared after playing and selecting, so that the log holds only what the button causes.
    BridgeFixture::clearLog();

    press(panel.padButton(button));
    release(panel.padButton(button));
    // The centre posts nothing: wait for an event-loop turn past the queued slots.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    // An empty log proves something only after the queued slots had their turn, hence the event
    // processing above. The other directions poll until both requests have arrived.
    if (direction == 0) {
        QVERIFY(PtzFixture::requests(601).isEmpty());
        return;
    }
    QTRY_COMPARE(PtzFixture::requests(601).size(), 2);
    // The pad's fields are direction, channel, speed and a flag that is 0 to start and 1 to stop.
    // For "left-up" the two lines are "5 1 5 0 1" and "5 1 5 1 1": the stop repeats the start
    // except for its flag.
    const QString expected = QStringLiteral("%1 1 5 %2 1");
    QCOMPARE(fields(PtzFixture::requests(601), {"p1", "p2", "p3", "p4", "t1"}),
             QStringList({expected.arg(direction).arg(0), expected.arg(direction).arg(1)}));
}

// A head or lens that was started must be stopped even if the stream closes before the button is
// let go. Otherwise it would go on moving with no button held, so the release may not depend on
// the play check that a press has to pass.
void PtzPanelTest::releaseStopsEvenWhenPlayingEndedWhileHeld()
{
    PtzFixture site;
    QVERIFY(site.play(2));
    PtzOperateWidget panel;
    panel.presetPointMsgSlot(Gate, 0, 0);
    BridgeFixture::clearLog();

    press(panel.padButton(1));
    // Both starts must be in the log before the stream closes. If it closed earlier, a press still
    // queued could be refused and the releases would have nothing to stop.
    QTRY_COMPARE(PtzFixture::requests(601).size(), 1);
    press(panel.lensRow(2)->plusButton());
    QTRY_COMPARE(PtzFixture::requests(602).size(), 1);
    site.screen().closeStream(LiveFixture::channel(2));
    site.simulator().settle();
    // Starts at 1 so that the 0 compared below can only come from the bridge, which proves that
    // the stream has really ended before the buttons are released.
    int playing = 1;
    site.bridge()->getChannelPlayState(QStringLiteral("1"), 2, 0, &playing, nullptr, nullptr, nullptr);
    QCOMPARE(playing, 0);

    release(panel.padButton(1));
    release(panel.lensRow(2)->plusButton());
    QTRY_COMPARE(PtzFixture::requests(602).size(), 2);
    QTRY_COMPARE(PtzFixture::requests(601).size(), 2);
    QCOMPARE(PtzFixture::requests(601).last().value("p4").toInt(), 1);
    // Lens requests carry one field more than pad requests, the group in p3, so their stop flag is
    // p5 instead of p4.
    QCOMPARE(PtzFixture::requests(602).last().value("p5").toInt(), 1);
}

void PtzPanelTest::pressRefusedByThePlayCheckSendsNothing()
{
    PtzFixture site;
    PtzOperateWidget panel;
    panel.presetPointMsgSlot(Gate, 0, 0);
    BridgeFixture::clearLog();
    press(panel.padButton(1));
    press(panel.lensRow(0)->minusButton());
    // Lets the slots queued by the presses run while nothing is playing yet. Without these turns
    // they could run after play() below and find the channel playing.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    QVERIFY(site.play(2)); // playing starts while held: the release has no start to stop
    BridgeFixture::clearLog();
    release(panel.padButton(1));
    release(panel.lensRow(0)->minusButton());
    panel.position3DButton()->click();
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    QVERIFY(PtzFixture::requests(601).isEmpty());
    QVERIFY(PtzFixture::requests(602).isEmpty());
    // The refusal is silent as well: no message box appears for a press on a channel that is not
    // playing.
    QVERIFY(site.messages.isEmpty());
}

void PtzPanelTest::releaseStopsThePressedChannelAtThePressedSpeed()
{
    PtzFixture site;
    QVERIFY(site.play(2));
    PtzOperateWidget panel;
    panel.presetPointMsgSlot(Gate, 0, 0);
    BridgeFixture::clearLog();
    press(panel.padButton(3));
    QTRY_COMPARE(PtzFixture::requests(601).size(), 1);
    // The selection and the speed change while the button is held.
    panel.presetPointMsgSlot(QStringLiteral("000103"), 0, 0);
    panel.speedSlider()->setValue(2);
    release(panel.padButton(3));
    QTRY_COMPARE(PtzFixture::requests(601).size(), 2);
    // The start goes out for channel 1 at speed 5, and the stop must repeat both. Had the release
    // read the current selection and slider, the second line would carry channel 2 and speed 2,
    // and the head that is actually moving would never get its stop.
    QCOMPARE(fields(PtzFixture::requests(601), {"p1", "p2", "p3", "p4"}), QStringList({"3 1 5 0", "3 1 5 1"}));
}

// Rows 0, 1 and 2 are iris, focus and zoom, but their group numbers run the other way: 3, 2 and 1.
// Plus is command 1 and minus is command 2. The stop flag is left out here because the test
// appends it.
void PtzPanelTest::lensRowsSendTheirGroup_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("plus");
    QTest::addColumn<QString>("expected"); // command, channel, group, speed
    QTest::newRow("iris plus") << 0 << true << "1 1 3 5";
    QTest::newRow("iris minus") << 0 << false << "2 1 3 5";
    QTest::newRow("focus plus") << 1 << true << "1 1 2 5";
    QTest::newRow("zoom minus") << 2 << false << "2 1 1 5";
}

void PtzPanelTest::lensRowsSendTheirGroup()
{
    QFETCH(int, row);
    QFETCH(bool, plus);
    QFETCH(QString, expected);
    PtzFixture site;
    QVERIFY(site.play(2));
    PtzOperateWidget panel;
    panel.presetPointMsgSlot(Gate, 0, 0);
    panel.speedSlider()->setValue(8); // the lens keeps its own speed
    BridgeFixture::clearLog();
    PTZStatusButton *button = plus ? panel.lensRow(row)->plusButton() : panel.lensRow(row)->minusButton();
    press(button);
    release(button);
    QTRY_COMPARE(PtzFixture::requests(602).size(), 2);
    // For "iris plus" the lines are "1 1 3 5 0" and "1 1 3 5 1". The speed stays 5 although the
    // slider was moved to 8.
    QCOMPARE(fields(PtzFixture::requests(602), {"p1", "p2", "p3", "p4", "p5"}),
             QStringList({expected + " 0", expected + " 1"}));
}

// The bridge keeps one speed per monitor type, and each panel writes only to the type it was
// given. Two panels of types 1 and 2 show that moving one slider leaves the other type's speed
// alone.
void PtzPanelTest::speedSliderStoresThePagesSpeedOnly()
{
    PtzFixture site;
    QVERIFY(site.play(2));
    PtzOperateWidget first;
    first.setRealtimeMonitorType(1);
    PtzOperateWidget second;
    second.setRealtimeMonitorType(2);
    // The initial 5 is the panel's own: the overlay keeps the bridge's start speed.
    QCOMPARE(site.bridge()->getPtzSpeed(2), 4);
    // Only a change of the slider reaches the bridge: type 2 goes from 4 to 7 while type 1 stays
    // at 4. The press below then shows that the pad sends this panel's 7 in p3.
    second.speedSlider()->setValue(7);
    QCOMPARE(site.bridge()->getPtzSpeed(2), 7);
    QCOMPARE(site.bridge()->getPtzSpeed(1), 4);

    second.presetPointMsgSlot(Gate, 0, 0);
    BridgeFixture::clearLog();
    press(second.padButton(3));
    QTRY_COMPARE(PtzFixture::requests(601).size(), 1);
    QCOMPARE(PtzFixture::requests(601).first().value("p3").toInt(), 7);
}

// The second and third arguments of presetPointMsgSlot are a position that the panel keeps until
// the next selection. Each selection replaces it, even with 0, 0, so the first request carries 120
// 80 and the second 0 0 instead of the older point.
void PtzPanelTest::position3DSendsTheLastPressPosition()
{
    PtzFixture site;
    QVERIFY(site.play(2));
    PtzOperateWidget panel;
    panel.presetPointMsgSlot(Gate, 120, 80);
    BridgeFixture::clearLog();
    // Only a press is sent, without a release, so the request has to go out on the press itself.
    QTest::mousePress(panel.position3DButton(), Qt::LeftButton);
    panel.presetPointMsgSlot(Gate, 0, 0); // a selection from opening the channel
    QTest::mousePress(panel.position3DButton(), Qt::LeftButton);
    QTRY_COMPARE(PtzFixture::requests(607).size(), 2);
    QCOMPARE(fields(PtzFixture::requests(607), {"p1", "p2", "p3", "p4", "t1"}),
             QStringList({"5 1 120 80 1", "5 1 0 0 1"}));
}

// The planted preset belongs to channel 3 while the new one is set on channel 2, so the rows show
// that numbers are counted across channels: 40 on channel 3 makes the next one 41. The last two
// rows sit on either side of the limit, where 65535 is still given out and a 65536 would be
// refused.
void PtzPanelTest::presetNumbering_data()
{
    QTest::addColumn<int>("planted"); // a preset already held for channel 3; 0 none
    QTest::addColumn<int>("expected"); // the new preset's number; 0 refused
    QTest::newRow("empty model") << 0 << 1;
    QTest::newRow("other channel's largest + 1") << 40 << 41;
    QTest::newRow("largest the library takes") << 65534 << 65535;
    QTest::newRow("beyond the library") << 65535 << 0;
}

void PtzPanelTest::presetNumbering()
{
    QFETCH(int, planted);
    QFETCH(int, expected);
    PtzFixture site;
    if (planted)
        storePresetInModelAndFile(site.bridge(), planted, QStringLiteral("elsewhere"), 3);
    PtzOperateWidget panel;
    panel.presetPointMsgSlot(Gate, 0, 0);
    BridgeFixture::clearLog();
    typeName(panel, QStringLiteral("door"));
    panel.setButton()->click();

    // Read straight after click() without polling: Set sends its request and stores its row before
    // the click returns.
    const QList<QJsonObject> sets = PtzFixture::requests(603);
    // Counts channel 2 only, so the preset planted on channel 3 does not add to it.
    const int storedHere = PtzFixture::storedRows(QStringLiteral("PresetPointTable"), QStringLiteral("waynum=2"));
    QList<PRESETPOINT> model;
    site.bridge()->getPresetPointsOfChannel(model, 1, 2);
    // A refusal has to leave all four places untouched: the device, the table, the bridge's model
    // and the list in the box. An entry in just one of them would be a preset that the others do
    // not know.
    if (expected == 0) {
        QCOMPARE(site.messageTitles(), QStringList({"Notice"}));
        QVERIFY(sets.isEmpty());
        QCOMPARE(storedHere, 0);
        QVERIFY(model.isEmpty());
        QCOMPARE(panel.presetBox()->findText(QStringLiteral("door")), -1);
        return;
    }
    QVERIFY(site.messages.isEmpty());
    // With 40 planted this is "22 1 41 1 door". Command 22 in p1 sets a preset, whereas Go to
    // sends 21.
    QCOMPARE(fields(sets, {"p1", "p2", "p3", "t1", "t2"}),
             QStringList({QStringLiteral("22 1 %1 1 door").arg(expected)}));
    QCOMPARE(storedHere, 1);
    QCOMPARE(model.size(), 1);
    QCOMPARE(model.first().presetPointId, expected);
    // The number travels as the item's data, and the item just added is the current one, so Go to
    // or Delete can follow Set without another choice.
    QCOMPARE(panel.presetBox()->currentData().toInt(), expected);
}

// Names are compared with regard to case, so "door" may stand next to a stored "Door". Each kind
// of refusal has its own message title, which the second column holds.
void PtzPanelTest::presetNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refusal"); // empty: accepted
    QTest::newRow("same name same case") << "Door" << "Repeat Name";
    QTest::newRow("same name other case") << "door" << "";
    QTest::newRow("empty") << "" << "Notice";
}

void PtzPanelTest::presetNames()
{
    QFETCH(QString, name);
    QFETCH(QString, refusal);
    PtzFixture site;
    storePresetInModelAndFile(site.bridge(), 7, QStringLiteral("Door"), 2);
    PtzOperateWidget panel;
    panel.presetPointMsgSlot(Gate, 0, 0);
    BridgeFixture::clearLog();
    typeName(panel, name);
    panel.setButton()->click();
    const int stored = PtzFixture::storedRows(QStringLiteral("PresetPointTable"));
    // An accepted name adds one row, one request and one item to the preset planted beforehand. A
    // refused name leaves the single row and item and sends nothing.
    if (refusal.isEmpty()) {
        QVERIFY(site.messages.isEmpty());
        QCOMPARE(stored, 2);
        QCOMPARE(PtzFixture::requests(603).size(), 1);
        QCOMPARE(panel.presetBox()->count(), 2);
    } else {
        QCOMPARE(site.messageTitles(), QStringList({refusal}));
        QCOMPARE(stored, 1);
        QVERIFY(PtzFixture::requests(603).isEmpty());
        QCOMPARE(panel.presetBox()->count(), 1);
    }
}

void PtzPanelTest::setOnAnOfflineDeviceStoresNothing()
{
    PtzFixture site;
    PtzOperateWidget panel;
    panel.presetPointMsgSlot(Gate, 0, 0);
    QCOMPARE(VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 0), 0);
    // The comma expression lets the simulator settle on each poll before the status is read again.
    // The extra parentheses keep the macro from taking the comma as a separator between its
    // arguments. Set may be clicked only once the bridge itself no longer reports the device
    // online.
    QTRY_VERIFY((site.simulator().settle(), site.bridge()->getDeviceStatus(1) != 1));
    BridgeFixture::clearLog();
    typeName(panel, QStringLiteral("door"));
    panel.setButton()->click();
    QCOMPARE(site.messageTitles(), QStringList({"Notice"}));
    QCOMPARE(PtzFixture::storedRows(QStringLiteral("PresetPointTable")), 0);
    // The largest number is still 0, so the refused Set used up no number in the model either.
    QCOMPARE(site.bridge()->getMaxPresetPointId(), 0);
    QVERIFY(PtzFixture::requests(603).isEmpty());
}

// Go to needs the text in the box and the number of the current item to belong to the same stored
// preset. "Doorway" over the item Door sends nothing, while "Door" with number 3 sends "21 1 3
// Door".
void PtzPanelTest::goToOnlyForAStoredNameAndNumber()
{
    PtzFixture site;
    QVERIFY(site.play(2));
    storePresetInModelAndFile(site.bridge(), 3, QStringLiteral("Door"), 2);
    PtzOperateWidget panel;
    panel.presetPointMsgSlot(Gate, 0, 0);
    BridgeFixture::clearLog();
    typeName(panel, QStringLiteral("Doorway")); // edited, not set
    panel.gotoButton()->click();
    QVERIFY(PtzFixture::requests(603).isEmpty());
    panel.presetBox()->setCurrentIndex(0);
    typeName(panel, QStringLiteral("Door"));
    panel.gotoButton()->click();
    QCOMPARE(fields(PtzFixture::requests(603), {"p1", "p2", "p3", "t2"}), QStringList({"21 1 3 Door"}));
}

void PtzPanelTest::deleteRemovesPresetAndItsSteps()
{
    PtzFixture site;
    storePresetInModelAndFile(site.bridge(), 3, QStringLiteral("Door"), 2);
    storePresetInModelAndFile(site.bridge(), 4, QStringLiteral("Yard"), 2);
    // The path is stored before the channel is selected, because the selection fills the route
    // table. Presets 3, 4 and 3 make three steps, and the table always has one row more than there
    // are steps, hence the 4 below.
    PtzFixture::storePath(1, 1, {PtzFixture::step(1, 1, 3, 5), PtzFixture::step(2, 1, 4, 5),
                                 PtzFixture::step(3, 1, 3, 5)});
    PtzOperateWidget panel;
    panel.presetPointMsgSlot(Gate, 0, 0);
    QCOMPARE(panel.tourPage()->routeTable()->rowCount(), 4);
    BridgeFixture::clearLog();
    panel.presetBox()->setCurrentIndex(0);
    // The answer has to be in place before the click, since the question opens and is answered
    // while the click is being handled.
    site.questions.answer = QStringLiteral("Yes");
    clickOn(panel.deleteButton());

    QCOMPARE(site.questions.boxes(),
             QStringList({"Delete preset point|Delete the preset point Door and the tour steps that use it?"}));
    QCOMPARE(panel.presetBox()->count(), 1);
    QCOMPARE(panel.presetBox()->itemData(0).toInt(), 4);
    QVERIFY(!site.bridge()->hasPresetPoint(QStringLiteral("Door"), 3));
    QCOMPARE(PtzFixture::storedRows(QStringLiteral("PresetPointTable"), QStringLiteral("presetPointId=3")), 0);
    // Deleting preset 3 takes the first and third steps with it, so one step is left in the file
    // and two rows in the table.
    QCOMPARE(PtzFixture::storedRows(QStringLiteral("PresetPointBindTable")), 1);
    QCOMPARE(panel.tourPage()->routeTable()->rowCount(), 2);
    // Delete changes only the model, the database and the panel. No request goes to the device.
    QVERIFY(BridgeFixture::requestLog().isEmpty());
    QVERIFY(site.messages.isEmpty());
}

// The text in the box decides which preset is deleted, even when the current item is another one.
// The path uses preset 3 twice and preset 4 once, so deleting Yard leaves 2 steps, and a row that
// deletes nothing leaves all 3.
void PtzPanelTest::deleteTakesThePresetTheBoxNames_data()
{
    QTest::addColumn<QString>("typed"); // over the current item "Door"; empty: typed nothing
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("question"); // the name asked about; empty: no question
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QStringList>("left"); // the channel's presets afterwards
    QTest::addColumn<int>("stepsLeft");
    QTest::addColumn<QString>("shown"); // the box's text afterwards
    QTest::newRow("another preset's name typed") << "Yard" << "Yes" << "Yard" << "" << QStringList({"Door"}) << 2
                                                 << "Door";
    QTest::newRow("a name of no preset") << "xyz" << "Yes" << "" << "There is no preset point named xyz!"
                                         << QStringList({"Door", "Yard"}) << 3 << "xyz";
    QTest::newRow("a name differing in case") << "yard" << "Yes" << ""
                                              << "There is no preset point named yard!"
                                              << QStringList({"Door", "Yard"}) << 3 << "yard";
    QTest::newRow("the current item, answered No") << "" << "No" << "Door" << "" << QStringList({"Door", "Yard"})
                                                   << 3 << "Door";
    // A hasty Enter gives the safe answer.
    QTest::newRow("the current item, Enter pressed") << "" << BoxWatcher::kEnterKey << "Door" << ""
                                                     << QStringList({"Door", "Yard"}) << 3 << "Door";
}

void PtzPanelTest::deleteTakesThePresetTheBoxNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    QFETCH(QString, question);
    QFETCH(QString, notice);
    QFETCH(QStringList, left);
    QFETCH(int, stepsLeft);
    QFETCH(QString, shown);
    PtzFixture site;
    storePresetInModelAndFile(site.bridge(), 3, QStringLiteral("Door"), 2);
    storePresetInModelAndFile(site.bridge(), 4, QStringLiteral("Yard"), 2);
    PtzFixture::storePath(1, 1, {PtzFixture::step(1, 1, 3, 5), PtzFixture::step(2, 1, 3, 5),
                                 PtzFixture::step(3, 1, 4, 5)});
    PtzOperateWidget panel;
    panel.show();
    panel.presetPointMsgSlot(Gate, 0, 0);
    // Selecting the channel makes its first preset current. The rows that type nothing depend on
    // this.
    QCOMPARE(panel.presetBox()->currentText(), QStringLiteral("Door"));
    if (!typed.isEmpty())
        typeOver(panel, typed);
    site.questions.answer = answer;
    clickOn(panel.deleteButton());

    const QStringList asked = question.isEmpty()
                                  ? QStringList()
                                  : QStringList({QStringLiteral("Delete preset point|Delete the preset point %1 and "
                                                                "the tour steps that use it?")
                                                     .arg(question)});
    QCOMPARE(site.questions.boxes(), asked);
    QStringList notices;
    // A message is a pair of title and text. The text is compared here because it has to quote the
    // name exactly as it was typed.
    for (const auto &message : site.messages)
        notices << message.second;
    QCOMPARE(notices, notice.isEmpty() ? QStringList() : QStringList({notice}));
    QStringList items;
    for (int i = 0; i < panel.presetBox()->count(); ++i)
        items << panel.presetBox()->itemText(i);
    QCOMPARE(items, left);
    QCOMPARE(PtzFixture::storedRows(QStringLiteral("PresetPointTable")), left.size());
    QCOMPARE(PtzFixture::storedRows(QStringLiteral("PresetPointBindTable")), stepsLeft);
    // No row deletes Door, not even the one that types Yard while Door is the current item.
    // Deleting by current item would fail here.
    QCOMPARE(site.bridge()->hasPresetPoint(QStringLiteral("Door"), 3), true);
    QCOMPARE(site.bridge()->hasPresetPoint(QStringLiteral("Yard"), 4), left.contains(QStringLiteral("Yard")));
    QCOMPARE(panel.tourPage()->routeTable()->rowCount(), stepsLeft + 1);
    QCOMPARE(panel.presetBox()->currentText(), shown);
}

void PtzPanelTest::enterKeepsATypedNameForSet()
{
    PtzFixture site;
    storePresetInModelAndFile(site.bridge(), 3, QStringLiteral("Door"), 2);
    PtzOperateWidget panel;
    panel.show();
    panel.presetPointMsgSlot(Gate, 0, 0);
    BridgeFixture::clearLog();
    typeOver(panel, QStringLiteral("Porch"));
    QTest::keyClick(panel.presetBox()->lineEdit(), Qt::Key_Return);
    // By default an editable QComboBox adds the typed text as a new item when Enter is pressed.
    // Such an item would have no stored preset behind it, so the count has to stay 1 until Set is
    // clicked.
    QCOMPARE(panel.presetBox()->count(), 1);
    clickOn(panel.setButton());

    QVERIFY(site.messages.isEmpty());
    QCOMPARE(fields(PtzFixture::requests(603), {"p1", "t2"}), QStringList({"22 Porch"}));
    QCOMPARE(PtzFixture::storedRows(QStringLiteral("PresetPointTable"), QStringLiteral("name='Porch'")), 1);
    QCOMPARE(panel.presetBox()->count(), 2);
    QCOMPARE(panel.presetBox()->currentText(), QStringLiteral("Porch"));
}

void PtzPanelTest::deleteRefusedWhileItsPathTours()
{
    PtzFixture site;
    storePresetInModelAndFile(site.bridge(), 3, QStringLiteral("Door"), 2);
    PtzFixture::storePath(1, 1, {PtzFixture::step(1, 1, 3, 5)});
    PtzOperateWidget panel;
    panel.presetPointMsgSlot(Gate, 0, 0);
    panel.tourPage()->startPatroClickedSlot();
    // Makes sure the tour is running before Delete is clicked; the refusal below depends on it.
    QCOMPARE(PtzTourService::instance()->runningPath(102), 1);
    panel.deleteButton()->click();
    QCOMPARE(site.messages.size(), 1);
    QCOMPARE(site.messages.first().first, QStringLiteral("Cruising"));
    QCOMPARE(site.messages.first().second, QStringLiteral("The path1 is cruising!"));
    QCOMPARE(panel.presetBox()->count(), 1);
    QCOMPARE(PtzFixture::storedRows(QStringLiteral("PresetPointBindTable")), 1);
}

void PtzPanelTest::failedDeleteKeepsThePreset()
{
    PtzFixture site;
    storePresetInModelAndFile(site.bridge(), 3, QStringLiteral("Door"), 2);
    PtzFixture::storePath(1, 1, {PtzFixture::step(1, 1, 3, 5)});
    // Has to come after storePath(), which writes to the same table.
    QVERIFY(PtzFixture::failWritesTo(QStringLiteral("PresetPointBindTable")));
    PtzOperateWidget panel;
    panel.presetPointMsgSlot(Gate, 0, 0);
    // With Yes as the answer, the preset can survive only because the delete itself failed, and
    // not because the question was declined.
    site.questions.answer = QStringLiteral("Yes");
    panel.deleteButton()->click();
    QCOMPARE(site.messageTitles(), QStringList({"Notice"}));
    QCOMPARE(panel.presetBox()->count(), 1);
    QVERIFY(site.bridge()->hasPresetPoint(QStringLiteral("Door"), 3));
    // One transaction: the preset row stays with its step.
    QCOMPARE(PtzFixture::storedRows(QStringLiteral("PresetPointTable")), 1);
    QCOMPARE(panel.tourPage()->routeTable()->rowCount(), 2);
}

void PtzPanelTest::unknownChannelLeavesNoChannelState_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("window plays nothing") << "000000";
    QTest::newRow("selected window stopped") << "000000000000";
    QTest::newRow("channel not in the model") << "000999";
}

// Selects a known channel first, so that there is a filled box and an enabled button to take away.
// On a fresh panel the checks could pass without the unknown key having done anything.
void PtzPanelTest::unknownChannelLeavesNoChannelState()
{
    QFETCH(QString, key);
    PtzFixture site;
    storePresetInModelAndFile(site.bridge(), 3, QStringLiteral("Door"), 2);
    PtzOperateWidget panel;
    panel.presetPointMsgSlot(Gate, 5, 6);
    panel.tabHeader()->spotPatroSlot();
    QCOMPARE(panel.presetBox()->count(), 1);
    QVERIFY(panel.setButton()->isEnabled());

    panel.presetPointMsgSlot(key, 7, 8);
    QCOMPARE(panel.presetBox()->count(), 0);
    // The casts give the list a single element type, which the loop needs because the controls are
    // of different classes.
    for (QWidget *control : {static_cast<QWidget *>(panel.presetBox()), static_cast<QWidget *>(panel.setButton()),
                             static_cast<QWidget *>(panel.gotoButton()), static_cast<QWidget *>(panel.deleteButton()),
                             static_cast<QWidget *>(panel.tabHeader()->tab(1)),
                             static_cast<QWidget *>(panel.tourPage()->startButton())})
        QVERIFY(!control->isEnabled());
    QVERIFY(!panel.presetBox()->isEditable());
    QCOMPARE(panel.tabHeader()->currentTab(), 1);
    // The panel is never shown in this test, so isVisible() would be false for both pages.
    // isHidden() tells which page was hidden explicitly.
    QVERIFY(!panel.presetPage()->isHidden());
    QVERIFY(panel.tourPage()->isHidden());
    QCOMPARE(panel.currentDeviceId(), 0);
}

void PtzPanelTest::deletedDeviceLeavesTheChannelControls()
{
    PtzFixture site;
    storePresetInModelAndFile(site.bridge(), 3, QStringLiteral("Door"), 2);
    PtzOperateWidget panel;
    panel.presetPointMsgSlot(Gate, 0, 0);
    // Device 2 is not the selected one, so its deletion must change nothing here. Only the signal
    // for device 1 empties the box and disables the controls.
    emit site.bridge()->signalDeleteDevice(2);
    QVERIFY(panel.setButton()->isEnabled());
    QCOMPARE(panel.presetBox()->count(), 1);
    emit site.bridge()->signalDeleteDevice(1);
    QVERIFY(!panel.setButton()->isEnabled());
    QVERIFY(!panel.tourPage()->startButton()->isEnabled());
    QCOMPARE(panel.presetBox()->count(), 0);
    // An unknown channel resets this to 0, whereas deleting the device does not.
    QCOMPARE(panel.currentDeviceId(), 1); // kept, as the selection was
}

void PtzPanelTest::tabHeaderSwitchesThePages()
{
    PtzFixture site;
    PtzOperateWidget panel;
    panel.resize(240, 600);
    // The page checks below use isVisible(), which stays false for a child until its window is
    // shown.
    panel.show();
    QSignalSpy overlay(&panel, &PtzOperateWidget::showPTZ);
    QTest::mousePress(panel.mouseButton(), Qt::LeftButton);
    QCOMPARE(overlay.count(), 1);
    QCOMPARE(overlay.first().first().toBool(), false);

    panel.presetPointMsgSlot(Gate, 0, 0);
    QTest::mouseClick(panel.tabHeader()->tab(2), Qt::LeftButton);
    QTRY_VERIFY(panel.tourPage()->isVisible());
    QVERIFY(!panel.presetPage()->isVisible());
    QTest::mouseClick(panel.tabHeader()->tab(1), Qt::LeftButton);
    QTRY_VERIFY(panel.presetPage()->isVisible());
    QVERIFY(!panel.tourPage()->isVisible());
}

void PtzPanelTest::goToBringsTheHeadBack()
{
    PtzFixture site;
    QVERIFY(site.play(2));
    PtzOperateWidget panel;
    panel.presetPointMsgSlot(Gate, 0, 0);
    const int window = site.screen().videoHwnd();
    // Taken before Set, so it records the position that the preset is meant to bring back.
    const VellixSimWindowInfo before = site.windowInfo(window);
    typeName(panel, QStringLiteral("door"));
    panel.setButton()->click();

    press(panel.padButton(5)); // right
    QTRY_COMPARE(PtzFixture::requests(601).size(), 1);
    // The head turns only while the button is held, so the simulator is moved on between the start
    // and the stop.
    site.simulator().advance(2000);
    release(panel.padButton(5));
    QTRY_COMPARE(PtzFixture::requests(601).size(), 2);
    site.simulator().settle();
    const VellixSimWindowInfo moved = site.windowInfo(window);
    // Without a real movement, the final comparison would pass even if Go to did nothing.
    QVERIFY(moved.pan != before.pan);

    panel.gotoButton()->click();
    site.simulator().settle();
    const VellixSimWindowInfo back = site.windowInfo(window);
    QCOMPARE(back.pan, before.pan);
    QCOMPARE(back.tilt, before.tilt);
}

void PtzPanelTest::setWritesThePresetLogRow()
{
    PtzFixture site;
    const QString user(10, QChar(0x738B)); // 30 bytes: the longest a login takes
    // The log row names the user who is logged in, so the login has to come before Set.
    QVERIFY(site.bridge()->setLoginUser(user, QStringLiteral("pw"), 0));
    // 600 bytes of three-byte characters: more than the log column holds.
    const QString longName(200, QChar(0x95E8));
    PtzOperateWidget panel;
    panel.presetPointMsgSlot(Gate, 0, 0);
    typeName(panel, longName);
    panel.setButton()->click();
    SysLogDBInfo filter;
    SysLogDBInfo *rows = nullptr;
    int count = 0;
    filter.type = 1005;
    SqlNlogDatabase::instance()->getSystemLog(filter, &rows, count);
    QCOMPARE(count, 1);
    // The row is copied before freeBuffer() releases the array, because the checks below still
    // read it.
    const SysLogDBInfo row = rows[0];
    SqlNlogDatabase::instance()->freeBuffer(rows, count);
    QCOMPARE(QString::fromUtf8(row.user), user);
    // Cut before the character that no longer fits, never inside it.
    const QString log = QString::fromUtf8(row.log);
    // fromUtf8() turns a character cut in the middle into the replacement character, so finding
    // none shows that the cut fell between characters.
    QVERIFY(!log.contains(QChar(QChar::ReplacementCharacter)));
    QVERIFY(log.startsWith(QStringLiteral("user ") + user));
    // Guards against cutting far too much: of the 600 bytes of the name, most must still be in the
    // row.
    QVERIFY(qstrlen(row.log) > 500);
}

QTEST_MAIN(PtzPanelTest)
#include "tst_ptz_panel.moc"
