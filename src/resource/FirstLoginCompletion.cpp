#include "resource/FirstLoginCompletion.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "db/SourceDatabase.h"
#include "resource/DeviceSavePlan.h"
#include "resource/ResourceLogging.h"

FirstLoginCompletion::FirstLoginCompletion(QObject *parent) : QObject(parent)
{
    connect(CCommon::Instance(), &CCommon::signalDeviceNotice, this, &FirstLoginCompletion::onNotice);
}

void FirstLoginCompletion::onNotice(void *notice)
{
    if (complete(notice))
        emit deviceCompleted(static_cast<DEVICENOTICE *>(notice)->deviceId.toInt());
}

bool FirstLoginCompletion::complete(void *p)
{
    auto *notice = static_cast<DEVICENOTICE *>(p);
    if (!notice || notice->type != 401 || notice->result != 1)
        return false;
    CCommon *bridge = CCommon::Instance();
    DEVICE stored;
    if (!bridge->getDevice(&stored, notice->deviceId.toInt()) || stored.vedioInNum != 0 || stored.alarmInNum != 0)
        return false;
    DEVICE device = stored;
    device.alarmInNum = notice->value2;
    device.deviceType = notice->option;
    device.seqNum = notice->userName;
    const DeviceWrite write = DeviceSavePlan::planModify(*bridge, stored, device, qMax(0, int(notice->channel)));
    SourceDatabase source;
    source.connectSqlite();
    const bool stored_ = source.modifyDeviceWithChannels(write);
    source.disconnectSqlite();
    if (!stored_) {
        qCWarning(lcResource) << "first login of device" << stored.deviceId << "was not stored";
        return false;
    }
    DeviceSavePlan::applyModify(*bridge, write);
    emit bridge->signalChangedDevice(stored.deviceId);
    return true;
}
