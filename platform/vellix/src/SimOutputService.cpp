#include "SimOutputService.h"

#include "SimCore.h"

#include <QDateTime>
#include <QJsonObject>

void SimOutputService::handle(const LogicMessage &request)
{
    append(request, false);
}

void SimOutputService::refused(const LogicMessage &request)
{
    append(request, true);
}

void SimOutputService::append(const LogicMessage &request, bool refused)
{
    const QByteArray id = simFieldBytes(request.text1, sizeof request.text1);
    const qint64 now = core().nowMs();
    // output is 0-based as sent (0 = the door); no reply. "known": the device
    // heard it (a logged-in session of a reachable device took it).
    QJsonObject entry{{QStringLiteral("time"), double(now)},
                      {QStringLiteral("text"), QDateTime::fromMSecsSinceEpoch(now).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))},
                      {QStringLiteral("id"), QString::fromUtf8(id)},
                      {QStringLiteral("output"), request.param1},
                      {QStringLiteral("value"), request.param2},
                      {QStringLiteral("known"), !refused && core().onlineDevice(id) >= 0}};
    if (refused)
        entry.insert(QStringLiteral("refused"), true);
    m_history.append(entry);
}
