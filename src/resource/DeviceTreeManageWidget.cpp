/*
 * Lets the user drag a tree item out with its icon and text as the picture. A press stores the
 * item, a mouse move with the left button down turns it into a drag, and the release or the end of
 * the drag forgets it. The stored item is shared between these handlers under m_lock.
 */
#include "resource/DeviceTreeManageWidget.h"

#include "core/TreeItemKey.h"
#include "widgets/TreeBranchLook.h"

#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

DeviceTreeManageWidget::DeviceTreeManageWidget(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setColumnWidth(0, 200);
    header()->hide();
    setRootIsDecorated(true);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setStyleSheet(TreeBranchLook::branches());
    connect(this, &QTreeWidget::itemPressed, this, &DeviceTreeManageWidget::itemPressedSlot);
}

void DeviceTreeManageWidget::setSearchText(bool searching, const QString &word)
{
    m_searching = searching;
    m_searchWord = word;
}

void DeviceTreeManageWidget::itemPressedSlot(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column);
    QMutexLocker locker(&m_lock);
    m_pressed = item;
    m_pressedKey = item ? item->data(0, TreeItemKey::Role).toString() : QString();
}

void DeviceTreeManageWidget::forgetPressed()
{
    QMutexLocker locker(&m_lock);
    m_pressed = nullptr;
    m_pressedKey.clear();
}

QMimeData *DeviceTreeManageWidget::dragData(const QTreeWidgetItem *item)
{
    // item must not be null. The caller owns the returned object until it hands it to a drag.
    const QString key = item->data(0, TreeItemKey::Role).toString();
    auto *data = new QMimeData;
    data->setText(key);
    data->setData(QStringLiteral("Drag-text"), key.toUtf8());
    return data;
}

void DeviceTreeManageWidget::mouseMoveEvent(QMouseEvent *event)
{
    QTreeWidgetItem *item = nullptr;
    {
        // The lock covers only this copy. drag->exec below runs its own event loop and
        // forgetPressed locks again, so holding the non-recursive mutex any longer could block
        // this thread for good.
        QMutexLocker locker(&m_lock);
        item = m_pressed;
    }
    // Left must be the only button down; left and right together go to the base class.
    if (event->buttons() != Qt::LeftButton || !item) {
        QTreeWidget::mouseMoveEvent(event);
        return;
    }
    // The picture: the item's icon and, 6 pixels on, its text.
    const QString text = item->text(0);
    const int textWidth = fontMetrics().horizontalAdvance(text);
    QPixmap picture(16 + 6 + textWidth, qMax(16, fontMetrics().height()));
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        // The icon is centred in height: in a picture 20 pixels high it starts at 2. The text
        // starts at 22, which is 16 for the icon plus the gap of 6.
        item->icon(0).paint(&painter, QRect(0, (picture.height() - 16) / 2, 16, 16));
        painter.setPen(QColor(QStringLiteral("#333333")));
        painter.drawText(QRect(22, 0, textWidth, picture.height()), Qt::AlignVCenter, text);
    }
    auto *drag = new QDrag(this);
    drag->setMimeData(dragData(item));
    drag->setPixmap(picture);
    drag->exec(Qt::MoveAction);
    // The drag can swallow the mouse release, so the item is forgotten here too; otherwise the
    // next move could start another drag.
    forgetPressed();
}

void DeviceTreeManageWidget::mouseReleaseEvent(QMouseEvent *event)
{
    forgetPressed();
    QTreeWidget::mouseReleaseEvent(event);
}
