#pragma once
// What the bridge's device-table filler needs of the device management table:
// the device kind it lists and the two cell widgets of a row. The resource
// management page's table implements it; the filler connects the cells to the
// table's slots selectItemListSlot(int,bool), deleteSelectRow(int),
// modifySelectRow(int) and ivsc(int).

class QWidget;

class DeviceTableRows
{
public:
    virtual ~DeviceTableRows() = default;
    // 0 when built, 1 encoders, 2 decoders.
    virtual int deviceKind() const = 0;
    // A check box whose text and index are the 1-based row number, with a
    // signal stateChanged(int,bool).
    virtual QWidget *createRowCheckBox(int row) = 0;
    // The Delete, Modify and Operate buttons made for the device id, with signals
    // deleteClicked(int), modifyClicked(int) and operatordevice(int).
    virtual QWidget *createRowButtons(int deviceId) = 0;
};
