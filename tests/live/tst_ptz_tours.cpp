// Preset tours: the client-wide tour service and its timers, the tour page of
// each live page, the step table and the two step dialogs.

#include "ptz_fixture.h"

#include "db/PresetPointDatabase.h"
#include "live/AddCruisePointWidget.h"
#include "live/CruiseRouteTable.h"
#include "live/CruiseTimer.h"
#include "live/ModifyCruisePoint.h"
#include "live/PointPatroWidget.h"
#include "live/PtzOperateWidget.h"
#include "live/PtzTourService.h"
#include "widgets/DeleteButton.h"
#include "widgets/WidgetSetup.h"
#include "row_buttons_fixture.h"

#include <QComboBox>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {

// Channel ids here are 100 plus the waynum: 102 for waynum 2, and 103 for waynum 3 in the
// second-path test.
constexpr int kGateChannelId = 102; // channel id of waynum 2

// The preset numbers of the go-to requests so far.
QList<int> goToNumbers()
{
    // Requests of kind 603 count only when p1 is 21, and p3 then holds the preset number. The list
    // keeps log order and repeats, so a tour that wraps round shows its first preset twice.
    QList<int> numbers;
    for (const QJsonObject &request : PtzFixture::requests(603)) {
        if (request.value("p1").toInt() == 21)
            numbers << request.value("p3").toInt();
    }
    return numbers;
}

// Reads the number shown on each step row. The loop stops one short of rowCount() because the last
// row is the add row, so a path without steps, with rowCount() 1, gives an empty list. A row
// without a DeleteButton yields "?", which fails the comparison instead of dereferencing null.
QStringList rowLabels(const CruiseRouteTable &table)
{
    QStringList labels;
    for (int row = 0; row + 1 < table.rowCount(); ++row) {
        auto *button = qobject_cast<DeleteButton *>(table.cellWidget(row, 0));
        labels << (button ? button->caption()->text() : QStringLiteral("?"));
    }
    return labels;
}

// Gives the stored step ids in row order, leaving out the add row as rowLabels does. Ids and
// labels are compared separately because a deletion renumbers the labels but not the ids.
QList<int> rowStepIds(const CruiseRouteTable &table)
{
    QList<int> ids;
    for (int row = 0; row + 1 < table.rowCount(); ++row)
        ids << table.stepIdOfRow(row);
    return ids;
}

// A tour page on channel 2, as the panel hands it over.
void showGate(PointPatroWidget &page)
{
    // The device, waynum and channel id go in before the refresh, so that the table is read for
    // this channel. Tests store their path rows before calling showGate for the same reason.
    page.setChannel(1, 2, kGateChannelId);
    page.setControlsEnabled(true);
    page.refreshRouteTable();
}

} // namespace

// Each test declares its PtzFixture first, so the pages and dialogs declared after it are
// destroyed before it. The tour service is reached through instance() and keeps one running path
// and one timer for each channel id.
class PtzToursTest : public QObject
{
    Q_OBJECT

private slots:
    void stepsGoOutAfterTheFirstSecondThenEachDwell();
    void oneStepPathRepeats();
    void stopAndStartReusesTheTimerWithEditedSteps();
    void secondPathRefusedFromAnyPage();
    void tourStopsOnlyWhenNoWindowShowsTheChannel();
    void tourStopsWhenItsDeviceIsDeleted();
    void startWithoutStepsIsRefused();

    void emptyPathShowsTheAddRowOnly();
    void deletingTheMiddleStepRenumbers();
    void keysAndDoubleClicksActOnTheHighlightedStep();
    void deletingAPresetDropsItsSteps();
    void largeStepIdsStayRight();
    void addDialogDefaultsAndBounds();
    void firstStepCreatesThePathRow();
    void failedStepWriteKeepsTheDialog();
    void modifyDialogChangesTheDwell();
    void failedDwellWriteKeepsTheDialog();
    void stepDialogsOpenInTheMiddleOfTheScreen();
};

void PtzToursTest::stepsGoOutAfterTheFirstSecondThenEachDwell()
{
    // PtzFixture::step takes the step id, the path id, the preset number and the dwell in seconds:
    // step(2, 1, 12, 7) is step 2 of path 1, which goes to preset 12 and stays 7 seconds.
    PtzFixture site;
    PtzTourService *tours = PtzTourService::instance();
    QVERIFY(tours->start(kGateChannelId, 1, 1, {PtzFixture::step(1, 1, 11, 5), PtzFixture::step(2, 1, 12, 7),
                                      PtzFixture::step(3, 1, 13, 9)}));
    CruiseTimer *timer = tours->timerOf(kGateChannelId);
    QVERIFY(timer && timer->isActive());
    // The timer has to repeat: a tick only changes the interval, and a single-shot timer would end
    // the tour after its first step.
    QVERIFY(!timer->isSingleShot());
    QCOMPARE(timer->id(), kGateChannelId);

    // Each tick sends the next step and waits that step's dwell.
    QList<int> intervals{timer->interval()};
    // Calling timeoutSlot directly plays a tick without waiting out the seconds. The interval is
    // noted after each call, since the step just sent decides the next wait.
    for (int tick = 0; tick < 4; ++tick) {
        emit timer->timeoutSlot();
        intervals << timer->interval();
    }
    // The first 1000 is the wait before any step goes out. Ticks one to three send presets 11, 12
    // and 13 and set 5000, 7000 and 9000 ms; the fourth wraps round to preset 11 and its 5000 ms.
    QCOMPARE(intervals, QList<int>({1000, 5000, 7000, 9000, 5000}));
    QCOMPARE(goToNumbers(), QList<int>({11, 12, 13, 11}));
    const QJsonObject first = PtzFixture::requests(603).first();
    QCOMPARE(first.value("p2").toInt(), 1); // channel 2, counted from 0
    QCOMPARE(first.value("t1").toString(), QStringLiteral("1"));
}

void PtzToursTest::oneStepPathRepeats()
{
    PtzFixture site;
    PtzTourService *tours = PtzTourService::instance();
    QVERIFY(tours->start(kGateChannelId, 1, 3, {PtzFixture::step(1, 1, 11, 6)}));
    // With a single step the next step is the same one, so each tick has to send preset 11 again
    // rather than stop at the end of the list. The dwell of 6 seconds stays set as 6000 ms.
    for (int tick = 0; tick < 3; ++tick)
        tours->timerOf(kGateChannelId)->timeoutSlot();
    QCOMPARE(goToNumbers(), QList<int>({11, 11, 11}));
    QCOMPARE(tours->timerOf(kGateChannelId)->interval(), 6000);
}

void PtzToursTest::stopAndStartReusesTheTimerWithEditedSteps()
{
    PtzFixture site;
    PtzFixture::storePath(1, 1, {PtzFixture::step(1, 1, 11, 5)});
    PointPatroWidget page;
    showGate(page);
    // The same slot starts and stops the tour, depending on whether the selected path is running.
    // The button's tooltip names what the next click will do.
    page.startPatroClickedSlot();
    PtzTourService *tours = PtzTourService::instance();
    CruiseTimer *timer = tours->timerOf(kGateChannelId);
    QVERIFY(timer && timer->isActive());
    QCOMPARE(page.startButton()->toolTip(), QStringLiteral("Stop cruising"));

    page.startPatroClickedSlot();
    QVERIFY(!timer->isActive());
    // A running path of 0 means that the channel has no tour; path numbers count from 1.
    QCOMPARE(tours->runningPath(kGateChannelId), 0);
    QCOMPARE(page.startButton()->toolTip(), QStringLiteral("Start cruising"));

    // The step's dwell changes in the database while the tour is stopped, from 5 to 8 seconds. The
    // page is not refreshed, so the next start has to pick up the new value itself.
    PresetPointDatabase store;
    store.connectSqlite();
    PRESETPOINTBIND edited = PtzFixture::step(1, 1, 11, 8);
    QVERIFY(store.modifyPresetPointBind(1, edited));
    store.disconnectSqlite();
    page.startPatroClickedSlot();
    // The same timer object comes back, and it begins again with the one-second wait instead of
    // the 5000 ms left from the earlier run. The tick after that shows the edited dwell, 8 seconds
    // as 8000 ms.
    QCOMPARE(tours->timerOf(kGateChannelId), timer);
    QCOMPARE(timer->interval(), 1000);
    timer->timeoutSlot();
    QCOMPARE(timer->interval(), 8000);
}

void PtzToursTest::secondPathRefusedFromAnyPage()
{
    PtzFixture site;
    // storePath takes the path id, the path number shown in the box, the steps and optionally the
    // waynum. Both paths here belong to channel 2, which can tour only one at a time.
    PtzFixture::storePath(1, 1, {PtzFixture::step(1, 1, 11, 5)});
    PtzFixture::storePath(2, 2, {PtzFixture::step(2, 2, 12, 5)});
    PointPatroWidget firstPage;
    PointPatroWidget secondPage; // monitor 2's live page
    showGate(firstPage);
    showGate(secondPage);
    firstPage.startPatroClickedSlot();
    // The other page shows the tour of the path it selects.
    QCOMPARE(secondPage.startButton()->toolTip(), QStringLiteral("Stop cruising"));

    // Box index 1 is path number 2. It is not the running path, so this page offers to start it,
    // although the channel is already touring path 1.
    secondPage.pathBox()->setCurrentIndex(1);
    QCOMPARE(secondPage.startButton()->toolTip(), QStringLiteral("Start cruising"));
    secondPage.startPatroClickedSlot();
    QCOMPARE(site.messages.size(), 1);
    QCOMPARE(site.messages.first().first, QStringLiteral("Cruising"));
    QCOMPARE(site.messages.first().second, QStringLiteral("The path 1 is cruising!"));
    // The refused start leaves the first tour as it was; it neither replaces nor stops it.
    QCOMPARE(PtzTourService::instance()->runningPath(kGateChannelId), 1);

    // Another channel tours at the same time.
    PtzFixture::storePath(3, 1, {PtzFixture::step(3, 3, 13, 5, 3)}, 3);
    // The second page moves to channel 3, whose id is 103. Its box was last on index 1, so index 0
    // is chosen explicitly to select path number 1, the one just stored for that channel.
    secondPage.setChannel(1, 3, 103);
    secondPage.pathBox()->setCurrentIndex(0);
    secondPage.startPatroClickedSlot();
    QCOMPARE(PtzTourService::instance()->runningPath(103), 1);
    QCOMPARE(PtzTourService::instance()->runningPath(kGateChannelId), 1);
}

void PtzToursTest::tourStopsOnlyWhenNoWindowShowsTheChannel()
{
    PtzFixture site;
    // Channel 2 now plays in the first window. A second, native window opens the same channel
    // below, so the service has two viewers to tell apart.
    QVERIFY(site.play(2));
    QWidget second;
    // The bridge takes a window handle, so this plain widget is made native before its winId() is
    // passed on.
    second.setAttribute(Qt::WA_NativeWindow);
    second.resize(200, 150);
    second.show();
    int window = int(second.winId());
    int stream = 1;
    int waynum = 2;
    QCOMPARE(site.bridge()->startRealPlay(&window, &stream, &waynum, QStringLiteral("1")), 0);
    site.simulator().settle();
    PtzTourService *tours = PtzTourService::instance();
    QVERIFY(tours->start(kGateChannelId, 1, 1, {PtzFixture::step(1, 1, 11, 5)}));

    // The first window switches its stream: closed, then opened on the other one.
    site.screen().closeStream(LiveFixture::channel(2, 0));
    // Between the close and this open only the second window shows the channel. The tour must
    // survive that gap, so the service has to look at all windows instead of reacting to each
    // single close.
    site.screen().openStream(LiveFixture::channel(2, 1));
    site.simulator().settle();
    QCOMPARE(tours->runningPath(kGateChannelId), 1);
    // One of the two windows closes.
    site.screen().closeStream(LiveFixture::channel(2, 1));
    site.simulator().settle();
    QCOMPARE(tours->runningPath(kGateChannelId), 1);
    // The last one closes.
    QCOMPARE(site.bridge()->stopRealPlay(&window, &stream, &waynum, QStringLiteral("1")), 0);
    site.simulator().settle();
    // The stop may arrive through the event loop, so the check retries. The timer is looked up
    // afterwards and still exists: a stopped tour keeps its timer, only inactive.
    QTRY_COMPARE(tours->runningPath(kGateChannelId), 0);
    QVERIFY(!tours->timerOf(kGateChannelId)->isActive());
}

void PtzToursTest::tourStopsWhenItsDeviceIsDeleted()
{
    PtzFixture site;
    PtzTourService *tours = PtzTourService::instance();
    QVERIFY(tours->start(kGateChannelId, 1, 1, {PtzFixture::step(1, 1, 11, 5)}));
    // The tour was started for device 1, so the deletion of device 2 must leave it running. Only
    // the signal that carries its own device ends it and halts the timer.
    emit site.bridge()->signalDeleteDevice(2);
    QCOMPARE(tours->runningPath(kGateChannelId), 1);
    emit site.bridge()->signalDeleteDevice(1);
    QCOMPARE(tours->runningPath(kGateChannelId), 0);
    QVERIFY(!tours->timerOf(kGateChannelId)->isActive());
}

void PtzToursTest::startWithoutStepsIsRefused()
{
    PtzFixture site;
    PointPatroWidget page;
    page.startPatroClickedSlot(); // no channel yet: nothing at all
    QVERIFY(site.messages.isEmpty());
    showGate(page);
    page.startPatroClickedSlot();
    // Only this second click brings a message. Without a channel the click is ignored silently;
    // with a channel but no steps it is refused with this title, and nothing is started.
    QCOMPARE(site.messageTitles(), QStringList({"Preset point blank"}));
    QCOMPARE(PtzTourService::instance()->runningPath(kGateChannelId), 0);
    QCOMPARE(page.startButton()->toolTip(), QStringLiteral("Start cruising"));
}

void PtzToursTest::emptyPathShowsTheAddRowOnly()
{
    PtzFixture site;
    PointPatroWidget page;
    showGate(page);
    CruiseRouteTable &table = *page.routeTable();
    // The one row left is the add row, and its step id is 0, so it cannot be taken for a stored
    // step.
    QCOMPARE(table.rowCount(), 1);
    QCOMPARE(table.stepIdOfRow(0), 0);
    // The add row holds a DeleteButton too, so the widget type alone does not tell it from a step
    // row. That is why the row helpers leave out the last row by position.
    auto *add = qobject_cast<DeleteButton *>(table.cellWidget(0, 0));
    QVERIFY(add);
    // The modify click with nothing selected names the missing step.
    page.modifyPatroTimeSlot();
    QCOMPARE(site.messageTitles(), QStringList({"Preset point blank"}));
}

void PtzToursTest::deletingTheMiddleStepRenumbers()
{
    PtzFixture site;
    PtzFixture::storePath(1, 1, {PtzFixture::step(1, 1, 11, 5), PtzFixture::step(2, 1, 12, 5),
                                 PtzFixture::step(3, 1, 13, 5)});
    PointPatroWidget page;
    showGate(page);
    CruiseRouteTable &table = *page.routeTable();
    QCOMPARE(rowLabels(table), QStringList({"1", "2", "3"}));
    // The slot takes a step id, not a row number. Step 2 sits in row 1 here, and mixing the two up
    // would remove step 3 or nothing.
    table.delBindPrepointSlot(2);
    QCOMPARE(rowStepIds(table), QList<int>({1, 3}));
    // Labels follow the row position, so step 3 is now shown as "2" while its id stays 3.
    QCOMPARE(rowLabels(table), QStringList({"1", "2"}));
    QCOMPARE(PtzFixture::storedRows(QStringLiteral("PresetPointBindTable")), 2);
    QCOMPARE(PtzFixture::storedRows(QStringLiteral("PresetPointBindTable"), QStringLiteral("presetPointId=2")), 0);

    // While the path tours, deleting is refused.
    page.startPatroClickedSlot();
    // Step 1 exists and could be removed if the tour were stopped. The refusal gives one Notice
    // and leaves both rows in place.
    table.delBindPrepointSlot(1);
    QCOMPARE(site.messageTitles(), QStringList({"Notice"}));
    QCOMPARE(rowStepIds(table), QList<int>({1, 3}));
}

// Six steps under the client's style sheet: with the keyboard on step 1's
// Delete, the operator clicks step 4 and presses Space: step 4 goes, and the
// keyboard is on the step now in its place. A double click on its Delete then
// removes that step alone.
void PtzToursTest::keysAndDoubleClicksActOnTheHighlightedStep()
{
    PtzFixture site;
    QList<PRESETPOINTBIND> steps;
    // Steps 1 to 6 go to presets 11 to 16, all on path 1.
    for (int step = 1; step <= 6; ++step)
        steps << PtzFixture::step(step, 1, 10 + step, 5);
    PtzFixture::storePath(1, 1, steps);
    // The style sheet applies to the whole application, so the test puts an empty one back at its
    // end. The page is shown and activated next because keyboard focus needs an active window.
    qApp->setStyleSheet(loadStyleSheet());
    PointPatroWidget page;
    showGate(page);
    page.resize(300, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QApplication::setActiveWindow(&page);
    CruiseRouteTable &table = *page.routeTable();
    // Looks the button up anew on each call, because a deletion can change which widget stands in
    // a row. A row without a DeleteButton gives null.
    const auto deleteOf = [&table](int row) {
        auto *button = qobject_cast<DeleteButton *>(table.cellWidget(row, 0));
        return button ? static_cast<QWidget *>(button->pictureButton()) : nullptr;
    };
    deleteOf(0)->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(deleteOf(0)->hasFocus());
    // Model row 3 is step 4, and column 1 is a plain cell beside the Delete button. The click
    // therefore selects the row without pressing Delete itself.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(table.model()->index(3, 1)).center());
    QCOMPARE(RowButtons::selectedRow(&table), 3);
    // The click must also bring the keyboard along from row 0. If focus stayed on step 1's Delete,
    // Space would remove step 1 while step 4 is highlighted.
    QCOMPARE(QApplication::focusWidget(), deleteOf(3));
    QVERIFY(RowButtons::keyOnFocus(Qt::Key_Space));
    // Step 4 is gone and step 5 has moved up into row 3, which stays selected and focused. The
    // checks retry because the table may be rebuilt after the key event returns.
    QTRY_COMPARE(rowStepIds(table), QList<int>({1, 2, 3, 5, 6}));
    QTRY_COMPARE(RowButtons::selectedRow(&table), 3);
    QCOMPARE(QApplication::focusWidget(), deleteOf(3));

    // Row 3 now holds step 5. Once it is removed, step 6 moves under the pointer, and the second
    // press of the double click must not delete that one as well.
    RowButtons::doubleClickAt(deleteOf(3), deleteOf(3)->rect().center(), true);
    QTRY_COMPARE(rowStepIds(table), QList<int>({1, 2, 3, 6}));
    // A few turns of the event loop give a late second deletion time to show before the rows are
    // compared again.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    QCOMPARE(rowStepIds(table), QList<int>({1, 2, 3, 6}));
    QCOMPARE(PtzFixture::storedRows(QStringLiteral("PresetPointBindTable")), 4);
    qApp->setStyleSheet(QString());
}

void PtzToursTest::deletingAPresetDropsItsSteps()
{
    PtzFixture site;
    // Steps 1 and 3 both go to preset 11, so removing that preset has to drop two rows that are
    // not neighbours.
    PtzFixture::storePath(1, 1, {PtzFixture::step(1, 1, 11, 5), PtzFixture::step(2, 1, 12, 5),
                                 PtzFixture::step(3, 1, 11, 5), PtzFixture::step(4, 1, 14, 5)});
    PointPatroWidget page;
    showGate(page);
    // This call takes the preset number 11, not a step id. Steps 2 and 4 remain and are relabelled
    // "1" and "2".
    page.delPrepoint(11);
    QCOMPARE(rowStepIds(*page.routeTable()), QList<int>({2, 4}));
    QCOMPARE(rowLabels(*page.routeTable()), QStringList({"1", "2"}));
}

void PtzToursTest::largeStepIdsStayRight()
{
    PtzFixture site;
    // Both steps share preset 11 and the same dwell, so only the seven-digit ids tell them apart.
    // A shortened or rounded id would select or delete the wrong row.
    PtzFixture::storePath(1, 1, {PtzFixture::step(1234567, 1, 11, 5), PtzFixture::step(7654321, 1, 11, 5)});
    PointPatroWidget page;
    showGate(page);
    CruiseRouteTable &table = *page.routeTable();
    QCOMPARE(rowStepIds(table), QList<int>({1234567, 7654321}));
    // Row 1 is the second step. The id read back after the press is the one handed to the deletion
    // below.
    table.itemPressedSlot(table.item(1, 0));
    QCOMPARE(table.currentBindId(), 7654321);
    table.delBindPrepointSlot(7654321);
    QCOMPARE(rowStepIds(table), QList<int>({1234567}));
    QCOMPARE(PtzFixture::storedRows(QStringLiteral("PresetPointBindTable"), QStringLiteral("presetPointId=7654321")),
             0);
}

void PtzToursTest::addDialogDefaultsAndBounds()
{
    PtzFixture site;
    AddCruisePointWidget dialog;
    QCOMPARE(dialog.timeSpinBox()->value(), 5);
    QCOMPARE(dialog.speedSpinBox()->value(), 30);
    // The dwell runs from 5 to 99 seconds and the speed from 1 to 99. The default dwell of 5 is
    // also its lowest value.
    QCOMPARE(dialog.timeSpinBox()->minimum(), 5);
    QCOMPARE(dialog.timeSpinBox()->maximum(), 99);
    QCOMPARE(dialog.speedSpinBox()->minimum(), 1);
    QCOMPARE(dialog.speedSpinBox()->maximum(), 99);
    dialog.timeSpinBox()->setValue(40);
    dialog.speedSpinBox()->setValue(2);
    // Cancel puts both fields back to their defaults, so values typed and abandoned do not turn up
    // for the next step.
    dialog.cancelSlot();
    QCOMPARE(dialog.timeSpinBox()->value(), 5);
    QCOMPARE(dialog.speedSpinBox()->value(), 30);

    // A channel without presets: saving names the empty choice and stores nothing.
    dialog.setChannel(1, 2, kGateChannelId);
    dialog.loadPresetPoints();
    dialog.show();
    // The spy shows whether the dialog announced a new step. A refused save must emit nothing and
    // leave the dialog open for another choice.
    QSignalSpy added(&dialog, &AddCruisePointWidget::addPresetPointBind);
    dialog.saveSlot();
    QCOMPARE(site.messageTitles(), QStringList({"NULL"}));
    QVERIFY(dialog.isVisible());
    QCOMPARE(added.count(), 0);

    ModifyCruisePoint modify;
    // The given dwell of 2 lies below the minimum, so the dialog shows 5. The preset's name is for
    // display only and cannot be edited.
    modify.setPresetPointBind(4, QStringLiteral("Door"), 2);
    QCOMPARE(modify.timeValue(), 5);
    QVERIFY(!modify.nameEdit()->isEnabled());
    modify.cancelSlot();
    // Cancel also forgets which step was being edited; an id of 0 means none.
    QCOMPARE(modify.bindId(), 0);
    QCOMPARE(modify.timeValue(), 5);
}

void PtzToursTest::firstStepCreatesThePathRow()
{
    PtzFixture site;
    // Path id 7 and step id 20 are the highest in their tables, though they belong to another
    // channel. New rows must continue from them, with path 8 and step 21, or they would collide.
    PtzFixture::storePath(7, 1, {PtzFixture::step(20, 7, 11, 5)}, 3); // another channel's path
    PRESETPOINT preset;
    preset.presetPointId = 11;
    preset.name = QStringLiteral("Door");
    preset.myDevice = 1;
    preset.waynum = 2;
    PresetPointDatabase store;
    store.connectSqlite();
    store.addPresetPoint(preset);
    store.disconnectSqlite();

    PointPatroWidget page;
    showGate(page);
    // Index 2 selects path number 3, which has no row yet for this channel. Saving the first step
    // has to create it.
    page.pathBox()->setCurrentIndex(2);
    CruiseRouteTable &table = *page.routeTable();
    table.add_buttonSlot();
    AddCruisePointWidget &dialog = *table.addDialog();
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.presetBox()->count(), 1);
    // The first save uses a dwell of 12. The dialog is then shown again and saved untouched, so
    // the second step gets the default of 5 seconds.
    dialog.timeSpinBox()->setValue(12);
    dialog.saveSlot();
    QVERIFY(!dialog.isVisible());
    dialog.show();
    dialog.saveSlot();

    store.connectSqlite();
    CRUISEPATH path;
    // The lookup goes by the path number "3" and the channel id; the steps are then read by the
    // row's own id.
    QVERIFY(store.getCruisePathByChannel(&path, QStringLiteral("3"), kGateChannelId));
    QList<PRESETPOINTBIND> steps;
    store.getPresetPointBinds(steps, path.pathId);
    store.disconnectSqlite();
    QCOMPARE(path.pathId, 8);
    QCOMPARE(path.myDevice, 1);
    QCOMPARE(path.waynum, 2);
    // One row is the other channel's path and one is new. The second save found the path made by
    // the first and did not add another.
    QCOMPARE(PtzFixture::storedRows(QStringLiteral("CruisePathTable")), 2);
    QCOMPARE(steps.size(), 2);
    QCOMPARE(steps.at(0).presetPointId, 21);
    QCOMPARE(steps.at(0).myTime, 12);
    QCOMPARE(steps.at(0).myPresetPointId, 11);
    QCOMPARE(steps.at(1).presetPointId, 22);
    QCOMPARE(steps.at(1).myTime, 5);
    QCOMPARE(rowStepIds(table), QList<int>({21, 22}));
    QCOMPARE(rowLabels(table), QStringList({"1", "2"}));
}

void PtzToursTest::failedStepWriteKeepsTheDialog()
{
    PtzFixture site;
    // The preset has to exist, otherwise the save would end at the empty choice and never reach
    // the failing write.
    PRESETPOINT preset;
    preset.presetPointId = 11;
    preset.name = QStringLiteral("Door");
    preset.myDevice = 1;
    preset.waynum = 2;
    PresetPointDatabase store;
    store.connectSqlite();
    store.addPresetPoint(preset);
    store.disconnectSqlite();
    // Only writes to the step table fail, so the path row can still be created before its first
    // step is refused.
    QVERIFY(PtzFixture::failWritesTo(QStringLiteral("PresetPointBindTable")));

    PointPatroWidget page;
    showGate(page);
    CruiseRouteTable &table = *page.routeTable();
    table.add_buttonSlot();
    AddCruisePointWidget &dialog = *table.addDialog();
    QSignalSpy added(&dialog, &AddCruisePointWidget::addPresetPointBind);
    dialog.saveSlot();
    QCOMPARE(site.messageTitles(), QStringList({"Notice"}));
    QVERIFY(dialog.isVisible());
    // No signal goes out for a step that was not stored, and the table still holds only its add
    // row.
    QCOMPARE(added.count(), 0);
    QCOMPARE(table.rowCount(), 1);
    // The path row went with its refused first step.
    QCOMPARE(PtzFixture::storedRows(QStringLiteral("CruisePathTable")), 0);
}

void PtzToursTest::modifyDialogChangesTheDwell()
{
    PtzFixture site;
    PtzFixture::storePath(1, 1, {PtzFixture::step(1, 1, 11, 5, 2, QStringLiteral("Door")),
                                 PtzFixture::step(2, 1, 12, 6)});
    PointPatroWidget page;
    showGate(page);
    CruiseRouteTable &table = *page.routeTable();
    // Row 1 is step 2, so the dialog must open with id 2 and its dwell of 6. Opening with the
    // first row's 5 would show a wrong selection.
    table.itemPressedSlot(table.item(1, 1));
    page.modifyPatroTimeSlot();
    ModifyCruisePoint &dialog = *page.modifyDialog();
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.bindId(), 2);
    QCOMPARE(dialog.timeValue(), 6);
    dialog.timeSpinBox()->setValue(30);
    dialog.saveSlot();
    QVERIFY(!dialog.isVisible());
    // Column 2 shows the dwell. The edited row changes in place, and the other row keeps its 5.
    QCOMPARE(table.item(1, 2)->text(), QStringLiteral("30"));
    QCOMPARE(table.item(0, 2)->text(), QStringLiteral("5"));
    // Reading the step back from the database shows that the change was stored and not only
    // displayed.
    PRESETPOINTBIND stored;
    PresetPointDatabase store;
    store.connectSqlite();
    store.getPresetPointBind(2, &stored);
    store.disconnectSqlite();
    QCOMPARE(stored.myTime, 30);
}

void PtzToursTest::failedDwellWriteKeepsTheDialog()
{
    PtzFixture site;
    PtzFixture::storePath(1, 1, {PtzFixture::step(1, 1, 11, 5)});
    QVERIFY(PtzFixture::failWritesTo(QStringLiteral("PresetPointBindTable")));
    ModifyCruisePoint dialog;
    QSignalSpy saved(&dialog, &ModifyCruisePoint::saveData);
    // The dialog is used on its own, without a page. The dwell of 9 differs from the stored 5, so
    // the save has something to write.
    dialog.setPresetPointBind(1, QStringLiteral("p"), 9);
    dialog.show();
    dialog.saveSlot();
    QCOMPARE(site.messageTitles(), QStringList({"Notice"}));
    QVERIFY(dialog.isVisible());
    QCOMPARE(saved.count(), 0);
}

void PtzToursTest::stepDialogsOpenInTheMiddleOfTheScreen()
{
    PtzFixture site;
    PtzFixture::storePath(1, 1, {PtzFixture::step(1, 1, 11, 5, 2, QStringLiteral("Door"))});
    PointPatroWidget page;
    page.resize(260, 300);
    page.show();
    showGate(page);
    CruiseRouteTable &table = *page.routeTable();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Compares the centres of the whole frame, title bar included, and of the usable screen area.
    // One pixel of difference is allowed because centres are whole numbers: an even width has no
    // middle pixel, so rounding can shift it.
    const auto centredOnScreen = [&screen](const QWidget &dialog) {
        const QPoint offset = dialog.frameGeometry().center() - screen.center();
        return qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1;
    };

    // The add button is in the last row. It is clicked with the mouse rather than through its
    // slot, so the dialog opens the way it does for an operator.
    auto *add = qobject_cast<DeleteButton *>(table.cellWidget(table.rowCount() - 1, 0));
    QVERIFY(add);
    QTest::mouseClick(add->pictureButton(), Qt::LeftButton);
    AddCruisePointWidget &addDialog = *table.addDialog();
    QTRY_VERIFY(addDialog.isVisible());
    QVERIFY2(centredOnScreen(addDialog), qPrintable(QStringLiteral("add dialog at %1,%2")
                                                        .arg(addDialog.x())
                                                        .arg(addDialog.y())));
    // The Cancel button is found by its caption among the dialog's child buttons.
    for (QPushButton *button : addDialog.findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("Cancel"))
            QTest::mouseClick(button, Qt::LeftButton);
    }
    QTRY_VERIFY(!addDialog.isVisible());

    const QRect step = table.visualItemRect(table.item(0, 1));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, step.center());
    // The modify button becomes usable once a step is selected, so the test waits for that before
    // clicking it.
    QTRY_VERIFY(page.modifyButton()->isEnabled());
    QTest::mouseClick(page.modifyButton(), Qt::LeftButton);
    ModifyCruisePoint &modifyDialog = *page.modifyDialog();
    QTRY_VERIFY(modifyDialog.isVisible());
    QCOMPARE(modifyDialog.bindId(), 1);
    QVERIFY2(centredOnScreen(modifyDialog), qPrintable(QStringLiteral("modify dialog at %1,%2")
                                                           .arg(modifyDialog.x())
                                                           .arg(modifyDialog.y())));
}

// QTEST_MAIN supplies a main() with a QApplication, which the widgets need. The .moc file is
// included because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(PtzToursTest)
#include "tst_ptz_tours.moc"
