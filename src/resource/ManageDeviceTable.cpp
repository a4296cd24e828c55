/*
 * Lists the devices of one type and keeps two records beside the rows: the ids of the ticked
 * devices, and a lookup from device id to row that is rebuilt when next needed after the rows
 * change. Bridge signals append rows, update their status or schedule a refill, which drops all
 * ticks and lets the bridge fill the table again. Mouse clicks, through the delegate, and keys end
 * in the same two methods, toggleTick() and onButtonClicked(). The table only emits the requests
 * to delete, modify or operate a device and carries out none of them.
 */
#include "resource/ManageDeviceTable.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "resource/DeviceStatusTexts.h"
#include "resource/NoticeHold.h"
#include "widgets/YHeaderView.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>

namespace {

const int kOfflineAlarm = 233;

} // namespace

ManageDeviceTable::ManageDeviceTable(QWidget *parent) : QTableWidget(parent)
{
    // Installed before the header settings below, which would otherwise not belong to the header
    // in use.
    m_header = new YHeaderView(Qt::Horizontal, this);
    m_header->setSectionCheckable(0, true);
    setHorizontalHeader(m_header);
    // The columns are addressed by number throughout, in appendRow(), receiceDeviceSlot() and
    // resizeEvent(), and the delegate expects the tick box in 0 and the buttons in 8. A new or
    // moved column must be followed up in all of these.
    setColumnCount(9);
    setHorizontalHeaderLabels({tr("Index"), tr("IP"), tr("Name"), tr("Style"), tr("Channel"), tr("Alarm"),
                               tr("Port"), tr("Status"), tr("Operate")});
    verticalHeader()->hide();
    // Without tracking, moves arrive only while a mouse button is held, and the pictures would not
    // follow the pointer.
    setMouseTracking(true);
    // Tab leaves the table; the arrow keys walk its rows and words.
    setFocusPolicy(Qt::StrongFocus);
    setTabKeyNavigation(false);
    setAlternatingRowColors(true);
    setTextElideMode(Qt::ElideNone);
    m_header->setSectionResizeMode(QHeaderView::Fixed);
    m_header->setDefaultSectionSize(70);
    m_header->setStretchLastSection(true);
    m_header->setHighlightSections(false);
    m_header->setCascadingSectionResizes(true);
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setStyleSheet(QStringLiteral("QTableView::Item{ alternate-background-color:#eeeff1;selection-background-color:#228833; }"
                                 "QHeaderView::section{background-color:white;color:#3a6888;border:none;"
                                 "border-bottom:1px solid #c7d3df;height:35px;}"));
    setSortingEnabled(false);
    // The view does not take ownership of a delegate; this one is the table's own member.
    setItemDelegate(&m_delegate);
    // Needs the header items that setHorizontalHeaderLabels() created, as it puts a tip on the
    // last one.
    retranslateKeysHelp();
    connect(&m_delegate, &ManageDeviceRowDelegate::tickClicked, this, &ManageDeviceTable::toggleTick);
    connect(&m_delegate, &ManageDeviceRowDelegate::buttonClicked, this, &ManageDeviceTable::onButtonClicked);
    // Only marks the lookup as out of date. Rebuilding it here would repeat the work for each row
    // of a long fill; rowOfDevice() does it once, when first asked.
    const auto rowsChanged = [this] { m_rowsStale = true; };
    connect(model(), &QAbstractItemModel::rowsInserted, this, rowsChanged);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, rowsChanged);
    connect(model(), &QAbstractItemModel::rowsMoved, this, rowsChanged);
    connect(model(), &QAbstractItemModel::modelReset, this, rowsChanged);
    connect(model(), &QAbstractItemModel::layoutChanged, this, rowsChanged);
    // A new first item (the bridge's filler sets it after inserting the row) carries the row's device id.
    connect(model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &, const QVector<int> &roles) {
                // An empty list of roles means that anything may have changed. A change that names
                // only other roles, such as a tick, leaves the lookup valid.
                if (topLeft.column() == 0 && (roles.isEmpty() || roles.contains(Qt::UserRole)))
                    m_rowsStale = true;
            });

    m_refillTimer.setSingleShot(true);
    // Fires on the next turn of the event loop, so several change notices in a row lead to a
    // single refill.
    m_refillTimer.setInterval(0);
    connect(&m_refillTimer, &QTimer::timeout, this, &ManageDeviceTable::refill);

    CCommon *bridge = CCommon::Instance();
    connect(bridge, &CCommon::signalDeviceNotice, this, &ManageDeviceTable::receiceDeviceSlot);
    // Queued, so the row is appended from the event loop and not inside the call that announced
    // the device. The DEVICE is copied on the way, which requires its type to be known to Qt's
    // meta-type system.
    connect(bridge, &CCommon::signalAddDevice, this, &ManageDeviceTable::addDeviceSlot, Qt::QueuedConnection);
    // Together with the next line this makes a round trip: a change announced by one table goes to
    // the bridge, whose signal then schedules a refill in every connected table, this one
    // included.
    connect(this, &ManageDeviceTable::deviceTableChanged, bridge, &CCommon::deviceTableChanged, Qt::QueuedConnection);
    connect(bridge, &CCommon::deviceTableChanged, this, &ManageDeviceTable::deviceTableChangedSlot);
    connect(m_header, &YHeaderView::signalCheckBoxStateChange, this, &ManageDeviceTable::selectAllItemSlot);
}

QWidget *ManageDeviceTable::createRowCheckBox(int row)
{
    // The delegate paints the tick box, so there is no widget to return and callers get null.
    Q_UNUSED(row)
    return nullptr;
}

QWidget *ManageDeviceTable::createRowButtons(int deviceId)
{
    Q_UNUSED(deviceId)
    return nullptr;
}

QRect ManageDeviceTable::tickRect(int row) const
{
    // In viewport coordinates, so the result moves as the table scrolls.
    return ManageDeviceRowDelegate::tickRect(visualRect(model()->index(row, ManageDeviceRowDelegate::kTickColumn)));
}

QRect ManageDeviceTable::buttonRect(int row, ManageDeviceRowDelegate::Button button) const
{
    return m_delegate.buttonRect(visualRect(model()->index(row, ManageDeviceRowDelegate::kButtonColumn)), button);
}

QRect ManageDeviceTable::captionRect(int row, ManageDeviceRowDelegate::Button button) const
{
    return m_delegate.captionRect(visualRect(model()->index(row, ManageDeviceRowDelegate::kButtonColumn)), button);
}

QRect ManageDeviceTable::pictureRect(int row, ManageDeviceRowDelegate::Button button) const
{
    return m_delegate.pictureRect(visualRect(model()->index(row, ManageDeviceRowDelegate::kButtonColumn)), button);
}

bool ManageDeviceTable::isTicked(int row) const
{
    const QTableWidgetItem *first = item(row, 0);
    return first && first->checkState() == Qt::Checked;
}

void ManageDeviceTable::refill()
{
    // A refill called directly also covers one that is still pending, which would only repeat it.
    m_refillTimer.stop();
    // The ticks go with the old rows, so the list of ids and the header's box are reset before the
    // bridge fills the table.
    m_selectedIds.clear();
    m_header->setCheckState(Qt::Unchecked, 0);
    CCommon::Instance()->fillDeviceTable(this);
}

void ManageDeviceTable::scheduleRefill()
{
    m_refillTimer.start();
}

void ManageDeviceTable::deviceTableChangedSlot()
{
    scheduleRefill();
}

int ManageDeviceTable::deviceIdOfRow(int row) const
{
    const QTableWidgetItem *first = item(row, 0);
    // 0 stands for a row without a device; onButtonClicked() relies on this.
    return first ? first->data(Qt::UserRole).toInt() : 0;
}

int ManageDeviceTable::rowOfDevice(int deviceId) const
{
    if (m_rowsStale) {
        m_rows.clear();
        // From the bottom up, so that the topmost row wins if an id occurs twice: with ids 7, 9, 7
        // in rows 0 to 2, device 7 is first entered as row 2 and then replaced by row 0.
        for (int row = rowCount() - 1; row >= 0; --row) {
            if (item(row, 0))
                m_rows.insert(deviceIdOfRow(row), row);
        }
        m_rowsStale = false;
    }
    return m_rows.value(deviceId, -1);
}

void ManageDeviceTable::setTick(int row, bool ticked)
{
    // Changes the item alone. The callers keep m_selectedIds in step, and have to, since nothing
    // here derives that list from the items.
    if (QTableWidgetItem *first = item(row, 0))
        first->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void ManageDeviceTable::toggleTick(int row)
{
    // Rows count from 0 but selectItemListSlot() counts from 1, like the numbers drawn in the
    // first column: row 4 is passed as 5.
    selectItemListSlot(row + 1, !isTicked(row));
}

void ManageDeviceTable::selectItemListSlot(int index, bool checked)
{
    if (index < 1 || index > rowCount() || !item(index - 1, 0))
        return;
    const int deviceId = deviceIdOfRow(index - 1);
    // Leaving when nothing changes keeps an id from being entered twice, which a single
    // removeOne() would not undo.
    if (isTicked(index - 1) == checked)
        return;
    setTick(index - 1, checked);
    if (checked)
        m_selectedIds.append(deviceId);
    else
        m_selectedIds.removeOne(deviceId);
    updateHeaderState();
}

void ManageDeviceTable::updateHeaderState()
{
    // The header gets the count of ticked ids and the count of rows, so this has to run after a
    // change to either.
    m_header->showTickedRows(m_selectedIds.size(), rowCount(), 0);
}

void ManageDeviceTable::selectAllItemSlot(Qt::CheckState state, int section)
{
    Q_UNUSED(section);
    // A partly ticked header says nothing about single rows. Going on would untick them all,
    // because everything but Checked counts as unticked below.
    if (state == Qt::PartiallyChecked)
        return;
    // Rebuilt from nothing, so rows that were already ticked are not listed twice and the ids end
    // up in row order.
    m_selectedIds.clear();
    for (int row = 0; row < rowCount(); ++row) {
        if (!item(row, 0))
            continue;
        if (state == Qt::Checked)
            m_selectedIds.append(deviceIdOfRow(row));
        setTick(row, state == Qt::Checked);
    }
}

void ManageDeviceTable::onButtonClicked(int row, ManageDeviceRowDelegate::Button button)
{
    // Read now and passed on in place of the row: by the time the deferred call runs, a refill may
    // have put another device in that row. The table is the timer's context object, so the call is
    // dropped if the table is destroyed first.
    const int deviceId = deviceIdOfRow(row);
    if (deviceId == 0)
        return;
    // Through the event loop, as a button's click always was: the page answers
    // with message boxes and refills, which must not run inside the view's mouse handling.
    QTimer::singleShot(0, this, [this, deviceId, button] {
        switch (button) {
        case ManageDeviceRowDelegate::DeleteButton:
            deleteSelectRow(deviceId);
            break;
        case ManageDeviceRowDelegate::ModifyButton:
            modifySelectRow(deviceId);
            break;
        case ManageDeviceRowDelegate::OperateButton:
            ivsc(deviceId);
            break;
        }
    });
}

// Confirmation, deletion and the configuration dialog belong to the device
// management page, which listens to these.
void ManageDeviceTable::deleteSelectRow(int deviceId)
{
    emit deleteRequested(deviceId);
}

void ManageDeviceTable::modifySelectRow(int deviceId)
{
    emit modify(deviceId);
}

void ManageDeviceTable::ivsc(int deviceid)
{
    emit operateRequested(deviceid);
}

void ManageDeviceTable::setStatus(int row, const QString &text, bool withTip)
{
    QTableWidgetItem *cell = item(row, 7);
    // The status cell may not exist yet, so it is made on demand and centred like those from
    // appendRow().
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setTextAlignment(Qt::AlignCenter);
        setItem(row, 7, cell);
    }
    cell->setText(text);
    // An empty string also removes a tip left by an earlier status.
    cell->setToolTip(withTip ? text : QString());
}

// Every table follows the notices of the devices it lists, whichever page the
// left bar chose last.
void ManageDeviceTable::receiceDeviceSlot(void *p)
{
    if (!p)
        return;
    auto *notice = static_cast<DEVICENOTICE *>(p);
    NoticeHold hold(notice);
    const bool login = notice->type == 401;
    // Both numbers must match; an 801 notice with another subtype is ignored like any other type.
    const bool offline = notice->type == 801 && notice->subType == kOfflineAlarm;
    if (!login && !offline)
        return;
    const int deviceId = notice->deviceId.toInt();
    const int row = rowOfDevice(deviceId);
    // Each table hears the notices of all devices, so one for a device that is not listed here is
    // normal.
    if (row < 0)
        return;
    if (offline) {
        setStatus(row, deviceStatusText(StatusWriter::LoginReply, 0, 0), true);
        return;
    }
    // Only 1 counts as a successful login; any other result is handed on to choose the status
    // text.
    if (notice->result != 1) {
        setStatus(row, deviceStatusText(StatusWriter::LoginReply, 0, notice->result), true);
        return;
    }
    DEVICE device;
    if (!CCommon::Instance()->getDevice(&device, deviceId))
        return;
    // One nonzero count is enough for both to be taken from the stored device. Stored counts of 0
    // and 4 are shown as 0 and 4 whatever the notice says; stored as 0 and 0, a notice with
    // channel 16 and value2 4 shows 16 and 4.
    const bool completed = device.vedioInNum != 0 || device.alarmInNum != 0;
    const int inputs = completed ? device.vedioInNum : notice->channel;
    const int alarms = completed ? device.alarmInNum : notice->value2;
    if (QTableWidgetItem *cell = item(row, 4))
        cell->setText(QString::number(inputs));
    if (QTableWidgetItem *cell = item(row, 5))
        cell->setText(QString::number(alarms));
    setStatus(row, deviceStatusText(StatusWriter::LoginReply, 1, 1), true);
}

void ManageDeviceTable::addDeviceSlot(DEVICE device)
{
    // Only devices of this table's type, and each only once: a refill may already have listed the
    // device before this queued call arrives.
    if (device.style.toInt() != m_deviceType || rowOfDevice(device.deviceId) >= 0)
        return;
    appendRow(device);
}

void ManageDeviceTable::appendRow(const DEVICE &device)
{
    const int row = rowCount();
    setRowCount(row + 1);
    auto *first = new QTableWidgetItem;
    // The id is set before the item enters the table, so the row can be found by its device as
    // soon as the item is in place. No check state is set, which counts as unticked.
    first->setData(Qt::UserRole, device.deviceId);
    setItem(row, 0, first);
    auto textItem = [&](int column, const QString &text, bool tip) {
        auto *cell = new QTableWidgetItem(text);
        if (tip)
            cell->setToolTip(text);
        setItem(row, column, cell);
    };
    textItem(1, device.ip, true);
    textItem(2, device.name, true);
    textItem(3, device.style.toInt() == 1 ? tr("encoder") : tr("decoder"), false);
    textItem(4, QString::number(device.vedioInNum), false);
    textItem(5, QString::number(device.alarmInNum), false);
    textItem(6, QString::number(device.port), false);
    CCommon *bridge = CCommon::Instance();
    // Starts at 0, so the status text has a defined state even if the bridge leaves the variable
    // untouched.
    int state = 0;
    bridge->getDeviceState(QString::number(device.deviceId), &state);
    const QString status =
        deviceStatusText(StatusWriter::AddedRow, state, bridge->getDeviceStatus(device.deviceId));
    // The status gets a tip unless the state is 1.
    textItem(7, status, state != 1);
    setItem(row, 8, new QTableWidgetItem);
    for (int column = 0; column < columnCount(); ++column) {
        if (QTableWidgetItem *cell = item(row, column))
            cell->setTextAlignment(Qt::AlignCenter);
    }
    // One more row changes what the header has to show even though no tick changed.
    updateHeaderState();
}

void ManageDeviceTable::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    const int d = width() - 1;
    setColumnWidth(0, 90);
    // The width beyond the first column is split into 16 shares: two for each of these five
    // columns, one each for 4 and 6, four for the buttons. At a width of 1001, d is 1000 and the
    // columns get 113, 56 and 227 pixels; what rounding leaves over goes to the stretched last
    // section.
    for (int column : {1, 2, 3, 5, 7})
        setColumnWidth(column, (2 * d - 178) / 16);
    for (int column : {4, 6})
        setColumnWidth(column, (d - 89) / 16);
    setColumnWidth(8, (4 * d - 356) / 16);
}

// A button's picture changes as the pointer comes onto it or leaves it.
void ManageDeviceTable::mouseMoveEvent(QMouseEvent *event)
{
    QTableWidget::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->pos());
    // The view repaints by itself when the pointer changes cells, but not when it moves from one
    // button to the next inside a cell. Off the rows the index is invalid and its column is -1.
    if (index.column() == ManageDeviceRowDelegate::kButtonColumn)
        viewport()->update(visualRect(index));
}

void ManageDeviceTable::retranslateKeysHelp()
{
    const QString help = tr("Up and Down choose a device, Left and Right choose its tick box, Delete, Modify or "
                            "Operate, and Space or Enter presses it.");
    setAccessibleName(tr("Added devices"));
    setAccessibleDescription(help);
    if (QTableWidgetItem *operate = horizontalHeaderItem(ManageDeviceRowDelegate::kButtonColumn))
        operate->setToolTip(help);
}

void ManageDeviceTable::setKeyWord(ManageDeviceRowDelegate::Word word)
{
    m_delegate.setKeyWord(word);
    const int row = currentIndex().row();
    if (row >= 0) {
        // Both cells, because the frame may jump between the tick box and the buttons and has to
        // vanish from one as it appears in the other.
        viewport()->update(visualRect(model()->index(row, ManageDeviceRowDelegate::kTickColumn)));
        viewport()->update(visualRect(model()->index(row, ManageDeviceRowDelegate::kButtonColumn)));
    }
}

void ManageDeviceTable::pressKeyWord()
{
    const int row = currentIndex().row();
    // A current row that is not highlighted is not acted on, so a key cannot press a button in a
    // row the user does not see as chosen.
    if (row < 0 || !selectionModel()->isRowSelected(row, QModelIndex()))
        return;
    const ManageDeviceRowDelegate::Word word = m_delegate.keyWord();
    if (word == ManageDeviceRowDelegate::TickWord)
        toggleTick(row);
    else
        onButtonClicked(row, ManageDeviceRowDelegate::Button(word - ManageDeviceRowDelegate::DeleteWord));
}

void ManageDeviceTable::keyPressEvent(QKeyEvent *event)
{
    using Delegate = ManageDeviceRowDelegate;
    // The keypad flag is let through so that the keypad's Enter works too; with any other modifier
    // the key keeps its usual meaning in the view.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        // The walk stops at both ends and does not wrap: Left on the tick box gives max(0, -1) =
        // 0, Right on Operate gives min(3, 4) = 3.
        setKeyWord(Delegate::Word(qMax(int(Delegate::TickWord), int(m_delegate.keyWord()) - 1)));
        break;
    case Qt::Key_Right:
        setKeyWord(Delegate::Word(qMin(int(Delegate::OperateWord), int(m_delegate.keyWord()) + 1)));
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A key held down presses once; its repeats are swallowed and not passed to the view.
        if (!event->isAutoRepeat())
            pressKeyWord();
        break;
    default:
        QTableWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ManageDeviceTable::focusInEvent(QFocusEvent *event)
{
    QTableWidget::focusInEvent(event);
    // The view makes the first row current without highlighting it; keys act on the highlighted row only.
    const QModelIndex current = currentIndex();
    if (current.isValid() && !selectionModel()->isRowSelected(current.row(), QModelIndex()))
        selectRow(current.row());
}

void ManageDeviceTable::mousePressEvent(QMouseEvent *event)
{
    QTableWidget::mousePressEvent(event);
    // A click on a word puts the keyboard there too.
    const QModelIndex index = indexAt(event->pos());
    // The base class has already made the clicked row current, so setKeyWord() repaints that row.
    // A click beside the words gives -1 and leaves the keyboard's word as it was.
    const int word = m_delegate.wordAt(index.column(), visualRect(index), event->pos());
    if (index.isValid() && word >= 0)
        setKeyWord(ManageDeviceRowDelegate::Word(word));
}
