#pragma once
// Deleting added devices: each store written once, whatever the number of
// devices (Source.db first; nothing else changes when it refuses), then the
// model, the logouts and the signals. A device's own group (the one its
// myGroup names) goes with it only when nothing else is bound in it.

#include <QList>

namespace DeviceDeletion {

// False when Source.db did not take the deletion; then nothing changed.
bool deleteDevices(const QList<int> &deviceIds);

} // namespace DeviceDeletion
