#pragma once
// Deleting added devices: each store written once, whatever the number of
// devices (Source.db first; nothing else changes when it refuses), then the
// model, the logouts and the signals. A device's own group (the one its
// myGroup names) goes with it only when nothing else is bound in it.

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace DeviceDeletion {

// False when Source.db did not take the deletion; then nothing changed.
// doorsLeftOn receives the names of the deleted devices that were offline
// with an output (a door) this client switched on and could not switch off.
bool deleteDevices(const QList<int> &deviceIds, QStringList *doorsLeftOn = nullptr);

// Tells the operator of such devices (deleted);
// nothing when there are none.
void warnOfDoorsLeftOn(QWidget *parent, const QStringList &deviceNames);

} // namespace DeviceDeletion
