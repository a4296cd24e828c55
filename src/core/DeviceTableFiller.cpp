/*
 * Rebuilds the table from a snapshot of the model's devices, keeping those whose style equals the
 * kind the table lists. Text cells come from the device record, the login text from the
 * deviceState callback together with the record's status. A table that also implements
 * DeviceTableRows then supplies the widgets for columns 0 and 8; a plain table keeps only the
 * items.
 */
#include "core/DeviceTableFiller.h"

#include "core/DeviceModel.h"
#include "core/DeviceStatusText.h"
#include "core/DeviceTableRows.h"

#include <QCoreApplication>
#include <QTableWidget>

namespace DeviceTableFiller {

void fillDeviceTable(QTableWidget *table, DeviceModel &model, const std::function<int(const QString &)> &deviceState)
{
    if (!table)
        return;
    table->clearContents();
    table->setRowCount(0);
    auto *rows = dynamic_cast<DeviceTableRows *>(table);
    // The cast reaches an interface unrelated to QTableWidget, so it gives null for a table that
    // doesn't implement it. As toInt yields 0 for text that is no number, kind 0 also lists
    // devices with such a style.
    const int kind = rows ? rows->deviceKind() : 0;
    const QList<C_Device *> devices = model.devices().snapshot();
    for (const C_Device *device : devices) {
        if (device->style.toInt() != kind)
            continue;
        const int row = table->rowCount();
        table->insertRow(row);
        auto *first = new QTableWidgetItem;
        // The id stays readable from the item even when a check box widget covers the cell.
        first->setData(Qt::UserRole, device->deviceId);
        table->setItem(row, 0, first);
        auto textItem = [&](int column, const QString &text, bool tip) {
            auto *item = new QTableWidgetItem(text);
            if (tip)
                item->setToolTip(text);
            table->setItem(row, column, item);
        };
        textItem(1, device->ip, true);
        textItem(2, device->name, true);
        if (device->style.toInt() == 1)
            textItem(3, QCoreApplication::translate("CCommon", "encoder"), false);
        else if (device->style.toInt() == 2)
            textItem(3, QCoreApplication::translate("CCommon", "decoder"), false);
        textItem(4, QString::number(device->vedioInNum), false);
        textItem(5, QString::number(device->alarmInNum), false);
        textItem(6, QString::number(device->port), false);
        const int state = deviceState(QString::number(device->deviceId));
        textItem(7, DeviceStatusText::text(state, device->status), true);
        table->setItem(row, 8, new QTableWidgetItem);
        for (int column = 0; column < table->columnCount(); ++column) {
            // Column 3 has no item when the style is neither 1 nor 2, hence the null check.
            if (QTableWidgetItem *item = table->item(row, column))
                item->setTextAlignment(Qt::AlignCenter);
        }
        if (!rows)
            continue;
        if (QWidget *box = rows->createRowCheckBox(row + 1))
            table->setCellWidget(row, 0, box);
        if (QWidget *buttons = rows->createRowButtons(device->deviceId))
            table->setCellWidget(row, 8, buttons);
    }
    // Gives back the snapshot's references, for the devices skipped above as well.
    for (C_Device *device : devices)
        device->Release();
}

} // namespace DeviceTableFiller
