#pragma once
// The channel words of an event: the channel's name, else its device's name,
// else "channel not exists!"; the device's name for the device's own events
// (disk full, disk error, offline); output-port words for the gpi sub-types.

#include <QString>

struct EventDBInfo;

namespace EventChannelText {

// Channel or device name from the bridge's model; empty when neither is known.
QString channelOrDeviceName(int deviceId, int waynum);
QString deviceName(int deviceId);

// The card body's form: the device name and the port for gpi sub-types.
QString forCard(const EventDBInfo &event);
// The detail panel's form: the port alone for gpi sub-types.
QString forDetail(const EventDBInfo &event);

} // namespace EventChannelText
