/*
 * Fills a one-column tree from the stored search history. An item keeps just its row id, under
 * Qt::UserRole, and the full row is read again by that id when it is asked for. Presses and
 * keyboard moves both end in itemPressedSlot, which emits the id. Deletions change the store first
 * and then rebuild the whole list: at once for the operator's own, through a timer for those of a
 * deleted device. A rebuild deletes the items, so no item pointer may be used across one.
 */
#include "event/HistoryWidget.h"

#include "core/CCommon.h"
#include "db/SqlDeviceDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "db/StoreStatements.h"
#include "event/EventMessages.h"
#include "event/ShownTreeItem.h"

#include <QContextMenuEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPair>
#include <QSqlQuery>
#include <QTimer>

namespace {

// Holds the replacement for the message box. It is created on first use, so setQuestion works
// before any widget exists; while it is empty, ask() shows the box.
HistoryWidget::Question &question()
{
    static HistoryWidget::Question ask;
    return ask;
}

bool ask(QWidget *parent, const QString &title, const QString &text)
{
    if (question())
        return question()(parent, title, text);
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Every channel's name, read in one query rather than one per history row.
QHash<QPair<int, int>, QString> channelNames()
{
    QHash<QPair<int, int>, QString> names;
    QSqlQuery query(SqlDeviceDatabase::instance()->database());
    // A failed query leaves the map empty: the items then have no text but still carry their ids.
    if (StoreStatements::exec(query, QStringLiteral("select myDevice, waynum, name from ChannelTable"))) {
        while (query.next())
            names.insert({query.value(0).toInt(), query.value(1).toInt()}, query.value(2).toString());
    }
    return names;
}

} // namespace

HistoryWidget::HistoryWidget(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setColumnWidth(0, 80);
    header()->hide();
    // A keyboard picks a saved search with the arrow keys, as a press does.
    setFocusPolicy(Qt::StrongFocus);
    setRootIsDecorated(true);
    setIndentation(5);
    resize(200, 600);
    setStyleSheet(QStringLiteral(
        "QTreeView::item{ width:80px; }QTreeView::item:hover{ background-color:rgb(229,229,229);width:80px; }"
        "QTreeView::item:selected{ background-color:rgb(225,255,225);width:80px; }"));
    // Starting a running timer restarts it, so several requests within one turn of the event loop
    // give one timeout.
    m_refresh = new QTimer(this);
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(0);
    connect(m_refresh, &QTimer::timeout, this, &HistoryWidget::refreshHistory);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &HistoryWidget::itemDoubleClickedSlot);
    connect(this, &QTreeWidget::itemPressed, this, &HistoryWidget::itemPressedSlot);
    // Without a CCommon the list still works; it is just not told of deleted devices.
    if (CCommon::hasInstance())
        connect(CCommon::Instance(), &CCommon::signalDeleteDevice, this, &HistoryWidget::onSlotDeleteDevice);
    loadHistory();
}

void HistoryWidget::keyPressEvent(QKeyEvent *event)
{
    // Keys of the number pad carry KeypadModifier. Dropping it lets the pad's Del count as Delete,
    // while Shift+Delete still goes on to the tree.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Delete && modifiers == Qt::NoModifier) {
        deleteItem();
        return;
    }
    // Where the platform also turns the menu key into a context menu event,
    // whichever of the two comes second finds the menu open and goes to it.
    if ((event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        runMenu(keyboardMenuPos());
        return;
    }
    // Noted before the base class handles the key, so that a move to another row can be told from
    // a key that moved nothing.
    QTreeWidgetItem *before = currentItem();
    const bool choose = event->key() == Qt::Key_Space || event->key() == Qt::Key_Select ||
                        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QTreeWidget::keyPressEvent(event);
    // Moving onto a row, or Space or Return on it, picks it as a press does;
    // passing through the list with Tab picks nothing.
    if (currentItem() && (choose || currentItem() != before))
        itemPressedSlot(currentItem(), 0);
}

void HistoryWidget::setQuestion(Question ask)
{
    question() = std::move(ask);
}

void HistoryWidget::loadHistory()
{
    RecordSearchDBInfo filter;
    RecordSearchDBInfo *rows = nullptr;
    int count = 0;
    SqlNlogDatabase *store = SqlNlogDatabase::instance();
    // The store hands out a buffer through rows; it goes back through freeBuffer once the items
    // have copied what they need.
    store->getSearchHistory(filter, &rows, count);
    if (!rows)
        return;
    const QHash<QPair<int, int>, QString> names = channelNames();
    for (int i = 0; i < count; ++i) {
        auto *item = new QTreeWidgetItem(this, HistoryItemType);
        // A channel missing from the map gives an empty text, not a missing item.
        item->setText(0, names.value({int(rows[i].devid), rows[i].chanid}));
        item->setData(0, Qt::UserRole, rows[i].id);
    }
    store->freeBuffer(rows, count);
}

void HistoryWidget::refreshHistory()
{
    // A rebuild still pending would only repeat this one.
    m_refresh->stop();
    clear();
    loadHistory();
}

void HistoryWidget::scheduleRefresh()
{
    m_refresh->start();
}

void HistoryWidget::getSelectedHistory(RecordSearchDBInfo *out)
{
    // Checked before out, so the operator is told even when the caller passed no place for the
    // row.
    QTreeWidgetItem *item = shownCurrentItem();
    if (!item) {
        EventMessages::show(this, tr("History"), tr("Select an item, please!"));
        return;
    }
    if (!out)
        return;
    RecordSearchDBInfo filter;
    filter.id = item->data(0, Qt::UserRole).toInt();
    RecordSearchDBInfo *rows = nullptr;
    int count = 0;
    SqlNlogDatabase *store = SqlNlogDatabase::instance();
    store->getSearchHistory(filter, &rows, count);
    // The row may be gone from the store by now; out then stays unchanged.
    if (rows && count > 0)
        *out = rows[0];
    if (rows)
        store->freeBuffer(rows, count);
}

void HistoryWidget::itemDoubleClickedSlot(QTreeWidgetItem *, int) {}

void HistoryWidget::itemPressedSlot(QTreeWidgetItem *item, int)
{
    if (item && item->type() == HistoryItemType)
        emit currentSelectHistoryId(item->data(0, Qt::UserRole).toInt());
}

void HistoryWidget::onSlotDeleteDevice(int devId)
{
    RecordSearchDBInfo filter;
    filter.devid = devId;
    SqlNlogDatabase::instance()->delSearchHistory(filter);
    // A burst of deletions rebuilds the list once.
    scheduleRefresh();
}

QTreeWidgetItem *HistoryWidget::shownCurrentItem() const
{
    // The leading :: reaches the free function. Without it the lookup would stop at this member,
    // which takes no argument.
    QTreeWidgetItem *item = ::shownCurrentItem(this);
    return item && item->type() == HistoryItemType ? item : nullptr;
}

void HistoryWidget::deleteItem()
{
    QTreeWidgetItem *item = shownCurrentItem();
    if (!item) {
        EventMessages::show(this, tr("History"), tr("Select an item, please!"));
        return;
    }
    if (!ask(this, tr("History"), tr("Delete it, really?")))
        return;
    RecordSearchDBInfo filter;
    filter.id = item->data(0, Qt::UserRole).toInt();
    SqlNlogDatabase::instance()->delSearchHistory(filter);
    refreshHistory();
}

void HistoryWidget::deleteAllItems()
{
    if (topLevelItemCount() == 0) {
        EventMessages::show(this, tr("History"), tr("no item, retry later!"));
        return;
    }
    if (!ask(this, tr("History"), tr("Clear all histories, really?")))
        return;
    // A deletion with an empty filter is refused by the store; emptying is its own call.
    SqlNlogDatabase::instance()->clearSearchHistory();
    refreshHistory();
}

// The base class does not get the release, so the view's own clicked signal does not fire; the
// list works from presses.
void HistoryWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton)
        return;
    runMenu(event->globalPos());
}

void HistoryWidget::contextMenuEvent(QContextMenuEvent *event)
{
    // The mouse's menu opens on the right button's release.
    if (event->reason() != QContextMenuEvent::Keyboard) {
        event->ignore();
        return;
    }
    event->accept();
    runMenu(keyboardMenuPos());
}

QPoint HistoryWidget::keyboardMenuPos() const
{
    // A row partly in view is enough. The rectangle is in viewport coordinates, so it is the
    // viewport that maps the point to the screen.
    QTreeWidgetItem *item = shownCurrentItem();
    const QRect row = item ? visualItemRect(item) : QRect();
    const QPoint at = row.isValid() && viewport()->rect().intersects(row) ? row.bottomLeft() : QPoint(0, 0);
    return viewport()->mapToGlobal(at);
}

void HistoryWidget::runMenu(const QPoint &globalPos)
{
    QMenu menu(this);
    menu.setStyleSheet(QStringLiteral("QMenu{ border:1px solid #cccccc;background-color:#ffffff; }"
                                      "QMenu::item{ color:#343434; }QMenu::item:selected{ background-color:#ccdddd; }"));
    QAction *one = menu.addAction(tr("delete item"));
    QAction *all = menu.addAction(tr("delete all items"));
    // Null when the menu is dismissed, which matches neither action.
    QAction *chosen = menu.exec(globalPos);
    if (chosen == one)
        deleteItem();
    else if (chosen == all)
        deleteAllItems();
}
