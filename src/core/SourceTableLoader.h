#pragma once
// Reads the four tables of "Source.db" into new model entries, by column
// position (the column order is the file format). Each entry carries the one
// reference the model list will hold; on failure nothing is returned.

#include "core/C_Channel.h"
#include "core/C_Device.h"
#include "core/C_Group.h"
#include "core/DeviceModel.h"

#include <QList>
#include <QSqlDatabase>

namespace SourceTableLoader {

bool loadDevices(const QSqlDatabase &database, QList<C_Device *> &devices);
bool loadChannels(const QSqlDatabase &database, QList<C_Channel *> &channels);
bool loadGroups(const QSqlDatabase &database, QList<C_Group *> &groups);
bool loadBindings(const QSqlDatabase &database, QList<C_Channel *> &bindings);

// Each replaces one list of the model with its table's rows; false, the list
// kept, when the table cannot be read.
bool loadDeviceTable(const QSqlDatabase &database, DeviceModel &model);
bool loadChannelTable(const QSqlDatabase &database, DeviceModel &model);
bool loadGroupTable(const QSqlDatabase &database, DeviceModel &model);
bool loadChanBindGroupTable(const QSqlDatabase &database, DeviceModel &model);

} // namespace SourceTableLoader
