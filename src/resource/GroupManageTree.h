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

private:
    QTreeWidgetItem *targetGroupItem() const;
    QTreeWidgetItem *channelItem(const CHANNEL &channel) const;

    QTimer m_refillTimer;
};
