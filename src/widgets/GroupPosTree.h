#pragma once
// The checkable tree of channel groups and their channels with which search panels
// and plan pages pick channels. The model builds the items; the tree keeps the ticks
// consistent (a ticked group ticks everything below it, groups show the state of
// all their descendants) and answers which channels are ticked.

#include "records/SharedRecords.h"
#include "widgets/PosNodeData.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>

class GroupTreeBuilder;

class GroupPosTree : public QTreeWidget
{
    Q_OBJECT
public:
    enum ItemKind { GroupItem = 0, ChannelItem = 2 };

    explicit GroupPosTree(QWidget *parent = nullptr);

    // The model side that fills and edits the items: the bridge when one exists
    // at construction (the tree then also follows its signals); without one the
    // tree only works on the items its owner puts in.
    void setTreeBuilder(GroupTreeBuilder *builder);

    void initTree(bool checkable, int kind);
    bool isCheckable() const { return m_checkable; }
    void setEmitSelection(bool on);
    void getNodeData(PosNodeData *out, QTreeWidgetItem *item);
    int getCheckedChannelCount();
    void getCheckedChannels(QList<QPair<int, int>> &out);
    void clearChecks();
    bool isStale() const { return m_stale; }

    // The keys of the ticked items (groups and channels), in tree order.
    QList<QString> checkedKeys() const;

    // A device notice as the tree reads it (type, result, alarm sub type, device id
    // as decimal text, 1-based channel).
    void handleDeviceNotice(int type, int result, int subType, const QString &deviceId, int channel);

public slots:
    // A DEVICENOTICE of the bridge's notice signal.
    void ReceiveNotice(void *p);
    void onSlotAddDevice(DEVICE device);
    void onSlotDeleteDevice(int deviceId);
    void onSlotAddGroup(GROUP group);
    void onSlotDeleteGroup(int groupId);
    void onSlotModifyChannel(int channelId);
    void onSlotUpdateTreeStatus();
    // Refills the tree once the event loop runs again; while the tree is not
    // shown it only notes that it is out of date and refills when next shown.
    void scheduleRefill();
    void onSlotOfflineDevice(int devId);
    void onClickedItem(QTreeWidgetItem *item, int column);
    void updateParentItem(QTreeWidgetItem *item);

signals:
    void itemOrgNodeChanged(int orgid);
    void itemDevNodeChanged(int devid);
    void itemChanNodeChanged(int chanid);
    void treeItemChanged(int type, int index);
    void signalRemoveDevice(int devId);
    void signalRemoveGroup(int groupId);
    void signalDeviceOffline(int devId);
    void signalItemWasSelect(QList<QString> bindData);
    void signalItemCancelSelect(QList<QString> bindData);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refillIfShown();
    // Ticks again the items of these keys, after a refill.
    void restoreTicks(const QSet<QString> &keys);

    GroupTreeBuilder *m_builder = nullptr;
    bool m_checkable = false;
    bool m_emitSelection = false;
    // Model-wide changes refill the tree once per turn of the event loop.
    QTimer m_refillTimer;
    bool m_stale = false;
};
