#include "SimOutputService.h"

#include "SimCore.h"

#include <QDateTime>
#include <QJsonObject>

void SimOutputService::handle(const LogicMessage &request)
{
    const QByteArray id = simFieldBytes(request.text1, sizeof request.text1);
    const qint64 now = core().nowMs();
    // output is 0-based as sent (0 = the door); no reply.
    m_history.append(QJsonObject{{QStringLiteral("time"), double(now)},
                                 {QStringLiteral("text"), QDateTime::fromMSecsSinceEpoch(now).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))},
                                 {QStringLiteral("id"), QString::fromUtf8(id)},
                                 {QStringLiteral("output"), request.param1},
                                 {QStringLiteral("value"), request.param2},
                                 {QStringLiteral("known"), core().sessions().contains(id)}});
}
