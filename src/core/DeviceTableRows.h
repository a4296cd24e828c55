#pragma once
// What the bridge's device-table filler needs of the device management table:
// the device kind it lists and the two cell widgets of a row. The resource
// management page's table implements it and hands the cells out already wired
// to itself: only the table knows both the cells' and its own types.

class QWidget;

class DeviceTableRows
{
public:
    virtual ~DeviceTableRows() = default;
    // 0 when built, 1 encoders, 2 decoders.
    virtual int deviceKind() const = 0;
    // A check box whose text and index are the 1-based row number.
    virtual QWidget *createRowCheckBox(int row) = 0;
    // The Delete, Modify and Operate buttons made for the device id.
    virtual QWidget *createRowButtons(int deviceId) = 0;
};
