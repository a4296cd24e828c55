/*
 * Fills a three-column table with the channels of one group and keeps it in step with the shared
 * model behind CCommon. Each row hides a device and channel key in its first cell, and later steps
 * find rows by that key, not by their position or text. Device changes start a zero timer that
 * refills the shown group, while moves between groups add or remove single rows. A move out of the
 * table is only requested by signal; the row goes when the success slot is called.
 */
#include "resource/GroupManageTable.h"

#include "core/CCommon.h"
#include "resource/ResourceLogging.h"
#include "widgets/ScrollBarLook.h"

#include <QDragEnterEvent>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QMimeData>
#include <QScrollBar>

namespace {

// Six digits each, so the key can be cut at fixed places: device 12 and channel 345 give
// "000012000345". This holds for ids from 0 to 999999; a longer one would shift the cut.
QString rowKey(int deviceId, int channelId)
{
    return QString::asprintf("%06d%06d", deviceId, channelId);
}

} // namespace

GroupManageTable::GroupManageTable(QWidget *parent) : QTableWidget(parent)
{
    setAcceptDrops(true);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setFocusPolicy(Qt::NoFocus);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFrameShape(QFrame::NoFrame);
    resize(750, 210);
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(12);
    setFont(font);
    setColumnCount(3);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(100);
    setShowGrid(false);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setStyleSheet(QStringLiteral("QHeaderView::section{background-color:#edf0f7;color:#3a6888;padding-left:4px;"
                                 "border:none;border-bottom:1px solid #c7d3df;height:35px;}"
                                 "QTableView{alternate-background-color:#edf0f7;selection-background-color:#e1ffe1;"
                                 "selection-color:black;}"));
    verticalScrollBar()->setStyleSheet(ScrollBarLook::thinVertical());
    setHeaderLabels();
    // With an interval of 0 the timer fires once control is back in the event loop, and a start
    // while it is pending only restarts it.
    m_refillTimer.setSingleShot(true);
    m_refillTimer.setInterval(0);
    connect(&m_refillTimer, &QTimer::timeout, this, [this] { showGroup(m_group); });
    initTable();

    CCommon *bridge = CCommon::Instance();
    connect(this, &QTableWidget::itemPressed, this, &GroupManageTable::itemPressedSlot, Qt::QueuedConnection);
    connect(this, &GroupManageTable::moveRightSignal, this, &GroupManageTable::moveRightSignalSlot,
            Qt::QueuedConnection);
    // Queued delivery copies the argument, so DEVICE has to be known to Qt's meta type system.
    connect(bridge, &CCommon::signalAddDevice, this, &GroupManageTable::signalAddDeviceSlot, Qt::QueuedConnection);
    connect(bridge, &CCommon::signalDeleteDevice, this, &GroupManageTable::signalDeleteDeviceSlot,
            Qt::QueuedConnection);
    // A burst of device changes rebuilds the shown group once.
    connect(bridge, &CCommon::deviceTableChanged, &m_refillTimer, QOverload<>::of(&QTimer::start));
}

void GroupManageTable::setHeaderLabels()
{
    // Kept apart from the constructor because changeEvent calls it again to fetch the texts in the
    // new language.
    setHorizontalHeaderLabels({tr("Index"), tr("Belong to the device"), tr("Position Name")});
}

void GroupManageTable::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        setHeaderLabels();
    QTableWidget::changeEvent(event);
}

void GroupManageTable::initTable()
{
    showGroup(1);
}

void GroupManageTable::appendRow(int deviceId, int channelId, const QString &deviceName, const QString &channelName)
{
    const int row = rowCount();
    setRowCount(row + 1);
    writeRow(row, deviceId, channelId, deviceName, channelName);
}

// Items already in the row are rewritten; unchanged values cost nothing.
void GroupManageTable::writeRow(int row, int deviceId, int channelId, const QString &deviceName,
                                const QString &channelName)
{
    // The shown number counts from 1, the row index from 0.
    const QString texts[] = {QString::number(row + 1), deviceName, channelName};
    for (int column = 0; column < 3; ++column) {
        QTableWidgetItem *cell = item(row, column);
        const bool fresh = !cell;
        if (fresh)
            cell = new QTableWidgetItem;
        cell->setText(texts[column]);
        cell->setTextAlignment(Qt::AlignCenter);
        // Only the first cell carries the key, so every lookup by channel or device has to go
        // through column 0.
        if (column == 0)
            cell->setData(Qt::UserRole, rowKey(deviceId, channelId));
        // A new item is filled before it enters the table: no change notices for it.
        if (fresh)
            setItem(row, column, cell);
    }
}

// A refill that finds as many rows as it needs rewrites them in place and ends
// as a fresh fill would, with nothing selected: the view then repaints only
// what changed.
void GroupManageTable::showGroup(int groupId)
{
    // This fill reads the model now, so a refill still pending would only repeat it. The timer's
    // refill uses m_group, which is why the group is remembered here.
    m_refillTimer.stop();
    m_group = groupId;
    CCommon *bridge = CCommon::Instance();
    QList<CHANNEL> channels;
    bridge->getChannelsOfGroup(channels, groupId);
    if (rowCount() == channels.size()) {
        setCurrentItem(nullptr);
        clearSelection();
    } else {
        // Going through 0 rows drops the old items; writeRow then creates new ones for the empty
        // rows.
        clearContents();
        setRowCount(0);
        setRowCount(channels.size());
    }
    // Each device's name is asked for once per fill, however many of its channels are listed: 16
    // channels of one device cost one lookup.
    QHash<int, QString> deviceNames;
    for (int row = 0; row < channels.size(); ++row) {
        const CHANNEL &binding = channels.at(row);
        CHANNEL channel;
        const bool known = bridge->getChannel(&channel, binding.channelId);
        auto name = deviceNames.find(binding.myDevice);
        if (name == deviceNames.end())
            name = deviceNames.insert(binding.myDevice, bridge->getDeviceName(binding.myDevice));
        // The channel's own record gives the name; when the model does not know the channel, the
        // name kept in the binding stands in.
        writeRow(row, binding.myDevice, binding.channelId, *name, known ? channel.name : binding.name);
    }
}

// Takes the last six digits of the key: "000012000345" gives 345. A row out of range or without a
// first cell gives -1.
int GroupManageTable::channelOfRow(int row) const
{
    const QTableWidgetItem *index = item(row, 0);
    return index ? index->data(Qt::UserRole).toString().right(6).toInt() : -1;
}

int GroupManageTable::selectFirstRow()
{
    if (rowCount() > 0) {
        // Set by hand, because selectRow does not emit itemPressed and itemPressedSlot would not
        // run.
        m_currentChannelId = channelOfRow(0);
        selectRow(0);
    } else {
        m_currentChannelId = -1;
    }
    return 0;
}

// Rewrites only the visible numbers. The keys stay as they are, so rows can still be found after
// others were removed.
void GroupManageTable::renumberRows()
{
    for (int row = 0; row < rowCount(); ++row) {
        if (QTableWidgetItem *index = item(row, 0))
            index->setText(QString::number(row + 1));
    }
}

void GroupManageTable::itemPressedSlot(QTableWidgetItem *pressed)
{
    m_currentChannelId = pressed ? channelOfRow(pressed->row()) : -1;
}

// Takes a key of six digits for the device, six for the channel and a closing '2': "0000120003452"
// is device 12, channel 345. Any other ending is logged and ignored.
void GroupManageTable::moveRightSignalSlot(const QString &key)
{
    if (!key.endsWith(QLatin1Char('2'))) {
        qCDebug(lcResource) << "(GroupManageTable) move group data ";
        return;
    }
    CCommon *bridge = CCommon::Instance();
    const int deviceId = key.left(6).toInt();
    CHANNEL channel;
    bridge->getChannel(&channel, key.mid(6, 6).toInt());
    appendRow(deviceId, key.mid(6, 6).toInt(), bridge->getDeviceName(deviceId), channel.name);
    selectFirstRow();
    renumberRows();
}

// Asks for the current channel to be moved, or for the first row's when none was chosen. The row
// stays until moveLeftChannelSuccessSlot is called, so a refused move leaves the table as it was.
void GroupManageTable::moveLeftSelectedChannel()
{
    if (rowCount() == 0)
        return;
    if (m_currentChannelId == -1)
        m_currentChannelId = channelOfRow(0);
    // The remembered id can outlast its row, since showGroup does not touch it. Only a channel
    // that is still listed is sent, and once even if it is listed twice.
    for (int row = 0; row < rowCount(); ++row) {
        if (channelOfRow(row) == m_currentChannelId) {
            emit moveLeftSignal(QString::number(m_currentChannelId));
            return;
        }
    }
}

void GroupManageTable::moveLeftChannelSuccessSlot(int channelId)
{
    // From the end: a removed row moves none of the rows still to be looked at,
    // so a channel listed twice goes twice.
    bool removed = false;
    for (int row = rowCount() - 1; row >= 0; --row) {
        if (channelOfRow(row) != channelId)
            continue;
        // The neighbour is selected while the old row numbers still hold. Of 5 rows, removing row
        // 2 selects row 3, which then moves up to 2; removing the last, row 4, wraps round to row
        // 0.
        const int next = row == rowCount() - 1 ? 0 : row + 1;
        selectRow(next);
        m_currentChannelId = channelOfRow(next);
        removeRow(row);
        removed = true;
    }
    if (removed)
        renumberRows();
}

// Reads the channels from the shared model, so the device must have been entered there before the
// signal is delivered. Devices outside group 1 are ignored here.
void GroupManageTable::signalAddDeviceSlot(DEVICE device)
{
    if (device.myGroup != 1)
        return;
    QList<CHANNEL> channels;
    CCommon::Instance()->getChannelsOfDevice(channels, device.deviceId);
    for (const CHANNEL &channel : qAsConst(channels))
        appendRow(device.deviceId, channel.channelId, device.name, channel.name);
    if (rowCount() > 0)
        selectFirstRow();
}

void GroupManageTable::signalDeleteDeviceSlot(int deviceId)
{
    // Padded like the keys, so that device 12 matches "000012" and not the rows of device 120,
    // which begin with "000120". The loop runs from the end because each removal shifts the rows
    // below it.
    const QString prefix = QString::asprintf("%06d", deviceId);
    for (int row = rowCount() - 1; row >= 0; --row) {
        const QTableWidgetItem *index = item(row, 0);
        if (index && index->data(Qt::UserRole).toString().left(6) == prefix)
            removeRow(row);
    }
    renumberRows();
}

void GroupManageTable::receiceDeviceSlot(void *notice)
{
    Q_UNUSED(notice);
}

void GroupManageTable::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    // The columns share the width as 1:2:2, so 750 gives 150, 300 and 300. Pixels lost to integer
    // division go to the last section, which stretches; the shares must fit because the horizontal
    // scroll bar is off.
    setColumnWidth(0, width() / 5);
    setColumnWidth(1, 2 * width() / 5);
    setColumnWidth(2, 2 * width() / 5);
}

void GroupManageTable::dragEnterEvent(QDragEnterEvent *event)
{
    // Accepted whatever the format, because Qt sends no move events to a widget that refused the
    // enter. dragMoveEvent then looks at the format.
    event->acceptProposedAction();
}

void GroupManageTable::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(QStringLiteral("grouptree/nodekey")))
        event->acceptProposedAction();
    else
        QTableWidget::dragMoveEvent(event);
}

// A drop is taken and changes nothing: channels enter groups through the dialog.
void GroupManageTable::dropEvent(QDropEvent *event)
{
    if (event->mimeData()->hasFormat(QStringLiteral("Drag-text")))
        event->acceptProposedAction();
}
