/*
 * Turns the device and channel numbers of an event into words, looking names up through CCommon
 * and falling back step by step when one is missing. forCard and forDetail start from the same
 * lookup and then let an output-port sub-type replace its result.
 */
#include "event/EventChannelText.h"

#include "core/CCommon.h"
#include "event/EventTypeTexts.h"
#include "records/SharedRecords.h"

#include <QCoreApplication>

namespace EventChannelText {

// Gives an empty string both without a CCommon instance and when the lookup fails; callers supply
// their own fallback.
QString deviceName(int deviceId)
{
    DEVICE device;
    if (CCommon::hasInstance() && CCommon::Instance()->getDevice(&device, deviceId))
        return device.name;
    return QString();
}

// A channel that is found but has an empty name counts as missing, so the device's name is used
// then too.
QString channelOrDeviceName(int deviceId, int waynum)
{
    CHANNEL channel;
    if (CCommon::hasInstance() && CCommon::Instance()->getChannelByWaynum(&channel, deviceId, waynum)
        && !channel.name.isEmpty())
        return channel.name;
    return deviceName(deviceId);
}

namespace {

// A recorder's own event is named after the recorder, as the table and the workbook name it.
QString named(const EventDBInfo &event, const QString &missing)
{
    const QString name = EventTypeTexts::isDeviceType(event.alarmtype) ? deviceName(event.dev)
                                                                       : channelOrDeviceName(event.dev, event.chan);
    return name.isEmpty() ? missing : name;
}

} // namespace

QString forCard(const EventDBInfo &event)
{
    QString text = named(event, QCoreApplication::translate("LayoutLabel", "channel not exists!"));
    // The port wording replaces whatever named() gave. With chan 3 the untranslated card text is
    // the device name, a space and "out alarm port-3".
    if (EventTypeTexts::isGpiSubType(event.alarmsubtype))
        text = deviceName(event.dev) + QLatin1Char(' ')
               + QCoreApplication::translate("LayoutLabel", "out alarm port-%1").arg(event.chan);
    else if (EventTypeTexts::isNetGpiSubType(event.alarmsubtype))
        text = deviceName(event.dev) + QLatin1Char(' ')
               + QCoreApplication::translate("LayoutLabel", "out alarm net port-%1").arg(event.chan);
    return text;
}

QString forDetail(const EventDBInfo &event)
{
    QString text = named(event, QCoreApplication::translate("EventDetailWidget", "channel not exists!"));
    if (EventTypeTexts::isGpiSubType(event.alarmsubtype))
        text = QCoreApplication::translate("EventDetailWidget", "out alarm port-%1").arg(event.chan);
    else if (EventTypeTexts::isNetGpiSubType(event.alarmsubtype))
        text = QCoreApplication::translate("EventDetailWidget", "out alarm net port-%1").arg(event.chan);
    return text;
}

} // namespace EventChannelText
