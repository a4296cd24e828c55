// The view-plan editor, its window table, the tiles and the plan
// configuration window against the simulated site: what a save writes and
// tells the client, what a failed save keeps, and the pages' edges.

#include "live_fixture.h"
#include "plan_fixture.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "db/PlanViewDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "plan/EventPlanManage.h"
#include "plan/PlanConfigCtrlBar.h"
#include "plan/PlanConfigTable.h"
#include "plan/EnableRatingWidget.h"
#include "plan/LinkageSetWidget.h"
#include "plan/PlanEventSelectWidget.h"
#include "plan/PlanNavigationWidget.h"
#include "widgets/CheckBox.h"
#include "widgets/OperateButton.h"
#include "widgets/OperatorGroupButton.h"
#include "planview/PlanConfigWidget.h"
#include "planview/PlanViewBar.h"
#include "planview/PlanViewIcon.h"
#include "planview/PlanViewSetLeft.h"
#include "planview/PlanViewSetRight.h"
#include "planview/PlanViewSetWidget.h"
#include "planview/PlanViewTable.h"
#include "widgets/WidgetSetup.h"
#include "planview/PlanViewWidget.h"
#include "videogrid/DeviceTree.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/RealTimeScreen.h"
#include "widgets/SpinBox.h"
#include "widgets/YMessageBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Runs a query on the view-plan store through its own connection and returns the first column of
// the first row, or -1 when the file does not open or the query fails, so a failure cannot pass
// for zero rows. The file name is relative to the current directory.
int rows(const QString &sql)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
    db.setDatabaseName(QStringLiteral("PlanView.db"));
    int count = -1;
    if (db.open()) {
        QSqlQuery query(db);
        if (query.exec(sql) && query.next())
            count = query.value(0).toInt();
        db.close();
    }
    // The handle lets go of the connection before it is removed by name; the query has already
    // ended with its block.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return count;
}

bool execute(const QString &sql)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("exec"));
    db.setDatabaseName(QStringLiteral("PlanView.db"));
    // The query is a temporary that ends with this statement, so it no longer holds the connection
    // when that is closed and removed. The tests use this helper to plant triggers that make a
    // later save or delete fail.
    bool ok = db.open() && QSqlQuery(db).exec(sql);
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("exec"));
    return ok;
}

QStringList logLines()
{
    SysLogDBInfo filter;
    filter.type = 1006;
    SysLogDBInfo *found = nullptr;
    int count = 0;
    // getSystemLog() hands back a buffer and its length. The lines are copied into QStrings before
    // the buffer is given back through freeBuffer(), and a count of 0 leaves the list empty.
    SqlNlogDatabase::instance()->getSystemLog(filter, &found, count);
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QString::fromUtf8(found[i].log);
    if (found)
        SqlNlogDatabase::instance()->freeBuffer(found, count);
    return lines;
}

// An alarm plan on the site: motion on channel 1 shows channel 2.
int storeGatePlan()
{
    EventPlanManage *engine = EventPlanManage::Instance();
    EventPlanManage::ClearCurrentData();
    engine->SetEditMode(EventPlanManage::EditAdd);
    // The plan is built the way an edit does it: the add mode is set first, then the current plan
    // ID is asked for, because the source and link rows carry it as their parentSN.
    const int planId = engine->GetCurrentPlanId();
    EPCHANNEL source;
    source.parentSN = planId;
    source.ChannelId = 101;
    source.DeviceId = 1;
    source.Num = 1;
    source.AlarmType = 2;
    EventPlanManage::SetCurrentChannels({source});
    EventPlanManage::SetCurrentAlarmType(2);
    linkchannel link;
    link.parentSN = planId;
    link.ChannelId = 102;
    link.DeviceId = 1;
    link.Num = 2;
    link.Link = PlanLinkLive;
    EventPlanManage::SetCurrentLinks({link});
    EventPlanManage::SetCurrentLevel(1);
    EventPlanManage::SetCurrentActive(true);
    EPDATA plan;
    // The record is read, given a name and written back, so that what the engine already holds for
    // this plan is kept. A failed save returns -1, which the test rejects by asking for an ID
    // above 0.
    engine->GetCurrentEPData(plan);
    plan.setName(QStringLiteral("Gate"));
    EventPlanManage::SetCurrentEPData(plan);
    return engine->SaveCurrentData() ? planId : -1;
}

PLANVIEW storedPlan(int id, const QString &name, int windows)
{
    PLANVIEW plan;
    // The row's own id stays 0; planviewId is the number that tiles, bindings and offered names go
    // by.
    plan.id = 0;
    plan.planviewId = id;
    plan.name = name;
    plan.wndNum = windows;
    plan.switch_ = 0;
    return plan;
}

} // namespace

// Checks edits of view plans and alarm plans in several places at once: the page, the bridge's
// model, the database file and sometimes the log. init() sets up the simulated site and the
// store's tables, makeWindow() shows the configuration window with recorders in place of its
// messages and questions, and drop() binds channels to grid windows. Windows count from 1 and
// table rows from 0, so window 2 is row 1. A test picks the reply to a question through m_answer
// before triggering it.
class TestPlanViewEditor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void addRoundTrip();
    void failedStoreKeepsEverything();
    void refusalKeepsTheEditorOpen();
    void tabLeavesTheMemo();
    void pickerNamesUseTheTreesWidth_data();
    void pickerNamesUseTheTreesWidth();
    void offeredNames_data();
    void offeredNames();
    void windowTableKeepsIntervals();
    void playTimeOutsideTheWindows_data();
    void playTimeOutsideTheWindows();
    void selectRowNeverEchoes();
    void keysStepTheClickedWindowsInterval();
    void bindingBeyondTheRowsIgnored();
    void recreatedChannelsLeaveTheEdit();
    void tilesFlowNewestFirst();
    void flowHeight_data();
    void flowHeight();
    void deleteAnsweredNoKeepsAll();
    void failedDeleteSaysSoAndKeepsTheTile();
    void deletedDeviceLeavesTheEdit();
    void viewPlanTabAsksBeforeDiscardingTheWizard_data();
    void viewPlanTabAsksBeforeDiscardingTheWizard();
    void tabRoundTripKeepsTheEditor();
    void previewToursTheEditorGrid();
    void closingTheAreaEndsEveryEdit();
    void wizardKeepsItsPlanFromEveryOperation_data();
    void wizardKeepsItsPlanFromEveryOperation();

private:
    PlanConfigWidget &makeWindow();
    // Drops channel 100 + waynum of the site on window w of the editor grid.
    void drop(PlanViewSetWidget *editor, int window, int waynum);

    // m_window is declared after m_live, so it is destroyed first even without cleanup(): its
    // pages work on the fixture's bridge.
    std::unique_ptr<LiveFixture> m_live;
    std::unique_ptr<PlanConfigWidget> m_window;
    QStringList m_messages;
    // Read at the moment a question is asked, so a test may set it after makeWindow(). init() sets
    // it back to No because one object serves all the tests.
    int m_answer = YMessageBox::No;
    QStringList m_questions;
};

void TestPlanViewEditor::init()
{
    m_live = std::make_unique<LiveFixture>();
    // The tables are made through a connection that is closed again before a test starts;
    // execute() and rows() later open the same file on their own.
    PlanViewDatabase store;
    store.connectSqlite();
    QVERIFY(store.createTable());
    store.disconnectSqlite();
    QVERIFY(m_live->bridge()->setLoginUser(QStringLiteral("admin"), QStringLiteral("pw"), 0));
    m_messages.clear();
    m_questions.clear();
    m_answer = YMessageBox::No;
}

void TestPlanViewEditor::cleanup()
{
    // The window ends before the engine, the log database and the bridge that it uses.
    m_window.reset();
    EventPlanManage::Release();
    SqlNlogDatabase::release();
    m_live.reset();
}

PlanConfigWidget &TestPlanViewEditor::makeWindow()
{
    m_window = std::make_unique<PlanConfigWidget>();
    m_window->editor()->setMessageSink([this](const QString &title, const QString &) { m_messages << title; });
    // One handler serves both the window's and the tiles' questions. It keeps only the titles and
    // answers at once, so no modal box blocks the test.
    const auto ask = [this](const QString &title, const QString &) {
        m_questions << title;
        return m_answer;
    };
    m_window->setQuestion(ask);
    m_window->tiles()->setQuestion(ask);
    m_window->resize(1024, 700);
    m_window->show();
    return *m_window;
}

void TestPlanViewEditor::drop(PlanViewSetWidget *editor, int window, int waynum)
{
    // The drop is delivered straight to the grid's slot, without a drag by mouse, and the
    // simulator then settles so that the work it set off is done before the caller goes on.
    PLAYDATA play = LiveFixture::channel(waynum);
    play.wndIndex = window;
    editor->leftPanel()->grid()->screen()->playDataSlot(play);
    m_live->simulator().settle();
}

void TestPlanViewEditor::addRoundTrip()
{
    PlanConfigWidget &window = makeWindow();
    QSignalSpy added(m_live->bridge(), &CCommon::addNewPlanViewSignal);
    window.addNewPlanViewSlot();
    PlanViewSetWidget *editor = window.editor();
    QCOMPARE(window.pages()->currentWidget(), static_cast<QWidget *>(editor));
    QCOMPARE(editor->leftPanel()->planName(), QStringLiteral("View Plan_00001"));
    editor->leftPanel()->bar()->nameEdit()->setText(QStringLiteral("Lobby"));
    // The interval is set before anything is dropped, and each of the three channels bound to
    // window 2 afterwards is stored with playTime 30, as the count of 3 below shows.
    editor->leftPanel()->table()->intervalEditor(2)->setValue(30);
    for (int waynum : {1, 2, 3})
        drop(editor, 2, waynum);
    QCOMPARE(editor->leftPanel()->table()->item(1, 1)->text(), QStringLiteral("channel 1,channel 2,channel 3"));

    editor->rightPanel()->saveButton()->click();
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(added.size(), 1);
    QCOMPARE(rows("SELECT count(*) FROM PlanViewTable WHERE name='Lobby' AND wndNum=4 AND planviewId=1"), 1);
    QCOMPARE(rows("SELECT count(*) FROM ChannelBindTable WHERE planViewId=1 AND wndIndex=2 AND playTime=30"), 3);
    PLANVIEW inModel;
    QVERIFY(m_live->bridge()->getPlanViewByName(QStringLiteral("Lobby"), &inModel));
    QCOMPARE(inModel.planviewId, 1);
    QCOMPARE(logLines(), QStringList{QStringLiteral("user admin add new plan config(Lobby)!")});
    QTRY_VERIFY(window.tiles()->tileOf(1));
    QTRY_COMPARE(window.pages()->currentWidget(), static_cast<QWidget *>(window.tiles()));
    QVERIFY(editor->isIdle());

    // Reopened: the cell lists the last bound first, with the stored interval.
    emit window.tiles()->tileOf(1)->modifyPlanView(1);
    QTRY_COMPARE(window.pages()->currentWidget(), static_cast<QWidget *>(editor));
    PlanViewTable *table = editor->leftPanel()->table();
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("channel 3,channel 2,channel 1"));
    QCOMPARE(table->intervalEditor(2)->spinBox()->value(), 30);
    QCOMPARE(editor->leftPanel()->planName(), QStringLiteral("Lobby"));
}

void TestPlanViewEditor::failedStoreKeepsEverything()
{
    PlanConfigWidget &window = makeWindow();
    // The trigger strikes at channel 102, when the binding of channel 101 may already be written.
    // In SQLite, ABORT takes back only the failing statement, so empty tables afterwards show that
    // the save was rolled back as a whole. It can be planted only once the tables exist, which
    // init() sees to.
    QVERIFY(execute(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON ChannelBindTable WHEN NEW.channelId = 102 "
                                   "BEGIN SELECT RAISE(ABORT, 'interrupted'); END")));
    QSignalSpy added(m_live->bridge(), &CCommon::addNewPlanViewSignal);
    window.addNewPlanViewSlot();
    PlanViewSetWidget *editor = window.editor();
    editor->leftPanel()->bar()->nameEdit()->setText(QStringLiteral("Lobby"));
    drop(editor, 1, 1);
    drop(editor, 2, 2);
    editor->rightPanel()->saveButton()->click();
    QCOMPARE(m_messages, QStringList{QStringLiteral("Save Viewer")});
    QCOMPARE(added.size(), 0);
    QCOMPARE(rows("SELECT count(*) FROM PlanViewTable"), 0);
    QCOMPARE(rows("SELECT count(*) FROM ChannelBindTable"), 0);
    PLANVIEW none;
    QVERIFY(!m_live->bridge()->getPlanViewByName(QStringLiteral("Lobby"), &none));
    // 0 here means that the model took no plan either, so the next name offered would again be
    // number 1.
    QCOMPARE(m_live->bridge()->getMaxPlanViewId(), 0);
    QVERIFY(logLines().isEmpty());
    // The editor stays open with what the operator made.
    QVERIFY(!editor->isIdle());
    QCOMPARE(window.pages()->currentWidget(), static_cast<QWidget *>(editor));
    QCOMPARE(editor->leftPanel()->planName(), QStringLiteral("Lobby"));
    QCOMPARE(editor->leftPanel()->bindData().value(2).size(), 1);
}

void TestPlanViewEditor::refusalKeepsTheEditorOpen()
{
    PlanConfigWidget &window = makeWindow();
    window.addNewPlanViewSlot();
    PlanViewSetWidget *editor = window.editor();
    // Nothing was dropped on the grid, and that alone makes the save refuse; the offered name is
    // left in place.
    editor->rightPanel()->saveButton()->click();
    QCOMPARE(m_messages, QStringList{QStringLiteral("Empty bind data")});
    QVERIFY(!editor->isIdle());
    QCOMPARE(rows("SELECT count(*) FROM PlanViewTable"), 0);
}

// Tab goes on from the memo, as from every box: the memo keeps no tab character.
void TestPlanViewEditor::tabLeavesTheMemo()
{
    PlanConfigWidget &window = makeWindow();
    window.addNewPlanViewSlot();
    PlanViewSetRight *panel = window.editor()->rightPanel();
    auto *memo = panel->findChild<QTextEdit *>();
    QVERIFY(memo);
    // Keyboard focus needs an active window, hence the wait. A QTextEdit by default inserts a tab
    // character on Tab, so both checks below matter: the focus has left, and the text is still the
    // five letters typed.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    memo->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(memo, QStringLiteral("lobby"));
    QTest::keyClick(memo, Qt::Key_Tab);
    QVERIFY(!memo->hasFocus());
    QCOMPARE(panel->memoText(), QStringLiteral("lobby"));
}

void TestPlanViewEditor::pickerNamesUseTheTreesWidth_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("1024 x 768") << QSize(1024, 768);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080);
}

// The channel names of the editor's tree run to the tree's right edge: no
// empty strip beside a name cut short, and nothing beyond the edge.
void TestPlanViewEditor::pickerNamesUseTheTreesWidth()
{
    QFETCH(QSize, window);
    // Group "Site" holds the site's four channels.
    GROUP group;
    group.groupId = 1;
    group.name = QStringLiteral("Site");
    m_live->bridge()->addGroup(group);
    for (int waynum = 1; waynum <= 4; ++waynum) {
        CHANNEL channel;
        m_live->bridge()->getChannel(&channel, 100 + waynum);
        channel.myGroup = 1;
        channel.chanBindId = waynum;
        m_live->bridge()->addChanBindGroup(channel);
    }
    PlanConfigWidget &config = makeWindow();
    config.resize(window);
    config.addNewPlanViewSlot();
    DeviceTree *tree = config.editor()->rightPanel()->tree();
    QVERIFY(QTest::qWaitForWindowExposed(&config));
    tree->expandAll();
    QTreeWidgetItem *channel = nullptr;
    // Takes the first leaf that has a parent: top-level items and items with children are passed
    // over, which leaves a channel. It is then given a longer name than the site's own.
    for (QTreeWidgetItemIterator it(tree); *it && !channel; ++it) {
        if (!(*it)->parent() || (*it)->childCount() > 0)
            continue;
        channel = *it;
    }
    QVERIFY(channel);
    const QString name = QStringLiteral("Loading dock");
    channel->setText(0, name);
    QCoreApplication::processEvents();
    // The name column ends where the tree's room ends, and no column lies beyond it.
    const int nameEnd = tree->columnViewportPosition(0) + tree->columnWidth(0);
    // A column's position plus its width is its right edge in viewport coordinates. Being equal to
    // the viewport width rules out both an unused strip and a name column that runs beyond the
    // edge.
    QCOMPARE(nameEnd, tree->viewport()->width());
    for (int column = 1; column < tree->columnCount(); ++column) {
        if (!tree->isColumnHidden(column))
            QVERIFY(tree->columnViewportPosition(column) + tree->columnWidth(column) <= tree->viewport()->width());
    }
    const QRect shown = tree->visualItemRect(channel);
    // QRect::right() is the last pixel inside, one less than left plus width: a column that ends
    // at 240 has its last pixel at 239.
    QCOMPARE(shown.right(), nameEnd - 1);
    // The name reads whole beside its icon.
    const int iconAndMargins = tree->iconSize().width() + 12;
    QVERIFY2(shown.width() >= tree->fontMetrics().horizontalAdvance(name) + iconAndMargins,
             qPrintable(QStringLiteral("%1 px for the name").arg(shown.width())));
}

void TestPlanViewEditor::offeredNames_data()
{
    QTest::addColumn<int>("storedId");
    QTest::addColumn<QString>("offered");
    // The offered number is the highest stored ID plus one, in five digits: 41 gives 00042. A
    // stored ID of 0 means that the test adds no plan, so the first name ends in 00001.
    QTest::newRow("first plan") << 0 << "View Plan_00001";
    QTest::newRow("after 41") << 41 << "View Plan_00042";
}

void TestPlanViewEditor::offeredNames()
{
    QFETCH(int, storedId);
    if (storedId > 0)
        m_live->bridge()->addPlanView(storedPlan(storedId, QStringLiteral("Old"), 4));
    PlanConfigWidget &window = makeWindow();
    window.addNewPlanViewSlot();
    QTEST(window.editor()->leftPanel()->planName(), "offered");
}

void TestPlanViewEditor::windowTableKeepsIntervals()
{
    PlanViewTable table;
    table.setRowCountSlot(16);
    // Window 12 loses its row when the table shrinks to 4, yet its 45 has to come back when the
    // table grows to 16 again, where it sits at index 11 of the list.
    table.intervalEditor(12)->setValue(45);
    table.setRowCountSlot(4);
    QCOMPARE(table.rowCount(), 4);
    QVERIFY(!table.intervalEditor(5));
    table.setRowCountSlot(16);
    QList<int> times;
    QCOMPARE(table.playTimes(times), 16);
    QCOMPARE(times.at(11), 45);
    // The rebuilt editors show what a save stores.
    for (int window = 1; window <= 16; ++window)
        QCOMPARE(table.intervalEditor(window)->spinBox()->value(), times.at(window - 1));
    QCOMPARE(table.intervalEditor(3)->spinBox()->minimum(), 5);
    QCOMPARE(table.intervalEditor(3)->spinBox()->maximum(), 99);
}

void TestPlanViewEditor::playTimeOutsideTheWindows_data()
{
    QTest::addColumn<int>("window");
    QTest::newRow("window 0") << 0;
    QTest::newRow("window 65") << 65;
}

void TestPlanViewEditor::playTimeOutsideTheWindows()
{
    QFETCH(int, window);
    CHANNELBIND bind;
    bind.channelId = 101;
    bind.playTime = 20;
    // Both tested numbers lie outside the windows: 0 is below the first, 65 above the table's four
    // rows. The value 50 given for them must reach neither the four intervals of 20 nor the
    // binding that window 1 holds in the bridge.
    m_live->bridge()->addPlanViewEditBind(1, bind);
    PlanViewTable table;
    table.modifyPlayTime(window, 50);
    QList<int> times;
    table.playTimes(times);
    QCOMPARE(times, (QList<int>{20, 20, 20, 20}));
    QCOMPARE(m_live->bridge()->getPlanViewEditBinds().value(1).first().playTime, 20);
}

void TestPlanViewEditor::selectRowNeverEchoes()
{
    PlanViewTable table;
    QSignalSpy picked(&table, &PlanViewTable::selectCurIndex);
    // A selection made by code moves the current row without a signal. The click on row 2, already
    // current as window 3, is silent too; the click on row 0 reports, and what it reports is
    // window 1, the row plus one.
    table.selectWindow(3);
    QCOMPARE(table.currentWindow(), 3);
    QCOMPARE(picked.size(), 0);
    table.cellClickedSlot(2, 0);
    QCOMPARE(picked.size(), 0);
    table.cellClickedSlot(0, 1);
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked.first().first().toInt(), 1);
}

// Sixteen windows under the client's style sheet, the keyboard in window 1's
// interval: a click on window 7's row brings it to window 7's interval, and Up
// steps that one alone.
void TestPlanViewEditor::keysStepTheClickedWindowsInterval()
{
    // The style sheet is set for the whole application, so the last line of the test clears it
    // again for the tests that follow.
    qApp->setStyleSheet(loadStyleSheet());
    QWidget window;
    auto *table = new PlanViewTable(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(table);
    table->setRowCountSlot(16);
    window.resize(400, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    table->intervalEditor(1)->spinBox()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(table->intervalEditor(1)->spinBox()->hasFocus());
    QList<int> before;
    table->playTimes(before);
    // The click lands on column 0 of row 6, which is window 7, and the focus is then expected in
    // that row's interval. Up goes to whatever has the focus, so a focus left in window 1 would
    // change index 0 instead of 6.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(6, 0)).center());
    QCOMPARE(table->currentRow(), 6);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(table->intervalEditor(7)->spinBox()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QList<int> after;
    table->playTimes(after);
    QList<int> expected = before;
    expected[6] += 1;
    QCOMPARE(after, expected);
    qApp->setStyleSheet(QString());
}

void TestPlanViewEditor::bindingBeyondTheRowsIgnored()
{
    PlanViewTable table;
    QMap<int, QList<CHANNELBIND>> binds;
    CHANNELBIND bind;
    bind.channelId = 101;
    bind.playTime = 40;
    // Each list holds a copy of bind, so setting playTime to 70 afterwards leaves window 2 at 40.
    // Window 9 has no row in a table of four and is ignored: after growing to nine rows its entry,
    // index 8, shows 20 and not 70.
    binds[2] = {bind};
    bind.playTime = 70;
    binds[9] = {bind};
    table.setBindings(binds);
    QCOMPARE(table.rowCount(), 4);
    QCOMPARE(table.item(1, 1)->text(), QStringLiteral("channel 1"));
    QList<int> times;
    table.playTimes(times);
    QCOMPARE(times, (QList<int>{20, 40, 20, 20}));
    // Growing to nine windows shows no interval the table never had a row for.
    table.setRowCountSlot(9);
    table.playTimes(times);
    QCOMPARE(times.at(8), 20);
    QCOMPARE(table.item(8, 1)->text(), QString());
}

void TestPlanViewEditor::recreatedChannelsLeaveTheEdit()
{
    PlanConfigWidget &window = makeWindow();
    window.addNewPlanViewSlot();
    PlanViewSetWidget *editor = window.editor();
    drop(editor, 1, 1);
    drop(editor, 2, 2);
    // Channel 101 leaves the model (its device's channels were made anew).
    QList<CHANNEL> channels;
    // The list is fetched before the device's channels are removed, then everything but 101 is put
    // back. The model thus lacks one channel when the signal is sent, and channel 102 has to
    // survive in the edit.
    m_live->bridge()->getChannelsOfDevice(channels, 1);
    m_live->bridge()->removeChannelsOfDevice(1);
    for (const CHANNEL &channel : qAsConst(channels)) {
        if (channel.channelId != 101)
            m_live->bridge()->addChannel(channel);
    }
    emit m_live->bridge()->deviceTableChanged();
    PlanViewTable *table = editor->leftPanel()->table();
    QTRY_COMPARE(table->item(0, 1)->text(), QString());
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("channel 2"));
    // The binding has to leave the table, the bridge's edit and the grid's own list alike, so each
    // of the three is checked.
    QVERIFY(m_live->bridge()->getPlanViewEditBinds().value(1).isEmpty());
    QCOMPARE(m_live->bridge()->getPlanViewEditBinds().value(2).size(), 1);
    QVERIFY(editor->leftPanel()->bindData().value(1).isEmpty());
}

void TestPlanViewEditor::tilesFlowNewestFirst()
{
    for (int id : {1, 2, 3})
        m_live->bridge()->addPlanView(storedPlan(id, QStringLiteral("Plan %1").arg(id), 4));
    // The page builds its tiles from the plans the bridge holds at this point. A plan added later
    // is announced through addPlanViewSuccessSlot(), which gets only the ID, so the bridge has to
    // know the plan before the call.
    PlanViewWidget page;
    page.resize(1024, 500);
    QList<int> shown;
    for (PlanViewIcon *tile : page.shownTiles())
        shown << tile->planViewId();
    // The new tile has plan ID 0 and stays last, behind the plans in falling order.
    QCOMPARE(shown, (QList<int>{3, 2, 1, 0}));
    QVERIFY(page.shownTiles().last()->isNewTile());
    m_live->bridge()->addPlanView(storedPlan(4, QStringLiteral("Plan 4"), 9));
    page.addPlanViewSuccessSlot(4);
    QCOMPARE(page.shownTiles().first()->planViewId(), 4);
    QVERIFY(page.shownTiles().last()->isNewTile());
}

void TestPlanViewEditor::flowHeight_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // Twelve plans and the new tile; the flow is never lower than 600.
    QTest::newRow("1024 wide") << 1024 << 600;
    // A narrower page fits fewer tiles in a row, so the same thirteen tiles need more height: 1400
    // at a width of 380 and 2800 at 100.
    QTest::newRow("380 wide") << 380 << 1400;
    QTest::newRow("100 wide") << 100 << 2800;
}

void TestPlanViewEditor::flowHeight()
{
    QFETCH(int, width);
    for (int id = 1; id <= 12; ++id)
        m_live->bridge()->addPlanView(storedPlan(id, QStringLiteral("Plan %1").arg(id), 4));
    PlanViewWidget page;
    page.resize(width, 500);
    page.show();
    QTRY_COMPARE(page.width(), width);
    QTEST(page.flowWidget()->height(), "height");
}

void TestPlanViewEditor::deleteAnsweredNoKeepsAll()
{
    // The plan is put into the store and into the bridge's model separately, because a delete has
    // to clear both and a No has to leave both alone.
    PlanViewDatabase store;
    store.connectSqlite();
    QVERIFY(store.addPlanViewWithBinds(storedPlan(1, QStringLiteral("Lobby"), 4), {}));
    store.disconnectSqlite();
    m_live->bridge()->addPlanView(storedPlan(1, QStringLiteral("Lobby"), 4));
    PlanViewWidget page;
    QStringList asked;
    int answer = YMessageBox::No;
    // answer is captured by reference, so setting it to Yes further down changes the reply to the
    // next click without a new handler.
    page.setQuestion([&](const QString &title, const QString &) {
        asked << title;
        return answer;
    });
    QSignalSpy deleted(&page, &PlanViewWidget::delPlanViewSignal);
    page.tileOf(1)->deleteButton()->click();
    QCOMPARE(asked, QStringList{QStringLiteral("Delete Planview")});
    QVERIFY(page.tileOf(1));
    QCOMPARE(rows("SELECT count(*) FROM PlanViewTable"), 1);
    QCOMPARE(m_live->bridge()->getMaxPlanViewId(), 1);
    QCOMPARE(deleted.size(), 0);

    answer = YMessageBox::Yes;
    page.tileOf(1)->deleteButton()->click();
    QVERIFY(!page.tileOf(1));
    QCOMPARE(rows("SELECT count(*) FROM PlanViewTable"), 0);
    QCOMPARE(m_live->bridge()->getMaxPlanViewId(), 0);
    QCOMPARE(deleted.size(), 1);
}

void TestPlanViewEditor::failedDeleteSaysSoAndKeepsTheTile()
{
    PlanViewDatabase store;
    store.connectSqlite();
    QVERIFY(store.addPlanViewWithBinds(storedPlan(1, QStringLiteral("Lobby"), 4), {}));
    store.disconnectSqlite();
    m_live->bridge()->addPlanView(storedPlan(1, QStringLiteral("Lobby"), 4));
    QVERIFY(execute(QStringLiteral("CREATE TRIGGER kept BEFORE DELETE ON PlanViewTable "
                                   "BEGIN SELECT RAISE(ABORT, 'kept'); END")));
    PlanViewWidget page;
    page.setQuestion([](const QString &, const QString &) { return int(YMessageBox::Yes); });
    page.resize(1024, 500);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QSignalSpy deleted(&page, &PlanViewWidget::delPlanViewSignal);
    BoxAnswerer answerer;
    // The answerer has to exist before the click: the failure is told in a message box, whose text
    // it records.
    QTest::mouseClick(page.tileOf(1)->deleteButton(), Qt::LeftButton);
    QTRY_COMPARE(answerer.texts, QStringList{QStringLiteral("The view plan could not be deleted!")});
    // The page and the client keep what the store keeps.
    QVERIFY(page.tileOf(1));
    QCOMPARE(page.shownTiles().size(), 2);
    QCOMPARE(rows("SELECT count(*) FROM PlanViewTable"), 1);
    QCOMPARE(m_live->bridge()->getMaxPlanViewId(), 1);
    QCOMPARE(deleted.size(), 0);
}

void TestPlanViewEditor::deletedDeviceLeavesTheEdit()
{
    PlanConfigWidget &window = makeWindow();
    window.addNewPlanViewSlot();
    PlanViewSetWidget *editor = window.editor();
    drop(editor, 1, 1);
    drop(editor, 2, 2);
    PlanViewTable *table = editor->leftPanel()->table();
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("channel 1"));
    // A 402 reply alone removes nothing.
    auto *notice = new DEVICENOTICE;
    // The test holds a reference of its own across the signal, so a receiver that adds and
    // releases one does not end the notice while it is still being delivered.
    notice->AddRef();
    notice->type = 402;
    notice->result = 1;
    notice->deviceId = QStringLiteral("1");
    emit m_live->bridge()->signalDeviceNotice(notice);
    notice->Release();
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("channel 1"));
    QCOMPARE(m_live->bridge()->getPlanViewEditBinds().value(1).size(), 1);
    // The device deleted: its channels leave the edit, its rows and the grid's lists.
    emit m_live->bridge()->signalDeleteDevice(1);
    // Both dropped channels belong to device 1, so its deletion empties windows 1 and 2. The
    // results are compared without a wait, so the edit has to be updated before the emit returns.
    QCOMPARE(table->item(0, 1)->text(), QString());
    QCOMPARE(table->item(1, 1)->text(), QString());
    QVERIFY(m_live->bridge()->getPlanViewEditBinds().value(1).isEmpty());
    QVERIFY(!editor->leftPanel()->bindData().value(2).size());
}

void TestPlanViewEditor::viewPlanTabAsksBeforeDiscardingTheWizard_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("discarded");
    QTest::newRow("Yes") << int(YMessageBox::Yes) << true;
    QTest::newRow("No") << int(YMessageBox::No) << false;
    // 0 is neither Yes nor No and stands for a box closed without a choice. Only an explicit Yes
    // may discard the wizard.
    QTest::newRow("dismissed") << 0 << false;
}

void TestPlanViewEditor::viewPlanTabAsksBeforeDiscardingTheWizard()
{
    QFETCH(int, answer);
    QFETCH(bool, discarded);
    PlanConfigWidget &window = makeWindow();
    window.addNewPlanSlot();
    QVERIFY(window.wizard());
    QVERIFY(m_live->bridge()->isPlanEditing());
    m_answer = answer;
    window.showPlanView();
    QCOMPARE(m_questions.size(), 1);
    QTRY_COMPARE(!window.wizard(), discarded);
    QCOMPARE(m_live->bridge()->isPlanEditing(), !discarded);
    if (discarded)
        QTRY_COMPARE(window.pages()->currentWidget(), static_cast<QWidget *>(window.tiles()));
    else
        QTRY_COMPARE(window.pages()->currentWidget(), static_cast<QWidget *>(window.wizard()));
}

void TestPlanViewEditor::tabRoundTripKeepsTheEditor()
{
    PlanConfigWidget &window = makeWindow();
    window.addNewPlanViewSlot();
    window.editor()->leftPanel()->bar()->nameEdit()->setText(QStringLiteral("Half done"));
    // Going to the event tab and back asks nothing, because the view editor keeps its state behind
    // the other page, unlike the wizard, which a move to the View Plan tab would discard.
    window.showPlanEvent();
    QCOMPARE(window.pages()->currentWidget(), static_cast<QWidget *>(window.planTable()));
    window.showPlanView();
    QCOMPARE(window.pages()->currentWidget(), static_cast<QWidget *>(window.editor()));
    QCOMPARE(window.editor()->leftPanel()->planName(), QStringLiteral("Half done"));
    QVERIFY(m_questions.isEmpty());
}

void TestPlanViewEditor::previewToursTheEditorGrid()
{
    PlanConfigWidget &window = makeWindow();
    window.addNewPlanViewSlot();
    PlanViewSetWidget *editor = window.editor();
    // 5 seconds is the smallest interval an editor accepts, which keeps the timed part short. Both
    // channels go on window 1, since a change of channel needs two on the same window.
    editor->leftPanel()->table()->intervalEditor(1)->setValue(5);
    drop(editor, 1, 1);
    drop(editor, 1, 2);
    RealTimeScreen *grid = editor->leftPanel()->grid()->screen();
    // The grid's video is closed first, so that the window shows nothing and the opening seen
    // later can only come from the preview.
    grid->closeAllVideoSlot();
    m_live->simulator().settle();
    const int handle = grid->singleScreen(1)->videoHwnd();
    QCOMPARE(m_live->windowInfo(handle).kind, int(VELLIX_SIM_WINDOW_NONE));

    editor->leftPanel()->setPreviewOn(true);
    QVERIFY(m_live->bridge()->isPlanViewPreviewRunning());
    BridgeFixture::clearLog();
    // The preview's ticks, on the fixture's clock: the window's first channel ...
    m_live->bridge()->onPlanViewPreviewTimer();
    m_live->simulator().settle();
    QTRY_COMPARE(m_live->windowInfo(handle).channel, 1);
    const QList<QJsonObject> opened = BridgeFixture::requests(201);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().value(QStringLiteral("p3")).toInt(), handle);
    // ... stays for its interval, then the next one.
    for (int second = 1; second <= 4; ++second) {
        // Four steps of 1000 ms bring the clock to 4 s, within the 5 s interval, so channel 1
        // stays. The 1500 ms after the loop make it 5.5 s, and the next tick changes to channel 2.
        // The tick slot is called by hand, so the outcome rests on the simulator's clock and not
        // on real time.
        m_live->simulator().advance(1000);
        m_live->bridge()->onPlanViewPreviewTimer();
        m_live->simulator().settle();
    }
    QCOMPARE(m_live->windowInfo(handle).channel, 1);
    m_live->simulator().advance(1500);
    m_live->bridge()->onPlanViewPreviewTimer();
    m_live->simulator().settle();
    QTRY_COMPARE(m_live->windowInfo(handle).channel, 2);
    QCOMPARE(m_live->windowInfo(handle).kind, int(VELLIX_SIM_WINDOW_LIVE));

    editor->leftPanel()->setPreviewOn(false);
    QVERIFY(!m_live->bridge()->isPlanViewPreviewRunning());
}

void TestPlanViewEditor::closingTheAreaEndsEveryEdit()
{
    PlanConfigWidget &window = makeWindow();
    window.addNewPlanViewSlot();
    drop(window.editor(), 1, 1);
    window.addNewPlanSlot();
    QVERIFY(window.wizard());
    // Two edits are open at once here, a view plan with one binding and the wizard. cancelEdits()
    // has to end both without a question and go back to the tiles.
    window.cancelEdits();
    QVERIFY(!window.wizard());
    QVERIFY(!m_live->bridge()->isPlanEditing());
    QVERIFY(window.editor()->isIdle());
    QVERIFY(!m_live->bridge()->isPlanViewEditing());
    QVERIFY(m_live->bridge()->getPlanViewEditBinds().value(1).isEmpty());
    QTRY_COMPARE(window.pages()->currentWidget(), static_cast<QWidget *>(window.tiles()));
    QVERIFY(m_questions.isEmpty());
}

void TestPlanViewEditor::wizardKeepsItsPlanFromEveryOperation_data()
{
    QTest::addColumn<bool>("viaViewPlanQuestion");
    QTest::newRow("Event Plan tab") << false;
    QTest::newRow("No to the View Plan question") << true;
}

void TestPlanViewEditor::wizardKeepsItsPlanFromEveryOperation()
{
    QFETCH(bool, viaViewPlanQuestion);
    // The plan is stored before the window is made, and is then expected as the table's single
    // row.
    const int planId = storeGatePlan();
    QVERIFY(planId > 0);
    PlanConfigWidget &window = makeWindow();
    PlanConfigCtrlBar *bar = window.ctrlBar();
    const auto operations = [bar] {
        return QList<bool>{bar->deleteAllButton()->isVisible(), bar->newPlanButton()->isVisible(),
                           bar->importButton()->isVisible(), bar->exportButton()->isVisible()};
    };
    const QList<bool> none{false, false, false, false};
    const QList<bool> all{true, true, true, true};
    QTest::mouseClick(bar->eventPlanButton(), Qt::LeftButton);
    PlanConfigTable *table = window.planTable();
    QTRY_COMPARE(window.pages()->currentWidget(), static_cast<QWidget *>(table));
    QCOMPARE(operations(), all);
    QCOMPARE(table->rowCount(), 1);
    // The plan ticked for "Delete All", then opened for modification.
    QCheckBox *tick = table->rowCheckBox(0)->findChild<QCheckBox *>();
    QTest::mouseClick(tick, Qt::LeftButton, Qt::NoModifier, tick->rect().center());
    QVERIFY(tick->isChecked());
    QTest::mouseClick(table->rowButtons(0)->modifyButton(), Qt::LeftButton);
    QTRY_VERIFY(window.wizard());
    QTRY_COMPARE(window.pages()->currentWidget(), static_cast<QWidget *>(window.wizard()));
    QCOMPARE(operations(), none);

    // The spy starts after the first visit to the tab, so it counts just the return. Answering No
    // is expected to raise planEventClicked as well, since the bar goes back to the Event Plan
    // tab; both routes therefore end in the same checks.
    QSignalSpy backOnEventTab(bar, &PlanConfigCtrlBar::planEventClicked);
    if (viaViewPlanQuestion) {
        m_answer = YMessageBox::No;
        QTest::mouseClick(bar->viewPlanButton(), Qt::LeftButton);
        QTRY_COMPARE(m_questions.size(), 1);
    } else {
        QTest::mouseClick(bar->eventPlanButton(), Qt::LeftButton);
    }
    QTRY_COMPARE(backOnEventTab.size(), 1);
    QTRY_COMPARE(window.pages()->currentWidget(), static_cast<QWidget *>(window.wizard()));
    // Nothing that acts on the plans is offered over the wizard.
    QCOMPARE(operations(), none);

    // The operator goes on: the plan is stored over itself, with its rows.
    BoxAnswerer answerer;
    PlanNavigationWidget *steps = window.wizard()->navigator();
    QTest::mouseClick(steps->sourcesPage()->nextButton(), Qt::LeftButton);
    QTRY_COMPARE(steps->pages()->currentIndex(), 1);
    QTest::mouseClick(steps->linkagePage()->nextButton(), Qt::LeftButton);
    QTRY_COMPARE(steps->pages()->currentIndex(), 2);
    QTest::mouseClick(steps->ratingPage()->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(!window.wizard());
    // An empty list means that no box came up during the three steps, neither a refusal nor a
    // question.
    QCOMPARE(answerer.texts, QStringList());
    EventPlanManage *engine = EventPlanManage::Instance();
    QList<EPDATA> plans;
    engine->GetAllPlans(plans);
    // One plan with the old ID shows an overwrite; a save that added a copy would give two.
    QCOMPARE(plans.size(), 1);
    QCOMPARE(plans.first().ID, planId);
    QCOMPARE(plans.first().name(), QStringLiteral("Gate"));
    QList<EPCHANNEL> sources;
    engine->GetPlanChannels(planId, sources);
    QCOMPARE(sources.size(), 1);
    QCOMPARE(sources.first().ChannelId, 101);
    // Back on the table, its operations are offered again.
    QTRY_COMPARE(window.pages()->currentWidget(), static_cast<QWidget *>(table));
    QTRY_COMPARE(operations(), all);
    QCOMPARE(table->rowCount(), 1);
}

QTEST_MAIN(TestPlanViewEditor)
#include "tst_plan_view_editor.moc"
