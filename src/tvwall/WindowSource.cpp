#include "tvwall/WindowSource.h"

#include "core/CCommon.h"
#include "core/ReplyNumbers.h"

namespace WindowSource {

bool channelOf(const CCommon &bridge, const DecoderBlocks::Entry &source, CHANNEL *out)
{
    int deviceId = -1;
    DEVICE device;
    // Two devices may share an address on different ports; a block without a
    // port can only be matched by its address.
    if (source.port > 0) {
        if (bridge.getDeviceByAddress(&device, source.address, source.port))
            deviceId = device.deviceId;
    } else {
        deviceId = bridge.getDeviceIdByIp(source.address);
    }
    return deviceId > 0 && bridge.getChannelByWaynum(out, deviceId, ReplyNumbers::channelNumber(source.channel));
}

QString label(const CCommon *bridge, const DecoderBlocks::Entry &source)
{
    CHANNEL channel;
    if (bridge && channelOf(*bridge, source, &channel) && !channel.name.isEmpty())
        return channel.name;
    return source.address + QLatin1Char(':') + QString::number(ReplyNumbers::channelNumber(source.channel));
}

} // namespace WindowSource
