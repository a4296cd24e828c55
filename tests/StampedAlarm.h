#pragma once
// A raised motion alarm as a recorder sends it, stamped with a time of the
// test's choosing: injected raw, it plays an alarm that was on its way for a while.

#include "Vellix.h"

#include <QByteArray>
#include <QDateTime>

#include <cstring>

inline LogicMessage motionAlarmStamped(const char *deviceId, int channel, qint64 recorderSeconds)
{
    LogicMessage alarm;
    std::memset(&alarm, 0, sizeof alarm);
    alarm.code = NTF_ALARM;
    alarm.param1 = 2;
    alarm.param2 = 1;
    alarm.param3 = channel - 1;
    qstrncpy(alarm.text1, deviceId, sizeof alarm.text1);
    const QByteArray stamp =
        QDateTime::fromSecsSinceEpoch(recorderSeconds).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toLatin1();
    qstrncpy(alarm.text2, stamp.constData(), sizeof alarm.text2);
    return alarm;
}
