#include "visitor/DoorOutput.h"

#include "core/CCommon.h"

#include <QTimer>

DoorOutput::DoorOutput(QObject *parent) : QObject(parent)
{
    m_scheduler = [this](int ms, std::function<void()> callback) { QTimer::singleShot(ms, this, callback); };
    m_switch = [](const QString &deviceId, int value) {
        return CCommon::Instance()->setAlarmOutput(kDoorOutput, value, deviceId);
    };
}

bool DoorOutput::pulse(const QString &deviceId)
{
    if (deviceId.isEmpty() || m_switch(deviceId, 1) < 0)
        return false;
    m_on.insert(deviceId);
    // A pass while the door is open gets its whole opening too: the earlier
    // pulse's timer gives way to this one's.
    const int pulse = ++m_pulses;
    m_scheduler(kPulseMs, [this, pulse] {
        if (pulse == m_pulses)
            turnOff();
    });
    return true;
}

void DoorOutput::turnOff()
{
    const QSet<QString> on = m_on;
    m_on.clear();
    for (const QString &deviceId : on)
        m_switch(deviceId, 0);
}
