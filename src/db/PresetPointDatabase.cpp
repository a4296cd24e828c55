/*
 * Keeps PTZ presets, tour paths and tour steps in three SQLite tables, handing SQL text and named
 * values to the StoreStatements helpers. Reads and writes take their handle from m_connection, so
 * connectSqlite comes before them, and createTable before the first use of a new file. A step
 * points at its path through myPath and at its preset through myPresetPointId: getCruisePath finds
 * the path, then getPresetPointBinds lists its steps by path number. The tables declare no foreign
 * keys, so a delete that must also clear dependent rows names each table itself.
 */
#include "db/PresetPointDatabase.h"

#include "db/DbLogging.h"
#include "db/SqliteFile.h"
#include "db/StoreStatements.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

using StoreStatements::run;
using StoreStatements::runAll;

namespace {
// id is SQLite's own row number and gives the stored order; presetPointId is the number that steps
// refer to. No constraint makes presetPointId unique, so inserting the same number twice leaves
// two rows, and a delete by that number removes both.
const char *const kCreatePresetPointTable =
    "CREATE TABLE IF NOT EXISTS PresetPointTable (id INTEGER PRIMARY KEY autoincrement,                presetPointId INTEGER, name varchar(20), myDevice INTEGER,waynum INTEGER,demo varchar(20))";
// In this table presetPointId is the step's own number, while myPresetPointId is the preset it
// goes to. A row with presetPointId 9, myPath 2 and myPresetPointId 5 is the step numbered 9, on
// path 2, going to preset 5.
const char *const kCreatePresetPointBindTable =
    "CREATE TABLE IF NOT EXISTS PresetPointBindTable (id INTEGER PRIMARY KEY autoincrement,                 presetPointId INTEGER, name varchar(20), myDevice INTEGER,waynum INTEGER,myPath INTEGER,               myTime INTEGER, mySpeed INTEGER,myPresetPointId INTEGER, demo varchar(20))";
// A path carries its channel in two forms, the pair myDevice and waynum and the single channelId.
// Each form has its own lookup, so a new row needs both filled in to be found either way.
const char *const kCreateCruisePathTable =
    "CREATE TABLE IF NOT EXISTS CruisePathTable (id INTEGER PRIMARY KEY autoincrement,                pathId INTEGER, name varchar(20), myDevice INTEGER,waynum INTEGER,channelId INTEGER, demo varchar(20))";

// An empty name is stored as NULL; it still names the path "" when looked up.
QString comparableName(const QString &name)
{
    // A null QString is bound as SQL NULL, and a comparison with NULL is never true, so without
    // this step a path stored without a name could not be found.
    return name.isNull() ? QStringLiteral("") : name;
}

int readLargest(const QSqlQuery &query)
{
    // MAX over an empty table still yields one row, holding NULL, which toInt turns into 0.
    // Negative numbers are raised to 0 as well: stored numbers 3 and 7 give 7, and a lone -2 gives
    // 0.
    return qMax(0, query.value(0).toInt());
}

// Reads by position, so the indexes must follow the column order of kCreatePresetPointBindTable,
// from id at 0 to demo at 9. It fits only a SELECT * on that table; a column inserted in the
// middle would shift every field after it.
PRESETPOINTBIND readBind(const QSqlQuery &query)
{
    PRESETPOINTBIND bind;
    bind.id = query.value(0).toInt();
    bind.presetPointId = query.value(1).toInt();
    bind.name = query.value(2).toString();
    bind.myDevice = query.value(3).toInt();
    bind.waynum = query.value(4).toInt();
    bind.myPath = query.value(5).toInt();
    bind.myTime = query.value(6).toInt();
    bind.mySpeed = query.value(7).toInt();
    bind.myPresetPointId = query.value(8).toInt();
    bind.demo = query.value(9).toString();
    return bind;
}
} // namespace

// Only names the connection and its file; nothing is opened until connectSqlite.
PresetPointDatabase::PresetPointDatabase() : m_connection(QStringLiteral("connect_3"), QStringLiteral("PresetPoint.db")) {}

bool PresetPointDatabase::connectSqlite()
{
    // The result is dropped on purpose of the contract: acquire returns false when this object
    // already holds the connection, which counts as connected here.
    m_connection.acquire();
    return true;
}

void PresetPointDatabase::disconnectSqlite()
{
    // The prepared query refers to the connection, so it must go first: Qt expects no query to be
    // left on a connection when it is removed. The empty query also makes getPresetPoints prepare
    // again after the next connect.
    m_channelPresets = QSqlQuery();
    m_connection.release();
}

bool PresetPointDatabase::createTable()
{
    // Tables come before indexes because CREATE INDEX fails when its table does not exist. IF NOT
    // EXISTS lets this run on every start, but it also leaves an existing table as it is, so
    // editing a CREATE text does not change files already on disk.
    return StoreStatements::runScript(m_connection.database(), {
        kCreatePresetPointTable,
        kCreatePresetPointBindTable,
        kCreateCruisePathTable,
        "CREATE INDEX IF NOT EXISTS idx_PresetPointTable_channel ON PresetPointTable (myDevice, waynum)",
        "CREATE INDEX IF NOT EXISTS idx_PresetPointTable_presetPointId ON PresetPointTable (presetPointId)",
        "CREATE INDEX IF NOT EXISTS idx_PresetPointBindTable_presetPointId ON PresetPointBindTable (presetPointId)",
        "CREATE INDEX IF NOT EXISTS idx_PresetPointBindTable_myPath ON PresetPointBindTable (myPath)",
        "CREATE INDEX IF NOT EXISTS idx_PresetPointBindTable_myPresetPointId ON PresetPointBindTable (myPresetPointId)",
        "CREATE INDEX IF NOT EXISTS idx_PresetPointBindTable_myDevice ON PresetPointBindTable (myDevice)",
        "CREATE INDEX IF NOT EXISTS idx_CruisePathTable_channel ON CruisePathTable (myDevice, waynum)",
        "CREATE INDEX IF NOT EXISTS idx_CruisePathTable_channelId ON CruisePathTable (channelId)",
        "CREATE INDEX IF NOT EXISTS idx_CruisePathTable_pathId ON CruisePathTable (pathId)",
    });
}

// The list names no value for :id. An INTEGER PRIMARY KEY inserted as NULL gets a new row number
// from SQLite, so the record's own id plays no part.
bool PresetPointDatabase::addPresetPoint(const PRESETPOINT &presetPoint)
{
    return run(m_connection.database(),
               QStringLiteral("INSERT INTO PresetPointTable (id, presetPointId ,name, myDevice,waynum, demo)"
                              " VALUES (:id, :presetPointId,:name, :myDevice,:waynum, :demo)"),
               {{"presetPointId", presetPoint.presetPointId},
                {"name", presetPoint.name},
                {"myDevice", presetPoint.myDevice},
                {"waynum", presetPoint.waynum},
                {"demo", presetPoint.demo}});
}

void PresetPointDatabase::getPresetPoints(QList<PRESETPOINT> &out, int deviceId, int waynum)
{
    if (!m_connection.database().isOpen())
        return;
    QSqlQuery &query = m_channelPresets;
    // An empty query text marks a statement not yet prepared on this connection. Later calls skip
    // the block and only bind new values to the kept statement.
    if (query.lastQuery().isEmpty()) {
        query = QSqlQuery(m_connection.database());
        query.setForwardOnly(true);
        if (!StoreStatements::prepare(query, QStringLiteral("SELECT * FROM PresetPointTable WHERE myDevice=:myDevice AND waynum=:waynum ORDER BY id"))) {
            // Dropping the failed query brings the empty text back, so the next call tries to
            // prepare again instead of running a statement that was never ready.
            query = QSqlQuery();
            return;
        }
    }
    query.bindValue(QStringLiteral(":myDevice"), deviceId);
    query.bindValue(QStringLiteral(":waynum"), waynum);
    if (!StoreStatements::exec(query))
        return;
    while (query.next())
        out.append(presetPointFromRow(query));
    // Ends the read but keeps the statement prepared. An unfinished SELECT could hold SQLite's
    // read lock and get in the way of later writes.
    query.finish();
}

// Removes the preset row alone; steps that go to it stay. deletePresetPointWithSteps removes both.
bool PresetPointDatabase::deletePresetPointById(int presetPointId)
{
    return run(m_connection.database(), QStringLiteral("DELETE FROM PresetPointTable where presetPointId=:presetPointId"),
               {{"presetPointId", presetPointId}});
}

bool PresetPointDatabase::deletePresetPointByDevice(int deviceId)
{
    return run(m_connection.database(), QStringLiteral("DELETE FROM PresetPointTable where myDevice=:myDevice"),
               {{"myDevice", deviceId}});
}

bool PresetPointDatabase::addPresetPointBind(PRESETPOINTBIND bind)
{
    return run(m_connection.database(),
               QStringLiteral("INSERT INTO PresetPointBindTable (id, presetPointId ,name, myDevice,waynum, myPath,myTime,mySpeed, myPresetPointId,demo)"
                              " VALUES (:id, :presetPointId,:name, :myDevice,:waynum, :myPath,:myTime,:mySpeed,:myPresetPointId,:demo)"),
               {{"presetPointId", bind.presetPointId},
                {"name", bind.name},
                {"myDevice", bind.myDevice},
                {"waynum", bind.waynum},
                {"myPath", bind.myPath},
                {"myTime", bind.myTime},
                {"mySpeed", bind.mySpeed},
                {"myPresetPointId", bind.myPresetPointId},
                {"demo", bind.demo}});
}

// bindId is compared with the step's presetPointId, not with the row's id. Every other column but
// these two is overwritten, so the record must be complete, not just hold the changed fields.
bool PresetPointDatabase::modifyPresetPointBind(int bindId, PRESETPOINTBIND bind)
{
    const bool stored = run(
        m_connection.database(),
        QStringLiteral("UPDATE PresetPointBindTable SET name=:name,myDevice=:myDevice, waynum=:waynum,myPath=:myPath,myTime=:myTime,"
                       "mySpeed =:mySpeed, myPresetPointId = :myPresetPointId,demo=:demo where presetPointId=:bindId"),
        {{"name", bind.name},
         {"myDevice", bind.myDevice},
         {"waynum", bind.waynum},
         {"myPath", bind.myPath},
         {"myTime", bind.myTime},
         {"mySpeed", bind.mySpeed},
         {"myPresetPointId", bind.myPresetPointId},
         {"demo", bind.demo},
         {"bindId", bindId}});
    qCDebug(lcDb) << Q_FUNC_INFO << "presetPointBind = " << bind.myPath << "success = " << stored;
    return stored;
}

void PresetPointDatabase::getPresetPointBind(int bindId, PRESETPOINTBIND *out)
{
    if (!out)
        return;
    // Ordering by id with LIMIT 1 makes the choice definite when several rows share a number: the
    // earliest stored one is taken.
    StoreStatements::readFirst(
        m_connection.database(),
        QStringLiteral("SELECT * FROM PresetPointBindTable WHERE presetPointId=:presetPointId ORDER BY id LIMIT 1"),
        {{"presetPointId", bindId}}, readBind, *out);
}

void PresetPointDatabase::getPresetPointBinds(QList<PRESETPOINTBIND> &out, int pathId)
{
    StoreStatements::readAll(m_connection.database(),
                             QStringLiteral("SELECT * FROM PresetPointBindTable WHERE myPath=:myPath ORDER BY id"),
                             {{"myPath", pathId}}, readBind, out);
}

// Expects a statement whose first column is the wanted number. value starts at 0 and keeps it when
// no row can be read, so callers cannot tell a failed read from an empty table.
int PresetPointDatabase::largest(const QString &statement)
{
    int value = 0;
    StoreStatements::readFirst(m_connection.database(), statement, {}, readLargest, value);
    return value;
}

int PresetPointDatabase::lastPresetPointBindId()
{
    return largest(QStringLiteral("SELECT MAX(presetPointId) FROM PresetPointBindTable"));
}

bool PresetPointDatabase::deletePresetPointBindById(int bindId)
{
    return run(m_connection.database(), QStringLiteral("DELETE FROM PresetPointBindTable where presetPointId=:presetPointId"),
               {{"presetPointId", bindId}});
}

// Selects steps by the preset they go to, whereas deletePresetPointBindById selects them by their
// own number.
bool PresetPointDatabase::deletePresetPointBindByPresetPoint(int presetPointId)
{
    return run(m_connection.database(), QStringLiteral("DELETE FROM PresetPointBindTable where myPresetPointId=:myPresetPointId"),
               {{"myPresetPointId", presetPointId}});
}

bool PresetPointDatabase::deletePresetPointBindByDevice(int deviceId)
{
    return run(m_connection.database(), QStringLiteral("DELETE FROM PresetPointBindTable where myDevice=:myDevice"),
               {{"myDevice", deviceId}});
}

bool PresetPointDatabase::addCruisePath(CRUISEPATH path)
{
    return run(m_connection.database(),
               QStringLiteral("INSERT INTO CruisePathTable (id, pathId ,name, myDevice,waynum, channelId, demo)"
                              " VALUES (:id, :pathId,:name, :myDevice,:waynum,:channelId,:demo)"),
               {{"pathId", path.pathId},
                {"name", path.name},
                {"myDevice", path.myDevice},
                {"waynum", path.waynum},
                {"channelId", path.channelId},
                {"demo", path.demo}});
}

// Both inserts run on the connection that holds the transaction, so a failed step also takes back
// the path row. firstStep.myPath is not filled in here: the caller must already have set it to
// path.pathId, or the step will not be listed under the path.
bool PresetPointDatabase::addCruisePathWithStep(const CRUISEPATH &path, const PRESETPOINTBIND &firstStep)
{
    QSqlDatabase database = m_connection.database();
    if (!database.transaction())
        return false;
    if (addCruisePath(path) && addPresetPointBind(firstStep))
        return database.commit();
    database.rollback();
    return false;
}

bool PresetPointDatabase::readCruisePath(CRUISEPATH *out, const QString &statement,
                                         std::initializer_list<std::pair<const char *, QVariant>> bindings)
{
    // A null out gives false before the database is touched; the order of the two operands
    // matters, since *out is dereferenced in the second.
    return out && StoreStatements::readFirst(m_connection.database(), statement, bindings, cruisePathFromRow, *out);
}

bool PresetPointDatabase::getCruisePath(CRUISEPATH *out, const QString &name, int deviceId, int waynum)
{
    // IFNULL lets rows with a NULL name take part in the comparison, matching what comparableName
    // does to the argument. If a channel has two paths of one name, the earlier row wins.
    return readCruisePath(
        out,
        QStringLiteral("SELECT * FROM CruisePathTable WHERE myDevice=:myDevice AND waynum=:waynum AND IFNULL(name,'')=:name ORDER BY id LIMIT 1"),
        {{"myDevice", deviceId}, {"waynum", waynum}, {"name", comparableName(name)}});
}

bool PresetPointDatabase::getCruisePathByChannel(CRUISEPATH *out, const QString &name, int channelId)
{
    return readCruisePath(
        out, QStringLiteral("SELECT * FROM CruisePathTable WHERE channelId=:channelId AND IFNULL(name,'')=:name ORDER BY id LIMIT 1"),
        {{"channelId", channelId}, {"name", comparableName(name)}});
}

int PresetPointDatabase::lastCruisePathId()
{
    return largest(QStringLiteral("SELECT MAX(pathId) FROM CruisePathTable"));
}

bool PresetPointDatabase::deleteCruisePathByDevice(int deviceId)
{
    return run(m_connection.database(), QStringLiteral("DELETE FROM CruisePathTable where myDevice=:myDevice"),
               {{"myDevice", deviceId}});
}

// The same number is matched against different columns. For preset 5 this deletes the preset
// numbered 5 and the steps whose myPresetPointId is 5, but not a step whose own presetPointId
// happens to be 5.
bool PresetPointDatabase::deletePresetPointWithSteps(int presetPointId)
{
    return runAll(m_connection.database(),
                  {{QStringLiteral("DELETE FROM PresetPointTable where presetPointId=:id"), {"id", presetPointId}},
                   {QStringLiteral("DELETE FROM PresetPointBindTable where myPresetPointId=:id"), {"id", presetPointId}}});
}

bool PresetPointDatabase::deleteDevicePresets(int deviceId)
{
    return runAll(m_connection.database(),
                  {{QStringLiteral("DELETE FROM PresetPointTable where myDevice=:myDevice"), {"myDevice", deviceId}},
                   {QStringLiteral("DELETE FROM PresetPointBindTable where myDevice=:myDevice"), {"myDevice", deviceId}},
                   {QStringLiteral("DELETE FROM CruisePathTable where myDevice=:myDevice"), {"myDevice", deviceId}}});
}

bool PresetPointDatabase::deleteDevicesPresets(const QList<int> &deviceIds)
{
    const QSqlDatabase database = m_connection.database();
    SqlTransaction transaction(database);
    if (!transaction.isActive())
        return false;
    // The chain stops at the first statement that fails, and commit is then never reached, so no
    // device loses only part of its rows. Calling deleteDevicePresets per device would instead
    // make each device a separate write.
    return StoreStatements::runEach(database, QStringLiteral("DELETE FROM PresetPointTable where myDevice=:myDevice"),
                                    "myDevice", deviceIds)
        && StoreStatements::runEach(database, QStringLiteral("DELETE FROM PresetPointBindTable where myDevice=:myDevice"),
                                    "myDevice", deviceIds)
        && StoreStatements::runEach(database, QStringLiteral("DELETE FROM CruisePathTable where myDevice=:myDevice"),
                                    "myDevice", deviceIds)
        && transaction.commit();
}
