#pragma once
// The table of added devices on the device management page. The bridge fills its
// rows (one per device of the kind the table lists); the table keeps which rows
// are ticked and passes the row buttons on.

#include "core/DeviceTableRows.h"

#include <QList>
#include <QTableWidget>

class ManageDeviceTable : public QTableWidget, public DeviceTableRows
{
    Q_OBJECT
public:
    explicit ManageDeviceTable(QWidget *parent = nullptr);

    // 0 until the page sets it, 1 encoders, 2 decoders.
    int deviceType() const { return m_deviceType; }
    void setDeviceType(int type) { m_deviceType = type; }
    int selectedCount() const { return m_selectedIds.size(); }
    QList<int> selectedIds() const { return m_selectedIds; }

    int deviceKind() const override { return m_deviceType; }
    QWidget *createRowCheckBox(int row) override;
    QWidget *createRowButtons(int deviceId) override;

signals:
    void modify(int deviceId);
    void deleteRequested(int deviceId);
    void operateRequested(int deviceId);

public slots:
    void selectItemListSlot(int index, bool checked);
    void deleteSelectRow(int deviceId);
    void modifySelectRow(int deviceId);
    void ivsc(int deviceid);

private:
    int m_deviceType = 0;
    QList<int> m_selectedIds;
};
