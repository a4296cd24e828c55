// The plan wizard on a temporary "EPDB.db" and a site of one device whose
// channels sit in one group of the bridge's model.

#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "plan/EnableRatingWidget.h"
#include "plan/HaveChosenPointTable.h"
#include "plan/LinkageSetTable.h"
#include "plan/LinkageSetTableWidget.h"
#include "plan/LinkageSetWidget.h"
#include "plan/OptionalPointTree.h"
#include "plan/PlanEvent.h"
#include "plan/PlanEventNavigation.h"
#include "plan/PlanEventSelectWidget.h"
#include "plan/PlanNavigationWidget.h"
#include "plan/PointTable.h"
#include "plan_fixture.h"
#include "QueuedCalls.h"
#include "row_buttons_fixture.h"
#include "widgets/GroupPosTree.h"
#include "widgets/OperateButton.h"
#include "widgets/OperatorGroupButton.h"
#include "widgets/Theme.h"
#include "widgets/WidgetSetup.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTreeWidgetItemIterator>
#include <QCheckBox>
#include <QtTest>

// The wizard's pages are driven through their own widgets, and the results are read from three
// places: the rows a page lists, the boxes ticked in its tree, and what the engine has stored or
// holds as the plan being edited. A test that needs channels calls makeSite() before it creates
// the page or wizard. Message boxes are answered by a BoxAnswerer, which has to exist before the
// step that opens one. Page changes, stores and row removals may finish only in the event loop, so
// the tests wait for a signal or a state before they go on.
class PlanWizardTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs a test with its data function by the _data suffix and runs the test once per
    // row, so the two have to be renamed together.
    void offeredAlarmTypes_data();
    void offeredAlarmTypes();
    void fifteenChannelsGiveTwelveRows();
    void twentyLinksGiveSixteen();
    void recordChoiceComesBackWithItsChannel();
    void channelWatchedForTheTypeIsRefused_data();
    void channelWatchedForTheTypeIsRefused();
    void nameOfAnotherPlanIsRefused();
    void emptyNameIsRefused_data();
    void emptyNameIsRefused();
    void untouchedPlanStoresDefaults();
    void modifyReopensFieldEqual();
    void failedStoreKeepsWizardAndStoresNothing();
    void cancelActsOnYesOnly_data();
    void cancelActsOnYesOnly();
    void textFitsItsField_data();
    void textFitsItsField();
    void linkRowWordDeletes();
    void linkRowDoubleClickDeletesOne_data();
    void linkRowDoubleClickDeletesOne();
    void linkRowKeysStayOnTheHighlightedRow_data();
    void linkRowKeysStayOnTheHighlightedRow();
    void linkRowButtonsReadInEverySkin_data();
    void linkRowButtonsReadInEverySkin();
};

namespace {

constexpr int kDevice = 7;
// Ids start at 101 and channel numbers at 1, so a mix-up of the two shows: id 102 is number 2.
constexpr int kFirstChannel = 101;

// One group holding channels 101 .. 100 + count, numbered 1 .. count on device 7.
void makeSite(int count)
{
    // The device and the group are added before the channels that refer to them by id.
    CCommon *bridge = CCommon::Instance();
    DEVICE device;
    device.deviceId = kDevice;
    device.name = "NVR";
    bridge->addDevice(device);
    GROUP group;
    group.groupId = 1;
    group.name = "Site";
    bridge->addGroup(group);
    for (int i = 0; i < count; ++i) {
        CHANNEL channel;
        channel.channelId = kFirstChannel + i;
        channel.waynum = i + 1;
        channel.name = QStringLiteral("Camera %1").arg(i + 1);
        channel.myDevice = kDevice;
        channel.myGroup = 1;
        channel.chanBindId = i + 1;
        bridge->addChannel(channel);
        // The channel is added as itself first and then bound to the group it names in myGroup.
        bridge->addChanBindGroup(channel);
    }
}

// Reads the key kept in each item's user data: a last character '2' marks a channel, and the six
// characters from position 6 hold its id, so "000101" there matches 101. Returns nullptr when no
// item fits, which tick() reports as a failure.
QTreeWidgetItem *itemOf(GroupPosTree *tree, int channelId)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QString key = (*it)->data(0, Qt::UserRole).toString();
        if (key.endsWith('2') && key.mid(6, 6).toInt() == channelId)
            return *it;
    }
    return nullptr;
}

// What a click on an item's box does: Qt flips it, then the tree hears the click.
void tick(GroupPosTree *tree, QTreeWidgetItem *item)
{
    // A missing item marks the test failed, but QVERIFY returns from this helper only and the
    // caller carries on.
    QVERIFY(item);
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    // Setting the state from code emits no itemClicked, so without this line the page would not
    // learn of the tick.
    emit tree->itemClicked(item, 0);
}

// The ids come in tree order, whatever the order of ticking. Group items are left out, as their
// keys do not end in '2'.
QList<int> checkedChannels(GroupPosTree *tree)
{
    QList<int> ids;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QString key = (*it)->data(0, Qt::UserRole).toString();
        if (key.endsWith('2') && (*it)->checkState(0) == Qt::Checked)
            ids << key.mid(6, 6).toInt();
    }
    return ids;
}

// For example, range(101, 12) gives 101 to 112, the ids makeSite() hands to the first twelve
// channels.
QList<int> range(int first, int count)
{
    QList<int> ids;
    for (int i = 0; i < count; ++i)
        ids << first + i;
    return ids;
}

// Looks the entry up by its code because position and code differ: code 2 sits at index 3. The
// code must be on offer, since findData() gives -1 for an unknown one and that would clear the
// selection.
void chooseType(PlanEventSelectWidget *page, int code)
{
    page->typeBox()->setCurrentIndex(page->typeBox()->findData(code));
}

// Walks the wizard from step 1 to the end with the pages' own buttons.
void walkToFinish(PlanEvent &wizard)
{
    PlanNavigationWidget *navigator = wizard.navigator();
    navigator->sourcesPage()->nextButton()->click();
    // The page changes some time after the click, so the next page's button is pressed only once
    // that page is up. On a timeout the walk ends here and nothing is confirmed.
    QTRY_COMPARE(navigator->pages()->currentIndex(), 1);
    navigator->linkagePage()->nextButton()->click();
    QTRY_COMPARE(navigator->pages()->currentIndex(), 2);
    // What the confirmation leads to is left to the caller, which waits for finishNavigation or
    // for a message.
    navigator->ratingPage()->confirmButton()->click();
}

// One string per plan lets a single comparison cover all these fields and print both sides when
// they differ. The schedule is taken by its fixed length and written as hex, because it is raw
// bytes and not text.
QString planFields(const EPDATA &plan)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(plan.name(), plan.description())
        .arg(plan.AlarmType)
        .arg(plan.Level)
        .arg(plan.Active)
        .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(plan.Time), kPlanScheduleBytes).toHex()));
}

// The wizard page at a size that holds its table's words, on the screen.
bool shownOnScreen(QWidget &page)
{
    page.resize(900, 500);
    page.show();
    // Mouse and focus checks need a window that is really exposed; false here makes the caller's
    // QVERIFY stop the test.
    return QTest::qWaitForWindowExposed(&page);
}

// The linkage page on the screen with these channels ticked in its tree, in
// that order; false unless its table lists them so.
bool shownWithLinks(LinkageSetWidget &page, const QList<int> &channels)
{
    if (!shownOnScreen(page))
        return false;
    for (int channel : channels)
        tick(page.tree(), itemOf(page.tree(), channel));
    // Order counts in this comparison: rows stand in the order of ticking, not in tree order.
    return page.tablePart()->rowChannels() == channels;
}

} // namespace

void PlanWizardTest::offeredAlarmTypes_data()
{
    QTest::addColumn<int>("enableSmart");
    QTest::addColumn<int>("entries");
    // Holds the code of the final entry, not its position: with analysis off the list has 8
    // entries and ends with code 4.
    QTest::addColumn<int>("last");

    QTest::newRow("intelligent analysis off") << 0 << 8 << 4;
    QTest::newRow("intelligent analysis on") << 1 << 61 << 200;
}

void PlanWizardTest::offeredAlarmTypes()
{
    QFETCH(int, enableSmart);
    QFETCH(int, entries);
    QFETCH(int, last);
    EngineFolder folder;
    // Dropped before the setting is written, so that no instance left from the previous data row
    // is still around when the page is built.
    GlobalDataCenter::release();
    // The temporary QSettings writes its change to the file when it is destroyed at the end of
    // this statement, so the value is on disk before the page exists.
    QSettings("config.ini", QSettings::IniFormat).setValue("system/enablesmart", enableSmart);
    PlanEventSelectWidget page;
    QCOMPARE(page.typeBox()->count(), entries);
    QCOMPARE(page.typeBox()->itemData(0).toInt(), 0);
    QCOMPARE(page.typeBox()->itemData(3).toInt(), 2);
    QCOMPARE(page.typeBox()->itemData(entries - 1).toInt(), last);
}

void PlanWizardTest::fifteenChannelsGiveTwelveRows()
{
    EngineFolder folder;
    makeSite(15);
    BoxAnswerer answerer;
    PlanEventSelectWidget page;
    chooseType(&page, 1);
    GroupPosTree *tree = page.treePart()->tree();
    // Ticking the group asks for all 15 channels at once. The first 12, 101 to 112, get rows, 113
    // to 115 end up unticked, and the message appears once rather than for each channel left out.
    tick(tree, tree->topLevelItem(0));
    QCOMPARE(answerer.texts, QStringList{"More than 12!"});
    QCOMPARE(page.tablePart()->rowChannels(), range(kFirstChannel, 12));
    QCOMPARE(checkedChannels(tree), range(kFirstChannel, 12));

    // Another type empties the choice.
    chooseType(&page, 2);
    QCOMPARE(page.tablePart()->table()->rowCount(), 0);
    // Table and tree have to be emptied together, or boxes would stay ticked with no row behind
    // them.
    QCOMPARE(checkedChannels(tree), QList<int>{});
}

void PlanWizardTest::twentyLinksGiveSixteen()
{
    EngineFolder folder;
    makeSite(20);
    BoxAnswerer answerer;
    LinkageSetWidget page;
    // Of the 20 channels under the group, 101 to 116 are taken and 117 to 120 end up unticked; the
    // limit is 16 here, against 12 on the sources page.
    tick(page.tree(), page.tree()->topLevelItem(0));
    QCOMPARE(answerer.texts, QStringList{"More than 16!"});
    QCOMPARE(page.tablePart()->rowChannels(), range(kFirstChannel, 16));
    QCOMPARE(checkedChannels(page.tree()), range(kFirstChannel, 16));

    page.nextButton()->click();
    // The spy is created after the click and still catches the signal because nextStep comes
    // later, from the event loop. If it were emitted inside click(), the wait would time out.
    QSignalSpy next(&page, &LinkageSetWidget::nextStep);
    QVERIFY(next.wait(1000));
    QList<linkchannel> links;
    // The links are read from the plan being edited, which shows that the page has handed its rows
    // over by the time of nextStep.
    EventPlanManage::GetCurrentLinks(links);
    QCOMPARE(links.size(), 16);
    for (const linkchannel &link : qAsConst(links))
        QCOMPARE(link.Link, int(PlanLinkLive));
}

void PlanWizardTest::recordChoiceComesBackWithItsChannel()
{
    EngineFolder folder;
    makeSite(3);
    LinkageSetWidget page;
    GroupPosTree *tree = page.tree();
    tick(tree, itemOf(tree, 101));
    tick(tree, itemOf(tree, 102));
    QCheckBox *record = page.tablePart()->recordBox(1);
    // The click goes 5 pixels in from the left, onto the indicator, because a check box ignores
    // clicks in the blank space beside its label.
    QTest::mouseClick(record, Qt::LeftButton, {}, QPoint(5, record->height() / 2));
    tick(tree, itemOf(tree, 102)); // leaves
    QCOMPARE(page.tablePart()->rowChannels(), QList<int>{101});
    tick(tree, itemOf(tree, 102)); // comes back
    // The box is fetched again by row, since the one held in record belonged to the row that was
    // removed.
    QVERIFY(page.tablePart()->recordBox(1)->isChecked());
    // The link value is a set of flags, so recording is added to live view and does not replace
    // it.
    QCOMPARE(page.tablePart()->saveLinks().at(1).Link, int(PlanLinkLive | PlanLinkRecord));
}

void PlanWizardTest::channelWatchedForTheTypeIsRefused_data()
{
    QTest::addColumn<int>("alarmType");
    QTest::addColumn<bool>("modifying");
    QTest::addColumn<QList<int>>("rows");

    QTest::newRow("same type, new plan") << 1 << false << QList<int>{102};
    QTest::newRow("other type, new plan") << 2 << false << QList<int>{101, 102};
    // Only the edit mode differs from the first row, and it is enough to let channel 101 in for
    // the same type.
    QTest::newRow("same type, modified plan") << 1 << true << QList<int>{101, 102};
}

void PlanWizardTest::channelWatchedForTheTypeIsRefused()
{
    QFETCH(int, alarmType);
    QFETCH(bool, modifying);
    QFETCH(QList<int>, rows);
    EngineFolder folder;
    makeSite(3);
    // Channel 101 (device 7, number 1) is already watched for video loss.
    EventPlanManage *engine = folder.engine();
    EventPlanManage::ClearCurrentData();
    EPCHANNEL watched;
    // The channel has to carry the id of the plan it is saved with, so the id is asked for before
    // the save.
    watched.parentSN = engine->GetCurrentPlanId();
    watched.ChannelId = 101;
    watched.DeviceId = kDevice;
    watched.Num = 1;
    watched.AlarmType = 1;
    EventPlanManage::SetCurrentChannels({watched});
    EventPlanManage::SetCurrentAlarmType(1);
    QVERIFY(engine->SaveCurrentData());
    // Set after the save, so that the mode applies to the page below and not to the preparation.
    engine->SetEditMode(modifying ? EventPlanManage::EditModify : EventPlanManage::EditAdd);

    BoxAnswerer answerer;
    PlanEventSelectWidget page;
    chooseType(&page, alarmType);
    GroupPosTree *tree = page.treePart()->tree();
    tick(tree, itemOf(tree, 101));
    tick(tree, itemOf(tree, 102));
    QCOMPARE(page.tablePart()->rowChannels(), rows);
    QCOMPARE(checkedChannels(tree), rows);
    // The message is expected only where a channel was turned away, which is the data row that
    // leaves 102 alone in the table.
    QCOMPARE(answerer.texts.contains("Channel already exists!"), rows.size() == 1);
}

void PlanWizardTest::nameOfAnotherPlanIsRefused()
{
    EngineFolder folder;
    makeSite(2);
    PlanFixture::savePlan(*folder.engine(), PlanSpec{"Gate"});
    // Drops what the fixture left as the current plan, so the wizard starts on a new plan and not
    // on the stored "Gate".
    EventPlanManage::ClearCurrentData();
    folder.engine()->SetEditMode(EventPlanManage::EditAdd);
    BoxAnswerer answerer;
    PlanEvent wizard;
    wizard.nameField()->setText("Gate");
    PlanEventSelectWidget *sources = wizard.navigator()->sourcesPage();
    chooseType(sources, 3);
    tick(sources->treePart()->tree(), itemOf(sources->treePart()->tree(), 102));
    QSignalSpy finished(&wizard, &PlanEvent::finishNavigation);
    walkToFinish(wizard);
    // Polled, because the name is judged some time after the confirm button is clicked.
    QTRY_COMPARE(answerer.texts, QStringList{"Event name already exists!"});
    QCOMPARE(finished.count(), 0);
    // The refusal brings the wizard back to its first page, which is also where the second
    // walkToFinish() has to begin.
    QCOMPARE(wizard.navigator()->pages()->currentIndex(), 0);
    QList<EPDATA> plans;
    folder.engine()->GetAllPlans(plans);
    // The plan saved by the fixture is still the only one, so the refused walk has stored nothing.
    QCOMPARE(plans.size(), 1);

    // Renamed, the same walk stores it.
    wizard.nameField()->setText("Gate 2");
    walkToFinish(wizard);
    QVERIFY(finished.wait(1000));
}

void PlanWizardTest::emptyNameIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("spaces only") << "   ";
}

void PlanWizardTest::emptyNameIsRefused()
{
    QFETCH(QString, name);
    EngineFolder folder;
    makeSite(2);
    BoxAnswerer answerer;
    PlanEvent wizard;
    // The field opens with a default name, so it is emptied by keyboard as a user would do it. In
    // the "empty" row no key follows, and in the other row three spaces do.
    wizard.nameField()->selectAll();
    QTest::keyClick(wizard.nameField(), Qt::Key_Delete);
    QTest::keyClicks(wizard.nameField(), name);
    PlanEventSelectWidget *sources = wizard.navigator()->sourcesPage();
    chooseType(sources, 3);
    tick(sources->treePart()->tree(), itemOf(sources->treePart()->tree(), 102));
    QSignalSpy finished(&wizard, &PlanEvent::finishNavigation);
    walkToFinish(wizard);
    QTRY_COMPARE(answerer.texts, QStringList{"Please enter a plan name!"});
    QCOMPARE(finished.count(), 0);
    QList<EPDATA> plans;
    folder.engine()->GetAllPlans(plans);
    // A name of spaces alone counts as no name, so neither data row may have stored a plan at this
    // point.
    QCOMPARE(plans.size(), 0);

    // Named, the same walk stores it.
    QTest::keyClicks(wizard.nameField(), QStringLiteral("Gate"));
    walkToFinish(wizard);
    QVERIFY(finished.wait(1000));
    folder.engine()->GetAllPlans(plans);
    QCOMPARE(plans.size(), 1);
    // "Gate" is typed behind what the field already held, so the second data row stores "   Gate":
    // leading spaces are kept once the name has other characters.
    QCOMPARE(plans.first().name(), name + QStringLiteral("Gate"));
}

void PlanWizardTest::untouchedPlanStoresDefaults()
{
    EngineFolder folder;
    makeSite(3);
    PlanEvent wizard;
    // The default name carries the id the plan will get, and 50000 is the first id handed out in
    // an empty file.
    QCOMPARE(wizard.nameField()->text(), QString("Null Name-50000"));
    PlanEventSelectWidget *sources = wizard.navigator()->sourcesPage();
    chooseType(sources, 2);
    tick(sources->treePart()->tree(), itemOf(sources->treePart()->tree(), 102));
    QSignalSpy finished(&wizard, &PlanEvent::finishNavigation);
    walkToFinish(wizard);
    QVERIFY(finished.wait(1000));

    EPDATA plan;
    plan.ID = 50000;
    QCOMPARE(folder.engine()->GetPlanById(plan), 0);
    QCOMPARE(plan.name(), QString("Null Name-50000"));
    // Type 2 is the one value chosen by the test; the level, the active state and the schedule
    // checked below are what the wizard stores when nobody touches them.
    QCOMPARE(plan.AlarmType, 2);
    QCOMPARE(plan.Level, 3);
    QCOMPARE(plan.Active, 0);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(plan.Time), kPlanScheduleBytes),
             QByteArray(kPlanScheduleBytes, char(0xAF)));
    QList<EPCHANNEL> channels;
    folder.engine()->GetPlanChannels(50000, channels);
    QCOMPARE(channels.size(), 1);
    QCOMPARE(channels.first().DeviceId, kDevice);
    // Channel 102 was ticked, and it is stored by its number on the device, 102 - 100 = 2.
    QCOMPARE(channels.first().Num, 2);
    QCOMPARE(folder.engine()->GetEditMode() == EventPlanManage::EditModify, false);
}

void PlanWizardTest::modifyReopensFieldEqual()
{
    EngineFolder folder;
    makeSite(6);
    // Stored out of tree order: channels 105 then 102, links 104 (recorded) then 101.
    EventPlanManage *engine = folder.engine();
    EventPlanManage::ClearCurrentData();
    engine->SetEditMode(EventPlanManage::EditAdd);
    // Sources and links below are all tied to this id, and the plan is looked up and reopened
    // under it after the save.
    const int planId = engine->GetCurrentPlanId();
    QList<EPCHANNEL> sources;
    for (int channelId : {105, 102}) {
        EPCHANNEL channel;
        channel.parentSN = planId;
        channel.ChannelId = channelId;
        channel.DeviceId = kDevice;
        // Follows makeSite(), where the number is the id less 100: channel 105 is number 5.
        channel.Num = channelId - 100;
        channel.AlarmType = 3;
        sources << channel;
    }
    EventPlanManage::SetCurrentChannels(sources);
    EventPlanManage::SetCurrentAlarmType(3);
    QList<linkchannel> links;
    for (int channelId : {104, 101}) {
        linkchannel link;
        link.parentSN = planId;
        link.ChannelId = channelId;
        link.DeviceId = kDevice;
        link.Num = channelId - 100;
        // Only 104 is recorded, so the check after the wizard has run can tell whether the flag
        // stayed with its channel.
        link.Link = channelId == 104 ? PlanLinkLive | PlanLinkRecord : PlanLinkLive;
        links << link;
    }
    EventPlanManage::SetCurrentLinks(links);
    // Kept in a variable because SetCurrentTime() receives a bare pointer into these bytes, which
    // is valid only while the array lives.
    QByteArray schedule = PlanFixture::armedDay(3);
    EventPlanManage::SetCurrentTime(reinterpret_cast<const uint8_t *>(schedule.constData()));
    EventPlanManage::SetCurrentLevel(0);
    EventPlanManage::SetCurrentActive(true);
    EPDATA plan;
    // The current plan is fetched first and only its two texts are changed, so that setting it
    // back does not wipe the type, schedule, level and active state set above.
    engine->GetCurrentEPData(plan);
    plan.setName("Gate");
    plan.setDescription("night watch");
    EventPlanManage::SetCurrentEPData(plan);
    QVERIFY(engine->SaveCurrentData());
    EPDATA before;
    before.ID = planId;
    engine->GetPlanById(before);
    const QStringList rowsBefore = PlanFixture::fileRows();

    // Loaded before the wizard is created, because its fields and pages show the current plan as
    // soon as they are built.
    engine->LoadPlanForModify(planId);
    PlanEvent wizard;
    QCOMPARE(wizard.nameField()->text(), QString("Gate"));
    QCOMPARE(wizard.descriptionField()->text(), QString("night watch"));
    PlanNavigationWidget *navigator = wizard.navigator();
    QCOMPARE(checkedChannels(navigator->sourcesPage()->treePart()->tree()), (QList<int>{102, 105}));
    // The table keeps the stored order, 105 before 102, while the tree above reports the same
    // channels in its own order.
    QCOMPARE(navigator->sourcesPage()->tablePart()->rowChannels(), (QList<int>{105, 102}));
    QCOMPARE(checkedChannels(navigator->linkagePage()->tree()), (QList<int>{101, 104}));
    QCOMPARE(navigator->ratingPage()->levelBox()->currentIndex(), 0);

    QSignalSpy finished(&wizard, &PlanEvent::finishNavigation);
    // Nothing is edited on the way, so whatever differs afterwards was changed by the wizard
    // itself.
    walkToFinish(wizard);
    QVERIFY(finished.wait(1000));
    EPDATA after;
    after.ID = planId;
    engine->GetPlanById(after);
    QCOMPARE(planFields(after), planFields(before));
    QList<EPCHANNEL> channels;
    engine->GetPlanChannels(planId, channels);
    QCOMPARE(channels.size(), 2);
    QList<linkchannel> storedLinks;
    engine->GetPlanLinks(planId, storedLinks);
    QCOMPARE(storedLinks.size(), 2);
    // Channel 104 is still first although the tree shows 101 before it, so reopening has not
    // re-sorted the links.
    QCOMPARE(storedLinks.at(0).ChannelId, 104);
    QCOMPARE(storedLinks.at(0).Link, int(PlanLinkLive | PlanLinkRecord));
    // The number of rows in the file must not grow: saving a modified plan replaces its rows
    // instead of adding a second set.
    QCOMPARE(PlanFixture::fileRows().size(), rowsBefore.size());
}

void PlanWizardTest::failedStoreKeepsWizardAndStoresNothing()
{
    EngineFolder folder;
    makeSite(3);
    // The trigger below needs the EPLinkChannel table, so the engine has to be used before it can
    // be created.
    QVERIFY(folder.engine()->IsPlanTableEmpty()); // opens the file
    QVERIFY(PlanFixture::execOnFile(
        "create trigger refuse before insert on EPLinkChannel begin select raise(abort, 'disk full'); end"));
    BoxAnswerer answerer;
    PlanEvent wizard;
    wizard.nameField()->setText("Dock");
    PlanNavigationWidget *navigator = wizard.navigator();
    chooseType(navigator->sourcesPage(), 1);
    tick(navigator->sourcesPage()->treePart()->tree(), itemOf(navigator->sourcesPage()->treePart()->tree(), 101));
    // This link makes the store fail: the trigger fires only on an insert into EPLinkChannel, so a
    // plan without links would be saved.
    tick(navigator->linkagePage()->tree(), itemOf(navigator->linkagePage()->tree(), 103));
    QSignalSpy finished(&wizard, &PlanEvent::finishNavigation);
    walkToFinish(wizard);
    QTRY_COMPARE(answerer.texts, QStringList{"The plan could not be saved!"});
    QCOMPARE(finished.count(), 0);
    QVERIFY(folder.engine()->IsPlanTableEmpty());
    // Checked in the file as well as through the engine, so that a source or plan row written
    // before the failure would show up.
    QCOMPARE(PlanFixture::fileRows(), QStringList{});
    QCOMPARE(wizard.nameField()->text(), QString("Dock"));
    QCOMPARE(navigator->sourcesPage()->tablePart()->rowChannels(), QList<int>{101});
    QList<linkchannel> links;
    EventPlanManage::GetCurrentLinks(links);
    // The failed store leaves the current plan filled in, link included, so the user can confirm
    // again without choosing anew.
    QCOMPARE(links.size(), 1);
}

void PlanWizardTest::cancelActsOnYesOnly_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("cancelled");

    QTest::newRow("yes") << "Yes" << true;
    QTest::newRow("no") << "No" << false;
    QTest::newRow("dismissed") << "" << false;
}

void PlanWizardTest::cancelActsOnYesOnly()
{
    QFETCH(QString, answer);
    QFETCH(bool, cancelled);
    EngineFolder folder;
    makeSite(2);
    PlanEvent wizard;
    QSignalSpy cancel(&wizard, &PlanEvent::cancelNavigation);
    BoxAnswerer answerer(answer);
    wizard.navigator()->linkagePage()->cancelSlot();
    QCOMPARE(answerer.texts, QStringList{"Are you sure to cancel?"});
    // Lets a queued cancel signal arrive. The rows that expect none need this as well, since a
    // count of 0 says little before the event loop has run.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    QCOMPARE(cancel.count(), cancelled ? 1 : 0);
    // An id of -1 means that no plan is being edited. Only "Yes" may bring that about; otherwise
    // the plan in progress has to stay.
    QCOMPARE(EventPlanManage::GetCurrentId() == -1, cancelled);
}

void PlanWizardTest::textFitsItsField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("keptCharacters");

    QTest::newRow("255 ASCII bytes kept") << QString(255, 'a') << 255;
    QTest::newRow("256 ASCII bytes cut") << QString(256, 'a') << 255;
    // The limit is 255 bytes of UTF-8, not characters. This character takes three bytes, and 85 *
    // 3 = 255 fills the field exactly.
    QTest::newRow("three-byte characters stop at 85") << QString(100, QChar(0x6C49)) << 85;
    // One byte and 84 characters of three make 253; another would make 256. That leaves 1 + 84 =
    // 85 characters.
    QTest::newRow("one byte then three-byte characters") << "a" + QString(100, QChar(0x6C49)) << 85;
    // Each of these takes four bytes in UTF-8 and two QChars in a QString. 63 of them make 252
    // bytes and a 64th would make 256, so 63 * 2 = 126 is kept and no pair is split.
    QTest::newRow("four-byte characters stay whole")
        << QString::fromUcs4(std::vector<char32_t>(80, 0x1F600).data(), 80) << 126;
}

void PlanWizardTest::textFitsItsField()
{
    QFETCH(QString, typed);
    QFETCH(int, keptCharacters);
    EngineFolder folder;
    PlanEvent wizard;
    wizard.nameField()->setText(typed);
    const QString kept = wizard.nameField()->text();
    QCOMPARE(kept.size(), keptCharacters);
    QVERIFY(kept.toUtf8().size() <= 255);
    // The text may only be cut at its end; what is kept has to be the beginning of what was typed.
    QCOMPARE(typed.left(kept.size()), kept);
    EPDATA plan;
    plan.setName(kept);
    // The plan record has to hold the longest text the field lets through, or the name would be
    // cut a second time when stored.
    QCOMPARE(plan.name(), kept);
}

// A click on the word "Delete" of a linked channel's row, away from its
// picture, takes the channel out of the plan's links.
void PlanWizardTest::linkRowWordDeletes()
{
    EngineFolder folder;
    makeSite(3);
    LinkageSetWidget page;
    QVERIFY(shownWithLinks(page, {101, 102}));
    GroupPosTree *tree = page.tree();
    // Column 3 holds the row's button group. The cast gives null for any other widget, which the
    // next check catches.
    auto *buttons = qobject_cast<OperatorGroupButton *>(page.tablePart()->table()->cellWidget(0, 3));
    QVERIFY(buttons);
    QVERIFY(buttons->deleteButton()->isVisible());
    QVERIFY(RowButtons::clickTheWord(buttons->deleteButton()));
    // Polled, because the row may leave the table only after the click has been handled.
    QTRY_COMPARE(page.tablePart()->rowChannels(), QList<int>{102});
    QCOMPARE(checkedChannels(tree), QList<int>{102});

    QSignalSpy next(&page, &LinkageSetWidget::nextStep);
    QTest::mouseClick(page.nextButton(), Qt::LeftButton);
    QVERIFY(next.wait(1000));
    QList<linkchannel> links;
    // The removal has to reach the links handed over on Next, not just the table and the tree.
    EventPlanManage::GetCurrentLinks(links);
    QCOMPARE(links.size(), 1);
    QCOMPARE(links.first().ChannelId, 102);
}

void PlanWizardTest::linkRowDoubleClickDeletesOne_data()
{
    QTest::addColumn<bool>("settleBetween");
    // False sends both clicks before the removal can run, so both meet the row of 101. True lets
    // the removal run in between, so the second click lands where 102 has moved up.
    QTest::newRow("both clicks before the table answers") << false;
    QTest::newRow("the next row under the second click") << true;
}

// A double click on the word "Delete" of the first linked channel takes out
// that channel only, also when the next row has moved up under the pointer.
void PlanWizardTest::linkRowDoubleClickDeletesOne()
{
    QFETCH(bool, settleBetween);
    EngineFolder folder;
    makeSite(3);
    LinkageSetWidget page;
    QVERIFY(shownWithLinks(page, {101, 102, 103}));
    GroupPosTree *tree = page.tree();
    auto *buttons = qobject_cast<OperatorGroupButton *>(page.tablePart()->table()->cellWidget(0, 3));
    QVERIFY(buttons);
    RowButtons::doubleClickTheWord(buttons->deleteButton(), settleBetween);
    QTRY_COMPARE(page.tablePart()->rowChannels(), (QList<int>{102, 103}));
    // The comparison above passes as soon as 101 is gone, so a second removal still queued would
    // go unseen. Two rounds also cover a call that is queued by another queued call.
    QVERIFY(queuedCallsRan());
    QVERIFY(queuedCallsRan());
    QCOMPARE(page.tablePart()->rowChannels(), (QList<int>{102, 103}));
    QCOMPARE(checkedChannels(tree), (QList<int>{102, 103}));
}

void PlanWizardTest::linkRowKeysStayOnTheHighlightedRow_data()
{
    // The keys after a click on a row's name, and where the keyboard ends:
    // its row and word (0: "Enable Record", 1: Delete). Space then works that word.
    QTest::addColumn<int>("clickedRow");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("word");
    const int tab = Qt::Key_Tab, left = Qt::Key_Left, right = Qt::Key_Right, up = Qt::Key_Up, down = Qt::Key_Down;
    QTest::newRow("a click reaches the row's first word") << 1 << QList<int>{} << 1 << 0;
    // The click puts the keyboard on row 0's "Enable Record"; the first Tab goes to its Delete,
    // the second to "Enable Record" of row 1.
    QTest::newRow("Tab: Record, Delete, the next row's Record") << 0 << QList<int>{tab, tab} << 1 << 0;
    QTest::newRow("Tab: Record, then Delete") << 2 << QList<int>{tab} << 2 << 1;
    // Right goes to Delete, the first Left back to "Enable Record", and the second Left has
    // nowhere to go: it must not slip into row 0.
    QTest::newRow("Left from Delete stays in the row") << 1 << QList<int>{right, left, left} << 1 << 0;
    QTest::newRow("Right stops at the row's end") << 1 << QList<int>{right, right} << 1 << 1;
    // Right reaches Delete in row 0, and Down then goes to Delete in row 1, not to that row's
    // first word.
    QTest::newRow("Down keeps the word") << 0 << QList<int>{right, down} << 1 << 1;
    QTest::newRow("Up keeps the word") << 2 << QList<int>{up, up} << 0 << 0;
    QTest::newRow("Up stops at the first row") << 0 << QList<int>{right, up} << 0 << 1;
    QTest::newRow("Down stops at the last row") << 2 << QList<int>{down} << 2 << 0;
}

// Every word of a linked channel's row is reached with Tab and the arrows, the
// highlight goes with the keyboard, and Space works the highlighted row's word alone.
void PlanWizardTest::linkRowKeysStayOnTheHighlightedRow()
{
    QFETCH(int, clickedRow);
    QFETCH(QList<int>, keys);
    QFETCH(int, row);
    QFETCH(int, word);
    EngineFolder folder;
    makeSite(3);
    LinkageSetWidget page;
    QVERIFY(shownWithLinks(page, {101, 102, 103}));
    LinkageSetTableWidget *links = page.tablePart();
    QTableWidget *table = links->table();
    // Translates a row and a word of the data table into the widget that should have the focus. It
    // looks the widget up at each call, so it follows the rows as they stand.
    const auto wordOf = [&](int r, int w) -> QWidget * {
        if (w == 0)
            return links->recordBox(r);
        auto *buttons = qobject_cast<OperatorGroupButton *>(table->cellWidget(r, 3));
        return buttons ? buttons->deleteButton() : nullptr;
    };
    // The click falls on the name in column 0, away from both words, so it selects the row without
    // working either of them.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(clickedRow, 0)).center());
    for (int key : qAsConst(keys))
        QVERIFY(RowButtons::keyOnFocus(key));
    QCOMPARE(QApplication::focusWidget(), wordOf(row, word));
    // Focus and highlight are kept separately by Qt, so both are checked; a focused word in a row
    // that is not highlighted would mislead the user.
    QCOMPARE(RowButtons::selectedRow(table), row);

    QVERIFY(RowButtons::keyOnFocus(Qt::Key_Space));
    QList<int> channels{101, 102, 103};
    // The row number doubles as the index into the channel list: Delete in row 2 takes out 103 and
    // leaves 101 and 102.
    if (word == 1)
        channels.removeAt(row);
    QTRY_COMPARE(links->rowChannels(), channels);
    // After "Enable Record" exactly one box is checked, the one in the expected row. After Delete
    // none may be, including that of the row which moved up.
    for (int r = 0; r < links->table()->rowCount(); ++r)
        QCOMPARE(links->recordBox(r)->isChecked(), word == 0 && r == row);
}

void PlanWizardTest::linkRowButtonsReadInEverySkin_data()
{
    QTest::addColumn<QString>("skin");
    for (int skin = 1; skin <= 4; ++skin)
        QTest::addRow("skin %d", skin) << QStringLiteral(":/skin/skin_%1").arg(skin);
}

// With the client's style sheet, in every skin: the Delete word and picture of
// the linked channels read on a selected row and on the rows around it.
void PlanWizardTest::linkRowButtonsReadInEverySkin()
{
    QFETCH(QString, skin);
    EngineFolder folder;
    makeSite(3);
    // The style sheet and the skin are global to the application and are set before the page is
    // created, so its widgets are built with them.
    qApp->setStyleSheet(loadStyleSheet());
    Theme::instance()->setSkinPath(skin);
    LinkageSetWidget page;
    QVERIFY(shownOnScreen(page));
    // Ticking the group links all three channels, so the selected middle row has an unselected one
    // above and below it.
    tick(page.tree(), page.tree()->topLevelItem(0));
    QTableWidget *table = page.tablePart()->table();
    QCOMPARE(table->rowCount(), 3);
    // The operator picks the middle channel by its name.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 0)).center());
    QTRY_VERIFY(table->selectionModel()->isRowSelected(1, QModelIndex()));
    // Moves the pointer into the corner of the table, away from the clicked row, so that row is
    // judged as selected and not as hovered.
    QTest::mouseMove(table->viewport(), QPoint(1, 1));
    const QStringList unreadable = RowButtons::unreadable(table, 3);
    // Put back before the final check, because QVERIFY2 leaves the function on failure and the
    // skin would carry over into later tests.
    qApp->setStyleSheet(QString());
    Theme::instance()->setSkinPath(QString::fromLatin1(Theme::DefaultSkinPath));
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("; "))));
}

// Supplies main(). The .moc include after it is needed because the class with Q_OBJECT is declared
// in a .cpp file and not in a header.
QTEST_MAIN(PlanWizardTest)
#include "tst_plan_wizard.moc"
