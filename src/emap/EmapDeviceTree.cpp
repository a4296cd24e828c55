#include "emap/EmapDeviceTree.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/DeviceTrees.h"
#include "core/TreeItemKey.h"

#include <QHeaderView>
#include <QMimeData>
#include <QTreeWidgetItemIterator>

namespace {

const QString kDragText = QStringLiteral("Drag-text");

} // namespace

EmapDeviceTree::EmapDeviceTree(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDragEnabled(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    m_refillTimer.setSingleShot(true);
    m_refillTimer.setInterval(0);
    connect(&m_refillTimer, &QTimer::timeout, this, &EmapDeviceTree::refillIfShown);
    refill();
    // The tree follows the model, as the device trees of the other areas do; a
    // thousand devices logging in or deleted at once cost one refill.
    CCommon *bridge = CCommon::Instance();
    connect(bridge, &CCommon::signalAddDevice, this, &EmapDeviceTree::scheduleRefill);
    connect(bridge, &CCommon::signalDeleteDevice, this, &EmapDeviceTree::scheduleRefill);
    connect(bridge, &CCommon::signalModifyDevice, this, &EmapDeviceTree::scheduleRefill);
    connect(bridge, &CCommon::deviceTableChanged, this, &EmapDeviceTree::scheduleRefill);
    // Filled before the devices log in, the channels follow each login, loss and stream.
    connect(bridge, &CCommon::signalDeviceNotice, this, &EmapDeviceTree::onDeviceNotice);
}

void EmapDeviceTree::onDeviceNotice(void *pointer)
{
    const auto *notice = static_cast<const DEVICENOTICE *>(pointer);
    if (!notice)
        return;
    int level = DeviceTrees::stateLevelOf(notice->type, notice->result, notice->subType);
    if (level == 0)
        return;
    int deviceId = notice->deviceId.toInt();
    CCommon::Instance()->refreshTreeState(this, &deviceId, notice->channel, &level);
}

void EmapDeviceTree::scheduleRefill()
{
    // A tree on a page the operator is not looking at walks no channels.
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    m_refillTimer.start();
}

void EmapDeviceTree::refillIfShown()
{
    if (isVisible())
        refill();
    else
        m_stale = true;
}

void EmapDeviceTree::showEvent(QShowEvent *event)
{
    QTreeWidget::showEvent(event);
    if (m_stale)
        refill();
}

void EmapDeviceTree::refill()
{
    m_refillTimer.stop();
    m_stale = false;
    CCommon::Instance()->fillGroupChannelTree(this, true, true, false);
    // Channels are what the map places: they, and nothing else, start a drag.
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if ((*it)->type() == DeviceTrees::ChannelItemType)
            (*it)->setFlags((*it)->flags() | Qt::ItemIsDragEnabled);
    }
    expandAll();
}

QStringList EmapDeviceTree::mimeTypes() const
{
    return {kDragText, QStringLiteral("text/plain")};
}

QMimeData *EmapDeviceTree::mimeData(const QList<QTreeWidgetItem *> items) const
{
    if (items.isEmpty())
        return nullptr;
    const QString key = items.first()->data(0, TreeItemKey::Role).toString();
    auto *mime = new QMimeData;
    mime->setData(kDragText, key.toUtf8());
    mime->setText(key);
    return mime;
}
