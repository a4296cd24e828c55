#pragma once
// The channel groups of the group page. Refills from the model are coalesced:
// a burst of device changes rebuilds the tree once.

#include "records/SharedRecords.h"

#include <QTimer>
#include <QTreeWidget>

class GroupManageTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit GroupManageTree(QWidget *parent = nullptr);

    // The group id of a group item; -1 for anything else.
    static int groupIdOf(const QTreeWidgetItem *item);
    void refill();
    void scheduleRefill();
    void addChannelToCurrentGroup(int channelId);
    void removeCurrentChannel();
    // The group Delete acts on: the current one, else the first; null in an empty tree.
    QTreeWidgetItem *groupToDelete() const { return targetGroupItem(); }
    // Deletes that group (model, store, item). False when the store refused;
    // then nothing changed. A group no longer in the tree is left alone.
    bool deleteGroup(int groupId);

signals:
    void groupNumChanged();
    void itemDataSignal(QTreeWidgetItem *item, int column);
    void moveRightSignal(QString key);
    void moveLeftChannelSuccess(int channelId);
    void signalDelGroup(int groupId);
    void signalModifyChannel(int channelId);
    void selectGroupItem(int groupId);
    void doubleClickedGroupItem(int groupId);

public slots:
    void deviceTableChangedSlot();
    void addGroupSlot(GROUP group);
    void refreshTreeSlot() {}
    void itemClickedSlot(QTreeWidgetItem *item, int column);
    void itemDoubleClickedSlot(QTreeWidgetItem *item, int column);
    void itemPressedSlot(QTreeWidgetItem *item, int column);
    // False when the store refused; then nothing changed.
    bool delGroupSlot();
    void dragChannelSlot(const QString &key) { Q_UNUSED(key); }
    void signalAddDeviceSlot(DEVICE device);
    void signalDeleteDeviceSlot(int deviceId);
    void moveLeftSignalSlot(const QString &channelIdText);

protected:
    // A press remembers the key of the item under the pointer. A move with the
    // left button held, past the start-drag distance, drags that key (as text and
    // as "Drag-text", like every tree of devices) and does nothing else: it
    // neither extends the selection nor moves the current group, so the group
    // pressed stays the one shown and the one Delete takes.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QTreeWidgetItem *targetGroupItem() const;
    QTreeWidgetItem *channelItem(const CHANNEL &channel) const;

    QTimer m_refillTimer;
    // The pressed item's key until the drag starts or the button is released.
    QString m_dragText;
    QPoint m_pressPosition;
};
