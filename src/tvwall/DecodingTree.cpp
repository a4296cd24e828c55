#include "tvwall/DecodingTree.h"

#include "core/CCommon.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

DecodingTree::DecodingTree(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral(
        "QTreeView{background:#edf1f7;color:#000000;border:1px solid #c7d5e0;}"
        "QTreeView::branch:has-siblings:!adjoins-item{border-image:url(:/deviceTree/vline) 0;}"
        "QTreeView::branch:has-siblings:adjoins-item{border-image:url(:/deviceTree/more) 0;}"
        "QTreeView::branch:!has-children:!has-siblings:adjoins-item{border-image:url(:/deviceTree/end) 0;}"
        "QTreeView::branch:has-children:!has-siblings:closed,QTreeView::branch:closed:has-children:has-siblings"
        "{border-image:none;image:url(:/deviceTree/closed);}"
        "QTreeView::branch:open:has-children:!has-siblings,QTreeView::branch:open:has-children:has-siblings"
        "{border-image:none;image:url(:/deviceTree/open);}"
        "QTreeView::item:hover{background-color:rgb(229,229,229);}"
        "QTreeView::item:selected{background-color:rgb(225,255,225);color:#000000;}"));
    fill();
}

QString DecodingTree::itemKey(int deviceId, int channel)
{
    return QStringLiteral("%1%2").arg(deviceId, 6, 10, QLatin1Char('0')).arg(channel, 6, 10, QLatin1Char('0'))
           + QLatin1Char('0');
}

void DecodingTree::fill()
{
    QList<DEVICE> decoders;
    CCommon::Instance()->getDecoderList(decoders);
    for (const DEVICE &decoder : qAsConst(decoders)) {
        auto *top = new QTreeWidgetItem(this);
        top->setText(0, decoder.name);
        top->setToolTip(0, decoder.name);
        top->setIcon(0, QIcon(QStringLiteral(":/deviceTree/device_dvr")));
        top->setData(0, KeyRole, itemKey(decoder.deviceId, decoder.vedioInNum));
        for (int n = 1; n <= decoder.vedioInNum; ++n) {
            auto *channel = new QTreeWidgetItem(top);
            const QString text = decoder.name + QLatin1Char('-') + QString::number(n);
            channel->setText(0, text);
            channel->setToolTip(0, text);
            channel->setIcon(0, QIcon(QStringLiteral(":/deviceTree/channel")));
            channel->setData(0, KeyRole, itemKey(decoder.deviceId, n));
        }
    }
}

QMimeData *DecodingTree::dragData(const QTreeWidgetItem *item) const
{
    auto *mime = new QMimeData;
    mime->setText(item->text(0));
    mime->setData(QStringLiteral("Decode-text"), item->data(0, KeyRole).toString().toUtf8());
    return mime;
}

void DecodingTree::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = itemAt(event->pos());
    QTreeWidget::mousePressEvent(event);
}

void DecodingTree::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() != Qt::NoButton && m_pressed) {
        QTreeWidgetItem *item = m_pressed;
        m_pressed = nullptr;
        auto *drag = new QDrag(this);
        drag->setMimeData(dragData(item));
        drag->exec(Qt::MoveAction);
    }
    QTreeWidget::mouseMoveEvent(event);
}
