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
// doorsLeftOn receives the names of the deleted devices with an output (a
// door) this client switched on and that no device has proven it heard off
// (the off sent before the logout may be lost).
bool deleteDevices(const QList<int> &deviceIds, QStringList *doorsLeftOn = nullptr);

// Tells the operator of such devices (deleted, or their id now answered by another device);
// nothing when there are none.
void warnOfDoorsLeftOn(QWidget *parent, const QStringList &deviceNames);

} // namespace DeviceDeletion
