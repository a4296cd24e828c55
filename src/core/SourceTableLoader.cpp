/*
 * Reads the device, channel, group and binding tables into reference-counted records and hands
 * them to the DeviceModel. One template runs the query and builds the records, and each reader
 * adds only its statement and its mapping from columns to fields. A second template passes the
 * rows on once the read has succeeded, so a failed read never reaches the model. Columns are taken
 * by position from a select *, so the column order of each table must match the numbers used here.
 */
#include "core/SourceTableLoader.h"

#include "db/StoreStatements.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// Builds one entry per row and assigns the caller's list only at the end, so it is untouched when
// false is returned. Pointers already in that list are overwritten without being released, so it
// should come in empty, as loadInto() passes it.
template <typename Entry, typename Fill>
bool load(const QSqlDatabase &database, const char *statement, QList<Entry *> &entries, Fill fill)
{
    if (!database.isOpen())
        return false;
    QSqlQuery query(database);
    // The rows are walked once from first to last, so the driver need not cache them for moving
    // back.
    query.setForwardOnly(true);
    if (!StoreStatements::exec(query, QString::fromLatin1(statement)))
        return false;
    QList<Entry *> loaded;
    while (query.next()) {
        auto *entry = new Entry;
        fill(*entry, query);
        // Each record leaves with one reference taken on behalf of whoever receives the list.
        entry->AddRef();
        loaded.append(entry);
    }
    entries = loaded;
    return true;
}

// A NULL reads as 0 or as an empty text.
int number(const QSqlQuery &query, int column)
{
    // Text that is not a number also gives 0, so such a cell does not fail the load.
    return query.value(column).toInt();
}

QString text(const QSqlQuery &query, int column)
{
    return query.value(column).toString();
}

} // namespace

namespace SourceTableLoader {

bool loadDevices(const QSqlDatabase &database, QList<C_Device *> &devices)
{
    return load(database, "select * from DeviceTable", devices, [](C_Device &d, const QSqlQuery &q) {
        d.id = number(q, 0);
        d.deviceId = number(q, 1);
        d.name = text(q, 2);
        d.ip = text(q, 3);
        d.port = number(q, 4);
        d.user = text(q, 5);
        d.passwd = text(q, 6);
        d.myGroup = number(q, 7);
        d.seqNum = text(q, 8);
        d.manufactory = number(q, 9);
        d.addingMode = text(q, 10);
        d.style = text(q, 11);
        d.vedioInNum = number(q, 12);
        d.vedioOutNum = number(q, 13);
        d.alarmInNum = number(q, 14);
        d.alarmOutNum = number(q, 15);
        d.intelligentCodeNum = number(q, 16);
        d.vedioChannelNum = number(q, 17);
        d.demo = text(q, 18);
        d.deviceType = number(q, 19);
        // Not read from a column: after a load each device counts as offline until something else
        // sets its status.
        d.status = C_Device::kStatusOffline;
    });
}

bool loadChannels(const QSqlDatabase &database, QList<C_Channel *> &channels)
{
    return load(database, "select * from ChannelTable", channels, [](C_Channel &c, const QSqlQuery &q) {
        c.id = number(q, 0);
        c.channelId = number(q, 1);
        c.waynum = number(q, 2);
        c.name = text(q, 3);
        c.myDevice = number(q, 4);
        c.style = text(q, 5);
        c.demo = text(q, 6);
        c.myGroup = number(q, 7);
        // No column supplies this; the binding number comes only with the rows of
        // ChanBindGroupTable, which fill the same type.
        c.chanBindId = 0;
    });
}

bool loadGroups(const QSqlDatabase &database, QList<C_Group *> &groups)
{
    return load(database, "select * from GroupTable", groups, [](C_Group &g, const QSqlQuery &q) {
        g.id = number(q, 0);
        g.groupId = number(q, 1);
        g.name = text(q, 2);
        g.myGroup = number(q, 3);
        g.demo = text(q, 4);
    });
}

bool loadBindings(const QSqlDatabase &database, QList<C_Channel *> &bindings)
{
    // The layout differs from ChannelTable although both fill a C_Channel: the binding number
    // takes column 1, which moves channelId to 2, and myGroup comes before waynum. The mapping of
    // loadChannels() therefore cannot serve here.
    return load(database, "select * from ChanBindGroupTable", bindings, [](C_Channel &c, const QSqlQuery &q) {
        c.id = number(q, 0);
        c.chanBindId = number(q, 1);
        c.channelId = number(q, 2);
        c.myGroup = number(q, 3);
        c.waynum = number(q, 4);
        c.name = text(q, 5);
        c.myDevice = number(q, 6);
        c.style = text(q, 7);
        c.demo.clear();
    });
}

namespace {

// Joins a reader to the model's matching replace call. An empty table counts as a success, so
// replace is then called with an empty list; only a closed database or a failed query skips it.
template <typename Entry, typename Replace>
bool loadInto(const QSqlDatabase &database, bool (*read)(const QSqlDatabase &, QList<Entry *> &), Replace replace)
{
    QList<Entry *> entries;
    if (!read(database, entries))
        return false;
    // The local list frees only its pointers when it goes; the records themselves live on past
    // this function.
    replace(entries);
    return true;
}

} // namespace

bool loadDeviceTable(const QSqlDatabase &database, DeviceModel &model)
{
    return loadInto(database, &loadDevices, [&](const QList<C_Device *> &rows) { model.replaceDevices(rows); });
}

bool loadChannelTable(const QSqlDatabase &database, DeviceModel &model)
{
    return loadInto(database, &loadChannels, [&](const QList<C_Channel *> &rows) { model.replaceChannels(rows); });
}

bool loadGroupTable(const QSqlDatabase &database, DeviceModel &model)
{
    return loadInto(database, &loadGroups, [&](const QList<C_Group *> &rows) { model.replaceGroups(rows); });
}

bool loadChanBindGroupTable(const QSqlDatabase &database, DeviceModel &model)
{
    return loadInto(database, &loadBindings, [&](const QList<C_Channel *> &rows) { model.replaceBindings(rows); });
}

} // namespace SourceTableLoader
