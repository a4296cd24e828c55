/*
 * Reads devices, channels and groups, and both reads and writes maps and the cameras placed on
 * them, all in one SQLite database. The record getters turn the filled fields of a filter into
 * conditions, append them to a fixed select and pass the statement with a matching row reader to
 * readRows. Updates and deletes go through write, while the two inserts run their own query
 * because they need the new row's id. Only the map tables are created here; the device, channel
 * and group tables are expected to exist already.
 */
#include "db/SqlDeviceDatabase.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

const QString kConnection = QStringLiteral("sqlite_device");
const QString kDefaultFile = QStringLiteral("Source.db");

// AUTOINCREMENT keeps SQLite from giving a deleted map's id to a later map, so placements still
// holding that mapid do not turn up on a new one. IF NOT EXISTS leaves a present table as it is: a
// column added here does not reach existing files.
const char kCreateMap[] =
    "CREATE TABLE IF NOT EXISTS table_emap (id  INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,name  TEXT(64) NOT "
    "NULL,url  TEXT(512) NOT NULL,parent  INTEGER NOT NULL DEFAULT 0,posx  REAL NOT NULL DEFAULT 0,posy  REAL NOT "
    "NULL DEFAULT 0,mark  TEXT(256))";
// The table itself puts no unique rule on devid, chanid and mapid. That rule is kept by
// addMapDevice, which looks for the triple before inserting.
const char kCreateMapDevice[] =
    "CREATE TABLE IF NOT EXISTS table_emap_device (id  INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,name  "
    "TEXT(64),devid  INTEGER NOT NULL DEFAULT 0,chanid  INTEGER NOT NULL DEFAULT 0,mapid  INTEGER NOT NULL DEFAULT "
    "0,posx  REAL NOT NULL DEFAULT 0,posy  REAL NOT NULL DEFAULT 0,angle REAL NOT NULL DEFAULT 0,mark  TEXT(256))";

// A map shows its children and its cameras: both are read by these columns.
const char kIndexMapParent[] = "CREATE INDEX IF NOT EXISTS table_emap_parent ON table_emap (parent)";
const char kIndexMapDevice[] = "CREATE INDEX IF NOT EXISTS table_emap_device_mapid ON table_emap_device (mapid)";

// Columns are named in the record's field order: the channel record's order
// differs from the table's.
const char kSelectDevice[] =
    "select id, deviceId, name, ip, port, user, passwd, myGroup, seqNum, manufactory, addingMode, style, "
    "vedioInNum, vedioOutNum, alarmInNum, alarmOutNum, intelligentCodeNum, vedioChannelNum, demo from DeviceTable";
const char kSelectChannel[] = "select id, waynum, name, myDevice, myGroup, style, demo from ChannelTable";
const char kSelectGroup[] = "select id, groupId, name, myGroup, demo from GroupTable";
const char kSelectMap[] = "select id, name, url, parent, posx, posy, mark from table_emap";
const char kSelectMapDevice[] =
    "select id, name, devid, chanid, mapid, posx, posy, angle, mark from table_emap_device";

// Reads up to the first zero byte, so the field must be terminated.
QString text(const char *field)
{
    return QString::fromUtf8(field);
}

// Values are taken by position in kSelectDevice, from 0 for id to 18 for demo. A column inserted
// in the select shifts every later index here, and the compiler will not notice. A NULL column
// reads as 0 or as empty text.
void readDevice(const QSqlQuery &query, DeviceDBInfo &row)
{
    row.id = query.value(0).toInt();
    row.deviceId = query.value(1).toInt();
    copyFixedText(row.name, query.value(2).toString());
    copyFixedText(row.ip, query.value(3).toString());
    row.port = query.value(4).toInt();
    copyFixedText(row.user, query.value(5).toString());
    copyFixedText(row.passwd, query.value(6).toString());
    row.myGroup = query.value(7).toInt();
    copyFixedText(row.seqNum, query.value(8).toString());
    row.manufactory = query.value(9).toInt();
    copyFixedText(row.addingMode, query.value(10).toString());
    copyFixedText(row.style, query.value(11).toString());
    row.vedioInNum = query.value(12).toInt();
    row.vedioOutNum = query.value(13).toInt();
    row.alarmInNum = query.value(14).toInt();
    row.alarmOutNum = query.value(15).toInt();
    row.intelligentCodeNum = query.value(16).toInt();
    row.vedioChannelNum = query.value(17).toInt();
    copyFixedText(row.demo, query.value(18).toString());
}

// Indexes follow kSelectChannel, so the two must be changed together; the same pairing holds for
// the group, map and placement readers below.
void readChannel(const QSqlQuery &query, ChanDBInfo &row)
{
    row.id = query.value(0).toInt();
    row.waynum = query.value(1).toInt();
    copyFixedText(row.name, query.value(2).toString());
    row.myDevice = query.value(3).toInt();
    row.myGroup = query.value(4).toInt();
    copyFixedText(row.style, query.value(5).toString());
    copyFixedText(row.demo, query.value(6).toString());
}

void readGroup(const QSqlQuery &query, GroupDBInfo &row)
{
    row.id = query.value(0).toInt();
    row.groupId = query.value(1).toInt();
    copyFixedText(row.name, query.value(2).toString());
    row.myGroup = query.value(3).toInt();
    copyFixedText(row.demo, query.value(4).toString());
}

void readMap(const QSqlQuery &query, MapDBInfo &row)
{
    row.id = query.value(0).toInt();
    copyFixedText(row.name, query.value(1).toString());
    copyFixedText(row.url, query.value(2).toString());
    row.parent = query.value(3).toInt();
    row.posx = query.value(4).toDouble();
    row.posy = query.value(5).toDouble();
    copyFixedText(row.mark, query.value(6).toString());
}

void readMapDevice(const QSqlQuery &query, MapDevDBInfo &row)
{
    row.id = query.value(0).toInt();
    copyFixedText(row.name, query.value(1).toString());
    row.devid = query.value(2).toInt();
    row.chanid = query.value(3).toInt();
    row.mapid = query.value(4).toInt();
    row.posx = query.value(5).toDouble();
    row.posy = query.value(6).toDouble();
    row.angle = query.value(7).toDouble();
    copyFixedText(row.mark, query.value(8).toString());
}

} // namespace

SqlDeviceDatabase::SqlDeviceDatabase() : SingleSqliteStore(kConnection, kDefaultFile) {}

bool SqlDeviceDatabase::createTable()
{
    if (!isReady()) {
        qCWarning(lcDb) << Q_FUNC_INFO << "database is not prepared ok";
        return false;
    }
    // Tables come before indexes, because SQLite cannot index a table that does not exist yet.
    // Running the list again is harmless, as each statement carries IF NOT EXISTS.
    return runEach({kCreateMap, kCreateMapDevice, kIndexMapParent, kIndexMapDevice});
}

// True does not prove that a row changed: SQLite also counts an update or delete that matches no
// row as a success.
bool SqlDeviceDatabase::write(const SqlStatement &statement)
{
    if (!isReady()) {
        qCWarning(lcDb) << Q_FUNC_INFO << "database is not prepared ok";
        return false;
    }
    QSqlQuery query(m_database);
    return run(query, statement);
}

// An empty result has several causes: database not ready, statement failed, no matching row, or a
// stored name that is itself empty. Callers cannot tell them apart.
QString SqlDeviceDatabase::readName(const SqlStatement &statement)
{
    if (!isReady()) {
        qCWarning(lcDb) << Q_FUNC_INFO << "database is not prepared ok";
        return QString();
    }
    QSqlQuery query = newQuery();
    if (!run(query, statement))
        return QString();
    return query.next() ? query.value(0).toString() : QString();
}

// False also stands for a database that is not ready or a statement that failed, which is why
// addMap and addMapDevice check isReady themselves before asking.
bool SqlDeviceDatabase::exists(const SqlStatement &statement)
{
    if (!isReady())
        return false;
    QSqlQuery query = newQuery();
    return run(query, statement) && query.next();
}

// Fields left at 0 or empty are ignored and the rest must all match. With only port 8000 and
// myGroup 2 set, the clause is " where port=? and myGroup=?" with 8000 and 2; with nothing set,
// every device is selected. Group 0 cannot be asked for here, unlike in getChan.
int SqlDeviceDatabase::getDevice(DeviceDBInfo &filter, DeviceDBInfo **out, int &count)
{
    SqlConditions conditions;
    if (filter.id > 0)
        conditions.add(QStringLiteral("id=?"), filter.id);
    if (filter.name[0])
        conditions.add(QStringLiteral("name=?"), text(filter.name));
    if (filter.ip[0])
        conditions.add(QStringLiteral("ip=?"), text(filter.ip));
    if (filter.port > 0)
        conditions.add(QStringLiteral("port=?"), filter.port);
    if (filter.myGroup > 0)
        conditions.add(QStringLiteral("myGroup=?"), filter.myGroup);
    return readRows(conditions.after(QLatin1String(kSelectDevice)), readDevice, out, count);
}

// A zero-filled filter does not select every channel, only those with myGroup 0. With myDevice 3,
// myGroup 0 selects that device's ungrouped channels, while -1 selects all of its channels.
int SqlDeviceDatabase::getChan(ChanDBInfo &filter, ChanDBInfo **out, int &count)
{
    SqlConditions conditions;
    if (filter.id > 0)
        conditions.add(QStringLiteral("id=?"), filter.id);
    if (filter.name[0])
        conditions.add(QStringLiteral("name=?"), text(filter.name));
    if (filter.myDevice > 0)
        conditions.add(QStringLiteral("myDevice=?"), filter.myDevice);
    // 0 is a real group here ("in no group"): -1 leaves the group open.
    if (filter.myGroup >= 0)
        conditions.add(QStringLiteral("myGroup=?"), filter.myGroup);
    return readRows(conditions.after(QLatin1String(kSelectChannel)), readChannel, out, count);
}

// The parent test has to stay last, since isEmpty sees only the terms added before it. With
// groupId 5 and myGroup 0 both terms are used; with myGroup 0 alone no clause is built.
int SqlDeviceDatabase::getGroup(GroupDBInfo &filter, GroupDBInfo **out, int &count)
{
    SqlConditions conditions;
    if (filter.id > 0)
        conditions.add(QStringLiteral("id=?"), filter.id);
    if (filter.groupId > 0)
        conditions.add(QStringLiteral("groupId=?"), filter.groupId);
    if (filter.name[0])
        conditions.add(QStringLiteral("name=?"), text(filter.name));
    // The parent narrows only a filter that already names something, so that a
    // new filter reads every group.
    if (filter.myGroup >= 0 && !conditions.isEmpty())
        conditions.add(QStringLiteral("myGroup=?"), filter.myGroup);
    return readRows(conditions.after(QLatin1String(kSelectGroup)), readGroup, out, count);
}

QString SqlDeviceDatabase::getChanName(int deviceId, int waynum)
{
    return readName(
        {QStringLiteral("select name from ChannelTable where myDevice=? and waynum=?"), {deviceId, waynum}});
}

// Matches the deviceId column, which is separate from the row id that getDevice filters by.
QString SqlDeviceDatabase::getDeviceName(int deviceId)
{
    return readName({QStringLiteral("select name from DeviceTable where deviceId=?"), {deviceId}});
}

namespace {

// "<head> where <column> in (?, ?, ...) order by id" over the ids.
SqlStatement selectIn(const QString &head, const QString &column, const QList<int> &ids)
{
    // Head and column are spliced into the text, so they must be fixed strings from the code; only
    // the ids are bound. Ids 4 and 7 give "in (?, ?) order by id" with the values 4 and 7. Each id
    // takes one placeholder, so SQLite's limit on bound parameters also limits the list. Callers
    // return early on an empty list.
    SqlStatement statement{head + QStringLiteral(" where ") + column + QStringLiteral(" in ("), {}};
    for (int i = 0; i < ids.size(); ++i) {
        statement.text += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
        statement.values << ids.at(i);
    }
    statement.text += QStringLiteral(") order by id");
    return statement;
}

} // namespace

// Fetches the names for many devices with one statement instead of one getChanName call per
// channel. The key is (device id, waynum). A channel without a row has no entry, and a failed
// query gives an empty hash.
QHash<QPair<int, int>, QString> SqlDeviceDatabase::getChanNames(const QList<int> &deviceIds)
{
    QHash<QPair<int, int>, QString> names;
    if (deviceIds.isEmpty() || !isReady())
        return names;
    QSqlQuery query = newQuery();
    if (!run(query, selectIn(QStringLiteral("select myDevice, waynum, name from ChannelTable"),
                             QStringLiteral("myDevice"), deviceIds)))
        return names;
    // The first row of a channel named twice wins, as getChanName reads it.
    while (query.next()) {
        const QPair<int, int> key(query.value(0).toInt(), query.value(1).toInt());
        // QHash::insert would replace an earlier name. Rows arrive in id order, so if rows 2 and 9
        // both describe device 4, waynum 1, the name from row 2 stays.
        if (!names.contains(key))
            names.insert(key, query.value(2).toString());
    }
    return names;
}

QHash<int, QString> SqlDeviceDatabase::getDeviceNames(const QList<int> &deviceIds)
{
    QHash<int, QString> names;
    if (deviceIds.isEmpty() || !isReady())
        return names;
    QSqlQuery query = newQuery();
    if (!run(query, selectIn(QStringLiteral("select deviceId, name from DeviceTable"), QStringLiteral("deviceId"),
                             deviceIds)))
        return names;
    while (query.next()) {
        // Same rule as in getChanNames: the row with the lowest id gives the name when a deviceId
        // occurs twice.
        if (!names.contains(query.value(0).toInt()))
            names.insert(query.value(0).toInt(), query.value(1).toString());
    }
    return names;
}

// Refuses a name that is already stored. The caller's map.id is set only on success, and is
// otherwise left as it was.
bool SqlDeviceDatabase::addMap(MapDBInfo &map)
{
    if (!isReady() || isExistsMap(map))
        return false;
    QSqlQuery query(m_database);
    const SqlStatement statement{
        QStringLiteral("insert into table_emap (name, url, parent, posx, posy, mark) values (?, ?, ?, ?, ?, ?)"),
        {text(map.name), text(map.url), map.parent, map.posx, map.posy, text(map.mark)}};
    if (!run(query, statement))
        return false;
    // The id is read back through the same query object that ran the insert, before anything else
    // uses it.
    const int id = insertedId(query, QStringLiteral("table_emap"));
    qCDebug(lcDb) << Q_FUNC_INFO << "new map id" << id;
    if (id <= 0)
        return false;
    map.id = id;
    return true;
}

// Unlike addMap, this allows a repeated name and refuses a repeated devid, chanid and mapid.
bool SqlDeviceDatabase::addMapDevice(MapDevDBInfo &dev)
{
    if (!isReady() || isExistsMapDevice(dev))
        return false;
    QSqlQuery query(m_database);
    const SqlStatement statement{QStringLiteral("insert into table_emap_device (name, devid, chanid, mapid, posx, "
                                                "posy, angle, mark) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                                 {text(dev.name), dev.devid, dev.chanid, dev.mapid, dev.posx, dev.posy, dev.angle,
                                  text(dev.mark)}};
    if (!run(query, statement))
        return false;
    const int id = insertedId(query, QStringLiteral("table_emap_device"));
    if (id <= 0)
        return false;
    dev.id = id;
    return true;
}

// The row is found by id. The parent is not in the statement, so a change to map.parent is not
// stored.
bool SqlDeviceDatabase::updateMap(MapDBInfo &map)
{
    return write({QStringLiteral("update table_emap set name=?, url=?, posx=?, posy=?, mark=? where id=?"),
                  {text(map.name), text(map.url), map.posx, map.posy, text(map.mark), map.id}});
}

// The row is found by devid, chanid and mapid, not by dev.id, so all three must be filled. The
// name is left alone; renameMapDevices changes it.
bool SqlDeviceDatabase::updateMapDevice(MapDevDBInfo &dev)
{
    return write({QStringLiteral("update table_emap_device set posx=?, posy=?, angle=?, mark=? "
                                 "where devid=? and chanid=? and mapid=?"),
                  {dev.posx, dev.posy, dev.angle, text(dev.mark), dev.devid, dev.chanid, dev.mapid}});
}

// No mapid in the condition: a camera placed on three maps is renamed on all three by one
// statement.
bool SqlDeviceDatabase::renameMapDevices(int devid, int chanid, const QString &name)
{
    // Only the name field of this record is used; it lends its size, so the text is cut to the
    // same length as in a full record.
    MapDevDBInfo row;
    copyFixedText(row.name, name); // cut as every stored name is
    return write({QStringLiteral("update table_emap_device set name=? where devid=? and chanid=?"),
                  {text(row.name), devid, chanid}});
}

// All filled fields must match, so parent 6 alone deletes every direct child of map 6. A parent of
// 0 is ignored here, though getMap matches it. Only table_emap rows go; placements are removed
// separately through deleteMapDevice.
bool SqlDeviceDatabase::deleteMap(MapDBInfo &filter)
{
    if (!isReady())
        return false;
    SqlConditions conditions;
    if (filter.id > 0)
        conditions.add(QStringLiteral("id=?"), filter.id);
    if (filter.name[0])
        conditions.add(QStringLiteral("name=?"), text(filter.name));
    if (filter.parent > 0)
        conditions.add(QStringLiteral("parent=?"), filter.parent);
    // Without a term the statement would have no where clause and would empty the whole table.
    if (conditions.isEmpty()) {
        qCWarning(lcDb) << Q_FUNC_INFO << "refused: the filter names no map";
        return false;
    }
    return write(conditions.after(QStringLiteral("delete from table_emap")));
}

// The chanid is not looked at: mapid 2 with devid 5 removes every channel of device 5 from map 2.
// To remove a single camera, fill in its row id.
bool SqlDeviceDatabase::deleteMapDevice(MapDevDBInfo &filter)
{
    if (!isReady())
        return false;
    SqlConditions conditions;
    if (filter.id > 0)
        conditions.add(QStringLiteral("id=?"), filter.id);
    if (filter.name[0])
        conditions.add(QStringLiteral("name=?"), text(filter.name));
    if (filter.mapid > 0)
        conditions.add(QStringLiteral("mapid=?"), filter.mapid);
    if (filter.devid > 0)
        conditions.add(QStringLiteral("devid=?"), filter.devid);
    if (conditions.isEmpty()) {
        qCWarning(lcDb) << Q_FUNC_INFO << "refused: the filter names no placement";
        return false;
    }
    return write(conditions.after(QStringLiteral("delete from table_emap_device")));
}

int SqlDeviceDatabase::getMap(MapDBInfo &filter, MapDBInfo **out, int &count)
{
    // *out must be null on entry; otherwise the call returns 0 and leaves both out and count
    // untouched.
    if (!out || *out || !isReady())
        return 0;
    SqlConditions conditions;
    if (filter.id > 0)
        conditions.add(QStringLiteral("id=?"), filter.id);
    if (filter.name[0])
        conditions.add(QStringLiteral("name=?"), text(filter.name));
    // 0 is matched as a real parent value, so a zero-filled filter selects only maps whose parent
    // is 0. Use -1 to leave the parent open.
    if (filter.parent >= 0)
        conditions.add(QStringLiteral("parent=?"), filter.parent);
    const SqlStatement statement = conditions.after(QLatin1String(kSelectMap));
    qCDebug(lcDb) << Q_FUNC_INFO << statement.text << statement.values;
    return readRows(statement, readMap, out, count);
}

// A negative mapId selects the placements of all maps; 0 is matched like any other id.
int SqlDeviceDatabase::getMapDevice(int mapId, MapDevDBInfo **out)
{
    SqlStatement statement{QLatin1String(kSelectMapDevice), {}};
    if (mapId >= 0) {
        statement.text += QStringLiteral(" where mapid=?");
        statement.values << mapId;
    }
    // Needed only as an argument for readRows; the caller gets just the return value.
    int count = 0;
    return readRows(statement, readMapDevice, out, count);
}

// Compares the name alone, so the same name under a different parent also counts as present.
bool SqlDeviceDatabase::isExistsMap(MapDBInfo &map)
{
    return exists({QStringLiteral("select 1 from table_emap where name=? limit 1"), {text(map.name)}});
}

bool SqlDeviceDatabase::isExistsMapDevice(MapDevDBInfo &dev)
{
    // One camera per channel and map: channels of different devices may share a name.
    return exists({QStringLiteral("select 1 from table_emap_device where devid=? and chanid=? and mapid=? limit 1"),
                   {dev.devid, dev.chanid, dev.mapid}});
}
