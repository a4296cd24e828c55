#include "visitor/DoorOutput.h"

#include "core/CCommon.h"

#include <QTimer>

DoorOutput::DoorOutput(QObject *parent) : QObject(parent)
{
    m_scheduler = [this](int ms, std::function<void()> callback) { QTimer::singleShot(ms, this, callback); };
}

void DoorOutput::pulse(const QString &deviceId)
{
    if (deviceId.isEmpty())
        return;
    CCommon::Instance()->setAlarmOutput(kDoorOutput, 1, deviceId);
    m_on.insert(deviceId);
    if (m_offPending)
        return;
    m_offPending = true;
    m_scheduler(kPulseMs, [this] { turnOff(); });
}

void DoorOutput::turnOff()
{
    m_offPending = false;
    const QSet<QString> on = m_on;
    m_on.clear();
    for (const QString &deviceId : on)
        CCommon::Instance()->setAlarmOutput(kDoorOutput, 0, deviceId);
}
