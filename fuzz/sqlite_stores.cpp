// A damaged or foreign SQLite file where a store keeps its data, opened and read
// the way the client does at start-up. A file SQLite itself finds damaged must be
// refused: not a byte of it may change.

#include "FuzzSupport.h"
#include "PlanFiles.h"

#include "db/PlanViewDatabase.h"
#include "db/PresetPointDatabase.h"
#include "db/SourceDatabase.h"
#include "db/SqlDeviceDatabase.h"
#include "db/SqlEventDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "db/SqliteFile.h"
#include "plan/EventPlanFile.h"

#include <QSqlError>
#include <QSqlQuery>

#include <functional>

namespace {

template <class Store, class Record, class Get>
void readArray(Store *store, Get get)
{
    Record filter;
    Record *rows = nullptr;
    int count = 0;
    (store->*get)(filter, &rows, count);
    store->freeBuffer(rows, count);
}

void deviceStore()
{
    SqlDeviceDatabase *store = SqlDeviceDatabase::instance();
    readArray<SqlDeviceDatabase, DeviceDBInfo>(store, &SqlDeviceDatabase::getDevice);
    readArray<SqlDeviceDatabase, ChanDBInfo>(store, &SqlDeviceDatabase::getChan);
    readArray<SqlDeviceDatabase, GroupDBInfo>(store, &SqlDeviceDatabase::getGroup);
    readArray<SqlDeviceDatabase, MapDBInfo>(store, &SqlDeviceDatabase::getMap);
    MapDevDBInfo *placements = nullptr;
    SqlDeviceDatabase::freeBuffer(placements, store->getMapDevice(-1, &placements));
    store->getChanName(1, 1);
    store->getDeviceName(1);
    SqlDeviceDatabase::release();
}

void eventStore()
{
    SqlEventDatabase *store = SqlEventDatabase::instance();
    EventDBInfo filter;
    int count = 0;
    long largest = 0;
    store->getAlarmCount(filter, count, largest);
    EventDBInfo *events = nullptr;
    count = 0;
    store->getAlarmEvent(filter, &events, count);
    store->freeBuffer(events, count);
    AlarmEventAnchor anchor;
    std::vector<EventDBInfo> page;
    store->getAlarmEventPage(filter, anchor, 50, page);
    store->getAlarmHistogramByType(QString(), QString());
    SqlEventDatabase::release();
}

void logStore()
{
    SqlNlogDatabase *store = SqlNlogDatabase::instance();
    RoleDBInfo role;
    RoleDBInfo *roles = nullptr;
    int count = 0;
    store->getRole(role, &roles, count);
    store->freeRoleBuffer(roles, count);
    UserDBInfo user;
    UserDBInfo *users = nullptr;
    count = 0;
    store->getUser(user, &users, count);
    store->freeUserBuffer(users, count);
    readArray<SqlNlogDatabase, SysLogDBInfo>(store, &SqlNlogDatabase::getSystemLog);
    readArray<SqlNlogDatabase, ChanRightDBInfo>(store, &SqlNlogDatabase::getChanRight);
    readArray<SqlNlogDatabase, VideoDownDBInfo>(store, &SqlNlogDatabase::getVideoDownload);
    readArray<SqlNlogDatabase, ChanMarkDBInfo>(store, &SqlNlogDatabase::getChanMark);
    readArray<SqlNlogDatabase, RecordSearchDBInfo>(store, &SqlNlogDatabase::getSearchHistory);
    readArray<SqlNlogDatabase, VideoKeepDBInfo>(store, &SqlNlogDatabase::getKeepHistory);
    SqlNlogDatabase::release();
}

void sourceStore()
{
    SourceDatabase store;
    store.connectSqlite();
    store.createTable();
    store.disconnectSqlite();
}

void presetStore()
{
    PresetPointDatabase store;
    store.connectSqlite();
    store.createTable();
    QList<PRESETPOINT> presets;
    store.getPresetPoints(presets, 1, 1);
    QList<PRESETPOINTBIND> steps;
    store.getPresetPointBinds(steps, 1);
    PRESETPOINTBIND step;
    store.getPresetPointBind(1, &step);
    store.lastPresetPointBindId();
    store.lastCruisePathId();
    CRUISEPATH path;
    store.getCruisePathByChannel(&path, QStringLiteral("1"), 1);
    store.disconnectSqlite();
}

void planViewStore()
{
    PlanViewDatabase store;
    store.connectSqlite();
    store.createTable();
    PLANVIEW plan;
    store.getPlanView(&plan, 1);
    QList<CHANNELBIND> binds;
    store.getChannelBind(1, binds);
    store.disconnectSqlite();
}

void eventPlanFile()
{
    PlanFiles::loadAsTheClientDoes();
}

struct Store
{
    const char *fileName;
    void (*open)();
};
const Store kStores[] = {
    {"Source.db", deviceStore},        {"zozarudaz.db", eventStore},   {"qellogs.db", logStore},
    {"Source.db", sourceStore},        {"PresetPoint.db", presetStore}, {"PlanView.db", planViewStore},
    {"EPDB.db", eventPlanFile},
};
constexpr size_t kStoreCount = sizeof kStores / sizeof kStores[0];

// What SQLite itself says of the file, opened read-only on a connection of its own.
bool sqliteFindsDamage(const QString &fileName)
{
    const QString connection = QStringLiteral("fuzz_check");
    bool damaged = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(fileName);
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (database.open()) {
            QSqlQuery query(database);
            if (query.exec(QStringLiteral("pragma quick_check"))) {
                damaged = query.next() && query.value(0).toString() != QLatin1String("ok");
            } else {
                // SQLITE_CORRUPT and SQLITE_NOTADB
                const QString code = query.lastError().nativeErrorCode();
                damaged = code == QLatin1String("11") || code == QLatin1String("26");
            }
            database.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return damaged;
}

void removeStoreFiles(const QString &fileName)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        FuzzSupport::removeFile(fileName + QLatin1String(suffix));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const Store &store = kStores[data[0] % kStoreCount];
    const QString fileName = QLatin1String(store.fileName);
    removeStoreFiles(fileName);
    FuzzSupport::writeFile(fileName, data + 1, size - 1);
    const bool damaged = sqliteFindsDamage(FuzzSupport::path(fileName));

    store.open();

    if (damaged) {
        FuzzSupport::require(FuzzSupport::readFile(fileName)
                                 == QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), int(size - 1)),
                             "a damaged file was changed");
    }
    return 0;
}
