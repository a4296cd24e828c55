#pragma once
// What saving a device from the dialog changes, worked out from the model
// before anything is written: the store takes it as one piece and the model
// follows only once the store has it.
//
// Modifying never recreates channels: they keep their ids and their places in
// other groups (view plans, presets, alarm plans and maps refer to channel
// ids). Existing numbers stay, new numbers get new channels, numbers above the
// new count go with their bindings; when the device's name changes, a channel
// still named "<old name>-n" becomes "<new name>-n", and a channel the operator
// named keeps its name.

#include "db/SourceDatabase.h"

class CCommon;

namespace DeviceSavePlan {

// A new device: the id after the model's largest, its group found or made by
// name when grouped, channels 1..vedioInNum named "<name>-n".
DeviceWrite planAdd(const CCommon &model, DEVICE device, bool grouped);

// A stored device changed to device (its id is stored's). inputs is the number
// of video inputs the device reported; -1 keeps the stored channels and counts.
DeviceWrite planModify(const CCommon &model, const DEVICE &stored, DEVICE device, int inputs);

// The largest channel and binding ids in use: the model's, moved on by the
// plans made before the model follows them (several devices stored together).
struct TakenIds
{
    int channel = 0;
    int bind = 0;
};
TakenIds takenIds(const CCommon &model);
// As above; new channels and bindings take the ids after taken, which moves on.
DeviceWrite planModify(const CCommon &model, const DEVICE &stored, DEVICE device, int inputs, TakenIds &taken);

// The model follows a write the store has taken.
void applyAdd(CCommon &model, const DeviceWrite &write);
void applyModify(CCommon &model, const DeviceWrite &write);

// The channel record of a device's channel number n.
CHANNEL channelOf(const DEVICE &device, int waynum, int channelId, int group, int bindId);

} // namespace DeviceSavePlan
