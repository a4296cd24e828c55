/*
 * Runs the online search, lists what it finds and adds the ticked rows as devices. refreshSlot
 * claims the shared s_searching and requests pass 1; each reply comes back through
 * ReceiveNoticeSlot, which adds rows and requests the next pass until finishSearch releases the
 * claim. What a row needs beyond its visible text is kept in item data, so deviceOfRow can rebuild
 * the device. Ticks are mirrored in m_selectedDevices, which addSelectedDeviceSlot saves to the
 * database first, then applies to the bridge's model, then logs in.
 */
#include "resource/OnlineDeviceTable.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "db/SourceDatabase.h"
#include "resource/DeviceSavePlan.h"
#include "resource/NoticeHold.h"
#include "resource/OnlineDeviceRecord.h"
#include "resource/ResourceLogging.h"
#include "widgets/BusyWidget.h"
#include "widgets/CheckBox.h"
#include "widgets/YHeaderView.h"
#include "widgets/YMessageBox.h"

#include <QCheckBox>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QSet>

#include <algorithm>

// Shared by all tables: non-null from refreshSlot until finishSearch or the destructor of the
// table that set it.
OnlineDeviceTable *OnlineDeviceTable::s_searching = nullptr;

namespace {

const int kSearchReply = 414;

// Address and port alone identify a device here; the pass, login style and serial number may
// differ.
bool sameDevice(const DEVICE &a, const DEVICE &b)
{
    return a.ip == b.ip && a.port == b.port;
}

} // namespace

OnlineDeviceTable::OnlineDeviceTable(QWidget *parent) : QTableWidget(parent)
{
    resize(750, 210);
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(12);
    setFont(font);
    m_header = new YHeaderView(Qt::Horizontal, this);
    m_header->setSectionCheckable(0, true);
    setHorizontalHeader(m_header);
    setColumnCount(5);
    setHeaderLabels();
    setAlternatingRowColors(true);
    setTextElideMode(Qt::ElideNone);
    verticalHeader()->setDefaultSectionSize(35);
    verticalHeader()->hide();
    m_header->setSectionResizeMode(QHeaderView::Fixed);
    m_header->setDefaultSectionSize(100);
    m_header->setStretchLastSection(true);
    m_header->setHighlightSections(false);
    m_header->setCascadingSectionResizes(true);
    setShowGrid(false);
    setFocusPolicy(Qt::NoFocus);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setStyleSheet(QStringLiteral("QTableView::Item{ alternate-background-color:#eeeff1;selection-background-color:#228833;}"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_busy = new BusyWidget(this);
    m_busy->hide();
    m_replyTimer.setSingleShot(true);
    m_replyTimer.setInterval(kReplyTimeoutMs);
    connect(&m_replyTimer, &QTimer::timeout, this, &OnlineDeviceTable::passUnanswered);

    CCommon *bridge = CCommon::Instance();
    // Notices reach each table whether it is searching or not, so ReceiveNoticeSlot has to sort
    // out its own.
    connect(bridge, &CCommon::signalDeviceNotice, this, &OnlineDeviceTable::ReceiveNoticeSlot);
    connect(this, QOverload<DEVICE>::of(&OnlineDeviceTable::addDeviceSignal), bridge, &CCommon::signalAddDevice);
    connect(m_header, &YHeaderView::signalCheckBoxStateChange, this, &OnlineDeviceTable::selectAllItemSlot);
}

OnlineDeviceTable::~OnlineDeviceTable()
{
    // Left set, the pointer would dangle and the other table's refreshSlot would refuse for good.
    if (s_searching == this)
        s_searching = nullptr;
}

void OnlineDeviceTable::setHeaderLabels()
{
    setHorizontalHeaderLabels({tr("Index"), tr("IP"), tr("Style"), tr("Port"), tr("Serial number")});
}

void OnlineDeviceTable::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        setHeaderLabels();
    QTableWidget::changeEvent(event);
}

bool OnlineDeviceTable::refreshSlot()
{
    if (s_searching && s_searching != this)
        return false;
    s_searching = this;
    // Kept so that addRecords can tell when the page kind changed during the search.
    m_searchKind = m_pageKind;
    setEnabled(false);
    m_busy->startBusy(1000);
    m_busy->show();
    // The list is emptied together with the boxes, because selectAllItem, uncheckAll and
    // placeInTabOrder follow its pointers.
    qDeleteAll(m_rowBoxes);
    m_rowBoxes.clear();
    m_selectedDevices.clear();
    m_header->setCheckState(Qt::Unchecked, 0);
    clearContents();
    setRowCount(0);
    m_searchPass = 1;
    requestPass();
    return true;
}

void OnlineDeviceTable::requestPass()
{
    // The bridge gets the address of a copy, so the pass counter stays under this table's control.
    int pass = m_searchPass;
    if (!CCommon::Instance()->searchOnlineDevices(&pass)) {
        // Someone else's search still waits for its reply.
        finishSearch();
        return;
    }
    // Started only for an accepted request, and anew for each pass: the limit applies to one pass,
    // not to the whole search.
    m_replyTimer.start();
}

// The common end of a search, whether it ran through, timed out or was refused by the bridge. The
// signal therefore means that the search is over, not that it found something.
void OnlineDeviceTable::finishSearch()
{
    m_replyTimer.stop();
    m_busy->stopBusy();
    m_busy->hide();
    setEnabled(true);
    // Released before the signal goes out, so a receiver may start a new search at once.
    if (s_searching == this)
        s_searching = nullptr;
    emit refreshSuccessful();
}

void OnlineDeviceTable::passUnanswered()
{
    if (!isSearching())
        return;
    qCWarning(lcResource) << "online search pass" << m_searchPass << "got no answer";
    // Ended before the message is shown, so the table is enabled and the claim released by the
    // time the operator reads it.
    finishSearch();
    YMessageBox::showMessage(this, tr("Notice Message"), tr("The device search got no answer!"), YMessageBox::Ok);
}

void OnlineDeviceTable::ReceiveNoticeSlot(void *p)
{
    if (!p || !isSearching())
        return;
    auto *notice = static_cast<DEVICENOTICE *>(p);
    if (notice->type != kSearchReply)
        return;
    // addRecords reads straight from the notice's data, so the reference must last until the slot
    // returns.
    NoticeHold hold(notice);
    m_replyTimer.stop();
    // A failed or empty pass adds no rows but does not stop the search; the next pass is still
    // requested.
    if (notice->result == 1 && notice->count > 0 && notice->data)
        addRecords(static_cast<const char *>(notice->data), notice->count);
    // The counter runs from 1 to kPasses: the reply to pass 4 requests pass 5, and the reply to
    // pass 5 finishes.
    if (m_searchPass < kPasses) {
        ++m_searchPass;
        requestPass();
    } else {
        finishSearch();
    }
}

// The records lie back to back, so record 2 starts at byte 392. The set of seen identities lives
// for one reply only: repeats within a pass are dropped, while a device found again in a later
// pass gets a second row.
void OnlineDeviceTable::addRecords(const char *records, int count)
{
    QSet<QByteArray> seen;
    for (int index = 0; index < count; ++index) {
        const OnlineDeviceRecord record = OnlineDeviceRecord::read(records + index * OnlineDeviceRecord::kSize);
        if (seen.contains(record.identity))
            continue;
        // Results are dropped when the table was switched to another kind after the search began,
        // since they were requested for the old one.
        if (m_searchKind != m_pageKind || !listedOnPage(record.typeText, m_pageKind))
            continue;
        seen.insert(record.identity);
        const int row = rowCount();
        setRowCount(row + 1);
        auto *first = new QTableWidgetItem;
        // Hidden in the first column: deviceOfRow reads the pass back as manufacturer code and
        // password choice.
        first->setData(Qt::UserRole, m_searchPass);
        setItem(row, 0, first);
        setItem(row, 1, new QTableWidgetItem(record.address));
        setItem(row, 2, new QTableWidgetItem(record.typeText));
        setItem(row, 3, new QTableWidgetItem(QString::number(record.port)));
        // A login flag of 1 leaves the serial cell empty and stores login style 3; other values
        // show the serial and store 1. deviceOfRow takes both from this cell.
        const bool reverse = record.loginFlag == 1;
        auto *serial = new QTableWidgetItem(reverse ? QString() : record.serial);
        serial->setData(Qt::UserRole, reverse ? 3 : 1);
        setItem(row, 4, serial);
        for (int column = 0; column < columnCount(); ++column)
            item(row, column)->setTextAlignment(Qt::AlignCenter);
        // The caption counts from 1, as does the index that selectItemListSlot expects.
        auto *box = new CheckBox(QString::number(row + 1), this);
        connect(box, &CheckBox::stateChanged, this, &OnlineDeviceTable::selectItemListSlot);
        setCellWidget(row, 0, box);
        // Must come before the append: placeInTabOrder takes the last box in the list for the row
        // above.
        placeInTabOrder(box);
        m_rowBoxes.append(box);
    }
}

void OnlineDeviceTable::placeInTabOrder(CheckBox *box)
{
    // A new widget comes last in its window's Tab chain, after every control
    // of every page: each row follows the one above it, the first one the
    // panel's buttons, where the operator sees the table.
    QWidget *previous = m_rowBoxes.isEmpty() ? m_tabPredecessor.data() : m_rowBoxes.last()->findChild<QCheckBox *>();
    // Tab order is set on the inner QCheckBox, not on the CheckBox around it. Without a
    // predecessor, or once it has been destroyed, the first row keeps its default place.
    if (QCheckBox *tick = box->findChild<QCheckBox *>(); previous && tick)
        setTabOrder(previous, tick);
}

// Needs a complete row: the items in columns 0, 1, 3 and 4 are used without a null check.
DEVICE OnlineDeviceTable::deviceOfRow(int row) const
{
    return onlineDevice(item(row, 1)->text(), item(row, 3)->text().toInt(), item(row, 0)->data(Qt::UserRole).toInt(),
                        item(row, 4)->data(Qt::UserRole).toInt(), item(row, 4)->text());
}

void OnlineDeviceTable::selectItemListSlot(int index, bool checked)
{
    // The index is 1-based, so row 0 arrives as 1. Indexes outside the table and rows without an
    // address item are ignored.
    if (index < 1 || index > rowCount() || !item(index - 1, 1))
        return;
    const DEVICE device = deviceOfRow(index - 1);
    const auto same = [&](const DEVICE &other) { return sameDevice(device, other); };
    const auto found = std::find_if(m_selectedDevices.begin(), m_selectedDevices.end(), same);
    // Ticking a device already in the list, or unticking one that is not, changes nothing, so
    // repeated notifications do no harm.
    if (checked && found == m_selectedDevices.end())
        m_selectedDevices.append(device);
    else if (!checked && found != m_selectedDevices.end())
        m_selectedDevices.erase(found);
    updateHeaderState();
}

void OnlineDeviceTable::updateHeaderState()
{
    m_header->showTickedRows(m_selectedDevices.size(), rowCount(), 0);
}

void OnlineDeviceTable::selectAllItemSlot(Qt::CheckState state, int section)
{
    selectAllItem(section, state == Qt::Checked);
}

void OnlineDeviceTable::selectAllItem(int section, bool checked)
{
    Q_UNUSED(section);
    for (CheckBox *box : qAsConst(m_rowBoxes))
        box->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    // Changing the boxes can reach selectItemListSlot and alter the list on the way, so it is
    // rebuilt from the rows only after the last box is set.
    m_selectedDevices.clear();
    if (!checked)
        return;
    for (int row = 0; row < rowCount(); ++row)
        m_selectedDevices.append(deviceOfRow(row));
}

void OnlineDeviceTable::uncheckAll()
{
    // Cleared before the boxes, so that the untick notifications find nothing left to erase.
    m_selectedDevices.clear();
    for (CheckBox *box : qAsConst(m_rowBoxes))
        box->setCheckState(Qt::Unchecked);
    m_header->setCheckState(Qt::Unchecked, 0);
}

void OnlineDeviceTable::addSelectedDeviceSlot()
{
    if (m_selectedDevices.isEmpty()) {
        m_header->setCheckState(Qt::Unchecked, 0);
        YMessageBox::showMessage(this, tr("No Device"), tr("No device is selected,please select again !"),
                                 YMessageBox::Ok);
        return;
    }
    CCommon *bridge = CCommon::Instance();
    QList<DEVICE> chosen;
    for (const DEVICE &device : qAsConst(m_selectedDevices)) {
        DEVICE known;
        // A device reported in two passes is listed twice: it is added once.
        const auto same = [&](const DEVICE &other) { return sameDevice(device, other); };
        // The record filled into known is not used; only whether the bridge already has this
        // address and port matters.
        if (!bridge->getDeviceByAddress(&known, device.ip, device.port)
            && std::none_of(chosen.cbegin(), chosen.cend(), same))
            chosen.append(device);
    }
    if (chosen.isEmpty()) {
        uncheckAll();
        YMessageBox::showMessage(this, tr("Device Info"),
                                 tr("There has a same device has been added, please select again !"),
                                 YMessageBox::Ok);
        return;
    }

    // Ids and groups for the whole batch before anything is written.
    QList<DeviceWrite> writes;
    // Groups settled earlier in this batch. A device's name is its address, so two devices at one
    // address with different ports share a group: with a highest group id of 7, the first creates
    // group 8 and the second finds 8 here and creates none.
    QHash<QString, int> groupOfName;
    // Ids continue from the highest in use: with 12 as the maximum, three devices get 13, 14 and
    // 15.
    int nextDevice = bridge->getMaxDeviceId();
    int nextGroup = bridge->getMaxGroupId();
    for (DEVICE device : qAsConst(chosen)) {
        DeviceWrite write;
        device.deviceId = ++nextDevice;
        // Replaces the fixed style that onlineDevice filled in with the kind of this page.
        device.style = QString::number(m_pageKind);
        GROUP existing;
        if (groupOfName.contains(device.name)) {
            device.myGroup = groupOfName.value(device.name);
        } else if (bridge->getGroupByName(&existing, device.name)) {
            device.myGroup = existing.groupId;
        } else {
            GROUP group;
            group.groupId = ++nextGroup;
            group.name = device.name;
            write.newGroups.append(group);
            device.myGroup = group.groupId;
        }
        groupOfName.insert(device.name, device.myGroup);
        write.device = device;
        writes.append(write);
    }
    SourceDatabase source;
    source.connectSqlite();
    // The whole batch goes down in one call. If it fails, the model is untouched and the ticks
    // remain, so the operator can try again.
    const bool stored = source.addDevicesWithChannels(writes);
    source.disconnectSqlite();
    if (!stored) {
        YMessageBox::showMessage(this, tr("Device Info"), tr("The devices could not be saved, nothing was changed!"),
                                 YMessageBox::Ok);
        return;
    }
    // The model learns of every new device and group before the first login starts.
    for (const DeviceWrite &write : qAsConst(writes))
        DeviceSavePlan::applyAdd(*bridge, write);
    for (const DeviceWrite &write : qAsConst(writes)) {
        DEVICE device = write.device;
        // loginDevice takes these by address; separate variables keep the device that is emitted
        // afterwards unchanged.
        int style = device.style.toInt();
        int addingMode = device.addingMode.toInt();
        int port = device.port;
        int manufacturer = device.manufactory;
        bridge->loginDevice(QString::number(device.deviceId), &style, &addingMode, &port, device.ip, device.user,
                            device.passwd, &manufacturer, 0);
        emit addDeviceSignal(device);
    }
    uncheckAll();
}

void OnlineDeviceTable::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    // One ninth for the index and two ninths for each other column: a width of 750 gives 83 and
    // four times 166, and the stretched last section takes up the remaining 3 pixels.
    const int w = width();
    setColumnWidth(0, w / 9);
    for (int column = 1; column < 5; ++column)
        setColumnWidth(column, 2 * w / 9);
    m_busy->move(w / 2 - m_busy->width() / 2 + 20, height() / 2 - m_busy->height() / 2 + 20);
}
