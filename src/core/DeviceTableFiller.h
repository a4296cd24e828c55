#pragma once
// Fills the device management table: one row per device of the kind the table
// lists (see DeviceTableRows), with its address, name, kind, inputs, port and
// login state; a table that is no DeviceTableRows lists the devices of kind 0.

#include <QString>

#include <functional>

class DeviceModel;
class QTableWidget;

namespace DeviceTableFiller {

// deviceState: the library's state of a device (1 online).
void fillDeviceTable(QTableWidget *table, DeviceModel &model,
                     const std::function<int(const QString &deviceId)> &deviceState);

} // namespace DeviceTableFiller
