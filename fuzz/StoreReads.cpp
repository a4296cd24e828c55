/*
 * Runs the client's stores over whatever database files lie in the data folder. Each entry of
 * kStores pairs a file name with a function that opens one store, calls its reads and closes or
 * releases it again, so that the next input starts anew. Only the wall store's function checks
 * what it has read, through FuzzSupport::require, which aborts; the others discard their results
 * and are there to show that reading comes to an end without a crash.
 */
#include "StoreReads.h"

#include "FuzzSupport.h"
#include "PlanFiles.h"

#include "db/PlanViewDatabase.h"
#include "db/PresetPointDatabase.h"
#include "db/SourceDatabase.h"
#include "db/SqlDeviceDatabase.h"
#include "db/SqlEventDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "tvwall/SplitLayout.h"
#include "tvwall/TvWallManage.h"
#include "tvwall/TvWallMessage.h"

#include <cstring>

namespace StoreReads {

namespace {

// For getters that take a filter and hand back an array with its count. Record appears in no
// parameter, so callers must name it. Rows and count start as null and 0, so a getter that fails
// before setting them leads to freeBuffer(nullptr, 0), which the store has to accept.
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
    // This getter takes no filter and returns its count, so readArray does not fit.
    MapDevDBInfo *placements = nullptr;
    // Read first: the buffer is set by the call.
    const int placed = store->getMapDevice(-1, &placements);
    SqlDeviceDatabase::freeBuffer(placements, placed);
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
    // Still holds the number from getAlarmCount; if the next call failed early, that number would
    // reach freeBuffer together with a null pointer.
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
    // Roles and users have release functions of their own, which is why they do not go through
    // readArray.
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

// Works on the same file as deviceStore, but only connects and creates its table; no rows are
// read.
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
    // Comes before the reads because the file under test may lack the tables.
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

// N is deduced from the array type, so the search stays within the field, and a plain pointer does
// not compile. A field of 64 bytes passes with its only zero in the last byte and fails with none.
template <size_t N>
void requireEnded(const char (&field)[N], const char *what)
{
    FuzzSupport::require(memchr(field, '\0', N) != nullptr, what);
}

// The video-wall store without the bridge, as the wall pages use it: the walls
// and their screens laid out, one wall modified and one added by the wizard, a
// decoder's bindings and a wall deleted.
void tvWallStore()
{
    // Answers each message with 0 at once, so that no dialog waits for a click during a run. It is
    // taken out again at the end.
    TvWallMessage::setShower([](QWidget *, const QString &, const QString &, int) { return 0; });
    TvWallManage *store = TvWallManage::InstanceWithoutBridge();
    QList<TVWALLDATA> walls;
    store->GetAllTvWalls(walls);
    for (const TVWALLDATA &wall : qAsConst(walls)) {
        requireEnded(wall.Name, "a wall name past its field");
        requireEnded(wall.note, "a wall note past its field");
        const int screens = SplitLayout::wallCount(wall.tvsize);
        // The size comes from the file and may be any number. The range is checked before cells()
        // is called, so that a wild count is reported here and not first turned into a list of
        // places.
        FuzzSupport::require(screens >= 0 && screens <= 64, "a wall of more screens than a wall holds");
        FuzzSupport::require(SplitLayout::cells(screens).size() == screens, "screens without a place");
        QList<DECODINGDATA> bindings;
        store->GetTvWallDecodings(wall.ID, bindings);
        for (const DECODINGDATA &binding : qAsConst(bindings)) {
            const int windows = SplitLayout::decoderCount(binding.channel);
            FuzzSupport::require(windows >= 0 && windows <= 36, "a decoder of more windows than it shows");
        }
    }

    if (!walls.isEmpty()) {
        store->SetEditMode(TvWallManage::ModifyMode);
        store->LoadTvWallForModify(walls.first().ID);
        // Writes back the size just loaded, so that the stored value, however odd, passes through
        // the setter as well.
        store->SetCurrentTvSize(store->GetCurrentTvSize());
        store->IsDecoderBoundElsewhere(1, 1);
        store->SaveCurrentTvWall();
    }
    store->SetEditMode(TvWallManage::AddMode);
    // Drops the bindings loaded for the modified wall, which would otherwise be saved with the
    // added one.
    store->ClearCurrentDecodings();
    store->SetCurrentNameNote(QStringLiteral("added"), QString());
    store->SetCurrentTvSize(4);
    store->SetCurrentActive(true);
    DECODINGDATA binding;
    binding.screen = 1;
    binding.deviceid = 1;
    binding.channel = 4;
    store->ReplaceCurrentDecoding(binding);
    const int before = store->GetTvWallCount();
    // A save may be refused; only one that returns 0 has to show up in the list. With two walls
    // before, three must be there now, as the modified wall adds none.
    if (store->SaveCurrentTvWall() == 0) {
        QList<TVWALLDATA> now;
        store->GetAllTvWalls(now);
        FuzzSupport::require(now.size() == before + 1, "a saved wall not listed");
        // Takes the new wall to be the last one listed. With three walls, entries 0 and 1 are
        // compared with entry 2; the last is never compared with itself.
        for (int i = 0; i + 1 < now.size(); ++i)
            FuzzSupport::require(now.at(i).ID != now.last().ID, "a new wall took the id of a stored one");
    }
    store->SetEditMode(TvWallManage::NoEdit);
    // Device 1 is the decoder bound to the added wall above.
    store->DeleteDevicesDecodings({1, 2});
    // The list dates from before the changes, so this deletes a wall of the file and not the added
    // one. With a single wall it is the one just modified.
    if (!walls.isEmpty())
        store->DeleteTvWall(walls.last().ID);
    TvWallManage::release();
    TvWallMessage::setShower({});
}

} // namespace

// Source.db is listed twice because two stores keep their tables in it. Where the third value is
// left out, checksIndexes stays false.
const Store kStores[] = {
    {"Source.db", deviceStore},        {"zozarudaz.db", eventStore},   {"qellogs.db", logStore},
    {"Source.db", sourceStore},        {"PresetPoint.db", presetStore}, {"PlanView.db", planViewStore},
    {"EPDB.db", eventPlanFile, true},        {"tvwall.db", tvWallStore, true},
};
// A const at this level is local to its file by default; the extern declaration in StoreReads.h is
// what lets the targets link to it, so that include has to stay.
const size_t kStoreCount = sizeof kStores / sizeof kStores[0];

// The side files go too, since SQLite could apply a journal left by one input to the database of
// the next.
void removeFiles(const QString &fileName)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        FuzzSupport::removeFile(fileName + QLatin1String(suffix));
}

} // namespace StoreReads
