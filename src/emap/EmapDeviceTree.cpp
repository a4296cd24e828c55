#include "emap/EmapDeviceTree.h"

#include "core/CCommon.h"
#include "core/TreeItemKey.h"

#include <QHeaderView>
#include <QMimeData>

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
    refill();
    // The tree follows the model, as the device trees of the other areas do.
    CCommon *bridge = CCommon::Instance();
    connect(bridge, &CCommon::signalAddDevice, this, &EmapDeviceTree::refill);
    connect(bridge, &CCommon::signalDeleteDevice, this, &EmapDeviceTree::refill);
    connect(bridge, &CCommon::signalModifyDevice, this, &EmapDeviceTree::refill);
    connect(bridge, &CCommon::deviceTableChanged, this, &EmapDeviceTree::refill);
}

void EmapDeviceTree::refill()
{
    CCommon::Instance()->fillGroupChannelTree(this, true, true, false);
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
