#pragma once
// What a simulated recorder holds, as the "recording" of its description: on
// the day, (channel, count) two-second records four seconds apart from
// midnight on, and on the spanned channel these spans of the day. Records
// later than the simulator's now are not there yet.

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QTime>

inline QJsonObject recordedDay(const QDate &day, const QList<QPair<int, int>> &channelRecords, int spannedChannel = 0,
                               const QList<QPair<QTime, QTime>> &spans = {})
{
    const qint64 first = QDateTime(day, QTime(0, 0)).toSecsSinceEpoch();
    QJsonObject segments;
    for (const QPair<int, int> &channel : channelRecords) {
        QJsonArray records;
        for (int n = 0; n < channel.second; ++n)
            records.append(QJsonArray{first + 4 * n, first + 4 * n + 2});
        segments.insert(QString::number(channel.first), records);
    }
    if (spannedChannel > 0) {
        QJsonArray spanned;
        for (const QPair<QTime, QTime> &span : spans)
            spanned.append(QJsonArray{QDateTime(day, span.first).toSecsSinceEpoch(),
                                      QDateTime(day, span.second).toSecsSinceEpoch()});
        segments.insert(QString::number(spannedChannel), spanned);
    }
    return QJsonObject{{QStringLiteral("segments"), segments}};
}
