/*
 * Lists the decoders as a flat tree whose items can be dragged, each labelled with the screen it
 * is bound to. fill creates the items once and stores key and plain name in data roles;
 * showBoundScreens then derives text, tooltip and colour from those roles and the current
 * bindings. It runs again whenever the bindings or the language change. A left press remembers an
 * item, and the next move with a button down drags it.
 */
#include "tvwall/DecodingTree.h"

#include "core/CCommon.h"
#include "tvwall/TvWallManage.h"
#include "widgets/TreeBranchLook.h"

#include <QDrag>
#include <QEvent>
#include <QMimeData>
#include <QMouseEvent>

DecodingTree::DecodingTree(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("QTreeView{background:#edf1f7;color:#000000;border:1px solid #c7d5e0;}")
                  + TreeBranchLook::branches()
                  + QStringLiteral("QTreeView::item:hover{background-color:rgb(229,229,229);}"
                                   "QTreeView::item:selected{background-color:rgb(225,255,225);color:#000000;}"));
    // The items must exist before showBoundScreens, which only updates the ones it finds.
    fill();
    showBoundScreens();
    connect(TvWallManage::Instance(), &TvWallManage::signalCurrentDecodingsChanged, this,
            &DecodingTree::showBoundScreens);
}

QString DecodingTree::itemKey(int deviceId, int channel)
{
    // Device 12 with channel 4 gives 0000120000040. The padding keeps the device id in the first
    // six characters, where showBoundScreens reads it back, so an id must not exceed six digits.
    return QStringLiteral("%1%2").arg(deviceId, 6, 10, QLatin1Char('0')).arg(channel, 6, 10, QLatin1Char('0'))
           + QLatin1Char('0');
}

namespace {

const int kNameRole = DecodingTree::KeyRole + 1;
const int kScreenRole = DecodingTree::KeyRole + 2;

} // namespace

int DecodingTree::boundScreen(const QTreeWidgetItem *item)
{
    // A null item gives -1, the same answer as an unbound decoder.
    return item ? item->data(0, kScreenRole).toInt() : -1;
}

void DecodingTree::fill()
{
    QList<DEVICE> decoders;
    CCommon::Instance()->getDecoderList(decoders);
    for (const DEVICE &decoder : qAsConst(decoders)) {
        auto *top = new QTreeWidgetItem(this);
        top->setIcon(0, QIcon(QStringLiteral(":/deviceTree/device_dvr")));
        top->setData(0, KeyRole, itemKey(decoder.deviceId, decoder.vedioInNum));
        // The plain name is kept apart because the item's text may carry the screen number.
        top->setData(0, kNameRole, decoder.name);
    }
}

void DecodingTree::showBoundScreens()
{
    QList<DECODINGDATA> bindings;
    TvWallManage::Instance()->GetCurrentDecodings(bindings);
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = topLevelItem(i);
        const int deviceId = item->data(0, KeyRole).toString().left(6).toInt();
        const QString name = item->data(0, kNameRole).toString();
        // -1 stands for unbound; if a device has several bindings, the first in the list is shown.
        int screen = -1;
        for (const DECODINGDATA &binding : qAsConst(bindings)) {
            if (binding.deviceid == deviceId) {
                screen = binding.screen;
                break;
            }
        }
        item->setData(0, kScreenRole, screen);
        if (screen < 0) {
            item->setText(0, name);
            item->setToolTip(0, name);
            // An empty brush brings back the default colour after a binding has ended.
            item->setForeground(0, QBrush());
        } else {
            item->setText(0, tr("%1 (screen %2)").arg(name).arg(screen));
            item->setToolTip(0, tr("%1 is bound to screen %2").arg(name).arg(screen));
            item->setForeground(0, QColor(0x6b, 0x6b, 0x6b));
        }
    }
}

QMimeData *DecodingTree::dragData(const QTreeWidgetItem *item) const
{
    auto *mime = new QMimeData;
    // The drag carries the stored name, not the label with its screen number. The caller takes
    // ownership of the returned object; mouseMoveEvent hands it to the QDrag.
    mime->setText(item->data(0, kNameRole).toString());
    mime->setData(QStringLiteral("Decode-text"), item->data(0, KeyRole).toString().toUtf8());
    return mime;
}

void DecodingTree::changeEvent(QEvent *event)
{
    // The labels contain translated text, so they are built again in the new language.
    if (event->type() == QEvent::LanguageChange)
        showBoundScreens();
    QTreeWidget::changeEvent(event);
}

void DecodingTree::mousePressEvent(QMouseEvent *event)
{
    // A press on empty space stores null, and then no drag starts.
    if (event->button() == Qt::LeftButton)
        m_pressed = itemAt(event->pos());
    QTreeWidget::mousePressEvent(event);
}

void DecodingTree::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() != Qt::NoButton && m_pressed) {
        QTreeWidgetItem *item = m_pressed;
        // Cleared before exec, which runs until the drop, so that one press starts only one drag.
        m_pressed = nullptr;
        auto *drag = new QDrag(this);
        drag->setMimeData(dragData(item));
        drag->exec(Qt::MoveAction);
    }
    QTreeWidget::mouseMoveEvent(event);
}
