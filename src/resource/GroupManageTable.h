/*
 * Declares a table that remembers which group it shows and which channel is current, and can
 * rebuild itself from the first alone. Moves run in two steps: moveLeftSignal asks for one, and
 * moveLeftChannelSuccessSlot takes the row out afterwards.
 */
#pragma once
// The channels bound to the group the page shows. Refills are coalesced.

#include "records/SharedRecords.h"

#include <QTableWidget>
#include <QTimer>

class GroupManageTable : public QTableWidget
{
    Q_OBJECT
public:
    explicit GroupManageTable(QWidget *parent = nullptr);

    void showGroup(int groupId);
    int shownGroup() const { return m_group; }
    int currentChannelId() const { return m_currentChannelId; }
    // Also makes that row's channel the current one, or -1 in an empty table. The result is 0 in
    // both cases.
    int selectFirstRow();
    void renumberRows();

signals:
    void dragChannel(QString key);
    void moveRightSignal(QString key);
    void moveLeftSignal(QString channelIdText);

public slots:
    void initTable();
    void itemPressedSlot(QTableWidgetItem *item);
    void moveRightSignalSlot(const QString &key);
    void moveLeftSelectedChannel();
    void moveLeftChannelSuccessSlot(int channelId);
    void signalAddDeviceSlot(DEVICE device);
    void signalDeleteDeviceSlot(int deviceId);
    void signalDeleteGroupSlot(int groupId) { Q_UNUSED(groupId); }
    void receiceDeviceSlot(void *notice);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void appendRow(int deviceId, int channelId, const QString &deviceName, const QString &channelName);
    void writeRow(int row, int deviceId, int channelId, const QString &deviceName, const QString &channelName);
    int channelOfRow(int row) const;
    void setHeaderLabels();

    // The group that the next timed refill shows again; showGroup sets it.
    int m_group = 1;
    // -1 while no channel is chosen. showGroup leaves it alone, so it may name a channel that is
    // no longer listed.
    int m_currentChannelId = -1;
    QTimer m_refillTimer;
};
