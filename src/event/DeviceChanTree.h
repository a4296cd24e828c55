#pragma once
// The devices of the device store under one "root" item, for the event
// search panel's device searches. Device additions, deletions and changes
// rebuild it once per event-loop turn, however many arrive; while it is not
// shown they only mark it out of date, and it rebuilds when next shown.

#include <QMetaType>
#include <QTreeWidget>

#include "records/SharedRecords.h"
class QTimer;

struct DeviceNode
{
    int kind = -1; // 1 for a device
    int deviceId = 0;
    int reserved = 0;
};
Q_DECLARE_METATYPE(DeviceNode)

class DeviceChanTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit DeviceChanTree(QWidget *parent = nullptr);

    void initDeviceTree();
    // The current item's node; all zero for none or for "root".
    void getSelectedNode(DeviceNode *out) const;
    void resetSelection();
    // Removes every item; each item holds its node by value, so nothing is left behind.
    void clearTree();
    void scheduleRebuild();
    bool isStale() const { return m_stale; }

public slots:
    void onClickedItem(QTreeWidgetItem *item, int column);
    void onSlotAddDevice(DEVICE device);
    void onSlotDeleteDevice(int deviceId);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuildIfShown();

    QTimer *m_rebuild = nullptr;
    bool m_stale = false;
};
