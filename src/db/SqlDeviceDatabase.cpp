#include "db/SqlDeviceDatabase.h"

#include "db/SqlConditions.h"
#include "db/SqliteFile.h"

#include <QDebug>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <vector>

SqlDeviceDatabase *SqlDeviceDatabase::s_instance = nullptr;

namespace {

const QString kConnection = QStringLiteral("sqlite_device");
const QString kDefaultFile = QStringLiteral("Source.db");

const char kCreateMap[] =
    "CREATE TABLE IF NOT EXISTS table_emap (id  INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,name  TEXT(64) NOT "
    "NULL,url  TEXT(512) NOT NULL,parent  INTEGER NOT NULL DEFAULT 0,posx  REAL NOT NULL DEFAULT 0,posy  REAL NOT "
    "NULL DEFAULT 0,mark  TEXT(256))";
const char kCreateMapDevice[] =
    "CREATE TABLE IF NOT EXISTS table_emap_device (id  INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,name  "
    "TEXT(64),devid  INTEGER NOT NULL DEFAULT 0,chanid  INTEGER NOT NULL DEFAULT 0,mapid  INTEGER NOT NULL DEFAULT "
    "0,posx  REAL NOT NULL DEFAULT 0,posy  REAL NOT NULL DEFAULT 0,angle REAL NOT NULL DEFAULT 0,mark  TEXT(256))";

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

QString text(const char *field)
{
    return QString::fromUtf8(field);
}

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

// Runs the statement and hands the rows over as a new array in row order.
// Returns the rows read; on failure 0 with count untouched.
template <typename Record>
int readInto(QSqlDatabase database, const SqlStatement &statement, void (*fill)(const QSqlQuery &, Record &),
             Record **out, int &count)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!statement.run(query)) {
        qWarning() << "SqlDeviceDatabase" << query.lastError().text();
        return 0;
    }
    std::vector<Record> rows;
    while (query.next()) {
        rows.emplace_back();
        fill(query, rows.back());
    }
    count = int(rows.size());
    if (rows.empty())
        return 0;
    Record *array = new Record[rows.size()];
    std::copy(rows.begin(), rows.end(), array);
    *out = array;
    return count;
}

bool isTableName(const QString &name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

} // namespace

SqlDeviceDatabase *SqlDeviceDatabase::instance()
{
    if (!s_instance) {
        s_instance = new SqlDeviceDatabase;
        s_instance->createDatabase(kDefaultFile);
        s_instance->createTable();
    } else if (!s_instance->isReady()) {
        s_instance->createDatabase(kDefaultFile);
    }
    return s_instance;
}

void SqlDeviceDatabase::release()
{
    delete s_instance;
    s_instance = nullptr;
}

SqlDeviceDatabase::~SqlDeviceDatabase()
{
    if (m_database.isValid())
        m_database.close();
    m_database = QSqlDatabase();
    if (QSqlDatabase::contains(kConnection))
        QSqlDatabase::removeDatabase(kConnection);
}

bool SqlDeviceDatabase::createDatabase(QString file)
{
    if (file.isEmpty())
        file = kDefaultFile;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        qWarning() << Q_FUNC_INFO << "找不到数据库驱动";
        return false;
    }
    if (isReady())
        return true;
    m_database = QSqlDatabase();
    m_database = SqliteFile::open(kConnection, file);
    return isReady();
}

bool SqlDeviceDatabase::createTable()
{
    if (!isReady())
        return false;
    QSqlQuery query(m_database);
    bool created = true;
    for (const char *statement : {kCreateMap, kCreateMapDevice}) {
        if (!query.exec(QLatin1String(statement))) {
            qWarning() << Q_FUNC_INFO << query.lastError().text();
            created = false;
        }
    }
    return created;
}

int SqlDeviceDatabase::getDevice(DeviceDBInfo &filter, DeviceDBInfo **out, int &count)
{
    if (!out || *out) {
        qWarning() << Q_FUNC_INFO << "buffer is not null";
        return 0;
    }
    if (!isReady()) {
        qWarning() << Q_FUNC_INFO << "database is not prepared ok";
        return 0;
    }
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
    SqlStatement statement{QLatin1String(kSelectDevice), {}};
    conditions.appendTo(statement);
    return readInto(m_database, statement, readDevice, out, count);
}

int SqlDeviceDatabase::getChan(ChanDBInfo &filter, ChanDBInfo **out, int &count)
{
    if (!out || *out) {
        qWarning() << Q_FUNC_INFO << "buffer is not null";
        return 0;
    }
    if (!isReady()) {
        qWarning() << Q_FUNC_INFO << "database is not prepared ok";
        return 0;
    }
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
    SqlStatement statement{QLatin1String(kSelectChannel), {}};
    conditions.appendTo(statement);
    return readInto(m_database, statement, readChannel, out, count);
}

int SqlDeviceDatabase::getGroup(GroupDBInfo &filter, GroupDBInfo **out, int &count)
{
    if (!out || *out) {
        qWarning() << Q_FUNC_INFO << "buffer is not null";
        return 0;
    }
    if (!isReady()) {
        qWarning() << Q_FUNC_INFO << "database is not prepared ok";
        return 0;
    }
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
    SqlStatement statement{QLatin1String(kSelectGroup), {}};
    conditions.appendTo(statement);
    return readInto(m_database, statement, readGroup, out, count);
}

QString SqlDeviceDatabase::getChanName(int deviceId, int waynum)
{
    if (!isReady()) {
        qWarning() << Q_FUNC_INFO << "database is not prepared ok";
        return QString();
    }
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    const SqlStatement statement{QStringLiteral("select name from ChannelTable where myDevice=? and waynum=?"),
                                 {deviceId, waynum}};
    if (!statement.run(query)) {
        qWarning() << Q_FUNC_INFO << query.lastError().text();
        return QString();
    }
    return query.next() ? query.value(0).toString() : QString();
}

QString SqlDeviceDatabase::getDeviceName(int deviceId)
{
    if (!isReady()) {
        qWarning() << Q_FUNC_INFO << "database is not prepared ok";
        return QString();
    }
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    const SqlStatement statement{QStringLiteral("select name from DeviceTable where deviceId=?"), {deviceId}};
    if (!statement.run(query)) {
        qWarning() << Q_FUNC_INFO << query.lastError().text();
        return QString();
    }
    return query.next() ? query.value(0).toString() : QString();
}

int SqlDeviceDatabase::newRowId(QSqlQuery &query, const QString &table)
{
    if (m_database.driver()->hasFeature(QSqlDriver::LastInsertId))
        return query.lastInsertId().toInt();
    qDebug() << Q_FUNC_INFO << "qt 不支持lastInsertId";
    return lastInsertId(table);
}

bool SqlDeviceDatabase::addMap(MapDBInfo &map)
{
    if (!isReady() || isExistsMap(map))
        return false;
    QSqlQuery query(m_database);
    const SqlStatement statement{
        QStringLiteral("insert into table_emap (name, url, parent, posx, posy, mark) values (?, ?, ?, ?, ?, ?)"),
        {text(map.name), text(map.url), map.parent, map.posx, map.posy, text(map.mark)}};
    if (!statement.run(query)) {
        qWarning() << Q_FUNC_INFO << query.lastError().text();
        return false;
    }
    const int id = newRowId(query, QStringLiteral("table_emap"));
    qDebug() << Q_FUNC_INFO << "new map id" << id;
    if (id <= 0)
        return false;
    map.id = id;
    return true;
}

bool SqlDeviceDatabase::addMapDevice(MapDevDBInfo &dev)
{
    if (!isReady() || isExistsMapDevice(dev))
        return false;
    QSqlQuery query(m_database);
    const SqlStatement statement{QStringLiteral("insert into table_emap_device (name, devid, chanid, mapid, posx, "
                                                "posy, angle, mark) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                                 {text(dev.name), dev.devid, dev.chanid, dev.mapid, dev.posx, dev.posy, dev.angle,
                                  text(dev.mark)}};
    if (!statement.run(query)) {
        qWarning() << Q_FUNC_INFO << query.lastError().text();
        return false;
    }
    const int id = newRowId(query, QStringLiteral("table_emap_device"));
    if (id <= 0)
        return false;
    dev.id = id;
    return true;
}

bool SqlDeviceDatabase::updateMap(MapDBInfo &map)
{
    if (!isReady()) {
        qWarning() << Q_FUNC_INFO << m_database.lastError().text();
        return false;
    }
    QSqlQuery query(m_database);
    const SqlStatement statement{
        QStringLiteral("update table_emap set name=?, url=?, posx=?, posy=?, mark=? where id=?"),
        {text(map.name), text(map.url), map.posx, map.posy, text(map.mark), map.id}};
    if (!statement.run(query)) {
        qWarning() << Q_FUNC_INFO << query.lastError().text();
        return false;
    }
    return true;
}

bool SqlDeviceDatabase::updateMapDevice(MapDevDBInfo &dev)
{
    if (!isReady()) {
        qWarning() << Q_FUNC_INFO << m_database.lastError().text();
        return false;
    }
    QSqlQuery query(m_database);
    const SqlStatement statement{QStringLiteral("update table_emap_device set posx=?, posy=?, angle=?, mark=? "
                                                "where devid=? and chanid=? and mapid=?"),
                                 {dev.posx, dev.posy, dev.angle, text(dev.mark), dev.devid, dev.chanid, dev.mapid}};
    if (!statement.run(query)) {
        qWarning() << Q_FUNC_INFO << query.lastError().text();
        return false;
    }
    return true;
}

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
    if (conditions.isEmpty()) {
        qWarning() << Q_FUNC_INFO << "refused: the filter names no map";
        return false;
    }
    SqlStatement statement{QStringLiteral("delete from table_emap"), {}};
    conditions.appendTo(statement);
    QSqlQuery query(m_database);
    if (!statement.run(query)) {
        qWarning() << Q_FUNC_INFO << query.lastError().text();
        return false;
    }
    return true;
}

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
        qWarning() << Q_FUNC_INFO << "refused: the filter names no placement";
        return false;
    }
    SqlStatement statement{QStringLiteral("delete from table_emap_device"), {}};
    conditions.appendTo(statement);
    QSqlQuery query(m_database);
    if (!statement.run(query)) {
        qWarning() << Q_FUNC_INFO << query.lastError().text();
        return false;
    }
    return true;
}

int SqlDeviceDatabase::getMap(MapDBInfo &filter, MapDBInfo **out, int &count)
{
    if (!out || *out || !isReady())
        return 0;
    SqlConditions conditions;
    if (filter.id > 0)
        conditions.add(QStringLiteral("id=?"), filter.id);
    if (filter.name[0])
        conditions.add(QStringLiteral("name=?"), text(filter.name));
    if (filter.parent >= 0)
        conditions.add(QStringLiteral("parent=?"), filter.parent);
    SqlStatement statement{QLatin1String(kSelectMap), {}};
    conditions.appendTo(statement);
    qDebug() << Q_FUNC_INFO << statement.text << statement.values;
    return readInto(m_database, statement, readMap, out, count);
}

int SqlDeviceDatabase::getMapDevice(int mapId, MapDevDBInfo **out)
{
    if (!out || *out) {
        qWarning() << Q_FUNC_INFO << "buffer is not null";
        return 0;
    }
    if (!isReady()) {
        qWarning() << Q_FUNC_INFO << "database is not prepared ok";
        return 0;
    }
    SqlStatement statement{QLatin1String(kSelectMapDevice), {}};
    if (mapId >= 0) {
        statement.text += QStringLiteral(" where mapid=?");
        statement.values << mapId;
    }
    int count = 0;
    return readInto(m_database, statement, readMapDevice, out, count);
}

bool SqlDeviceDatabase::isExistsMap(MapDBInfo &map)
{
    if (!isReady())
        return false;
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    const SqlStatement statement{QStringLiteral("select 1 from table_emap where name=? limit 1"), {text(map.name)}};
    if (!statement.run(query)) {
        qWarning() << Q_FUNC_INFO << query.lastError().text();
        return false;
    }
    return query.next();
}

bool SqlDeviceDatabase::isExistsMapDevice(MapDevDBInfo &dev)
{
    if (!isReady())
        return false;
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    const SqlStatement statement{QStringLiteral("select 1 from table_emap_device where name=? and mapid=? limit 1"),
                                 {text(dev.name), dev.mapid}};
    if (!statement.run(query)) {
        qWarning() << Q_FUNC_INFO << query.lastError().text();
        return false;
    }
    return query.next();
}

int SqlDeviceDatabase::lastInsertId(QString table)
{
    if (!isReady() || !isTableName(table))
        return 0;
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select max(id) from ") + table) || !query.next()) {
        qWarning() << Q_FUNC_INFO << query.lastError().text();
        return 0;
    }
    return query.value(0).toInt();
}
