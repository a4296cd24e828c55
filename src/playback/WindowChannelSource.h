#pragma once
// What the time line asks of the playback work area: the device and channel a
// playback window shows, for the name popup over the window column.

class WindowChannelSource
{
public:
    virtual ~WindowChannelSource() = default;
    // Writes the device id and channel of window (1 to 36); leaves them as they
    // are when the window shows nothing.
    virtual void getWndDeviceChannel(int &deviceId, int &channel, int window) const = 0;
};
