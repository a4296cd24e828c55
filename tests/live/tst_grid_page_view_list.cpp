// The view-plan list: the double-click guard, what searches and switches do
// to the items, the store written before the list changes, and when a drag
// starts.

#include "live_fixture.h"

#include "core/CCommon.h"
#include "db/PlanViewDatabase.h"
#include "videogrid/DoubleClickLockout.h"
#include "videogrid/ViewWidget.h"

#include <QApplication>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// Overrides the step that would carry out the drag and notes the plan's id instead, so tests can
// see that a drag began without running one.
class RecordingViewWidget : public ViewWidget
{
public:
    using ViewWidget::ViewWidget;
    QList<int> drags;

protected:
    void dragPlanView(int planviewId) override { drags << planviewId; }
};

// The last argument is inverted against what a switch suggests: 1 means switched off and hidden, 0
// means shown.
PLANVIEW planView(int id, const QString &name, int switchOff = 0)
{
    PLANVIEW plan;
    plan.id = 0;
    plan.planviewId = id;
    plan.name = name;
    plan.wndNum = 4;
    plan.switch_ = switchOff;
    plan.demo = QString();
    return plan;
}

}  // namespace

// Plans go in through addPlan() before makeList(), because the list fills itself when it is built;
// a plan added later has to be announced through addNewPlanViewSuccessSlot(). The list's clock
// reads m_now, so tests move time on by changing that field and never wait.
class TestViewList : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void lockout_data();
    void lockout();
    void doubleClickEmitsTheKeyOnce();
    void newPlanHiddenByActiveSearch();
    void searchNeverShowsASwitchedOffPlan();
    void switchingOffTheOnlyVisiblePlan();
    void refusedSwitchChangesNothing();
    void dragStart_data();
    void dragStart();
    void removedPressedItemIsNotDragged();

private:
    void addPlan(const PLANVIEW &plan);
    RecordingViewWidget &makeList();

    std::unique_ptr<LiveFixture> m_live;
    std::unique_ptr<RecordingViewWidget> m_list;
    // In milliseconds. Not set back by init(), so tests should add to it and not rely on its
    // absolute value.
    int64_t m_now = 1000;
};

void TestViewList::init()
{
    m_live = std::make_unique<LiveFixture>();
    PlanViewDatabase store;
    store.connectSqlite();
    QVERIFY(store.createTable());
    store.disconnectSqlite();
}

void TestViewList::cleanup()
{
    // The list works with the fixture's bridge, so it goes first.
    m_list.reset();
    m_live.reset();
}

// Writes the plan to the database and to the bridge's memory, as the list shows plans from the
// bridge but saves switches to the store. With one of them left out the two would disagree.
void TestViewList::addPlan(const PLANVIEW &plan)
{
    PlanViewDatabase store;
    store.connectSqlite();
    QVERIFY(store.addPlanView(plan));
    store.disconnectSqlite();
    m_live->bridge()->addPlanView(plan);
}

RecordingViewWidget &TestViewList::makeList()
{
    m_list = std::make_unique<RecordingViewWidget>();
    // Captures the test object and not the value, so a later change to m_now is seen by the list.
    m_list->setClock([this] { return m_now; });
    m_list->resize(200, 400);
    m_list->show();
    return *m_list;
}

// A second double-click is still taken within the first 100 ms, refused from 100 ms to at least
// 2099 ms, and taken again by 2200 ms.
void TestViewList::lockout_data()
{
    QTest::addColumn<int>("secondAfterMs");
    QTest::addColumn<bool>("taken");
    QTest::newRow("within 100 ms") << 50 << true;
    QTest::newRow("at the first tick") << 100 << false;
    QTest::newRow("after 1 s") << 1000 << false;
    QTest::newRow("just before 2.1 s") << 2099 << false;
    QTest::newRow("after 2.2 s") << 2200 << true;
}

void TestViewList::lockout()
{
    QFETCH(int, secondAfterMs);
    int64_t now = 5000;
    DoubleClickLockout lockout([&now] { return now; });
    QVERIFY(lockout.accept());
    // Moves the clock the lockout reads by reference: 5050 is accepted, 5100 and 7099 are not,
    // 7200 is.
    now += secondAfterMs;
    QTEST(lockout.accept(), "taken");
}

void TestViewList::doubleClickEmitsTheKeyOnce()
{
    addPlan(planView(5, QStringLiteral("Gate")));
    addPlan(planView(6, QStringLiteral("Yard")));
    RecordingViewWidget &list = makeList();
    QSignalSpy keys(&list, &ViewWidget::planviewDoubleClicked);
    list.itemDoubleClickedSlot(list.itemOfPlanView(5), 0);
    // The second click comes 1000 ms after the first and is refused. The third comes 2200 ms after
    // the first and is taken, so the refused one did not start the wait again. The null item
    // follows at the same moment and must yield no key.
    m_now += 1000;
    list.itemDoubleClickedSlot(list.itemOfPlanView(6), 0);
    m_now += 1200;
    list.itemDoubleClickedSlot(list.itemOfPlanView(6), 0);
    list.itemDoubleClickedSlot(nullptr, 0);
    QCOMPARE(keys.count(), 2);
    // The key is the id padded to six digits with a 3 behind it: 5 gives 000005 and then 3.
    QCOMPARE(keys.at(0).first().toString(), QStringLiteral("0000053"));
    QCOMPARE(keys.at(1).first().toString(), QStringLiteral("0000063"));
}

void TestViewList::newPlanHiddenByActiveSearch()
{
    addPlan(planView(1, QStringLiteral("Gate north")));
    RecordingViewWidget &list = makeList();
    list.setSearchText(true, QStringLiteral("Gate"));
    list.fillViewTree(true, QStringLiteral("Gate"));
    addPlan(planView(2, QStringLiteral("Yard")));
    list.addNewPlanViewSuccessSlot(2);
    // The item is added even though the search hides it, so ending the search can show it without
    // adding it again.
    QCOMPARE(list.topLevelItemCount(), 2);
    QVERIFY(list.itemOfPlanView(2)->isHidden());
    QVERIFY(!list.itemOfPlanView(1)->isHidden());

    list.setSearchText(false, QString());
    list.fillViewTree(false, QString());
    QVERIFY(!list.itemOfPlanView(2)->isHidden());
}

// The name matches the search, so the switch alone is what keeps the item hidden.
void TestViewList::searchNeverShowsASwitchedOffPlan()
{
    addPlan(planView(1, QStringLiteral("Gate"), 1));
    RecordingViewWidget &list = makeList();
    QVERIFY(list.itemOfPlanView(1)->isHidden());
    list.fillViewTree(true, QStringLiteral("Gate"));
    QVERIFY(list.itemOfPlanView(1)->isHidden());
    list.fillViewTree(false, QString());
    QVERIFY(list.itemOfPlanView(1)->isHidden());
}

void TestViewList::switchingOffTheOnlyVisiblePlan()
{
    addPlan(planView(1, QStringLiteral("Gate")));
    addPlan(planView(2, QStringLiteral("Yard"), 1));
    RecordingViewWidget &list = makeList();
    QSignalSpy chosen(&list, &ViewWidget::currentSelectPlanviewId);

    // The second argument is the check state: 0 unchecks the plan, which is stored as switch_ 1.
    // Plan 2 is off already, so there is nothing left to select and no selection is signalled.
    list.planviewCheckStateSlot(1, 0);
    QVERIFY(list.itemOfPlanView(1)->isHidden());
    QCOMPARE(chosen.count(), 0);
    QVERIFY(list.selectedItems().isEmpty());
    PlanViewDatabase store;
    store.connectSqlite();
    PLANVIEW stored;
    store.getPlanView(&stored, 1);
    store.disconnectSqlite();
    QCOMPARE(stored.switch_, 1);

    // Now a visible plan exists again and becomes the chosen one.
    list.planviewCheckStateSlot(2, 1);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toInt(), 2);
}

void TestViewList::refusedSwitchChangesNothing()
{
    addPlan(planView(1, QStringLiteral("Gate")));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("refuse"));
        db.setDatabaseName(QStringLiteral("PlanView.db"));
        QVERIFY(db.open());
        QSqlQuery query(db);
        // Installed after addPlan() and aimed at updates, so the plan is stored normally and just
        // the later switch fails.
        QVERIFY(query.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON PlanViewTable "
                                          "BEGIN SELECT RAISE(ABORT, 'read only'); END")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("refuse"));

    RecordingViewWidget &list = makeList();
    QStringList messages;
    // Receives the message, so no box opens that would wait for a click.
    list.setMessageSink([&messages](const QString &title, const QString &) { messages << title; });
    list.planviewCheckStateSlot(1, 0);
    QCOMPARE(messages.size(), 1);
    QVERIFY(!list.itemOfPlanView(1)->isHidden());
    int id = 1;
    PLANVIEW known;
    m_live->bridge()->getPlanView(&id, &known);
    // The bridge must keep the old switch too, or it would differ from the store that refused the
    // change.
    QCOMPARE(known.switch_, 0);
}

void TestViewList::dragStart_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("distance");
    QTest::addColumn<bool>("dragged");
    const int start = QApplication::startDragDistance();
    QTest::newRow("left past the start distance") << int(Qt::LeftButton) << start + 4 << true;
    QTest::newRow("left, 2 px") << int(Qt::LeftButton) << 2 << false;
    QTest::newRow("right button") << int(Qt::RightButton) << start + 4 << false;
}

void TestViewList::dragStart()
{
    QFETCH(int, button);
    QFETCH(int, distance);
    addPlan(planView(4, QStringLiteral("Gate")));
    RecordingViewWidget &list = makeList();
    QWidget *viewport = list.viewport();
    // The rectangle is in viewport coordinates, and a scroll area gets its mouse events through
    // the viewport, so the events are sent there.
    const QPoint at = list.visualItemRect(list.itemOfPlanView(4)).center();
    const auto pressed = Qt::MouseButton(button);
    QTest::mousePress(viewport, pressed, {}, at);
    // Built by hand so that it states the pressed button as still held, as a real drag would.
    QMouseEvent move(QEvent::MouseMove, at + QPoint(distance, 0), pressed, pressed, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QTEST(!list.drags.isEmpty(), "dragged");
    if (!list.drags.isEmpty()) {
        QCOMPARE(list.drags, QList<int>{4});
        // Forgotten after its drag: a further move starts nothing.
        QMouseEvent again(QEvent::MouseMove, at + QPoint(2 * distance, 0), pressed, pressed, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &again);
        QCOMPARE(list.drags.size(), 1);
    }
}

void TestViewList::removedPressedItemIsNotDragged()
{
    addPlan(planView(4, QStringLiteral("Gate")));
    RecordingViewWidget &list = makeList();
    QWidget *viewport = list.viewport();
    const QPoint at = list.visualItemRect(list.itemOfPlanView(4)).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    // Deletes the item between press and move. The press has to be forgotten with it, or the move
    // would start a drag for a plan that is gone.
    list.delPlanViewSlot(4);
    QMouseEvent move(QEvent::MouseMove, at + QPoint(40, 0), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QVERIFY(list.drags.isEmpty());
    QCOMPARE(list.topLevelItemCount(), 0);
}

QTEST_MAIN(TestViewList)
#include "tst_grid_page_view_list.moc"
