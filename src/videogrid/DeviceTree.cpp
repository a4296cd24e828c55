/*
 * Turns presses, double clicks, drags and the context menu on the tree into requests for the
 * owner, and carries core changes into the items. CCommon builds and edits the items; the device
 * and channel numbers are read from the text key an item holds under TreeItemKey::Role. A changed
 * device table leads to a full rebuild, through a timer or when the tree is next shown, while
 * single additions, removals and channel changes edit the tree in place. A rebuild replaces the
 * items, so whatever must outlast it is kept as keys and numbers.
 */
#include "videogrid/DeviceTree.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/DeviceTrees.h"
#include "core/GlobalDataCenter.h"
#include "core/TreeItemKey.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

const char kTreeSheet[] =
    "QTreeView::branch:has-siblings:!adjoins-item {border-image: url(:/deviceTree/vline) 0;}"
    "QTreeView::branch:has-siblings:adjoins-item {border-image: url(:/deviceTree/more) 0;}"
    "QTreeView::branch:!has-children:!has-siblings:adjoins-item{border-image: url(:/deviceTree/end) 0;}"
    "QTreeView::branch:has-children:!has-siblings:closed,"
    "QTreeView::branch:closed:has-children:has-siblings {border-image: none;image:url(:/deviceTree/closed);}"
    "QTreeView::branch:open:has-children:!has-siblings,"
    "QTreeView::branch:open:has-children:has-siblings{border-image: none;image: url(:/deviceTree/open);width:320}"
    "QTreeView::item:hover{background-color:rgb(229,229,229);}"
    // A dark name on the pale selection: the palette's white would hardly show on it.
    "QTreeView::item:selected{background-color:rgb(225,255,225);color:#000000;}";

// The scroll bar look of the checkable group tree.
const char kScrollSheet[] =
    "QScrollBar{ background:transparent; width: 15px; }"
    "QScrollBar::handle{ background:#cbcbcb; border:2px solid transparent; border-radius:2px; }"
    "QScrollBar::handle:hover{ background:#cbcbcb; }";

const char kMenuSheet[] = "QMenu{background-color:white;border-style:hidden;}"
                          "QMenu::item:selected{background:rgba(100, 100, 100, 150);}"
                          "QMenu::icon:checked{border-style:hidden;background:#d5e0ea;}";

// Takes null, so an itemAt() result over empty space can go straight in and gives an empty key.
QString keyOf(const QTreeWidgetItem *item) { return item ? item->data(0, TreeItemKey::Role).toString() : QString(); }

// The struct is read only when getChannel reports success; a channel the model lacks gives 0.
int waynumOf(int channelId)
{
    CHANNEL channel;
    return CCommon::Instance()->getChannel(&channel, channelId) ? channel.waynum : 0;
}

} // namespace

DeviceTree::DeviceTree(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(3);
    setColumnWidth(0, 130);
    setColumnWidth(1, 20);
    setColumnWidth(2, 20);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setStyleSheet(QLatin1String(kTreeSheet));
    verticalScrollBar()->setStyleSheet(QLatin1String(kScrollSheet));

    m_menu.setFixedWidth(170);
    m_menu.setStyleSheet(QLatin1String(kMenuSheet));
    QAction *subStream = m_menu.addAction(QIcon(QStringLiteral(":/contextMenu/switch")), tr("Play by Sub Stream"));

    // A zero interval fires once control is back in the event loop, and start() on a running timer
    // only restarts it, so a burst of calls ends in one timeout.
    m_refilterTimer.setSingleShot(true);
    m_refilterTimer.setInterval(0);
    m_rebuildTimer.setSingleShot(true);
    m_rebuildTimer.setInterval(0);
    connect(&m_refilterTimer, &QTimer::timeout, this, &DeviceTree::applyFilter);
    connect(&m_rebuildTimer, &QTimer::timeout, this, &DeviceTree::rebuildIfShown);

    CCommon *bridge = CCommon::Instance();
    bridge->fillGroupChannelTree(this, true, true, false);

    connect(this, &QTreeWidget::itemDoubleClicked, this, &DeviceTree::doubleClickedItemProc);
    connect(this, &QTreeWidget::itemPressed, this, &DeviceTree::setId);
    connect(this, &DeviceTree::wasSelected, this, &DeviceTree::wasSelectedSlot, Qt::QueuedConnection);
    connect(bridge, &CCommon::deviceTableChanged, this, &DeviceTree::deviceTableChangedSlot, Qt::QueuedConnection);
    // Not forced to be queued like its neighbours: the signal carries a bare pointer, and
    // ReceiveNotice takes its own reference only once it runs.
    connect(bridge, &CCommon::signalDeviceNotice, this, &DeviceTree::ReceiveNotice);
    connect(bridge, &CCommon::signalDeleteDevice, this, &DeviceTree::signalDeleteDeviceSlot, Qt::QueuedConnection);
    connect(bridge, &CCommon::signalAddDevice, this, &DeviceTree::signalAddDeviceSlot, Qt::QueuedConnection);
    connect(bridge, &CCommon::signalAddGroup, this, &DeviceTree::signalAddGroupSlot, Qt::QueuedConnection);
    connect(bridge, &CCommon::signalDeleteGroup, this, &DeviceTree::signalDeleteGroupSlot, Qt::QueuedConnection);
    connect(bridge, &CCommon::signalModifyChannel, this, &DeviceTree::signalModifyChannelSlot,
            Qt::QueuedConnection);
    connect(this, &DeviceTree::isPlayingMsg, this, &DeviceTree::changeSelectStatus, Qt::QueuedConnection);
    connect(this, &QWidget::customContextMenuRequested, this, &DeviceTree::customContextMenuRequestedSlot);
    connect(subStream, &QAction::triggered, this, &DeviceTree::AuxiliaryStreamSlot);

    bridge->addTreeView(this);
}

DeviceTree::~DeviceTree()
{
    // At shutdown the singleton may go before this widget; then there is no registration left to
    // undo.
    if (CCommon::hasInstance())
        CCommon::Instance()->removeTreeView(this);
}

void DeviceTree::setStateIcons(bool on)
{
    m_stateIcons = on;
    rebuild();
}

void DeviceTree::setSearchText(bool active, const QString &key)
{
    m_searchActive = active;
    m_searchKey = key;
}

PLAYDATA DeviceTree::playDataFor(const QString &channelKey, int stream, int wndIndex)
{
    PLAYDATA play;
    play.stream = stream;
    play.deviceId = QString::number(TreeItemKey::firstNumber(channelKey));
    CHANNEL channel;
    if (CCommon::Instance()->getChannel(&channel, TreeItemKey::secondNumber(channelKey))) {
        play.channelId = channel.channelId;
        play.waynum = channel.waynum;
    }
    play.wndIndex = wndIndex;
    return play;
}

// Writes the fallback into m_selectedWindow as well, so selectedWindow() reports 1 after such a
// request until wasSelectedSlot brings another number.
int DeviceTree::windowForRequest()
{
    // Before the grid reported a window, the request goes to window 1.
    if (m_selectedWindow == 0)
        m_selectedWindow = 1;
    return m_selectedWindow;
}

// ---- Operator input

void DeviceTree::doubleClickedItemProc(QTreeWidgetItem *item, int)
{
    if (!item || item->type() != DeviceTrees::ChannelItemType)
        return;
    // Starts at 0 so that a profile left unwritten means stream 0. Only profile 1 picks stream 1;
    // a profile of 2, for example, gives stream 0.
    int profile = 0;
    GlobalDataCenter::instance()->getPlayProfile(profile);
    const int stream = profile == 1 ? 1 : 0;
    emit play(playDataFor(keyOf(item), stream, windowForRequest()));
}

// Connected to itemPressed, so it runs inside the base class's mousePressEvent. Groups are
// remembered for a drag too, but selectChannel goes out only when the channel differs from the
// last one pressed: pressing channel 5, a group, channel 5 and channel 8 emits for the first 5 and
// for 8.
void DeviceTree::setId(QTreeWidgetItem *item, int)
{
    if (!item)
        return;
    m_pressedItem = item;
    m_pressedKey = keyOf(item);
    if (item->type() != DeviceTrees::ChannelItemType)
        return;
    const int channelId = TreeItemKey::secondNumber(m_pressedKey);
    if (channelId == m_lastPressedChannel)
        return;
    m_lastPressedChannel = channelId;
    emit selectChannel(m_pressedKey);
}

void DeviceTree::mousePressEvent(QMouseEvent *event)
{
    m_pressPoint = event->pos();
    QTreeWidget::mousePressEvent(event);
}

void DeviceTree::mouseMoveEvent(QMouseEvent *event)
{
    // Exactly the left button, moved past the start distance: a jitter inside
    // a double click must not start a drag that swallows the double click.
    if (!m_pressedItem || event->buttons() != Qt::LeftButton
        || (event->pos() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    // Key and image are taken now because the drag runs its own event loop, in which a rebuild can
    // delete the item. Clearing the pointer first also keeps further moves from starting a second
    // drag.
    const QString key = keyOf(m_pressedItem);
    const QPixmap image = dragImage(m_pressedItem);
    m_pressedItem = nullptr;
    dragItem(key, image);
}

// Ends the chance of a drag. The base handler is not called, so a release emits no itemClicked;
// the tree works from itemPressed and itemDoubleClicked instead.
void DeviceTree::mouseReleaseEvent(QMouseEvent *)
{
    m_pressedItem = nullptr;
}

// Draws a 16 px icon, a 6 px gap and the first column's text, so an 80 px text gives a 102 by 16
// image. The text starts at x = 22 even when no icon is drawn.
QPixmap DeviceTree::dragImage(const QTreeWidgetItem *item) const
{
    const QString text = item->text(0);
    const int textWidth = QFontMetrics(QApplication::font()).horizontalAdvance(text);
    QPixmap image(16 + 6 + textWidth, 16);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QIcon icon = item->icon(0);
    const int kind = TreeItemKey::kind(keyOf(item));
    if ((kind == TreeItemKey::Group || kind == TreeItemKey::Channel) && !icon.isNull())
        painter.drawPixmap(0, 0, icon.pixmap(16, 16));
    painter.setFont(QApplication::font());
    painter.setPen(QColor(QStringLiteral("#333333")));
    painter.drawText(QRect(22, 0, textWidth, 16), Qt::AlignVCenter, text);
    return image;
}

// The key travels twice, as plain text and as UTF-8 under Drag-text. exec() returns only when the
// drag has ended; the drag owns the mime data, and Qt deletes the drag object itself.
void DeviceTree::dragItem(const QString &key, const QPixmap &image)
{
    auto *data = new QMimeData;
    data->setText(key);
    data->setData(QStringLiteral("Drag-text"), key.toUtf8());
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(image);
    drag->exec(Qt::MoveAction);
}

void DeviceTree::customContextMenuRequestedSlot(const QPoint &pos)
{
    if (m_treeType == 5)
        return;
    const QString key = keyOf(itemAt(pos));
    if (TreeItemKey::kind(key) != TreeItemKey::Channel)
        return;
    // popup() returns at once, and AuxiliaryStreamSlot runs only when the entry is chosen. Numbers
    // are kept rather than the item, which a rebuild may have deleted by then.
    m_menuDeviceId = TreeItemKey::firstNumber(key);
    m_menuChannelId = TreeItemKey::secondNumber(key);
    m_menuWaynum = waynumOf(m_menuChannelId);
    m_menu.popup(QCursor::pos());
}

// Asks for stream 1 whatever the play profile says, unlike a double click, and uses the channel
// number read when the menu opened.
void DeviceTree::AuxiliaryStreamSlot()
{
    PLAYDATA play;
    play.deviceId = QString::number(m_menuDeviceId);
    play.channelId = m_menuChannelId;
    play.stream = 1;
    play.waynum = m_menuWaynum;
    play.wndIndex = windowForRequest();
    emit rightKeyPlay(play);
}

// ---- Notices and model changes

void DeviceTree::ReceiveNotice(void *p)
{
    auto *notice = static_cast<DEVICENOTICE *>(p);
    if (!notice)
        return;
    // Holds the notice while its fields are read; a return added between here and Release() would
    // leave the reference behind.
    notice->AddRef();
    int deviceId = notice->deviceId.toInt();
    int level = DeviceTrees::stateLevelOf(notice->type, notice->result, notice->subType);
    if (level != 0 && m_stateIcons)
        CCommon::Instance()->refreshTreeState(this, &deviceId, notice->channel, &level);
    if (notice->type == 401 || notice->type == 402)
        scheduleRefilter();
    notice->Release();
}

void DeviceTree::deviceTableChangedSlot()
{
    // The trees of the monitors the operator is not looking at walk no
    // channels: a thousand first logins change the model many times over.
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    m_rebuildTimer.start();
}

// Visibility is tested again because the tree may have been hidden between the start of the timer
// and its timeout.
void DeviceTree::rebuildIfShown()
{
    if (isVisible())
        rebuild();
    else
        m_stale = true;
}

void DeviceTree::showEvent(QShowEvent *event)
{
    QTreeWidget::showEvent(event);
    if (m_stale)
        rebuild();
}

void DeviceTree::rebuild()
{
    m_rebuildTimer.stop();
    m_stale = false;
    // The pressed item goes with the old items.
    m_pressedItem = nullptr;
    CCommon::Instance()->fillGroupChannelTree(this, m_stateIcons, true, false);
    // New items are all shown; only a search has anything to hide.
    if (m_searchActive)
        applyFilter();
}

void DeviceTree::signalAddDeviceSlot(DEVICE device)
{
    CCommon *bridge = CCommon::Instance();
    GROUP group;
    if (bridge->getGroup(&group, device.myGroup))
        bridge->addGroupToTree(this, group.groupId, false, false);
    scheduleRefilter();
}

void DeviceTree::signalAddGroupSlot(GROUP group)
{
    CCommon *bridge = CCommon::Instance();
    // An empty group gets no branch; signalAddDeviceSlot adds it when a device in it arrives.
    if (bridge->isGroupEmpty(group.groupId))
        return;
    bridge->addGroupToTree(this, group.groupId, false, false);
    scheduleRefilter();
}

void DeviceTree::signalDeleteDeviceSlot(int deviceId)
{
    // Cleared before the removal, which may delete the pressed item; the next mouse move would
    // otherwise read it.
    m_pressedItem = nullptr;
    CCommon::Instance()->removeDeviceFromTree(this, deviceId);
}

void DeviceTree::signalDeleteGroupSlot(int groupId)
{
    m_pressedItem = nullptr;
    CCommon::Instance()->removeGroupFromTree(this, groupId);
}

void DeviceTree::signalModifyChannelSlot(int channelId)
{
    CCommon::Instance()->ModifyChannelParent(this, channelId);
    scheduleRefilter();
}

void DeviceTree::changeSelectStatus(int channelId)
{
    CCommon::Instance()->selectChannelItem(this, channelId);
}

// Both callers ask for it only with a search on, so the branch that shows all items serves a
// search switched off while the refilter timer was waiting.
void DeviceTree::applyFilter()
{
    if (m_searchActive)
        CCommon::Instance()->filterTree(this, m_searchKey);
    else
        CCommon::Instance()->showAllTreeItems(this);
}
