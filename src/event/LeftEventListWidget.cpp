/*
 * Shows events a page at a time, either the pinned ones alone (m_searchMode 0) or a search result
 * (1). Counting the groups pinned, favourite and other also fixes the newest id; loadPage then
 * cuts a page into one slice per group, reads the slices into m_lists and builds the rows. A row's
 * record sits in its EventGradeWidget in column 0, with a second copy in m_lists. Changes made
 * here go out to CCommon by signal, and its updates come back through onSlotUpdateAlarmInfo.
 * Exports gather what they need from the widgets first and then write on a worker thread.
 */
#include "event/LeftEventListWidget.h"

#include "core/CCommon.h"
#include "db/SqlDeviceDatabase.h"
#include "db/SqlEventDatabase.h"
#include "event/DealwithTabWidget.h"
#include "event/EventExport.h"
#include "event/EventGradeWidget.h"
#include "event/EventMessages.h"
#include "event/EventTableTexts.h"
#include "event/EventText.h"
#include "event/EventTypeTexts.h"
#include "event/ExportWidget.h"
#include "event/ExportProgressDialog.h"
#include "event/ExportWorker.h"
#include "event/TablePagerBar.h"
#include "shell/MainWindow.h"
#include "widgets/EventChangeStore.h"
#include "widgets/LayoutPushButton.h"
#include "widgets/ToggleButton.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QHeaderView>
#include <QSet>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kColumns = 8;

// Kept in a function-local static, so that a chooser can be set before any list exists and serves
// every list.
LeftEventListWidget::FileChooser &fileChooser()
{
    static LeftEventListWidget::FileChooser chooser;
    return chooser;
}

bool isDeviceEvent(const EventDBInfo &event)
{
    return EventTypeTexts::isDeviceType(event.alarmtype);
}

QTableWidgetItem *centred(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

LeftEventListWidget::LeftEventListWidget(QWidget *parent)
    : QWidget(parent), m_starOn(QStringLiteral(":/common/pentagram")),
      m_starOff(QStringLiteral(":/common/pentagram-gray")),
      m_starOffSelected(QStringLiteral(":/common/pentagram-light"))
{
    setStyleSheet(QStringLiteral("QWidget{ font-family:\"微软雅黑\"; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(1, 1, 1, 1);
    m_table = new QTableWidget(0, kColumns, this);
    TablePagerBar::setUpTable(m_table, QStringLiteral("QTableWidget QPushButton{ background:transparent; }"));
    // An item view gets its mouse events on the viewport, so the filter has to sit there and not
    // on the table.
    m_table->viewport()->installEventFilter(this);
    // The stars of the rows that gain or lose the selection take its form.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected, const QItemSelection &deselected) {
                // A selected row appears here with one index per column; the set restyles its star
                // once.
                QSet<int> rows;
                for (const QModelIndex &index : selected.indexes() + deselected.indexes())
                    rows.insert(index.row());
                for (int row : qAsConst(rows)) {
                    if (auto *star = qobject_cast<ToggleButton *>(m_table->cellWidget(row, 7)))
                        setStar(row, star->isChecked());
                }
            });
    layout->addWidget(m_table);
    m_pager = new TablePagerBar(this);
    m_pager->showCount(0, 0, 0);
    layout->addWidget(m_pager);
    m_dialog = new DealwithTabWidget(this);
    m_dialog->hide();
    m_exportDialog = new ExportWidget(this);
    m_exportDialog->hide();
    // Needs m_table, and is called here because no language change event comes for the first
    // texts.
    translateLanguage();
    connect(m_dialog, &DealwithTabWidget::eventInfoChanged, this, &LeftEventListWidget::updateSelectedItemInfo);
    connect(m_dialog, &DealwithTabWidget::upgradeEventInfo, this, &LeftEventListWidget::upgradeSelectedItemInfo);

    connect(pageButton(Previous), &LayoutPushButton::clicked, this, &LeftEventListWidget::onClickedChangePage);
    connect(pageButton(Next), &LayoutPushButton::clicked, this, &LeftEventListWidget::onClickedChangePage);
    connect(pageButton(First), &LayoutPushButton::clicked, this, &LeftEventListWidget::onClickedJumpToPage);
    connect(pageButton(Last), &LayoutPushButton::clicked, this, &LeftEventListWidget::onClickedJumpToPage);
    connect(exportPageButton(), &QPushButton::clicked, this, &LeftEventListWidget::onClickedExportThisPage);
    connect(exportAllButton(), &QPushButton::clicked, this, &LeftEventListWidget::onClickedExportThisPage);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &LeftEventListWidget::onDoubleClickedTableItem);
    if (CCommon::hasInstance()) {
        CCommon *bridge = CCommon::Instance();
        // Direct connections run the receiver inside the emit, while the record passed is still
        // alive.
        connect(this, &LeftEventListWidget::signalUpdateEventInfo, bridge, &CCommon::signalCenterUpdateEventInfo,
                Qt::DirectConnection);
        connect(this, &LeftEventListWidget::signalUpgradeEventInfo, bridge, &CCommon::signalCenterUpgradeEventInfo,
                Qt::DirectConnection);
        // This slot changes widgets and runs in the emitter's thread, so the bridge has to emit on
        // the GUI thread.
        connect(bridge, &CCommon::signalDealUpdateEventInfo, this, &LeftEventListWidget::onSlotUpdateAlarmInfo,
                Qt::DirectConnection);
    }
}

LeftEventListWidget::~LeftEventListWidget()
{
    // Takes the rows down while the members used by the selection handler still exist.
    removeAllRows();
}

void LeftEventListWidget::translateLanguage()
{
    m_table->setHorizontalHeaderLabels({tr("No"), tr("Time"), tr("Type"), tr("Category"), tr("Channel"),
                                        tr("Status"), tr("Opinion"), tr("Favorite")});
    for (int column = 1; column < kColumns; ++column)
        m_table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Interactive);
}

void LeftEventListWidget::changeEvent(QEvent *event)
{
    // Renews just the headers; the rows get their texts in the new language when a page is next
    // loaded.
    if (event->type() == QEvent::LanguageChange)
        translateLanguage();
    QWidget::changeEvent(event);
}

QString LeftEventListWidget::channelText(const EventDBInfo &event)
{
    SqlDeviceDatabase *devices = SqlDeviceDatabase::instance();
    // Device events are named after their device, the others after their channel.
    QString text = isDeviceEvent(event) ? devices->getDeviceName(event.dev) : devices->getChanName(event.dev, event.chan);
    if (text.isEmpty())
        text = tr("Chan deleted");
    // For port events the number replaces whatever name was found: chan 3 gives "out alarm port-3"
    // in the untranslated text.
    if (EventTypeTexts::isGpiSubType(event.alarmsubtype))
        text = tr("out alarm port-%1").arg(event.chan);
    else if (EventTypeTexts::isNetGpiSubType(event.alarmsubtype))
        text = tr("out alarm net port-%1").arg(event.chan);
    return text;
}

// Answers a pointer into the row's own widget, or null when the row has none. It is good only
// while the row exists: removing the row or reloading the page ends it.
EventDBInfo *LeftEventListWidget::rowEvent(int row) const
{
    auto *cell = qobject_cast<EventGradeWidget *>(m_table->cellWidget(row, 0));
    return cell ? cell->eventInfo() : nullptr;
}

void LeftEventListWidget::setStar(int row, bool favourite)
{
    auto *star = qobject_cast<ToggleButton *>(m_table->cellWidget(row, 7));
    if (!star)
        return;
    // Setting the star from code must not pass for the operator's click, which would write to the
    // store through onClickedFavorateItem.
    const QSignalBlocker blocker(star);
    const bool selected = m_table->selectionModel()->isRowSelected(row, QModelIndex());
    // A favourite looks the same selected or not; only the empty star has a form of its own for a
    // selected row.
    star->setIcon(favourite ? m_starOn : selected ? m_starOffSelected : m_starOff);
    star->setChecked(favourite);
}

void LeftEventListWidget::insertEventRow(int row, const EventDBInfo &event, bool pinned)
{
    // A row equal to rowCount() appends; rows already at or below the position move down.
    if (row < 0)
        return;
    m_table->insertRow(row);
    auto *order = new EventGradeWidget(row + 1, event.alarmlevel);
    // setEventInfo takes a non-const reference, which the const event cannot bind to.
    EventDBInfo copy = event;
    order->setEventInfo(copy);
    order->setMarked(pinned);
    m_table->setCellWidget(row, 0, order);
    m_table->setItem(row, 1, centred(QString::fromUtf8(event.alarmtime)));
    m_table->setItem(row, 2, centred(EventTableTexts::typeText(event.alarmtype)));
    m_table->setItem(row, 3, centred(EventTableTexts::levelText(event.alarmlevel)));
    // Device events share the key (device, -1), so their text does not mix with that of a channel
    // of the same device.
    const QPair<int, int> key(event.dev, isDeviceEvent(event) ? -1 : event.chan);
    auto known = m_channelTexts.constFind(key);
    // Port events go round the cache in both directions: their text comes from the port number,
    // and stored under the channel's key it would show up on that channel's other events.
    if (known == m_channelTexts.constEnd() || EventTypeTexts::isGpiSubType(event.alarmsubtype)
        || EventTypeTexts::isNetGpiSubType(event.alarmsubtype)) {
        const QString text = channelText(event);
        m_table->setItem(row, 4, centred(text));
        if (!EventTypeTexts::isGpiSubType(event.alarmsubtype) && !EventTypeTexts::isNetGpiSubType(event.alarmsubtype))
            m_channelTexts.insert(key, text);
    } else {
        m_table->setItem(row, 4, centred(known.value()));
    }
    m_table->setItem(row, 5, centred(EventTableTexts::statusText(event.dealresult)));
    m_table->setItem(row, 6, centred(QString::fromUtf8(event.dealview)));
    auto *star = new ToggleButton;
    star->setCheckable(true);
    star->setCursor(Qt::PointingHandCursor);
    star->setAccessibleName(tr("Favorite"));
    m_table->setCellWidget(row, 7, star);
    setStar(row, event.favorate >= 1);
    connect(star, &ToggleButton::onSignalFavorate, this, &LeftEventListWidget::onClickedFavorateItem);
    // loadPage renumbers once at its end; doing it here for each of n rows would walk the table n
    // times.
    if (!m_loading)
        renumber();
}

// The order cell counts from 1 and the star holds the row index from 0. Both go stale when a row
// is inserted or removed, so each such change has to be followed by this call.
void LeftEventListWidget::renumber()
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (auto *order = qobject_cast<EventGradeWidget *>(m_table->cellWidget(row, 0)))
            order->setNumber(row + 1);
        if (auto *star = qobject_cast<ToggleButton *>(m_table->cellWidget(row, 7)))
            star->setData(row);
    }
}

void LeftEventListWidget::removeAllRows()
{
    // The cell widgets go with the rows, and with them the records that rowEvent points to.
    m_table->setRowCount(0);
}

void LeftEventListWidget::clearEventList()
{
    {
        // Held for the lists alone and released before the widgets are touched.
        QMutexLocker locker(&m_listLock);
        for (auto &list : m_lists)
            list.clear();
    }
    removeAllRows();
    m_total = 0;
    m_pages = 0;
    m_currentPage = 0;
    m_searchMode = 0;
    m_pager->setPageNumber(1);
    showPageText();
}

void LeftEventListWidget::refreshPinned()
{
    // A search result on screen is left alone; only the pinned view is loaded again.
    if (m_searchMode != 1)
        TopFixedMarkedAlarm();
}

void LeftEventListWidget::TopFixedMarkedAlarm()
{
    clearEventList();
    m_searchMode = 0;
    std::vector<qint64> counts;
    int newest = 0;
    // Cleared before groupFilter copies it, so that the new count is not held to the newest id of
    // the previous load.
    m_maxId = 0;
    SqlEventDatabase::instance()->countAlarmGroups({groupFilter(Pinned)}, counts, newest);
    m_currentPage = 1;
    m_total = counts.empty() ? 0 : counts.front();
    m_pages = EventPageSlices::pageCount(m_total);
    // From here on the page filters carry this id, so events that arrive later do not shift rows
    // from one page to another.
    m_maxId = newest;
    m_counts[Pinned] = m_total;
    // With these at 0 the pages are cut from the pinned group alone.
    m_counts[Favourite] = m_counts[Other] = 0;
    loadPage();
}

// Builds the store filter of one group, bounded by m_maxId. The pinned group ignores the search
// condition altogether, so a search lists the pinned events whatever was asked for. The other two
// take the time range in every case, but device, channel, type and status only for kind 0.
EventDBInfo LeftEventListWidget::groupFilter(Group group) const
{
    EventDBInfo filter;
    filter.maxid = m_maxId;
    if (group == Pinned) {
        filter.marked = 1;
        filter.dealresult = -1;
        return filter;
    }
    EventText::copy(filter.begintime, m_condition.begintime);
    EventText::copy(filter.endtime, m_condition.endtime);
    if (m_condition.kind == 0) {
        filter.dev = m_condition.dev;
        // The table counts channels from 1 and the store from 0, so channel 3 is asked for as 2;
        // loadGroup adds the 1 back.
        filter.chan = m_condition.chan - 1;
        filter.alarmtype = m_condition.alarmtype;
        // For these types the channel does not narrow the search: type 5 with channel 3 asks for
        // -1, where type 3 asks for 2.
        if (m_condition.alarmtype >= 4 && m_condition.alarmtype <= 6)
            filter.chan = -1;
        filter.dealresult = m_condition.dealresult;
    }
    // Together with marked, this keeps the groups apart: marked 1 is pinned, marked 0 is split by
    // favorate into 1 and 0.
    filter.favorate = group == Favourite ? 1 : 0;
    filter.marked = 0;
    return filter;
}

void LeftEventListWidget::onClickedSearchLog(SearchEventInfo &condition)
{
    m_searchMode = 1;
    // Kept as a copy, because later pages, the jump to the first page and the full export build
    // their filters from it.
    m_condition = condition;
    removeAllRows();
    m_pages = m_currentPage = 0;
    m_maxId = 0;
    m_total = 0;
    for (qint64 &count : m_counts)
        count = 0;
    // Every group counted at one moment; its newest id anchors the pages.
    std::vector<EventDBInfo> filters;
    for (Group group : {Pinned, Favourite, Other}) {
        filters.push_back(groupFilter(group));
        filters.back().maxid = 0;
    }
    std::vector<qint64> counts;
    int newest = 0;
    // When the count fails, all counts stay 0 and the load below gives an empty table.
    if (SqlEventDatabase::instance()->countAlarmGroups(filters, counts, newest)) {
        for (Group group : {Pinned, Favourite, Other}) {
            // The counts come back in the order of the filters, so indexing by group needs the
            // filters pushed in the order of the enum's values.
            m_counts[group] = counts[group];
            m_total += counts[group];
        }
        m_maxId = newest;
    }
    m_currentPage = 1;
    m_pages = EventPageSlices::pageCount(m_total);
    loadPage();
}

// Reads one group's part of the page into m_lists and answers how many rows came. Where it can, it
// reads from an end of the group or from a row id next to the slice shown before; only a jump
// elsewhere goes by offset.
int LeftEventListWidget::loadGroup(Group group, const EventPageSlices::Slice &slice)
{
    {
        QMutexLocker locker(&m_listLock);
        m_lists[group].clear();
    }
    if (slice.count <= 0) {
        // Forgets the ids of the last slice: with nothing of this group on the page, they no
        // longer lie next to what is shown.
        m_shown[group] = Shown();
        return 0;
    }
    EventDBInfo filter = groupFilter(group);
    EventDBInfo *rows = nullptr;
    int count = 0;
    int total = 0;
    SqlEventDatabase *store = SqlEventDatabase::instance();
    // Copied, because m_shown is overwritten below.
    const Shown before = m_shown[group];
    const qint64 size = m_counts[group];
    // Take 100 rows in slices of 20. Offset 0 is read from the newest end, and offset 80, as 80 +
    // 20 reaches 100, from the oldest. Offset 40 after a slice at 20 continues below its oldest
    // id; after a slice at 60 it continues above its newest id. Offset 40 with neither neighbour
    // shown before is read by offset.
    if (slice.offset == 0)
        store->getAlarmEventBeside(filter, &rows, count, 0, true, slice.count, size);
    else if (slice.offset + slice.count >= size)
        store->getAlarmEventBeside(filter, &rows, count, 0, false, slice.count, size);
    else if (before.slice.count > 0 && slice.offset == before.slice.offset + before.slice.count)
        store->getAlarmEventBeside(filter, &rows, count, before.oldestId, true, slice.count, size);
    else if (before.slice.count > 0 && slice.offset + slice.count == before.slice.offset)
        store->getAlarmEventBeside(filter, &rows, count, before.newestId, false, slice.count, size);
    else
        store->getAlarmEvent(filter, &rows, count, total, slice.offset, slice.count);
    // An empty or failed read leaves no neighbour, so the next page cannot continue from ids that
    // were not shown.
    m_shown[group] = Shown();
    if (count > 0)
        m_shown[group] = Shown{slice, rows[count - 1].id, rows[0].id};
    {
        // Newest first, as the rows are shown.
        QMutexLocker locker(&m_listLock);
        m_lists[group].reserve(size_t(count));
        // The buffer is ordered oldest first, so it is walked backwards; for the same reason its
        // last row gives the newest id above.
        for (int i = count - 1; i >= 0; --i) {
            m_lists[group].push_back(rows[i]);
            // From the store's channel count to the table's: 2 becomes 3.
            m_lists[group].back().chan += 1;
        }
    }
    if (rows)
        SqlEventDatabase::instance()->freeBuffer(rows, count);
    return count;
}

// Collects the device ids of the page, those of device events apart from those of channel events,
// and names each set with one read. The results go into m_channelTexts under the keys
// insertEventRow looks up, so it must run after the groups are loaded and before the rows are
// built.
void LeftEventListWidget::nameChannels()
{
    QSet<int> channelDevices;
    QSet<int> devices;
    for (const auto &list : m_lists) {
        for (const EventDBInfo &event : list)
            (isDeviceEvent(event) ? devices : channelDevices).insert(event.dev);
    }
    SqlDeviceDatabase *store = SqlDeviceDatabase::instance();
    const QHash<QPair<int, int>, QString> channels = store->getChanNames(channelDevices.values());
    const QHash<int, QString> deviceNames = store->getDeviceNames(devices.values());
    for (const auto &list : m_lists) {
        for (const EventDBInfo &event : list) {
            const bool device = isDeviceEvent(event);
            QString text = device ? deviceNames.value(event.dev) : channels.value({event.dev, event.chan});
            // A name the store does not have counts as a deleted channel, and that text is cached
            // too.
            if (text.isEmpty())
                text = tr("Chan deleted");
            m_channelTexts.insert({event.dev, device ? -1 : event.chan}, text);
        }
    }
}

// Builds the page m_currentPage from m_counts and m_maxId, which have to be set beforehand. The
// table must already be empty: rows are inserted from 0 on, and old ones would be pushed down
// below them.
void LeftEventListWidget::loadPage()
{
    // One renumbering and one repaint for the whole page.
    m_loading = true;
    m_table->setUpdatesEnabled(false);
    // Names are read afresh for each page, so a renamed channel does not keep its old text.
    m_channelTexts.clear();
    // The first page is where a new count starts, and ids remembered from the previous result must
    // not serve as neighbours in it.
    if (m_currentPage == 1) {
        for (Shown &shown : m_shown)
            shown = Shown();
    }
    const EventPageSlices::Page page =
        EventPageSlices::slices(m_currentPage, m_counts[Pinned], m_counts[Favourite], m_counts[Other]);
    loadGroup(Pinned, page.pinned);
    // The pinned view needs no more: clearEventList emptied the other two lists when it was
    // entered.
    if (m_searchMode == 1) {
        loadGroup(Favourite, page.favourite);
        loadGroup(Other, page.other);
    }
    // Every channel of the page named in one read, then the rows in order.
    nameChannels();
    int row = 0;
    for (Group group : {Pinned, Favourite, Other}) {
        for (const EventDBInfo &event : m_lists[group])
            insertEventRow(row++, event, group == Pinned);
    }
    // Cleared before the renumbering, so that rows inserted singly later on renumber the table
    // themselves.
    m_loading = false;
    renumber();
    m_table->setUpdatesEnabled(true);
    m_pager->setPageNumber(m_currentPage);
    showPageText();
}

LayoutPushButton *LeftEventListWidget::pageButton(int index) const
{
    return m_pager->pageButton(index);
}

QPushButton *LeftEventListWidget::exportPageButton() const
{
    return m_pager->exportPageButton();
}

QPushButton *LeftEventListWidget::exportAllButton() const
{
    return m_pager->exportAllButton();
}

QString LeftEventListWidget::pageText() const
{
    return m_pager->pageText();
}

void LeftEventListWidget::showPageText()
{
    m_pager->showCount(m_currentPage, m_pages, m_total);
}

void LeftEventListWidget::stepPage(int page, int direction)
{
    if (page > m_pages || page < 1)
        return;
    // With 3 pages, a step of 1 from page 3 gives 4 and does nothing, as does a step of -1 from
    // page 1.
    const int target = page + direction;
    if (target > m_pages || target < 1)
        return;
    m_currentPage = target;
    // Only the rows go; m_shown stays, which lets loadGroup continue from the neighbouring page.
    removeAllRows();
    loadPage();
}

void LeftEventListWidget::onClickedChangePage()
{
    // sender() is set only while a signal is being delivered, so a direct call of this slot turns
    // no page.
    if (sender() == pageButton(Next) && m_currentPage < m_pages)
        stepPage(m_currentPage, 1);
    else if (sender() == pageButton(Previous) && m_currentPage > 1)
        stepPage(m_currentPage, -1);
}

void LeftEventListWidget::onClickedJumpToPage()
{
    const int target = sender() == pageButton(Last) ? m_pages : 1;
    // With no pages there is no last one to go to.
    if (target < 1)
        return;
    m_currentPage = target;
    removeAllRows();
    // The last page is read with the counts at hand, while a jump to the first counts again and so
    // takes in new events. With a single page the two are the same, and it is just reloaded.
    if (target == m_pages) {
        loadPage();
    } else if (m_searchMode == 1) {
        // onClickedSearchLog wants a modifiable reference and assigns it to m_condition; a copy
        // keeps it from working on the member itself.
        SearchEventInfo condition = m_condition;
        onClickedSearchLog(condition);
    } else {
        TopFixedMarkedAlarm();
    }
}

void LeftEventListWidget::openHandling(int row)
{
    EventDBInfo *event = rowEvent(row);
    if (!event)
        return;
    // Set before the dialog opens, because the changes it reports are applied to this row.
    m_selectedRow = row;
    m_dialog->setEventInfo(event);
    if (g_mainWindow) {
        const QRect main = g_mainWindow->geometry();
        // Centres the dialog on the main window: at x 100 with a width of 1000, a dialog 400 wide
        // goes to 100 + 300 = 400.
        m_dialog->move(main.x() + (main.width() - m_dialog->width()) / 2,
                       main.y() + (main.height() - m_dialog->height()) / 2);
    }
    if (m_dialog->isHidden())
        m_dialog->show();
}

void LeftEventListWidget::onDoubleClickedTableItem(int row, int)
{
    if (row < 0)
        return;
    openHandling(row);
}

bool LeftEventListWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table->viewport() && event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // rowAt answers -1 below the last row; the double click then goes on to the table.
        const int row = m_table->rowAt(static_cast<QMouseEvent *>(event)->pos().y());
        if (row >= 0 && rowEvent(row)) {
            m_table->selectRow(row);
            openHandling(row);
            // Keeps the double click from the table, which would otherwise emit cellDoubleClicked
            // and open the handling a second time.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LeftEventListWidget::onClickedFavorateItem(int row, bool checked)
{
    if (row < 0 || row > EventPageSlices::kPageRows)
        return;
    EventDBInfo *event = rowEvent(row);
    if (!event)
        return;
    m_table->selectRow(row);
    m_selectedRow = row;
    // The change is made on a copy, so the row's record still holds the old state if the store
    // refuses it.
    EventDBInfo changed = *event;
    changed.favorate = checked ? 1 : 0;
    // The star says what the store holds: a refused write leaves it as it was.
    if (!EventChangeStore::write(changed, this)) {
        // The button has already toggled itself and has to be set back.
        setStar(row, event->favorate >= 1);
        return;
    }
    setStar(row, checked);
    *event = changed;
    emit signalUpdateEventInfo(changed);
}

void LeftEventListWidget::updateLists(const EventDBInfo &event)
{
    QMutexLocker locker(&m_listLock);
    for (auto &list : m_lists) {
        for (EventDBInfo &record : list) {
            // Matched by id, since a record's place in the lists need not be its row.
            if (record.id == event.id)
                record = event;
        }
    }
}

// Renews the cells that handling an event can change, which are level, status and opinion, and
// leaves time, type and channel as they are. A row without its order cell is skipped.
void LeftEventListWidget::updateRowInPlace(int row, const EventDBInfo &event)
{
    auto *order = qobject_cast<EventGradeWidget *>(m_table->cellWidget(row, 0));
    if (!order)
        return;
    // The event may be the very record the widget holds, and setEventInfo wants a modifiable one.
    EventDBInfo copy = event;
    order->setEventInfo(copy);
    order->setLevel(event.alarmlevel);
    order->setMarked(event.marked > 0);
    m_table->setItem(row, 3, centred(EventTableTexts::levelText(event.alarmlevel)));
    m_table->setItem(row, 5, centred(EventTableTexts::updatedStatusText(event.dealresult)));
    m_table->setItem(row, 6, centred(QString::fromUtf8(event.dealview)));
    m_table->viewport()->update();
}

void LeftEventListWidget::updateSelectedItemInfo(EventDBInfo *info)
{
    if (!info || m_selectedRow < 0)
        return;
    // Everything that reads info comes before the removal below: it may point to the record of the
    // row that is taken away.
    updateLists(*info);
    emit signalUpdateEventInfo(*info);
    // Only a search result filtered on a handling status loses the row: the
    // pinned view lists marked events whatever their status.
    if (m_searchMode == 1 && info->dealresult > 100 && m_condition.dealresult > 0) {
        m_table->removeRow(m_selectedRow);
        renumber();
        // The row below has moved up to this index, and a further report from the dialog must not
        // be applied to it.
        m_selectedRow = -1;
        if (m_total > 0) {
            --m_total;
            showPageText();
        }
        return;
    }
    updateRowInPlace(m_selectedRow, *info);
}

// Same course as updateSelectedItemInfo, but reported through the upgrade signal, and the row
// stays in every mode.
void LeftEventListWidget::upgradeSelectedItemInfo(EventDBInfo *info)
{
    if (!info || m_selectedRow < 0)
        return;
    updateLists(*info);
    emit signalUpgradeEventInfo(*info);
    updateRowInPlace(m_selectedRow, *info);
}

void LeftEventListWidget::onSlotUpdateAlarmInfo(EventDBInfo &info)
{
    // In the pinned view a marked event may be new to the list or belong in another place, so the
    // view is counted and loaded again from page 1.
    if (info.marked > 0 && m_searchMode == 0) {
        TopFixedMarkedAlarm();
        return;
    }
    {
        QMutexLocker locker(&m_listLock);
        for (Group group : {Favourite, Other}) {
            for (EventDBInfo &record : m_lists[group]) {
                if (record.id == info.id)
                    record = info;
            }
        }
    }
    for (int row = 0; row < m_table->rowCount(); ++row) {
        auto *order = qobject_cast<EventGradeWidget *>(m_table->cellWidget(row, 0));
        if (!order || order->eventInfo()->id != info.id)
            continue;
        order->setMarked(info.marked > 0);
        order->setLevel(info.alarmlevel);
        order->setEventInfo(info);
        setStar(row, info.favorate > 0);
    }
}

void LeftEventListWidget::showAndHandleThisEvent(EventDBInfo &info, bool bShowPop)
{
    bool found = false;
    {
        QMutexLocker locker(&m_listLock);
        for (const auto &list : m_lists) {
            for (const EventDBInfo &record : list)
                found = found || record.id == info.id;
        }
    }
    // An event outside the loaded page gets a row of its own at the end of the table. The counts
    // and the page text are not changed by it.
    if (!found) {
        const Group group = info.marked == 1 ? Pinned : info.favorate == 1 ? Favourite : Other;
        {
            QMutexLocker locker(&m_listLock);
            m_lists[group].insert(m_lists[group].begin(), info);
        }
        insertEventRow(m_table->rowCount(), info, false);
    }
    int index = 0;
    // Run for a row just added as well as for one already there, so both end up with the caller's
    // record and selected.
    for (int row = 0; row < m_table->rowCount(); ++row) {
        auto *order = qobject_cast<EventGradeWidget *>(m_table->cellWidget(row, 0));
        if (order && order->eventInfo()->id == info.id) {
            order->setEventInfo(info);
            order->setLevel(info.alarmlevel);
            setStar(row, info.favorate > 0);
            m_table->selectRow(row);
            index = row;
            break;
        }
    }
    // Set even without the popup, so that it matches the row now selected.
    m_selectedRow = index;
    if (bShowPop)
        onDoubleClickedTableItem(index, 0);
}

void LeftEventListWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    // The shares add up to the full width: at 1000 pixels, two columns of 200 and six of 100.
    // Rounding down can leave a few pixels over.
    m_table->setColumnWidth(0, int(w * 0.2));
    m_table->setColumnWidth(1, int(w * 0.2));
    for (int column = 2; column < kColumns; ++column)
        m_table->setColumnWidth(column, int(w * 0.1));
}

void LeftEventListWidget::paintEvent(QPaintEvent *)
{
    m_pager->paintOutline(this);
}

void LeftEventListWidget::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

void LeftEventListWidget::onClickedExportThisPage()
{
    // One slot serves both export buttons and tells them apart by the sender; called directly it
    // does nothing.
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    const QString path = TablePagerBar::askExportPath(this, fileChooser());
    // An empty path means no file was chosen. It must stop here, because exportPage and exportAll
    // would make up a name for it.
    if (path.isEmpty())
        return;
    if (button == exportPageButton())
        exportPage(path);
    else if (button == exportAllButton())
        exportAll(path);
}

// Runs the job on the worker thread and then tells the operator how it ended. The job must keep
// off the widgets, as it does not run on the GUI thread.
bool LeftEventListWidget::runExport(const QString &path, ExportProgressDialog &progress,
                                    const std::function<bool(const QString &, QString *)> &job)
{
    bool ok = false;
    QString error;
    // The worker writes ok and error, and they are read only after run() has waited for it, so
    // they need no lock.
    ExportWorker::run([&] { ok = job(path, &error); });
    // Down before the box: a progress window left up would cover it.
    progress.close();
    if (ok)
        EventMessages::show(this, tr("Notice Message"), tr("Succeed to export!"));
    else if (!error.isEmpty())
        EventMessages::show(this, tr("Notice Message"), error);
    return ok;
}

bool LeftEventListWidget::exportPage(const QString &path)
{
    if (m_table->rowCount() == 0)
        return false;
    // Without a path the file gets a time-stamped name in the working directory.
    const QString target = path.isEmpty()
                               ? QStringLiteral("exportpage_%1.xlsx")
                                     .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")))
                               : path;
    // Copied on the GUI thread: the worker may not read the table, and its rows can change while
    // the export runs.
    std::vector<EventDBInfo> events;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (EventDBInfo *event = rowEvent(row))
            events.push_back(*event);
    }
    const EventExport::ChannelNames names = EventExport::ChannelNames::snapshot();
    // The number of events is known here, so the progress has an end to count towards.
    ExportProgressDialog progress(this, tr("Exporting events..."), tr("Cancel"), int(events.size()));
    return runExport(target, progress, [&](const QString &file, QString *error) {
        return EventExport::writeEvents(file, events, names, progress.progress(), error);
    });
}

bool LeftEventListWidget::exportAll(const QString &path)
{
    if (m_table->rowCount() == 0)
        return false;
    const QString target = path.isEmpty()
                               ? QStringLiteral("exportall_%1.xlsx")
                                     .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")))
                               : path;
    EventExport::Query query;
    EventDBInfo pinned;
    // The values groupFilter gives the pinned group, without its id bound.
    pinned.marked = 1;
    pinned.dealresult = -1;
    query.filters.push_back(pinned);
    // The pinned view exports the pinned events alone; a search adds its other two groups in the
    // order the table shows them.
    if (m_searchMode == 1) {
        for (Group group : {Favourite, Other}) {
            EventDBInfo filter = groupFilter(group);
            // Lifts the bound that holds the pages to one moment, so events newer than the shown
            // result are not kept out by it.
            filter.maxid = 0;
            query.filters.push_back(filter);
        }
    }
    const EventExport::ChannelNames names = EventExport::ChannelNames::snapshot();
    // Just the name goes to the worker: Qt allows a connection to be used only in the thread that
    // created it.
    const QString store = SqlEventDatabase::instance()->database().databaseName();
    // The total is not counted beforehand, so the dialog gets 0 and a text that tells how many
    // events are written.
    ExportProgressDialog progress(this, tr("Exporting events..."), tr("Cancel"), 0,
                                  [](int written) { return tr("%1 events written").arg(written); });
    return runExport(target, progress, [&](const QString &file, QString *error) {
        return EventExport::writeStoredEvents(file, store, query, names, progress.progress(), error);
    });
}
