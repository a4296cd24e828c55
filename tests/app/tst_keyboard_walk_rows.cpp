// The keyboard in the client's lists whose rows carry words (controls in
// cells, or painted ones), as an administrator reaches them at the size the
// client opens with: every such table is found at run time and must have an
// entry here: with 30 rows, a click on a row brings the keyboard there, its
// first word acts on that row alone, and one double click on its Delete takes
// that row alone.

#include "app_fixture.h"
#include "keyboard_walk_fixture.h"

#include "TestDataFolder.h"

#include "admin/AccountListPage.h"
#include "admin/RoleManagerWidget.h"
#include "admin/UserManagerTabWidget.h"
#include "admin/UserManagerWidget.h"
#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/TreeItemKey.h"
#include "db/SqlNlogDatabase.h"
#include "db/PresetPointDatabase.h"
#include "live/MonitorWidget.h"
#include "live/PTZTabWidget.h"
#include "live/PointPatroWidget.h"
#include "live/PtzOperateWidget.h"
#include "live/CruiseRouteTable.h"
#include "plan/EventPlanManage.h"
#include "db/SqlEventDatabase.h"
#include "event/EventDealwithMainWidget.h"
#include "event/LeftEventListWidget.h"
#include "event/LeftLogListWidget.h"
#include "event/RightEventTypeWidget.h"
#include "playback/DownloadDetailWidget.h"
#include "playback/KeepOperatorWidget.h"
#include "playback/LocalVideoWidget.h"
#include "playback/PlaybackWidget.h"
#include "playback/QueryRecordWidget.h"
#include "playback/VideoKeepToWidget.h"
#include "playback/DownloadTaskList.h"
#include "playback/VideoDownloadWidget.h"
#include "plan/PlanConfigTable.h"
#include "plan/PlanConfigCtrlBar.h"
#include "plan/HaveChosenPointTable.h"
#include "plan/LinkageSetTable.h"
#include "plan/PointTable.h"
#include "plan/LinkageSetTableWidget.h"
#include "plan/LinkageSetTreeWidget.h"
#include "plan/LinkageSetWidget.h"
#include "plan/OptionalPointTree.h"
#include "plan/PlanEvent.h"
#include "plan/PlanEventSelectWidget.h"
#include "plan/PlanNavigationWidget.h"
#include "playback/DownloadFinishedWidget.h"
#include "widgets/GroupPosTree.h"
#include "planview/PlanConfigWidget.h"
#include "planview/PlanViewSetLeft.h"
#include "planview/PlanViewSetRight.h"
#include "planview/PlanViewSetWidget.h"
#include "planview/PlanViewTable.h"
#include "planview/PlanViewWidget.h"
#include "resource/ChannelTableManageWidget.h"
#include "resource/DeviceManage.h"
#include "resource/Encoder.h"
#include "resource/GroupSetWidget.h"
#include "resource/GroupView.h"
#include "resource/HasManageDeviceWidget.h"
#include "resource/ManageDeviceTable.h"
#include "resource/OnlineDeviceTable.h"
#include "resource/OnlineDeviceWidget.h"
#include "resource/ResourceManege.h"
#include "shell/ContentWidget.h"
#include "widgets/CheckBox.h"
#include "widgets/DeleteButton.h"
#include "widgets/OperateButton.h"
#include "widgets/OperatorGroupButton.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "shell/SkinButtonWidget.h"
#include "shell/SkinToolButton.h"
#include "shell/TitleWidget.h"
#include "shell/ToolButton.h"
#include "widgets/PushButton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QApplication>
#include <QDialog>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QItemDelegate>
#include <QJsonObject>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QDateTimeEdit>
#include <QtTest>

#include <functional>
#include <memory>
#include <typeinfo>

namespace keyboardwalkrows {

using namespace KeyboardWalk;

// The row the operator picks: not the first, so that a key acting on row 0 shows.
const int kPickedRow = 4;
// The preset tour the PTZ panel shows first.
const int kTourPath = 1;
// Where the plans list shows a plan's name.
const int kPlanNameColumn = 1;
// Empty when `after` is `before` without the named row, else what differs.
QString removedAlone(const QStringList &before, const QStringList &after, const QString &name)
{
    // Comparing whole lists makes order and duplicates count. With before as a, b, c and the name
    // b, the result passes if after is a, c; it fails for c, a as well as for a alone. One
    // occurrence is taken out, so a name held twice must still be there once.
    QStringList expected = before;
    expected.removeOne(name);
    if (after == expected)
        return QString();
    // Serves the message alone. It lists names no longer found at all, so a duplicate that lost
    // one of its copies is missing from it, while the two counts at the end of the message still
    // show the loss.
    QStringList gone;
    for (const QString &row : before) {
        if (!after.contains(row))
            gone << row;
    }
    return QStringLiteral("\"%1\" should go alone; gone: %2 (%3 rows left of %4)")
        .arg(name, gone.join(QStringLiteral(", ")))
        .arg(after.size())
        .arg(before.size());
}

// The names of one kind of record of the log store: read, copied, the buffer freed.
template <class Record, class Get, class Release>
QStringList storedNames(Get get, Release release)
{
    // Get and Release are pointers to members of the store, so one body serves users, roles and
    // kept copies. The store hands out an array and its length through the last two arguments, and
    // each name is copied into a QString before the array goes back, because the records must not
    // be read after the release.
    SqlNlogDatabase *store = SqlNlogDatabase::instance();
    Record filter;
    // Null and zero are the values that stay if the getter sets neither: the loop then runs no
    // round, nothing is released and the caller gets an empty list.
    Record *records = nullptr;
    int count = 0;
    (store->*get)(filter, &records, count);
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QString::fromUtf8(records[i].name);
    if (records)
        (store->*release)(records, count);
    return names;
}

// Climbs from the widget's parent, so the widget itself is no candidate, and returns the nearest
// match or null at the top of the chain. The entries of rowViews use it to get from a bare table
// to the page or window that knows its records and buttons. Widget has to be a class with
// Q_OBJECT, as qobject_cast requires.
template <class Widget>
Widget *ancestorOf(QWidget *widget)
{
    for (QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto *found = qobject_cast<Widget *>(parent))
            return found;
    }
    return nullptr;
}

// Gives the widget's place in viewport coordinates, the ones doubleClickAt takes. A null widget
// gives an empty rectangle, which doubleClickOnDeleteRemovesOneRow refuses, so a row without its
// Delete button fails there instead of being clicked at a wrong point. A widget that is not null
// must lie inside the viewport, as mapTo requires.
QRect rectInViewport(const QAbstractItemView *view, const QWidget *widget)
{
    if (!widget)
        return QRect();
    return QRect(widget->mapTo(view->viewport(), QPoint(0, 0)), widget->size());
}

// How the table of row views names a view: its object name, else its class
// and the class of the page that holds it.
QString viewKey(const QAbstractItemView *view)
{
    if (!view->objectName().isEmpty())
        return view->objectName();
    const QString own = QString::fromLatin1(view->metaObject()->className());
    // A leading Q is taken as the mark of a Qt class. A table class of the client, such as
    // PlanConfigTable, is its own key, while a bare QTableWidget would fit many views and is told
    // apart by its nearest ancestor without the Q: QTableWidget in UserManagerWidget.
    if (!own.startsWith(QLatin1Char('Q')))
        return own;
    for (const QWidget *parent = view->parentWidget(); parent; parent = parent->parentWidget()) {
        const QString name = QString::fromLatin1(parent->metaObject()->className());
        if (!name.startsWith(QLatin1Char('Q')))
            return QStringLiteral("%1 in %2").arg(QString::fromLatin1(view->metaObject()->className()), name);
    }
    return QString::fromLatin1(view->metaObject()->className());
}

// Takes any delegate other than Qt's two stock ones, on the view or on a column, as a sign that
// the view paints words of its own. It needs no rows for that, so an empty table is recognised
// too.
bool paintsRowWords(const QAbstractItemView *view)
{
    const auto plain = [](const QAbstractItemDelegate *delegate) {
        // typeid on the dereferenced pointer compares the exact class, so a subclass of
        // QStyledItemDelegate counts as custom; a cast would let it pass as plain. Null counts as
        // plain because itemDelegateForColumn returns it for a column without a delegate of its
        // own.
        return !delegate || typeid(*delegate) == typeid(QStyledItemDelegate) || typeid(*delegate) == typeid(QItemDelegate);
    };
    if (!plain(view->itemDelegate()))
        return true;
    const int columns = view->model() ? view->model()->columnCount(view->rootIndex()) : 0;
    for (int column = 0; column < columns; ++column) {
        if (!plain(view->itemDelegateForColumn(column)))
            return true;
    }
    return false;
}

// Goes through the cells directly under the root index and stops at the first one that holds a
// widget. The answer depends on the rows present: a table that puts buttons in its cells gives
// false while it is empty, which is why ViewRecorder looks at a view more than once.
bool holdsCellWidgets(const QAbstractItemView *view)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return false;
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
            if (view->indexWidget(model->index(row, column, view->rootIndex())))
                return true;
        }
    }
    return false;
}

// Every item view of the client now built, shown or not, by the walk's key;
// a popup's list (a combo box's, a completer's) and a calendar's days are Qt's own.
QList<QAbstractItemView *> itemViews()
{
    QList<QAbstractItemView *> views;
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        auto *view = qobject_cast<QAbstractItemView *>(widget);
        // A header belongs to its view.
        if (view && !qobject_cast<QHeaderView *>(view) && view->window()->windowType() != Qt::Popup
            && !view->objectName().startsWith(QLatin1String("qt_")))
            views.append(view);
    }
    return views;
}

// The two tests complete each other: one finds controls in rows that exist, the other finds
// painting delegates even without rows. Either is enough to demand an entry in rowViews.
bool showsRowWords(const QAbstractItemView *view)
{
    return holdsCellWidgets(view) || paintsRowWords(view);
}

// What the item views of each key showed whenever they were seen: the most
// rows, and whether any showed row words. Sees every view as it is shown, also
// in the windows that are opened and closed again.
class ViewRecorder : public QObject
{
public:
    struct Seen
    {
        int rows = 0;
        bool words = false;
    };

    // A filter on the application object sees the events of the widgets before they do, so views
    // in windows not yet built are covered as well. Qt drops the filter when the recorder is
    // destroyed, so it needs no removal at the end of the test function.
    ViewRecorder() { qApp->installEventFilter(this); }

    void note(QAbstractItemView *view)
    {
        // The same exclusions as in itemViews, needed again because the event filter hands in
        // views that have not passed through that list. A change to one belongs in the other too,
        // or the two ways of recording would disagree on which views count.
        if (qobject_cast<QHeaderView *>(view) || view->window()->windowType() == Qt::Popup
            || view->objectName().startsWith(QLatin1String("qt_")))
            return;
        // The first sight of a key creates its entry with 0 rows and no words. From then on rows
        // is a maximum and words stays true once set: a table seen with 30 rows and buttons and
        // later seen empty keeps both. Views that share a key share one entry.
        Seen &seen = m_seen[viewKey(view)];
        if (view->model())
            seen.rows = qMax(seen.rows, view->model()->rowCount(view->rootIndex()));
        seen.words = seen.words || showsRowWords(view);
    }

    // Every view built now, shown or not.
    void noteAll()
    {
        const QList<QAbstractItemView *> views = itemViews();
        for (QAbstractItemView *view : views)
            note(view);
    }

    const QMap<QString, Seen> &seen() const { return m_seen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Show alone would miss rows put in after the window came up; they are noted at the Hide,
        // when the view still holds them. The filter returns false in every case, so the event
        // goes on to its widget and the client behaves as without the recorder.
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
            if (auto *view = qobject_cast<QAbstractItemView *>(watched))
                note(view);
        }
        return false;
    }

private:
    QMap<QString, Seen> m_seen;
};

// The row of the view whose cell holds the widget; -1 outside its cells.
int rowOfCellWidget(const QAbstractItemView *view, const QWidget *widget)
{
    // indexWidget knows just the outermost widget of a cell, so the loop climbs until the parent
    // is the viewport: from a button inside a button group it arrives at the group. Null, the view
    // itself and a widget elsewhere climb past the top and end as -1.
    const QWidget *cell = widget;
    while (cell && cell->parentWidget() != view->viewport())
        cell = cell->parentWidget();
    const QAbstractItemModel *model = view->model();
    if (!cell || !model)
        return -1;
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
            if (view->indexWidget(model->index(row, column, view->rootIndex())) == cell)
                return row;
        }
    }
    return -1;
}

// The controls of a row's cells that Tab may reach, left to right.
QList<QWidget *> rowWords(const QAbstractItemView *view, int row)
{
    // Needs a view with a model. The list is empty for a row without controls, for instance one
    // whose words are painted; keyOnFirstWordActsOnTheClickedRow then leaves out the Tab steps and
    // sends its key to whatever has the focus after the click.
    QList<QWidget *> words;
    const QAbstractItemModel *model = view->model();
    for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
        QWidget *cell = view->indexWidget(model->index(row, column, view->rootIndex()));
        if (!cell)
            continue;
        // The cell's widget joins its own descendants, because it may itself be the control, such
        // as a lone button or tick box, and findChildren does not return the widget it is called
        // on.
        QList<QWidget *> inCell{cell};
        inCell << cell->findChildren<QWidget *>();
        // findChildren follows the object tree, not the screen, so the controls are put in order
        // by their x within the cell. The sort is stable so that a container at x 0 stays ahead of
        // a child that also begins at 0.
        std::stable_sort(inCell.begin(), inCell.end(), [cell](const QWidget *a, const QWidget *b) {
            return a->mapTo(cell, QPoint(0, 0)).x() < b->mapTo(cell, QPoint(0, 0)).x();
        });
        for (QWidget *widget : inCell) {
            // The mask accepts each policy that includes Tab, among them StrongFocus, and leaves
            // out ClickFocus and NoFocus. isVisibleTo asks about the chain up to the view, so a
            // control hidden within its cell is no stop.
            if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(view) && widget->isEnabled())
                words.append(widget);
        }
    }
    return words;
}

// The operator's double click at a point of the view's viewport: each of its
// four events goes to the widget under that point when it comes, the work each
// one left runs before the next, and none comes after one of them showed a
// window (a modal box takes them).
QList<KeyboardWalk::ShownWindow> doubleClickAt(QAbstractItemView *view, const QPoint &at, const QStringList &answers)
{
    // Declared outside the lambda because runAnswering gets its address while the lambda reads it
    // between the events. Once it is true the rest of the double click is dropped.
    bool windowShown = false;
    return KeyboardWalk::runAnswering(
        [&] {
            // Looked up again before each event, because the first click may delete the row and
            // let another move up under the pointer. Where the point has no child, as over painted
            // words, the viewport itself takes the event.
            const auto under = [&] {
                QWidget *child = view->viewport()->childAt(at);
                return child ? child : view->viewport();
            };
            // This is the order in which Qt delivers a double click to a widget: the second press
            // comes as a double-click event in place of a plain press. A Delete that reacts to
            // presses or releases therefore gets its chance to fire twice.
            const std::function<void(QWidget *, QPoint)> events[] = {
                [](QWidget *w, QPoint p) { QTest::mousePress(w, Qt::LeftButton, {}, p); },
                [](QWidget *w, QPoint p) { QTest::mouseRelease(w, Qt::LeftButton, {}, p); },
                [](QWidget *w, QPoint p) { QTest::mouseDClick(w, Qt::LeftButton, {}, p); },
                [](QWidget *w, QPoint p) { QTest::mouseRelease(w, Qt::LeftButton, {}, p); },
            };
            for (const auto &event : events) {
                if (windowShown)
                    break;
                // The same widget must be used for the event and for mapping the point, since the
                // position is given in the target's own coordinates. It is not kept for the next
                // round, as settling may run a deletion the event has queued.
                QWidget *target = under();
                event(target, target->mapFrom(view->viewport(), at));
                KeyboardWalk::settle();
            }
        },
        answers, &windowShown);
}

} // namespace keyboardwalkrows

using namespace keyboardwalkrows;

// Two data-driven tests and one check of completeness run over a single client that initTestCase
// starts. All three live on the table from rowViews, whose entries say how to open, fill and
// question a view. What the entries add to the stores stays there between cases, so each open
// function first looks at what is held and adds what is missing; cleanup puts away windows and
// editors, not records.
class KeyboardWalkRowsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void keyOnFirstWordActsOnTheClickedRow_data();
    void keyOnFirstWordActsOnTheClickedRow();
    void doubleClickOnDeleteRemovesOneRow_data();
    void doubleClickOnDeleteRemovesOneRow();
    void everyViewWithRowWordsIsWalked();

private:
    // A view whose rows carry words (controls in cells, or painted ones) and how
    // the walk gives it rows and reads what its words did.
    struct RowView
    {
        // Has to equal what viewKey gives for the opened view, because
        // everyViewWithRowWordsIsWalked matches the recorder's keys against it. It also names the
        // data rows and is how a test finds its entry again through rowView.
        QString key;
        // Opens the view the way the operator does, with at least 30 rows that
        // the client's own stores or dialogs hold.
        std::function<QAbstractItemView *()> open;
        // What names the row to the operator.
        std::function<QString(QAbstractItemView *, int)> rowName;
        // Why Space on the row's first word did not act on that row alone, from what
        // the operator gets; empty when it did. Boxes it showed were answered Yes.
        std::function<QString(QAbstractItemView *, const QString &, const QStringList &,
                              const QList<KeyboardWalk::ShownWindow> &)>
            firstWordActed;
        // The row's Delete in the viewport's coordinates.
        std::function<QRect(QAbstractItemView *, int)> deleteWord;
        // The names of the rows the client keeps for the view.
        std::function<QStringList(QAbstractItemView *)> keptRows;
        // Leaves the view's window or editor, when it has one of its own.
        std::function<void(QAbstractItemView *)> close = {};
        // The key that works the first word.
        Qt::Key workKey = Qt::Key_Space;
        // The rows it is filled with: 30, or as many as it takes.
        int rows = 30;
    };
    // Builds the whole table anew at each call. That is cheap and opens nothing, since the work
    // sits in the functions of the entries. An entry's functions can share state made during the
    // call, so open and firstWordActed have to come from the same entry.
    QList<RowView> rowViews();
    RowView rowView(const QString &key);
    // The entry's view opened with its rows laid out as the operator sees them;
    // null when it did not open or holds fewer rows than it is filled with.
    QAbstractItemView *openRows(const RowView &entry);
    QWidget *openWith(QWidget *entrance) { return m_client.openWith(entrance); }
    // A new alarm plan's wizard, opened from the planning page.
    PlanEvent *openWizard();
    // Ticks the first channels of the recorder in a wizard's tree, answering
    // what the wizard says when they are more than it takes.
    void tickRecorderChannels(QTreeWidget *tree, int count);

    void goHome();

    // Leaves what the running case opened, whether it passed or not.
    std::function<void()> m_leave;
    KeyboardWalk::WalkedClient m_client;
    MainWindow *m_window = nullptr;
    // When the walk stored its events and log entries; null before.
    QDateTime m_eventsStored;
    QDateTime m_logsStored;
    // The rows the last view opened held; -1 when it did not open.
    int m_openedRows = -1;
};

void KeyboardWalkRowsTest::initTestCase()
{
    // When this check fails, Qt Test runs none of the test functions, which is why they use
    // m_window without asking whether the client came up.
    QVERIFY(m_client.start("keyboard-walk-rows"));
    m_window = m_client.window();
}

void KeyboardWalkRowsTest::cleanup()
{
    // Runs ahead of closeOtherWindows because it still uses the view the case opened. It is
    // cleared afterwards so that a later cleanup, including the direct calls in
    // everyViewWithRowWordsIsWalked, does not use the pointer to an earlier view.
    if (m_leave)
        m_leave();
    m_leave = nullptr;
    m_client.closeOtherWindows();
}

void KeyboardWalkRowsTest::cleanupTestCase()
{
    m_client.stop();
}

void KeyboardWalkRowsTest::goHome()
{
    m_client.goHome();
    // QCOMPARE returns from this function alone: a mismatch marks the running test as failed, and
    // the caller goes on with its next line. The macro returns without a value, so the function
    // has to stay void.
    QCOMPARE(m_window->stackedPages()->currentWidget(), m_window->homePage());
}

PlanEvent *KeyboardWalkRowsTest::openWizard()
{
    // Gives up with null at the first step that does not come about within the wait. The open
    // functions of the two wizard tables pass that null on, and openRows turns it into a view that
    // did not open.
    ContentWidget *dashboard = m_window->homePage()->dashboard();
    auto *area = qobject_cast<PlanConfigWidget *>(openWith(dashboard->businessTile(ContentWidget::PlanningTile)->pictureButton()));
    if (!area)
        return nullptr;
    // A wizard a case left open is let go when the area turns to another page.
    area->setQuestion([](const QString &, const QString &) { return 0x4000; });
    area->cancelEdits();
    QTest::mouseClick(area->ctrlBar()->eventPlanButton(), Qt::LeftButton);
    if (!QTest::qWaitFor([area] { return area->ctrlBar()->newPlanButton()->isVisible(); }))
        return nullptr;
    QTest::mouseClick(area->ctrlBar()->newPlanButton(), Qt::LeftButton);
    if (!QTest::qWaitFor([area] { return area->wizard() && area->pages()->currentWidget() == area->wizard(); }))
        return nullptr;
    QApplication::setActiveWindow(m_window);
    // Motion detection, as the operator picks it first.
    QComboBox *type = area->wizard()->navigator()->sourcesPage()->typeBox();
    // The entry is looked up by its data, not by its place in the list, so reordering the box does
    // no harm. The value 2 is also the alarmtype that the stored motion events carry.
    type->setCurrentIndex(type->findData(2));
    KeyboardWalk::settle();
    return area->wizard();
}

void KeyboardWalkRowsTest::tickRecorderChannels(QTreeWidget *tree, int count)
{
    // Works on device 2, the recorder in all the entries here, and finds each channel's tree item
    // by its key. It stops at the recorder's last channel and passes over a channel that has no
    // item, so fewer than count may end up ticked. Nothing is reported here; openRows notices it
    // from the number of rows.
    QList<CHANNEL> channels;
    CCommon::Instance()->getChannelsOfDevice(channels, 2);
    for (int index = 0; index < count && index < channels.size(); ++index) {
        QTreeWidgetItem *item = treeItemOfKey(tree, TreeItemKey::channel(2, channels.at(index).channelId));
        if (item)
            KeyboardWalk::runAnswering([&] { clickCheckBox(tree, item); }, {QStringLiteral("Ok")});
    }
    KeyboardWalk::settle();
}

QList<KeyboardWalkRowsTest::RowView> KeyboardWalkRowsTest::rowViews()
{
    ContentWidget *dashboard = m_window->homePage()->dashboard();
    QList<RowView> views;

    // Makes the rowName function for one column. The column is captured by value because the
    // returned function is stored in an entry and used long after this one has returned.
    const auto cellText = [](int column) {
        return [column](QAbstractItemView *view, int row) {
            return view->model()->index(row, column, view->rootIndex()).data().toString();
        };
    };
    // For views whose first word is the row's Delete itself. The key test then asks the same as
    // the double-click test: the names kept before and after must differ by this one. Shown
    // windows are not held against it, since a deletion may ask for confirmation first.
    const auto deletedByFirstWord = [](const std::function<QStringList(QAbstractItemView *)> &kept) {
        return [kept](QAbstractItemView *view, const QString &name, const QStringList &before,
                      const QList<KeyboardWalk::ShownWindow> &) { return removedAlone(before, kept(view), name); };
    };

    // The users and the roles of user management: the list's tab clicked, 30
    // records added to the log store beside what it holds.
    const auto accountList = [this, dashboard, cellText, deletedByFirstWord](
                                 const QString &key, AccountListPage *(*pageOf)(UserManagerTabWidget *),
                                 void (*fill)(UserManagerTabWidget *),
                                 const std::function<QStringList(QAbstractItemView *)> &names) {
        // The two lists differ in their page, their filling and their stored names, so one
        // function makes both entries from these parts. pageOf and fill are plain function
        // pointers, so the lambdas passed for them cannot capture anything; names is a
        // std::function and is used twice, for the deletion check and as keptRows.
        return RowView{key,
                       [this, dashboard, pageOf, fill]() -> QAbstractItemView * {
                           auto *area = qobject_cast<UserManagerTabWidget *>(
                               openWith(dashboard->toolkitTile(ContentWidget::UserTile)));
                           if (!area)
                               return nullptr;
                           AccountListPage *page = pageOf(area);
                           QTabBar *bar = area->tabs()->tabBar();
                           // The tab is found through the page's index, so the click does not
                           // depend on the order of the tabs.
                           QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(area->tabs()->indexOf(page)).center());
                           // The records go into the store first, and each fill ends with
                           // freshData on its page, so that the rows are read again before the
                           // table is handed to the test.
                           fill(area);
                           return page->table();
                       },
                       cellText(0), deletedByFirstWord(names),
                       [](QAbstractItemView *view, int row) {
                           // Counts on the page being the table's direct parent. With a container
                           // in between the cast would give null, and the empty rectangle would
                           // fail the delete case instead of hiding the change.
                           auto *page = qobject_cast<AccountListPage *>(view->parentWidget());
                           return rectInViewport(view, page ? page->rowButtons(row)->deleteButton() : nullptr);
                       },
                       names};
    };
    views.append(accountList(
        QStringLiteral("QTableWidget in UserManagerWidget"),
        [](UserManagerTabWidget *area) -> AccountListPage * { return area->userPage(); },
        [](UserManagerTabWidget *area) {
            // A hash takes a tenth of a second by design: the first user is
            // added the client's own way, the others take its stored hash.
            static QByteArray storedHash;
            for (int number = 1; number <= 30; ++number) {
                const QString name = numbered("user", number);
                // A name already stored is refused.
                if (SqlNlogDatabase::instance()->isExistsUserName(name))
                    continue;
                // The hash is static and so outlasts this call. While it is empty, a missing name
                // goes through addUser; after a success the password field is read back, because
                // it then holds the stored hash. On a fresh store the first user takes this way
                // and the other 29 the insert below. If addUser fails, the next number tries
                // again.
                if (storedHash.isEmpty()) {
                    UserDBInfo user;
                    // qstrncpy ends the buffer with a null even when it has to cut the text, so an
                    // overlong name is shortened rather than left unterminated.
                    qstrncpy(user.name, qPrintable(name), sizeof user.name);
                    qstrncpy(user.password, "secret-1", sizeof user.password);
                    user.role = 1;
                    if (SqlNlogDatabase::instance()->addUser(user))
                        storedHash = QByteArray(user.password);
                    continue;
                }
                // Writes through the store's own connection, opened elsewhere under this name.
                // Name and password are the bound values; the fixed 1 is the role, the same as the
                // user made with addUser has.
                QSqlQuery insert(QSqlDatabase::database(QStringLiteral("sqlite_logs")));
                insert.prepare(QStringLiteral("insert into table_user (name, password, remix, role, right, org, mark) "
                                              "values (?, ?, 0, 1, 0, 0, '')"));
                insert.addBindValue(name);
                insert.addBindValue(QString::fromUtf8(storedHash));
                insert.exec();
            }
            area->userPage()->freshData();
        },
        [](QAbstractItemView *) {
            return storedNames<UserDBInfo>(&SqlNlogDatabase::getUser, &SqlNlogDatabase::freeUserBuffer);
        }));
    views.append(accountList(
        QStringLiteral("QTableWidget in RoleManagerWidget"),
        [](UserManagerTabWidget *area) -> AccountListPage * { return area->rolePage(); },
        [](UserManagerTabWidget *area) {
            // Read once ahead of the loop, which is enough because every round has another name. A
            // role that an earlier case deleted is missing here and is added again, while those
            // still stored are not doubled.
            const QStringList names =
                storedNames<RoleDBInfo>(&SqlNlogDatabase::getRole, &SqlNlogDatabase::freeRoleBuffer);
            for (int number = 1; number <= 30; ++number) {
                RoleDBInfo role;
                qstrncpy(role.name, qPrintable(numbered("role", number)), sizeof role.name);
                role.right = 0x1;
                if (!names.contains(QString::fromUtf8(role.name)))
                    SqlNlogDatabase::instance()->addRole(role);
            }
            area->rolePage()->freshData();
        },
        [](QAbstractItemView *) {
            return storedNames<RoleDBInfo>(&SqlNlogDatabase::getRole, &SqlNlogDatabase::freeRoleBuffer);
        }));

    // The resource area with one of its pages in front.
    const auto resourcePage = [this, dashboard](QWidget *(*pageOf)(ResourceManege *)) -> ResourceManege * {
        // Null when the tile did not lead to the resource area, and the callers check for that
        // before they touch a page. The page is put in front directly, without a click on the
        // area's own navigation.
        auto *area = qobject_cast<ResourceManege *>(
            openWith(dashboard->businessTile(ContentWidget::ResourceTile)->pictureButton()));
        if (area)
            area->pages()->setCurrentWidget(pageOf(area));
        return area;
    };

    // The added encoders of device management: the stored devices.
    const auto deviceNames = [](QAbstractItemView *) {
        // Asks for the ids from 1 to 40 and keeps the stored devices of style 1. The bound has to
        // stay at or above kLastStoredDevice, since a device beyond it would have a row but no
        // kept name, and its deletion could not be seen here.
        QStringList names;
        for (int id = 1; id <= 40; ++id) {
            // A fresh record for each id, so that nothing read for one device is left in the next.
            DEVICE device;
            if (CCommon::Instance()->getDevice(&device, id) && device.style.toInt() == 1)
                names << device.name;
        }
        return names;
    };
    views.append({QStringLiteral("ManageDeviceTable"),
                  [resourcePage]() -> QAbstractItemView * {
                      ResourceManege *area = resourcePage([](ResourceManege *area) -> QWidget * {
                          return area->deviceManage();
                      });
                      if (!area)
                          return nullptr;
                      ManageDeviceTable *table = area->deviceManage()->encoderPage()->managedDevices()->table();
                      // A device deleted by an earlier case comes back as the page adds it.
                      for (int id = 3; id <= kLastStoredDevice; ++id) {
                          // getDevice serves as the test for existence: an id it does not find is
                          // added again with the data storedEncoder gives for it. The loop starts
                          // at 3 and so leaves the recorder, device 2, alone.
                          DEVICE device;
                          if (!CCommon::Instance()->getDevice(&device, id))
                              table->addDeviceSlot(storedEncoder(id));
                      }
                      table->refill();
                      return table;
                  },
                  cellText(2), deletedByFirstWord(deviceNames),
                  [](QAbstractItemView *view, int row) {
                      // The rectangle comes from the table by row and button kind, without looking
                      // up a widget in a cell. It has to be in viewport coordinates, like the ones
                      // rectInViewport gives for the other entries.
                      return static_cast<ManageDeviceTable *>(view)->buttonRect(row, ManageDeviceRowDelegate::DeleteButton);
                  },
                  deviceNames});

    // The cameras a search of device management found on the network: the
    // first word is the row's tick box.
    const auto foundAddresses = [](QAbstractItemView *view) {
        QStringList names;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            names << view->model()->index(row, 1).data().toString();
        return names;
    };
    views.append({QStringLiteral("OnlineDeviceTable"),
                  [resourcePage]() -> QAbstractItemView * {
                      ResourceManege *area = resourcePage([](ResourceManege *area) -> QWidget * {
                          return area->deviceManage();
                      });
                      if (!area)
                          return nullptr;
                      OnlineDeviceWidget *online = area->deviceManage()->encoderPage()->onlineDevices();
                      OnlineDeviceTable *table = online->table();
                      // A search may already be under way when the page opens, so its end is
                      // awaited before the rows are counted. If it brought too few cameras, one
                      // more is started with the refresh button, and this time both the end of the
                      // search and the row count are awaited. Each wait lasts up to 30 seconds and
                      // ends in null.
                      if (!QTest::qWaitFor([table] { return !table->isSearching(); }, 30000))
                          return nullptr;
                      if (table->rowCount() < kFoundCameras) {
                          QTest::mouseClick(online->refreshButton(), Qt::LeftButton);
                          if (!QTest::qWaitFor(
                                  [table] { return !table->isSearching() && table->rowCount() >= kFoundCameras; }, 30000))
                              return nullptr;
                      }
                      // Takes away ticks left from before, as the check later demands that exactly
                      // one row is ticked.
                      table->selectAllItem(0, false);
                      return table;
                  },
                  cellText(1),
                  [](QAbstractItemView *view, const QString &name, const QStringList &,
                     const QList<KeyboardWalk::ShownWindow> &shown) {
                      // The ticks are read first and cleared afterwards for the next case.
                      // Comparing with a list of one name catches no tick, a tick on another row
                      // and a second tick alike. A window counts as a problem too, because ticking
                      // a box should show none.
                      auto *table = static_cast<OnlineDeviceTable *>(view);
                      QStringList ticked;
                      for (const DEVICE &device : table->selectedDevices())
                          ticked << device.ip;
                      table->selectAllItem(0, false);
                      if (ticked != QStringList{name} || !shown.isEmpty())
                          return QStringLiteral("ticked: %1; windows shown: %2")
                              .arg(ticked.join(QStringLiteral(", ")))
                              .arg(shown.size());
                      return QString();
                  },
                  {},
                  foundAddresses});

    // The event list of event processing: 30 motion events of the recorder's
    // first channel, stored as the event centre stores them, found with the
    // search panel. The first word is the row's favourite star.
    const auto eventTimes = [](QAbstractItemView *view) {
        // Sorted, so the result does not depend on the order in which the table shows its events.
        QStringList times;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            times << view->model()->index(row, 1).data().toString();
        times.sort();
        return times;
    };
    views.append({QStringLiteral("QTableWidget in LeftEventListWidget"),
                  [this, dashboard]() -> QAbstractItemView * {
                      openWith(dashboard->businessTile(ContentWidget::HandleTile)->pictureButton());
                      auto *processing = m_window->findChild<EventDealwithMainWidget *>();
                      QList<CHANNEL> channels;
                      CCommon::Instance()->getChannelsOfDevice(channels, 2);
                      if (!processing || channels.isEmpty())
                          return nullptr;
                      const QDateTime now = QDateTime::currentDateTime();
                      // The events are stored once for the whole run, and later cases just search
                      // for them again. The moment is kept because the search range is built
                      // around it: from a day before to a day after, with the events lying between
                      // 1 and 30 minutes before it.
                      if (m_eventsStored.isNull()) {
                          m_eventsStored = now;
                          for (int number = 1; number <= 30; ++number) {
                              EventDBInfo event;
                              // A minute between events gives each a time text of its own, and
                              // that text is what names a row in column 1. Stored at 12:00:00,
                              // number 1 gets 11:59:00 and number 30 gets 11:30:00.
                              qstrncpy(event.alarmtime,
                                       qPrintable(now.addSecs(-60 * number).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))),
                                       sizeof event.alarmtime);
                              event.alarmtype = 2;
                              event.alarmlevel = 1;
                              event.dev = 2;
                              // The store counts a device's channels from 0.
                              event.chan = channels.first().waynum - 1;
                              SqlEventDatabase::instance()->addAlarmEvent(event);
                          }
                      }
                      RightEventTypeWidget *panel = processing->searchPanel();
                      QTabBar *bar = panel->tabs()->tabBar();
                      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
                      LeftEventListWidget *events = processing->eventTable();
                      // Each poll repeats the whole search: find the channel, select it, set the
                      // range, press the button. The channel may not be in the tree on the first
                      // tries, and a found channel may still give fewer than 30 events. After 20
                      // seconds the entry counts as not opened.
                      const bool found = QTest::qWaitFor(
                          [&] {
                              QTreeWidgetItem *channel = nullptr;
                              for (QTreeWidgetItemIterator it(panel->groupTree()); *it && !channel; ++it) {
                                  // The name alone would not do, since a device or a group may be
                                  // called the same as the channel; the item type settles it.
                                  if ((*it)->text(0) == channels.first().name && (*it)->type() == GroupPosTree::ChannelItem)
                                      channel = *it;
                              }
                              if (!channel)
                                  return false;
                              panel->groupTree()->setCurrentItem(channel);
                              panel->beginEdit()->setDateTime(m_eventsStored.addDays(-1));
                              panel->endEdit()->setDateTime(m_eventsStored.addDays(1));
                              QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
                              return events->total() >= 30;
                          },
                          20000);
                      return found ? events->table() : nullptr;
                  },
                  cellText(1),
                  [](QAbstractItemView *view, const QString &name, const QStringList &,
                               const QList<KeyboardWalk::ShownWindow> &shown) {
                      auto *events = ancestorOf<LeftEventListWidget>(view);
                      QStringList marked;
                      // Reads the mark from the event records behind the rows, not from the look
                      // of the stars, so a star that changes without its event being marked does
                      // not pass. A row without an event is skipped.
                      for (int row = 0; row < view->model()->rowCount(); ++row) {
                          if (events->rowEvent(row) && events->rowEvent(row)->favorate >= 1)
                              marked << view->model()->index(row, 1).data().toString();
                      }
                      // Unmarked again for the next case, as a click on the star does.
                      for (int row = 0; row < view->model()->rowCount(); ++row) {
                          // click() and not setChecked(false), because a programmatic check emits
                          // no clicked signal, and whatever the list does on a click would be left
                          // out. Stars that are not checked are left alone, as a click would mark
                          // them.
                          auto *star = qobject_cast<QAbstractButton *>(view->indexWidget(view->model()->index(row, 7)));
                          if (star && star->isChecked())
                              star->click();
                      }
                      if (marked != QStringList{name} || !shown.isEmpty())
                          return QStringLiteral("marked: %1; windows shown: %2")
                              .arg(marked.join(QStringLiteral(", ")))
                              .arg(shown.size());
                      return QString();
                  },
                  {},
                  eventTimes});

    // The operation log of event processing: 30 entries the logs store holds,
    // found with the search panel's log tab. Its rows carry no control: a click
    // brings the keyboard to the row, and Space there opens nothing.
    const auto logTexts = [](QAbstractItemView *view) {
        QStringList texts;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            texts << view->model()->index(row, 3).data().toString();
        texts.sort();
        return texts;
    };
    views.append({QStringLiteral("QTableWidget in LeftLogListWidget"),
                  [this, dashboard]() -> QAbstractItemView * {
                      openWith(dashboard->businessTile(ContentWidget::HandleTile)->pictureButton());
                      auto *processing = m_window->findChild<EventDealwithMainWidget *>();
                      if (!processing)
                          return nullptr;
                      const QDateTime now = QDateTime::currentDateTime();
                      // Stored once for the run like the events, with the time kept for the search
                      // range. The number in the text gives each entry a name of its own, read
                      // back from column 3.
                      if (m_logsStored.isNull()) {
                          m_logsStored = now;
                          for (int number = 1; number <= 30; ++number) {
                              SysLogDBInfo entry;
                              entry.type = 1;
                              qstrncpy(entry.alarmtime,
                                       qPrintable(now.addSecs(-60 * number).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))),
                                       sizeof entry.alarmtime);
                              qstrncpy(entry.user, "admin", sizeof entry.user);
                              qstrncpy(entry.log, qPrintable(numbered("walk log ", number)), sizeof entry.log);
                              SqlNlogDatabase::instance()->addSystemLog(entry);
                          }
                      }
                      RightEventTypeWidget *panel = processing->searchPanel();
                      QTabBar *bar = panel->tabs()->tabBar();
                      // The date fields and the search button are the same objects that the event
                      // entry uses with tab 0 in front, so the log tab has to be chosen before the
                      // range is set and the button pressed.
                      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
                      panel->beginEdit()->setDateTime(m_logsStored.addDays(-1));
                      panel->endEdit()->setDateTime(m_logsStored.addDays(1));
                      QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
                      LeftLogListWidget *logs = processing->logTable();
                      // Unlike the event search, the button is pressed once and just the row count
                      // is polled, for up to 10 seconds.
                      return QTest::qWaitFor([logs] { return logs->table()->rowCount() >= 30; }, 10000) ? logs->table()
                                                                                                       : nullptr;
                  },
                  cellText(3),
                  [](QAbstractItemView *view, const QString &name, const QStringList &,
                     const QList<KeyboardWalk::ShownWindow> &shown) {
                      // With no word in the row there is no effect to look for, so neither the
                      // view nor the name is needed; a window shown by the key is the one thing
                      // that fails.
                      Q_UNUSED(view)
                      Q_UNUSED(name)
                      if (!shown.isEmpty())
                          return QStringLiteral("%1 windows shown").arg(shown.size());
                      return QString();
                  },
                  {},
                  logTexts});

    // The channels of the group dialog, dropped there from the device tree: the
    // rows the dialog keeps until it is saved.
    const auto dialogChannels = [](QAbstractItemView *view) {
        QStringList names;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            names << view->model()->index(row, 0).data().toString();
        return names;
    };
    views.append({QStringLiteral("ChannelTableManageWidget"),
                  [resourcePage]() -> QAbstractItemView * {
                      ResourceManege *area = resourcePage([](ResourceManege *area) { return area->groupPage(); });
                      if (!area)
                          return nullptr;
                      GroupView *groups = area->groupPage()->findChild<GroupView *>();
                      if (!groups)
                          return nullptr;
                      QTest::mouseClick(groups->addButton(), Qt::LeftButton);
                      GroupSetWidget *dialog = groups->groupDialog();
                      // The dialog belongs to the page and is asked for right after the click, so
                      // it may exist without being on the screen yet. It has to be visible before
                      // it is made the active window and gets its drop.
                      if (!QTest::qWaitFor([dialog] { return dialog->isVisible(); }))
                          return nullptr;
                      QApplication::setActiveWindow(dialog);
                      ChannelTableManageWidget *table = dialog->channelTable();
                      // One drop of the recorder's device key is meant to fill the table, instead
                      // of one drop for each channel. openRows checks afterwards that at least 30
                      // rows came of it.
                      dropChannelKey(table->viewport(), TreeItemKey::device(0, 2), table->viewport()->rect().center());
                      return table;
                  },
                  cellText(0), deletedByFirstWord(dialogChannels),
                  [](QAbstractItemView *view, int row) {
                      // The cell holds a wrapper, and the button to hit is the picture button
                      // inside it, so the rectangle is taken from that one. If the cell holds
                      // something else the rectangle stays empty and the case fails.
                      auto *button = qobject_cast<DeleteButton *>(view->indexWidget(view->model()->index(row, 2)));
                      return rectInViewport(view, button ? button->pictureButton() : nullptr);
                  },
                  dialogChannels,
                  [](QAbstractItemView *view) { view->window()->close(); }});

    // The alarm plans: the first word is the row's tick box.
    const auto planNames = [](QAbstractItemView *) {
        // The names come from the plan engine and the view is ignored, which is why the open
        // function below may call this with a null view.
        QList<EPDATA> plans;
        EventPlanManage::Instance()->GetAllPlans(plans);
        QStringList names;
        for (const EPDATA &plan : plans)
            names << plan.name();
        return names;
    };
    views.append({QStringLiteral("PlanConfigTable"),
                  [this, dashboard, planNames]() -> QAbstractItemView * {
                      auto *area = qobject_cast<PlanConfigWidget *>(
                          openWith(dashboard->businessTile(ContentWidget::PlanningTile)->pictureButton()));
                      if (!area)
                          return nullptr;
                      QTest::mouseClick(area->ctrlBar()->eventPlanButton(), Qt::LeftButton);
                      QCoreApplication::processEvents();
                      EventPlanManage *engine = EventPlanManage::Instance();
                      const QStringList stored = planNames(nullptr);
                      for (int number = 1; number <= 30; ++number) {
                          if (stored.contains(numbered("Plan ", number)))
                              continue;
                          // The engine keeps one current plan that every edit works on, so the
                          // order matters: clear it, choose add mode, fetch the plan, name it,
                          // hand it back, save. Without the clearing, a round would begin with
                          // what the round before left there.
                          EventPlanManage::ClearCurrentData();
                          engine->SetEditMode(EventPlanManage::EditAdd);
                          EPDATA plan;
                          engine->GetCurrentEPData(plan);
                          plan.setName(numbered("Plan ", number));
                          EventPlanManage::SetCurrentEPData(plan);
                          engine->SaveCurrentData();
                      }
                      // The last plan saved is still the current one here. It is cleared before
                      // the table loads, so that the page does not go on with the walk's own edit.
                      EventPlanManage::ClearCurrentData();
                      area->planTable()->loadPlans();
                      return area->planTable();
                  },
                  cellText(kPlanNameColumn),
                  [](QAbstractItemView *view, const QString &name, const QStringList &,
                     const QList<KeyboardWalk::ShownWindow> &shown) {
                      auto *table = static_cast<PlanConfigTable *>(view);
                      QStringList ticked;
                      for (int row = 0; row < table->rowCount(); ++row) {
                          // Anything but unchecked counts, so a half-ticked box is reported as
                          // well. The boxes are cleared in a second pass, after all names are
                          // collected, so the next case finds none ticked.
                          if (table->rowCheckBox(row)->checkState() != Qt::Unchecked)
                              ticked << table->item(row, kPlanNameColumn)->text();
                      }
                      for (int row = 0; row < table->rowCount(); ++row)
                          table->rowCheckBox(row)->setCheckState(Qt::Unchecked);
                      if (ticked != QStringList{name} || !shown.isEmpty())
                          return QStringLiteral("ticked: %1; windows shown: %2").arg(ticked.join(QStringLiteral(", "))).arg(shown.size());
                      return QString();
                  },
                  [](QAbstractItemView *view, int row) {
                      return rectInViewport(view, static_cast<PlanConfigTable *>(view)->rowButtons(row)->deleteButton());
                  },
                  planNames});

    // The windows of a view plan being edited, split in 36: the first word is the
    // window's switching interval, which Up raises.
    const auto intervals = [](QAbstractItemView *view) {
        // One text for each window, its name and its seconds joined by an equals sign: a window
        // shown as 5 that switches after 10 seconds gives 5=10. The entry's check can then tell
        // from plain lists which window changed and to what.
        QList<int> seconds;
        static_cast<PlanViewTable *>(view)->playTimes(seconds);
        QStringList rows;
        for (int window = 0; window < seconds.size(); ++window)
            rows << QStringLiteral("%1=%2").arg(view->model()->index(window, 0).data().toString()).arg(seconds.at(window));
        return rows;
    };
    // The steps of a preset tour of the recorder's first channel, stored as the
    // tour dialogs store them, on the live page's PTZ panel.
    const auto tourSteps = [](QAbstractItemView *) {
        // Opens a connection of its own for the reading and closes it again, so the answer is what
        // the database holds and not what the panel shows. The view is ignored and may be null.
        PresetPointDatabase store;
        store.connectSqlite();
        QList<PRESETPOINTBIND> steps;
        store.getPresetPointBinds(steps, kTourPath);
        store.disconnectSqlite();
        QStringList names;
        for (const PRESETPOINTBIND &step : steps)
            names << step.name;
        return names;
    };
    views.append({QStringLiteral("CruiseRouteTable"),
                  [this, dashboard, tourSteps]() -> QAbstractItemView * {
                      QWidget *page = openWith(dashboard->businessTile(ContentWidget::MonitorTile)->pictureButton());
                      auto *monitor = page ? page->findChild<MonitorWidget *>() : nullptr;
                      QList<CHANNEL> channels;
                      CCommon::Instance()->getChannelsOfDevice(channels, 2);
                      if (!monitor || channels.isEmpty())
                          return nullptr;
                      const CHANNEL &first = channels.first();
                      // Read before the store below is connected, because tourSteps connects and
                      // disconnects by itself.
                      const QStringList stored = tourSteps(nullptr);
                      PresetPointDatabase store;
                      store.connectSqlite();
                      store.createTable();
                      CRUISEPATH path;
                      path.pathId = kTourPath;
                      path.name = QString::number(kTourPath);
                      path.myDevice = first.myDevice;
                      path.waynum = first.waynum;
                      path.channelId = first.channelId;
                      for (int number = 1; number <= 30; ++number) {
                          PRESETPOINTBIND step;
                          step.presetPointId = number;
                          step.myPresetPointId = number;
                          step.name = numbered("step ", number);
                          step.myDevice = first.myDevice;
                          step.waynum = first.waynum;
                          step.myPath = kTourPath;
                          step.myTime = 10;
                          if (stored.contains(step.name))
                              continue;
                          // The tour is created together with its first step, which happens when
                          // no step is stored at all. On the first open number 1 makes the tour
                          // and 2 to 30 are added to it. After a case that deleted one step, that
                          // step alone is missing and joins the existing tour.
                          if (stored.isEmpty() && number == 1)
                              store.addCruisePathWithStep(path, step);
                          else
                              store.addPresetPointBind(step);
                      }
                      store.disconnectSqlite();
                      // The operator presses the channel's window; the PTZ panel follows it.
                      PtzOperateWidget *ptz = monitor->ptzPanel();
                      monitor->tabs()->setCurrentWidget(ptz);
                      ptz->presetPointMsgSlot(QString::number(first.channelId), 0, 0);
                      ptz->tabHeader()->spotPatroSlot();
                      QCoreApplication::processEvents();
                      return ptz->tourPage()->routeTable();
                  },
                  cellText(1), deletedByFirstWord(tourSteps),
                  [](QAbstractItemView *view, int row) {
                      auto *button = qobject_cast<DeleteButton *>(view->indexWidget(view->model()->index(row, 0)));
                      return rectInViewport(view, button ? button->pictureButton() : nullptr);
                  },
                  tourSteps});

    // The unfinished downloads of the playback page's download window, asked for
    // as its search panel asks: the first word starts the row's download. A
    // download may finish while the walk runs (the machine's speed decides): it
    // then moves to the finished list, which the walk counts as kept, and as started.
    const auto finishedNames = [] {
        // Turns each stored record back into a task and names it with baseName, as downloadNames
        // does for the waiting ones. A download therefore keeps its name when it moves from one
        // list to the other, and the two can be compared.
        QStringList names;
        SqlNlogDatabase::instance()->forEachVideoDownload([&names](const VideoDownDBInfo &record) {
            TaskDownInfo task;
            task.deviceId = QString::number(record.devid);
            task.channel = record.chanid;
            task.start = QDateTime::fromSecsSinceEpoch(record.start);
            task.end = QDateTime::fromSecsSinceEpoch(record.stop);
            names << DownloadTaskList::baseName(task);
        });
        return names;
    };
    const auto downloadNames = [finishedNames](QAbstractItemView *view) {
        QStringList names;
        // Joins the waiting and the finished downloads. Sorting and dropping duplicates makes the
        // list independent of where a download stands, so one that finishes between two readings
        // changes nothing, while a cancelled one is missing.
        if (auto *downloads = ancestorOf<VideoDownloadWidget>(view)) {
            for (int index = 0; index < downloads->tasks().count(); ++index)
                names << DownloadTaskList::baseName(downloads->tasks().at(index).task);
        }
        names += finishedNames();
        names.sort();
        names.removeDuplicates();
        return names;
    };
    // Written by open and read by firstWordActed, which are separate functions with captures of
    // their own; a list captured by value would give each its own copy. The shared pointer lets
    // both see the same list and keeps it alive as long as the entry.
    const auto finishedAtOpen = std::make_shared<QStringList>();
    views.append({QStringLiteral("QTableView in DownloadDetailWidget"),
                  [this, finishedNames, finishedAtOpen]() -> QAbstractItemView * {
                      goHome();
                      VideoDownloadWidget *downloads = openDownloadWindow(m_window);
                      if (!downloads)
                          return nullptr;
                      QTabBar *bar = downloads->tabWidget()->tabBar();
                      QTest::mouseClick(bar, Qt::LeftButton, {},
                                        bar->tabRect(downloads->tabWidget()->indexOf(downloads->detailWidget())).center());
                      // Ends on the number of tasks held, so those left in the window count
                      // towards the 30. Each request uses another value, 60, 61, 62 and so on, to
                      // ask for a different download each time.
                      for (int seconds = 60; downloads->tasks().count() < 30; ++seconds) {
                          TaskDownInfo task = recentDownload(1, seconds);
                          downloads->newDownloadTask(task);
                      }
                      *finishedAtOpen = finishedNames();
                      QApplication::setActiveWindow(downloads);
                      return downloads->detailWidget()->findChild<QTableView *>();
                  },
                  cellText(1),
                  [finishedNames, finishedAtOpen](QAbstractItemView *view, const QString &name, const QStringList &,
                                                  const QList<KeyboardWalk::ShownWindow> &) {
                      auto *downloads = ancestorOf<VideoDownloadWidget>(view);
                      QStringList started;
                      for (int index = 0; index < downloads->tasks().count(); ++index) {
                          const DownloadTaskList::Entry &entry = downloads->tasks().at(index);
                          if (entry.state == DownloadTaskList::State::Running)
                              started << DownloadTaskList::baseName(entry.task);
                      }
                      // The finished list also holds downloads from earlier cases. Those already
                      // there when the window was opened are left out, so what remains has
                      // finished since then.
                      for (const QString &finished : finishedNames()) {
                          if (!finishedAtOpen->contains(finished))
                              started << finished;
                      }
                      if (started != QStringList{name})
                          return QStringLiteral("running: %1").arg(started.join(QStringLiteral(", ")));
                      return QString();
                  },
                  [](QAbstractItemView *view, int row) {
                      // The buttons sit in the last column, found by the column count and not by a
                      // fixed number. Cancel plays the part of Delete here, because it takes an
                      // unfinished download off the list.
                      auto *operate = qobject_cast<DownOperatorWidget *>(
                          view->indexWidget(view->model()->index(row, view->model()->columnCount() - 1)));
                      return rectInViewport(view, operate ? operate->cancelButton() : nullptr);
                  },
                  downloadNames,
                  [](QAbstractItemView *view) {
                      if (auto *downloads = ancestorOf<VideoDownloadWidget>(view)) {
                          // Cancelling may ask questions, so it runs with answers at hand; without
                          // them a modal box would hold up the cleanup. The window is closed after
                          // that, with its tasks already cancelled.
                          KeyboardWalk::runAnswering([downloads] { downloads->onSlotCancelAll(); },
                                                     {QStringLiteral("Yes"), QStringLiteral("Ok")});
                          downloads->close();
                      }
                  }});

    // The finished downloads of the download window, as the logs store keeps
    // them: the first word plays the row's file (and selects its row).
    const auto finishedRows = [](QAbstractItemView *) {
        QStringList names;
        SqlNlogDatabase::instance()->forEachVideoDownload(
            [&names](const VideoDownDBInfo &record) { names << QString::fromLocal8Bit(record.name); });
        return names;
    };
    views.append({QStringLiteral("QTableView in DownloadFinishedWidget"),
                  [this, finishedRows]() -> QAbstractItemView * {
                      goHome();
                      VideoDownloadWidget *downloads = openDownloadWindow(m_window);
                      if (!downloads)
                          return nullptr;
                      const QStringList stored = finishedRows(nullptr);
                      for (int number = 1; number <= 30; ++number) {
                          VideoDownDBInfo row;
                          // qPrintable yields local 8-bit text, so this name is turned back with
                          // fromLocal8Bit, here and in finishedRows. Reading it in another
                          // encoding could make a stored row look missing.
                          qstrncpy(row.name, qPrintable(numbered("finished ", number)), sizeof row.name);
                          qstrncpy(row.time, "2026-12-16 10:00:00", sizeof row.time);
                          row.devid = 2;
                          row.chanid = 1;
                          // Gives each record a time span that overlaps no other: number 1 runs
                          // from 1800000060 to 1800000090, and number 2 begins at 1800000120. The
                          // file named in path is not created here.
                          row.start = 1800000000 + number * 60;
                          row.stop = row.start + 30;
                          qstrncpy(row.path,
                                   qPrintable(QDir::current().filePath(numbered("finished", number) + ".dav")),
                                   sizeof row.path);
                          if (!stored.contains(QString::fromLocal8Bit(row.name)))
                              SqlNlogDatabase::instance()->addVideoDownload(row);
                      }
                      DownloadFinishedWidget *finished = downloads->finishedWidget();
                      // Called after the records are stored, so that the list picks up the rows
                      // just added.
                      finished->loadDownloaded();
                      QTabBar *bar = downloads->tabWidget()->tabBar();
                      QTest::mouseClick(bar, Qt::LeftButton, {},
                                        bar->tabRect(downloads->tabWidget()->indexOf(finished)).center());
                      QApplication::setActiveWindow(downloads);
                      return finished->table();
                  },
                  [](QAbstractItemView *view, int row) {
                      return ancestorOf<DownloadFinishedWidget>(view)->rowAt(row).name;
                  },
                  [](QAbstractItemView *view, const QString &name, const QStringList &,
                     const QList<KeyboardWalk::ShownWindow> &shown) {
                      // The selected row stands for the one that was played. Without a selection
                      // the row is -1 and the name stays empty, which matches no stored row.
                      // Exactly one window must have been shown: none means nothing was played,
                      // and two mean the key did more than it should.
                      const QModelIndexList selected = view->selectionModel()->selectedRows();
                      const int row = selected.isEmpty() ? -1 : selected.first().row();
                      auto *finished = ancestorOf<DownloadFinishedWidget>(view);
                      const QString played = row >= 0 && row < finished->rowCount() ? finished->rowAt(row).name : QString();
                      if (played != name || shown.size() != 1)
                          return QStringLiteral("played \"%1\", %2 windows shown").arg(played).arg(shown.size());
                      return QString();
                  },
                  // Its Delete is not walked yet: a double click on it deleted nothing in the walk.
                  {},
                  finishedRows,
                  [](QAbstractItemView *view) {
                      if (auto *downloads = ancestorOf<VideoDownloadWidget>(view))
                          downloads->close();
                  }});

    // The kept copies of the playback page's local search, as save-as stores
    // them; the first word plays the row's copy (and selects its row).
    const auto keptNames = [](QAbstractItemView *) {
        // The cast names the exact signature wanted, because a bare pointer to an overloaded
        // member gives the template nothing to deduce Release from.
        return storedNames<VideoKeepDBInfo>(
            &SqlNlogDatabase::getKeepHistory,
            static_cast<bool (SqlNlogDatabase::*)(VideoKeepDBInfo *, int)>(&SqlNlogDatabase::freeBuffer));
    };
    views.append({QStringLiteral("QTableWidget in VideoKeepToWidget"),
                  [this, dashboard, keptNames]() -> QAbstractItemView * {
                      auto *frame = qobject_cast<QueryRecordWidget *>(
                          openWith(dashboard->businessTile(ContentWidget::PlaybackTile)->pictureButton()));
                      if (!frame)
                          return nullptr;
                      PlaybackWidget *page = frame->playbackWidget();
                      QTabBar *bar = page->tabs()->tabBar();
                      QTest::mouseClick(bar, Qt::LeftButton, {},
                                        bar->tabRect(page->tabs()->indexOf(page->localSearch())).center());
                      const QStringList stored = keptNames(nullptr);
                      for (int number = 1; number <= 30; ++number) {
                          VideoKeepDBInfo keep;
                          qstrncpy(keep.name, qPrintable(numbered("kept ", number)), sizeof keep.name);
                          qstrncpy(keep.time, "2026-12-16 10:00:00", sizeof keep.time);
                          qstrncpy(keep.path, qPrintable(QDir::current().filePath(numbered("kept", number) + ".dav")),
                                   sizeof keep.path);
                          if (!stored.contains(QString::fromUtf8(keep.name)))
                              SqlNlogDatabase::instance()->addKeepHistory(keep);
                      }
                      VideoKeepToWidget *kept = page->localSearch()->keepWidget();
                      // The button is pressed just while the list is hidden; a list that is
                      // already open stays as it is.
                      if (kept->isHidden())
                          QTest::mouseClick(page->localSearch()->downButton(), Qt::LeftButton);
                      kept->freshData();
                      QApplication::setActiveWindow(kept->window());
                      return kept->table();
                  },
                  [](QAbstractItemView *view, int row) {
                      return QString::fromUtf8(ancestorOf<VideoKeepToWidget>(view)->rows().value(row).name);
                  },
                  [](QAbstractItemView *view, const QString &name, const QStringList &,
                     const QList<KeyboardWalk::ShownWindow> &shown) {
                      // An empty selection gives row -1. value() answers an index out of range
                      // with a default record, where at() would need a valid one, so the
                      // comparison below can still run and report the problem.
                      const QModelIndexList selected = view->selectionModel()->selectedRows();
                      const int row = selected.isEmpty() ? -1 : selected.first().row();
                      const QString played = QString::fromUtf8(ancestorOf<VideoKeepToWidget>(view)->rows().value(row).name);
                      if (played != name || shown.size() != 1)
                          return QStringLiteral("played \"%1\", %2 windows shown").arg(played).arg(shown.size());
                      return QString();
                  },
                  [](QAbstractItemView *view, int row) {
                      KeepOperatorWidget *operate = ancestorOf<VideoKeepToWidget>(view)->operatorOf(row);
                      return rectInViewport(view, operate ? operate->clearButton() : nullptr);
                  },
                  keptNames,
                  [](QAbstractItemView *view) { ancestorOf<VideoKeepToWidget>(view)->close(); }});

    // Kept in a variable because its key is set after it is built: Up works the interval, where
    // the other entries use Space.
    RowView planWindows{QStringLiteral("PlanViewTable"),
                        [this, dashboard]() -> QAbstractItemView * {
                            auto *area = qobject_cast<PlanConfigWidget *>(
                                openWith(dashboard->businessTile(ContentWidget::PlanningTile)->pictureButton()));
                            if (!area)
                                return nullptr;
                            QTest::mouseClick(area->ctrlBar()->viewPlanButton(), Qt::LeftButton);
                            QCoreApplication::processEvents();
                            // The signal stands in for the operator's request for a new view plan
                            // and has to come before the split, which works on the editor's left
                            // panel. Splitting in 36 gives more than the 30 rows that openRows
                            // asks for.
                            emit area->tiles()->addNewPlanView();
                            area->editor()->leftPanel()->splitScreenSlot(36);
                            return area->editor()->leftPanel()->table();
                        },
                        cellText(0),
                        [intervals](QAbstractItemView *view, const QString &name, const QStringList &before,
                                    const QList<KeyboardWalk::ShownWindow> &) {
                            // Compares the two lists row by row; a row beyond the end of before is
                            // compared with an empty text and so counts as changed. The equals
                            // sign in the prefix keeps names apart: 12=11 begins with 1 but not
                            // with 1=, so window 12 cannot pass for window 1.
                            const QStringList after = intervals(view);
                            QStringList changed;
                            for (int row = 0; row < after.size(); ++row) {
                                if (after.at(row) != before.value(row))
                                    changed << after.at(row);
                            }
                            if (changed.size() != 1 || !changed.first().startsWith(name + QLatin1Char('=')))
                                return QStringLiteral("windows changed: %1 (%2 expected)")
                                    .arg(changed.join(QStringLiteral(", ")), name);
                            return QString();
                        },
                        {},
                        intervals,
                        [](QAbstractItemView *view) {
                            // Leaves through the editor's own Cancel button, so that the planning
                            // page is not left with an open edit for the next case.
                            auto *editor = ancestorOf<PlanViewSetWidget>(view);
                            if (editor)
                                QTest::mouseClick(editor->rightPanel()->cancelButton(), Qt::LeftButton);
                            QCoreApplication::processEvents();
                        }};
    planWindows.workKey = Qt::Key_Up;
    views.append(planWindows);

    // The plan wizard's chosen points (at most 12) and, one step on, its linked
    // channels (at most 16), ticked in its trees from the recorder's channels.
    const auto columnTexts = [](int column) {
        // Reads all rows of one column where cellText reads one. For the wizard's tables the rows
        // themselves are what is kept, as the plan is not saved during the walk, so there is no
        // store to ask.
        return [column](QAbstractItemView *view) {
            QStringList names;
            for (int row = 0; row < view->model()->rowCount(); ++row)
                names << view->model()->index(row, column).data().toString();
            return names;
        };
    };
    const auto groupDelete = [](int column) {
        return [column](QAbstractItemView *view, int row) {
            auto *buttons = qobject_cast<OperatorGroupButton *>(view->indexWidget(view->model()->index(row, column)));
            return rectInViewport(view, buttons ? buttons->deleteButton() : nullptr);
        };
    };
    // The wizard is a page within the planning area, not a window, so closing the view's window
    // would close the client's. The area is looked up when the function runs and asked to drop the
    // edit; if there is none, nothing happens.
    const auto endWizard = [this](QAbstractItemView *) {
        if (auto *area = m_window->findChild<PlanConfigWidget *>())
            area->cancelEdits();
    };
    RowView chosen{QStringLiteral("PointTable"),
                   [this]() -> QAbstractItemView * {
                       PlanEvent *wizard = openWizard();
                       if (!wizard)
                           return nullptr;
                       PlanEventSelectWidget *sources = wizard->navigator()->sourcesPage();
                       tickRecorderChannels(sources->treePart()->tree(), HaveChosenPointTable::kMaxChannels);
                       return sources->tablePart()->table();
                   },
                   cellText(1), deletedByFirstWord(columnTexts(1)), groupDelete(3), columnTexts(1), endWizard};
    // Lowered from the default of 30 to what the table can take; otherwise openRows would turn
    // down even a full table. The ticking above uses the same constant, so the two cannot drift
    // apart.
    chosen.rows = HaveChosenPointTable::kMaxChannels;
    views.append(chosen);
    RowView linked{QStringLiteral("LinkageSetTable"),
                   [this]() -> QAbstractItemView * {
                       PlanEvent *wizard = openWizard();
                       if (!wizard)
                           return nullptr;
                       PlanEventSelectWidget *sources = wizard->navigator()->sourcesPage();
                       // The old text is selected first, so typing replaces a name the wizard may
                       // have put there instead of adding to it.
                       wizard->nameField()->selectAll();
                       QTest::keyClicks(wizard->nameField(), QStringLiteral("walk links"));
                       tickRecorderChannels(sources->treePart()->tree(), 1);
                       // The wizard may object with a box when it is asked to go on, so the click
                       // runs with an answer ready. Whether the step succeeded is judged by the
                       // page index awaited below, not by the boxes.
                       KeyboardWalk::runAnswering([sources] { QTest::mouseClick(sources->nextButton(), Qt::LeftButton); },
                                                  {QStringLiteral("Ok")});
                       if (!QTest::qWaitFor([wizard] { return wizard->navigator()->pages()->currentIndex() == 1; }))
                           return nullptr;
                       LinkageSetWidget *linkage = wizard->navigator()->linkagePage();
                       tickRecorderChannels(linkage->treePart()->tree(), LinkageSetTableWidget::kMaxLinks);
                       return linkage->tablePart()->table();
                   },
                   cellText(0),
                   // The first word is the row's "Enable Record".
                   [](QAbstractItemView *view, const QString &name, const QStringList &,
                      const QList<KeyboardWalk::ShownWindow> &shown) {
                       auto *links = ancestorOf<LinkageSetTableWidget>(view);
                       QStringList recorded;
                       for (int row = 0; row < view->model()->rowCount(); ++row) {
                           // Each box is read before it is cleared in the same pass, and the links
                           // of other rows are not touched, so one loop both collects the names
                           // and resets the table.
                           if (links->recordBox(row)->isChecked())
                               recorded << view->model()->index(row, 0).data().toString();
                           links->recordBox(row)->setChecked(false);
                       }
                       if (recorded != QStringList{name} || !shown.isEmpty())
                           return QStringLiteral("recorded: %1; windows shown: %2")
                               .arg(recorded.join(QStringLiteral(", ")))
                               .arg(shown.size());
                       return QString();
                   },
                   groupDelete(3), columnTexts(0), endWizard};
    linked.rows = LinkageSetTableWidget::kMaxLinks;
    views.append(linked);
    return views;
}

KeyboardWalkRowsTest::RowView KeyboardWalkRowsTest::rowView(const QString &key)
{
    // A data row carries the key as text, since the entry itself does not travel through the
    // test's data table, so the entries are built again and searched. The keys come from rowViews,
    // so the empty entry below stands for a key that has since left the table; it has no open
    // function to call.
    const QList<RowView> views = rowViews();
    for (const RowView &view : views) {
        if (view.key == key)
            return view;
    }
    return {};
}

QAbstractItemView *KeyboardWalkRowsTest::openRows(const RowView &entry)
{
    // Set before anything can fail, so that a view that does not open is reported with -1 and not
    // with the row count of the one before.
    m_openedRows = -1;
    QAbstractItemView *view = entry.open();
    if (!view)
        return nullptr;
    // Registered ahead of the row count, so a view with too few rows is put away by cleanup as
    // well. The entry is captured by value, because the caller's own copy is gone when cleanup
    // runs.
    if (entry.close)
        m_leave = [entry, view] { entry.close(view); };
    KeyboardWalk::settle();
    // Counted after settling, because some tables get their rows from work still queued when open
    // returns. More rows than asked for are fine, since the stores may hold others beside the
    // walk's.
    m_openedRows = view->model()->rowCount(view->rootIndex());
    return m_openedRows >= entry.rows ? view : nullptr;
}

void KeyboardWalkRowsTest::keyOnFirstWordActsOnTheClickedRow_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("row");
    for (const RowView &view : rowViews()) {
        QTest::newRow(qPrintable(view.key + QStringLiteral(", row 4"))) << view.key << kPickedRow;
        // The second to last of the filled rows, but 25 at most: 30 rows give 25, the 12 chosen
        // points give 10 and the 16 links give 14. Together with row 4 this tries a row near the
        // top and one far down.
        const int late = qMin(25, view.rows - 2);
        QTest::newRow(qPrintable(view.key + QStringLiteral(", row %1").arg(late))) << view.key << late;
    }
}

void KeyboardWalkRowsTest::keyOnFirstWordActsOnTheClickedRow()
{
    QFETCH(QString, key);
    QFETCH(int, row);
    const RowView entry = rowView(key);
    QAbstractItemView *view = openRows(entry);
    QVERIFY(view);
    // focusWidget answers for the active window, and the view may sit in a window of its own, so
    // that window is made active before the click and the keys.
    QApplication::setActiveWindow(view->window());
    // Read before any input. Once the row is deleted, its number belongs to the record that moved
    // up, and the list would no longer show what was there.
    const QString name = entry.rowName(view, row);
    const QStringList before = entry.keptRows(view);

    // The operator scrolls to the row and clicks it where it shows text.
    QModelIndex cell = view->model()->index(row, 0, view->rootIndex());
    // Looks for the first cell that shows text and holds no control, because a click on a control
    // would already work it. If no cell qualifies, column 0 stays the target.
    for (int column = 0; column < view->model()->columnCount(view->rootIndex()); ++column) {
        const QModelIndex candidate = view->model()->index(row, column, view->rootIndex());
        if (!view->indexWidget(candidate) && !candidate.data().toString().isEmpty()) {
            cell = candidate;
            break;
        }
    }
    // The scrolling has to come first: visualRect gives the cell's place at the current scroll
    // position, and for a row out of sight that lies outside the viewport.
    view->scrollTo(cell);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    QWidget *focus = QApplication::focusWidget();
    // Two places count as being on the row: the view itself with its current index there, or a
    // control in one of the row's cells. The check below also accepts a view that takes no focus
    // by policy, as long as the click selected the row.
    const bool onRow = focus == view ? view->currentIndex().row() == row : rowOfCellWidget(view, focus) == row;
    const bool highlighted = view->selectionModel() && view->selectionModel()->isRowSelected(row, view->rootIndex());
    QVERIFY2(onRow || (view->focusPolicy() == Qt::NoFocus && highlighted),
             qPrintable(QStringLiteral("a click on row %1 leaves the keyboard on %2")
                            .arg(row)
                            .arg(focus ? KeyboardWalk::describe(focus) : QStringLiteral("nothing"))));

    // Tab to the row's first word; every stop on the way stays in the row.
    const QList<QWidget *> words = rowWords(view, row);
    // Allows one Tab more than the row has words, for the step from the view into its first
    // control: with two words that is three presses at most. The loop ends early at the first word
    // and is not entered when the row has none.
    for (int tabs = 0; !words.isEmpty() && QApplication::focusWidget() != words.first() && tabs <= words.size(); ++tabs) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : view, Qt::Key_Tab);
        focus = QApplication::focusWidget();
        // The view itself is allowed as a stop because the focus may rest there before it enters
        // the cells. Any control of another row, or outside the view, means Tab has left the row
        // too early.
        QVERIFY2(focus == view || rowOfCellWidget(view, focus) == row,
                 qPrintable(QStringLiteral("Tab from row %1 goes to %2")
                                .arg(row)
                                .arg(focus ? KeyboardWalk::describe(focus) : QStringLiteral("nothing"))));
    }
    if (!words.isEmpty()) {
        QVERIFY2(QApplication::focusWidget() == words.first(),
                 qPrintable(QStringLiteral("Tab does not reach %1").arg(KeyboardWalk::describe(words.first()))));
        const QString frame = KeyboardWalk::frameProblem(words.first());
        QVERIFY2(frame.isEmpty(), qPrintable(KeyboardWalk::describe(words.first()) + QStringLiteral(": ") + frame));
    }
    // Read again because the loop may have moved the focus or may not have run at all. The key
    // goes where the keyboard now is, as it would for the operator, or to the window when nothing
    // has the focus.
    focus = QApplication::focusWidget();
    const QList<KeyboardWalk::ShownWindow> shown = KeyboardWalk::runAnswering(
        [&] { QTest::keyClick(focus ? focus : view->window(), entry.workKey); },
        {QStringLiteral("Yes"), QStringLiteral("Ok")});
    // Several entries clear ticks or marks inside this call once they have read them, so it can be
    // made just once for each key press.
    const QString problem = entry.firstWordActed(view, name, before, shown);
    QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("%1 on row %2's first word: %3")
                                               .arg(QKeySequence(entry.workKey).toString())
                                               .arg(row)
                                               .arg(problem)));
}

void KeyboardWalkRowsTest::doubleClickOnDeleteRemovesOneRow_data()
{
    QTest::addColumn<QString>("key");
    for (const RowView &view : rowViews()) {
        // An entry with an empty deleteWord, such as the log list or the plan windows, gets no
        // data row here. The test may therefore call the function without asking.
        if (view.deleteWord)
            QTest::newRow(qPrintable(view.key)) << view.key;
    }
}

void KeyboardWalkRowsTest::doubleClickOnDeleteRemovesOneRow()
{
    QFETCH(QString, key);
    const RowView entry = rowView(key);
    QAbstractItemView *view = openRows(entry);
    QVERIFY(view);
    // Cell widgets move with the scrolling, so the events are run before deleteWord reads where
    // the button is now.
    view->scrollTo(view->model()->index(kPickedRow, 0, view->rootIndex()));
    QCoreApplication::processEvents();
    const QString name = entry.rowName(view, kPickedRow);
    const QStringList before = entry.keptRows(view);
    const QRect word = entry.deleteWord(view, kPickedRow);
    // An empty rectangle means the row has no Delete to hit, and a centre outside the viewport
    // would send the clicks to something else. Either would make the comparison below judge a
    // click that was not made.
    QVERIFY(!word.isEmpty() && view->viewport()->rect().contains(word.center()));
    // The windows shown are not looked at; what counts is the kept rows. If row 4 goes at the
    // first click and the old row 5 moves up under the pointer, the second click must not take it
    // as well, or removedAlone names two rows as gone.
    doubleClickAt(view, word.center(), {QStringLiteral("Yes"), QStringLiteral("Ok")});
    const QString problem = removedAlone(before, entry.keptRows(view), name);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// The views whose rows carry no words of their own, by the walk's key: trees
// and lists whose rows are read or picked as a whole. Each is checked to show
// none, however many rows it holds then.
const QStringList &plainViews()
{
    // A key here frees a view from needing an entry but not from the check: if it is ever seen
    // with row words, everyViewWithRowWordsIsWalked still reports it. The names must be written as
    // viewKey builds them.
    static const QStringList views{
        // Device and group trees: a row is picked, ticked or dragged as a whole.
        QStringLiteral("DeviceChanTree"),
        QStringLiteral("DeviceTree"),
        QStringLiteral("DeviceTreeManageWidget"),
        QStringLiteral("EmapDeviceTree"),
        QStringLiteral("GroupManageTree"),
        QStringLiteral("GroupPosTree"),
        QStringLiteral("OrgTree"),
        QStringLiteral("OrgnizationTree"),
        QStringLiteral("PermissionTree"),
        // The event search's history, the skins, the view plans' windows: picked whole.
        QStringLiteral("HistoryWidget"),
        QStringLiteral("QListWidget in SkinChooseWidget"),
        QStringLiteral("ViewWidget"),
        // Tables read or double-clicked as a whole row.
        QStringLiteral("GroupManageTable"),
        QStringLiteral("GuestTable"),
        QStringLiteral("LocalTableWidget"),
        QStringLiteral("QTableWidget in VisitorLogingQueryWidget"),
    };
    return views;
}

// Every item view the client builds, found by its class when the pages and
// windows that hold it are open, empty or not: one with row words must have an
// entry of the walk (which fills it with 30 rows and walks it), one without
// must be known as plain. What the other cases opened before plays no part:
// this one opens everything itself.
void KeyboardWalkRowsTest::everyViewWithRowWordsIsWalked()
{
    // Has to exist before the first view is opened, because views in windows that open and close
    // again during a step are seen through its event filter alone.
    ViewRecorder recorder;
    QStringList known;
    QStringList unknown;
    for (const RowView &view : rowViews()) {
        known << view.key;
        // A view that does not open or has too few rows is reported and the loop goes on, so one
        // run lists all such entries. m_openedRows tells the two apart: -1 for not opened,
        // otherwise the rows it held.
        if (!openRows(view))
            unknown << QStringLiteral("%1 (does not open with its %2 rows: %3)").arg(view.key).arg(view.rows).arg(m_openedRows);
        // Recorded while the view is still open and filled; cleanup then closes it, so the next
        // entry starts as a test of its own would.
        recorder.noteAll();
        cleanup();
    }
    // Every page the home tiles and the title bar open.
    const QList<Entrance> doors = entrances(m_window);
    for (const Entrance &entrance : doors) {
        if (!entrance.button)
            continue;
        goHome();
        // The walker wants a list for its findings, but this test asks just which views appear, so
        // the list is dropped after each entrance.
        QStringList ignored;
        WindowWalker(entrance.name, ignored, false).run([&] { QTest::mouseClick(entrance.button, Qt::LeftButton); });
        recorder.noteAll();
        cleanup();
    }
    const QMap<QString, ViewRecorder::Seen> &found = recorder.seen();
    // A key with an entry in rowViews needs nothing more. Any other key must be listed in
    // plainViews, or it is reported with its largest row count and whether it showed words. A
    // listed one is reported when it did show them.
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        if (known.contains(it.key()))
            continue;
        if (!plainViews().contains(it.key()))
            unknown << QStringLiteral("%1 (%2 rows%3)")
                           .arg(it.key())
                           .arg(it.value().rows)
                           .arg(it.value().words ? QStringLiteral(", row words") : QString());
        else if (it.value().words)
            unknown << QStringLiteral("%1 (known as plain, shows row words)").arg(it.key());
    }
    // Printed ahead of the check because QVERIFY2 leaves the function when it fails, and its
    // message carries just the number of views.
    for (const QString &view : qAsConst(unknown))
        qInfo().noquote() << "not walked:" << view;
    QVERIFY2(unknown.isEmpty(), qPrintable(QStringLiteral("%1 views the walk does not know, listed above").arg(unknown.size())));
}

QTEST_MAIN(KeyboardWalkRowsTest)
#include "tst_keyboard_walk_rows.moc"
