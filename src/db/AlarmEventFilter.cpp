#include "db/AlarmEventFilter.h"

namespace {

QString text(const char *field)
{
    return QString::fromUtf8(field);
}

void addTimeRange(SqlConditions &conditions, const EventDBInfo &filter)
{
    if (filter.begintime[0])
        conditions.add(QStringLiteral("alarmtime>=?"), text(filter.begintime));
    if (filter.endtime[0])
        conditions.add(QStringLiteral("alarmtime<=?"), text(filter.endtime));
}

// Marked rows are selected on their own; otherwise the favourite flag applies
// to the unmarked rows only.
void addMarkOrFavourite(SqlConditions &conditions, const EventDBInfo &filter, bool favouriteMayOpen)
{
    if (filter.marked > 0) {
        conditions.add(QStringLiteral("marked=?"), filter.marked);
    } else if (filter.favorate >= 0 && (favouriteMayOpen || !conditions.isEmpty())) {
        conditions.add(QStringLiteral("favorate=?"), filter.favorate);
        conditions.add(QStringLiteral("marked=0"));
    }
}

} // namespace

QString AlarmEventFilter::afterInTime()
{
    return QStringLiteral("alarmtime <= ? and (alarmtime < ? or id < ?)");
}

bool AlarmEventFilter::addsDeviceEvents(const EventDBInfo &filter)
{
    return filter.dev > 0 && filter.chan >= 0 && filter.alarmtype == 0;
}

std::vector<SqlStatement> AlarmEventFilter::parts(const EventDBInfo &filter, Query query, Access access,
                                                  bool alongOwnIndexes, const QString &columns)
{
    const QString from = QStringLiteral("select ") + columns + QStringLiteral(" from table_alarm");
    QString table = from;
    if (access == Access::IdOrder)
        table += QStringLiteral(" not indexed");
    else if (access == Access::TimeOrder)
        table += QStringLiteral(" indexed by idx_table_alarm_time");
    SqlConditions channel;
    // The channel's terms that the device's own events do not take.
    SqlConditions channelOnly;
    const auto addChannelOnly = [&](const QString &term, const QVariant &value) {
        channel.add(term, value);
        channelOnly.add(term, value);
    };
    if (query == Page && filter.maxid > 0)
        channel.add(QStringLiteral("id<=?"), filter.maxid);
    else if (filter.id > 0)
        addChannelOnly(QStringLiteral("id=?"), filter.id);
    if (filter.dev > 0) {
        channel.add(QStringLiteral("dev=?"), filter.dev);
        if (filter.chan >= 0)
            addChannelOnly(QStringLiteral("chan=?"), filter.chan);
    }
    if (filter.alarmtype > 0)
        channel.add(QStringLiteral("alarmtype=?"), filter.alarmtype);
    if (filter.alarmsubtype > 0)
        addChannelOnly(QStringLiteral("alarmsubtype=?"), filter.alarmsubtype);
    if (filter.alarmlevel > 0)
        addChannelOnly(QStringLiteral("alarmlevel=?"), filter.alarmlevel);
    // The page query never opens its clause with the handling result.
    if (filter.dealresult >= 0 && (query != Page || !channel.isEmpty()))
        channel.add(QStringLiteral("dealresult=?"), filter.dealresult);
    addTimeRange(channel, filter);
    if (filter.deal_man[0])
        addChannelOnly(QStringLiteral("deal_man=?"), text(filter.deal_man));
    // The favourite term never opens the clause: alone it is left out.
    addMarkOrFavourite(channel, filter, false);

    if (!addsDeviceEvents(filter))
        return {channel.after(table)};
    // The camera's index is in time order only under both group terms.
    if (alongOwnIndexes && access == Access::Indexed && filter.marked <= 0 && filter.favorate >= 0)
        table += QStringLiteral(" indexed by ") + QLatin1String(kCameraIndex);
    std::vector<SqlStatement> selects{channel.after(table)};

    // The device's own events, whatever their channel; the id, subtype, level
    // and handler terms do not apply to them. They take the same anchor and the
    // same mark or favourite term in counts and pages, so that a count and the
    // pages it announces select the same rows. One part per type, each along
    // the device index; the rows the channel's part already has are left to
    // it (the test is NULL, not false, for a handler the row lacks).
    const QString deviceTable = alongOwnIndexes ? from + QStringLiteral(" indexed by ") + QLatin1String(kDeviceIndex)
                                                : from;
    for (int type : {6, 5, 4}) {
        SqlConditions device;
        if (query == Page && filter.maxid > 0)
            device.add(QStringLiteral("id<=?"), filter.maxid);
        device.add(QStringLiteral("dev=?"), filter.dev);
        device.add(QStringLiteral("alarmtype=?"), type);
        if (filter.dealresult >= 0)
            device.add(QStringLiteral("dealresult=?"), filter.dealresult);
        addTimeRange(device, filter);
        addMarkOrFavourite(device, filter, true);
        device.add(QStringLiteral("( ") + channelOnly.terms() + QStringLiteral(" ) is not 1"), channelOnly.values());
        selects.push_back(device.after(deviceTable));
    }
    return selects;
}

SqlStatement AlarmEventFilter::select(const EventDBInfo &filter, Query query, Access access)
{
    const std::vector<SqlStatement> selects = parts(filter, query, access);
    if (selects.size() == 1)
        return selects.front();
    SqlStatement combined{QStringLiteral("select * from ( "), {}};
    for (const SqlStatement &part : selects) {
        if (&part != &selects.front())
            combined.text += QStringLiteral(" union all ");
        combined.text += part.text;
        combined.values += part.values;
    }
    combined.text += QStringLiteral(" )");
    return combined;
}
