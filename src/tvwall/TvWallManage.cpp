/*
 * Keeps the walls and their decoder bindings in an SQLite file, with a copy of both in memory that
 * answers the reading methods. Changes go to the file in a transaction first, and the lists follow
 * after the commit. Beside them stands an edit buffer, one wall and its bindings, which is filled
 * by LoadTvWallForModify() or the setters and reaches the file through SaveCurrentTvWall(). The
 * edit mode decides whether that save inserts a wall or updates one. Removed devices arrive by
 * signal and take their stored bindings with them.
 */
#include "tvwall/TvWallManage.h"

#include "core/CCommon.h"
#include "core/DeviceRemovals.h"
#include "db/SingletonLife.h"
#include "db/SqliteFile.h"
#include "db/StoreStatements.h"
#include "tvwall/TvWallLogging.h"
#include "tvwall/TvWallMessage.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <limits>

namespace {

const char *const kConnection = "tvwall";
const char *const kFile = "tvwall.db";

// Made on first use and null again after release(), so a later Instance() call would build a new
// store.
TvWallManage *g_instance = nullptr;

} // namespace

TvWallManage *TvWallManage::Instance()
{
    TvWallManage *store = InstanceWithoutBridge();
    // Called every time, so a store first made by InstanceWithoutBridge() is connected to the
    // device signals as soon as someone asks for it here.
    store->followDeviceRemovals();
    return store;
}

TvWallManage *TvWallManage::InstanceWithoutBridge()
{
    if (!g_instance) {
        SingletonLife::admitMaking("TvWallManage");
        g_instance = new TvWallManage;
    }
    return g_instance;
}

bool TvWallManage::hasInstance()
{
    return g_instance != nullptr;
}

void TvWallManage::release()
{
    // The store goes before its connection: the destructor lets go of the database handle, and Qt
    // wants no handle in use when a connection is removed.
    delete g_instance;
    g_instance = nullptr;
    SqliteFile::remove(QString::fromLatin1(kConnection));
}

TvWallManage::TvWallManage()
{
    LoadAllData();
}

void TvWallManage::followDeviceRemovals()
{
    if (m_followsDevices)
        return;
    // Without this flag each Instance() call would connect again, and one removed device would be
    // handled several times.
    m_followsDevices = true;
    connect(DeviceRemovals::instance(), &DeviceRemovals::devicesRemoved, this, &TvWallManage::onDevicesRemoved);
    connect(CCommon::Instance(), &CCommon::signalDeleteDevice, this, &TvWallManage::onDeviceDeleted);
}

TvWallManage::~TvWallManage()
{
    m_database = QSqlDatabase();
}

int TvWallManage::OpenDatabase()
{
    // Makes it cheap for each writing method to call this first; if an earlier opening failed, the
    // next change tries again.
    if (m_database.isOpen())
        return 0;
    // A few walls and bindings: the whole check costs nothing here, and a key
    // index that misses a wall would hand its id to the next one.
    m_database = SqliteFile::open(QString::fromLatin1(kConnection), QString::fromLatin1(kFile),
                                  SqliteFile::Check::PagesAndIndexes);
    if (!m_database.isOpen())
        return 0;
    QSqlQuery query(m_database);
    if (!StoreStatements::exec(query, QStringLiteral("create table if not exists tvwall(ID INT PRIMARY KEY NOT NULL,Name "
                                   "VARCHAR(255),tvsize INT,active INT,note VARCHAR(255))")))
        return -1;
    if (!StoreStatements::exec(query, QStringLiteral("create table if not exists decoding(ID INT PRIMARY KEY NOT NULL,tvSN INT NOT "
                                   "NULL,deviceid INT,channel INT,planviewid INT,screen INT)")))
        return -1;
    return 0;
}

void TvWallManage::LoadAllData()
{
    OpenDatabase();
    m_walls.clear();
    m_bindings.clear();
    // Columns are read by position below, so their order must stay that of the create statements
    // in OpenDatabase().
    QSqlQuery query(m_database);
    if (StoreStatements::exec(query, QStringLiteral("select * from tvwall"))) {
        while (query.next()) {
            TVWALLDATA wall;
            wall.ID = query.value(0).toInt();
            TvWallText::copy(wall.Name, query.value(1).toString().toUtf8());
            wall.tvsize = query.value(2).toInt();
            wall.active = query.value(3).toInt();
            TvWallText::copy(wall.note, query.value(4).toString().toUtf8());
            m_walls.append(wall);
        }
    }
    if (StoreStatements::exec(query, QStringLiteral("select * from decoding"))) {
        while (query.next()) {
            DECODINGDATA binding;
            binding.ID = query.value(0).toInt();
            binding.tvSN = query.value(1).toInt();
            binding.deviceid = query.value(2).toInt();
            binding.channel = query.value(3).toInt();
            binding.planviewid = query.value(4).toInt();
            binding.screen = query.value(5).toInt();
            m_bindings.append(binding);
        }
    }
}

int TvWallManage::GetMaxTvWallId()
{
    // Not below 0, so the first wall saved gets an ID of at least 1.
    return qMax(0, StoreStatements::largestFollowedKey(m_database, QStringLiteral("tvwall"), QStringLiteral("ID")));
}

int TvWallManage::GetMaxDecodingId()
{
    return qMax(0, StoreStatements::largestFollowedKey(m_database, QStringLiteral("decoding"), QStringLiteral("ID")));
}

// ---- Reading

int TvWallManage::GetAllTvWalls(QList<TVWALLDATA> &out) const
{
    // Appends without clearing, so a caller that reuses its list keeps the old entries too.
    out.append(m_walls);
    return m_walls.size();
}

bool TvWallManage::GetTvWallById(int id, TVWALLDATA &out) const
{
    for (const TVWALLDATA &wall : m_walls) {
        if (wall.ID == id) {
            out = wall;
            return true;
        }
    }
    // out is left as it was when no wall matches; LoadTvWallForModify() relies on this to end up
    // with a blank wall.
    return false;
}

int TvWallManage::GetTvWallDecodings(int id, QList<DECODINGDATA> &out) const
{
    for (const DECODINGDATA &binding : m_bindings) {
        if (binding.tvSN == id)
            out.append(binding);
    }
    // The length of the whole list, including entries the caller had in it already; pass an empty
    // list to get the wall's own count.
    return out.size();
}

// ---- Changing stored walls

bool TvWallManage::DeleteTvWall(int id)
{
    OpenDatabase();
    // One transaction for both tables, so a wall and its bindings go together or not at all.
    SqlTransaction transaction(m_database);
    QSqlQuery wall(m_database);
    wall.prepare(QStringLiteral("delete from tvwall where ID=:id"));
    wall.bindValue(QStringLiteral(":id"), id);
    QSqlQuery bindings(m_database);
    bindings.prepare(QStringLiteral("delete from decoding where tvSN=:pid"));
    bindings.bindValue(QStringLiteral(":pid"), id);
    // The chain stops at the first failure, so the commit is reached only when both deletes have
    // worked.
    if (!transaction.isActive() || !StoreStatements::exec(wall) || !StoreStatements::exec(bindings)
        || !transaction.commit()) {
        TvWallMessage::inform(nullptr, tr("Information"), tr("Delete error!"));
        return false;
    }
    // Done after the commit, so a failed delete leaves the wall in the lists as it is in the file.
    m_walls.erase(std::remove_if(m_walls.begin(), m_walls.end(), [id](const TVWALLDATA &w) { return w.ID == id; }),
                  m_walls.end());
    m_bindings.erase(std::remove_if(m_bindings.begin(), m_bindings.end(),
                                    [id](const DECODINGDATA &b) { return b.tvSN == id; }),
                     m_bindings.end());
    return true;
}

bool TvWallManage::SetTvWallActive(bool active, int id)
{
    OpenDatabase();
    SqlTransaction transaction(m_database);
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("update tvwall SET active=:active where ID=:id"));
    query.bindValue(QStringLiteral(":active"), active ? 1 : 0);
    query.bindValue(QStringLiteral(":id"), id);
    // Fails without a message; the tile reacts by putting its box back. An unknown ID is no
    // failure, as an update that matches no row succeeds.
    if (!transaction.isActive() || !StoreStatements::exec(query) || !transaction.commit())
        return false;
    for (TVWALLDATA &wall : m_walls) {
        if (wall.ID == id)
            wall.active = active ? 1 : 0;
    }
    return true;
}

// Removes the bindings of a wall but keeps the wall itself, and leaves telling the user about a
// failure to the caller.
bool TvWallManage::DeleteTvWallDecodings(int id)
{
    OpenDatabase();
    SqlTransaction transaction(m_database);
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("delete from decoding where tvSN=:tvsn"));
    query.bindValue(QStringLiteral(":tvsn"), id);
    if (!transaction.isActive() || !StoreStatements::exec(query)
        || !transaction.commit())
        return false;
    m_bindings.erase(std::remove_if(m_bindings.begin(), m_bindings.end(),
                                    [id](const DECODINGDATA &b) { return b.tvSN == id; }),
                     m_bindings.end());
    return true;
}

bool TvWallManage::DeleteDeviceDecodings(int deviceId)
{
    return DeleteDevicesDecodings({deviceId});
}

bool TvWallManage::DeleteDevicesDecodings(const QList<int> &deviceIds)
{
    // The message lives here and not in deleteDecodingsOf(), so that onDevicesRemoved() can try a
    // batch silently first.
    if (!deleteDecodingsOf(deviceIds)) {
        TvWallMessage::inform(nullptr, tr("Information"), tr("Delete error!"));
        return false;
    }
    return true;
}

bool TvWallManage::deleteDecodingsOf(const QList<int> &deviceIds)
{
    OpenDatabase();
    SqlTransaction transaction(m_database);
    QSqlQuery query(m_database);
    // Prepared once and bound anew for each device. The first failure ends the loop, and no
    // device's bindings are deleted unless all are. An empty list commits nothing and gives true.
    query.prepare(QStringLiteral("delete from decoding where deviceid=:id"));
    bool ok = transaction.isActive();
    for (int deviceId : deviceIds) {
        if (!ok)
            break;
        query.bindValue(QStringLiteral(":id"), deviceId);
        ok = StoreStatements::exec(query);
    }
    if (!ok || !transaction.commit())
        return false;
    const QSet<int> deleted(deviceIds.begin(), deviceIds.end());
    m_bindings.erase(std::remove_if(m_bindings.begin(), m_bindings.end(),
                                    [&deleted](const DECODINGDATA &b) { return deleted.contains(b.deviceid); }),
                     m_bindings.end());
    return true;
}

void TvWallManage::onDevicesRemoved(const QList<int> &deviceIds)
{
    // Forgets IDs left from an earlier batch, which would otherwise make a later removal of the
    // same device skip its delete.
    m_removedInBatch.clear();
    // When the batch fails, each device is tried (and a failure told) on its own.
    if (deleteDecodingsOf(deviceIds))
        m_removedInBatch = QSet<int>(deviceIds.begin(), deviceIds.end());
}

void TvWallManage::onDeviceDeleted(int deviceId)
{
    // remove() both tests and forgets the ID. After a batch of 3 and 5 has worked, the notice for
    // 3 finds it and leaves the file alone, while a device outside the batch, or one from a failed
    // batch, is deleted here.
    if (!m_removedInBatch.remove(deviceId))
        DeleteDeviceDecodings(deviceId);
    // Sent whether or not the bindings could be deleted, because the device itself is gone.
    emit signalDeleteDevice(deviceId);
}

// ---- The edit buffer

void TvWallManage::LoadTvWallForModify(int id)
{
    // Both parts are reset first: the bindings are appended to the list, and an unknown ID leaves
    // m_current untouched, so old contents would otherwise remain.
    m_edit.clear();
    m_current = TVWALLDATA();
    GetTvWallById(id, m_current);
    GetTvWallDecodings(id, m_edit);
    emit signalCurrentDecodingsChanged();
}

bool TvWallManage::SetCurrentNameNote(const QString &name, const QString &note)
{
    // Both texts are checked before either is copied, so a refusal leaves the old name and note in
    // place.
    if (!TvWallText::fits(name) || !TvWallText::fits(note))
        return false;
    TvWallText::copy(m_current.Name, name.toUtf8());
    TvWallText::copy(m_current.note, note.toUtf8());
    return true;
}

void TvWallManage::SetCurrentTvSize(int screens)
{
    m_current.tvsize = screens;
    // A size of 0 or less is stored but drops no bindings.
    if (screens <= 0)
        return;
    // Going from 9 screens to 4 drops the bindings of screens 5 to 9 and keeps screen 4, since
    // only numbers above the new size are lost. Growing loses nothing, and then no signal is sent.
    const auto lost = std::remove_if(m_edit.begin(), m_edit.end(),
                                     [screens](const DECODINGDATA &b) { return b.screen > screens; });
    if (lost == m_edit.end())
        return;
    m_edit.erase(lost, m_edit.end());
    emit signalCurrentDecodingsChanged();
}

int TvWallManage::GetCurrentDecodings(QList<DECODINGDATA> &out) const
{
    out.append(m_edit);
    return out.size();
}

void TvWallManage::ReplaceCurrentDecoding(const DECODINGDATA &binding)
{
    // Keeps one binding per screen: a new one takes the place of the old. A decoder that already
    // serves another screen is not refused here; IsDecoderBoundElsewhere() answers that question.
    for (DECODINGDATA &existing : m_edit) {
        if (existing.screen == binding.screen) {
            existing = binding;
            emit signalCurrentDecodingsChanged();
            return;
        }
    }
    m_edit.append(binding);
    emit signalCurrentDecodingsChanged();
}

void TvWallManage::ClearCurrentDecodings()
{
    m_edit.clear();
    emit signalCurrentDecodingsChanged();
}

bool TvWallManage::IsDecoderBoundElsewhere(int deviceId, int screen) const
{
    // Looks at the edit buffer only, so bindings of other stored walls do not count. The given
    // screen is left out, which lets a decoder be bound again to the screen it is on.
    for (const DECODINGDATA &binding : m_edit) {
        if (binding.deviceid == deviceId && binding.screen != screen)
            return true;
    }
    return false;
}

bool TvWallManage::IsTvWallNameExists(const QString &name, int id) const
{
    // The lists hold exactly what the file holds (they change only after a commit).
    for (const TVWALLDATA &wall : m_walls) {
        if (wall.name() != name)
            continue;
        // A new wall may not share a name with any stored one, and id plays no part.
        if (m_editMode == AddMode)
            return true;
        // The wall being modified is passed over, so it can be saved under its own name. The
        // comparison is exact, so names that differ in case count as different.
        if (m_editMode == ModifyMode && wall.ID != id)
            return true;
    }
    return false;
}

bool TvWallManage::insertBindings(int wallId, QList<DECODINGDATA> &written)
{
    // Read once and counted up from there: with 7 as the largest ID, two bindings get 8 and 9. The
    // caller's transaction must be open, as this method starts none.
    int counter = GetMaxDecodingId();
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("insert into decoding VALUES(:id, :tvsn, :deviceid, :channel, :planviewid,:screen)"));
    for (const DECODINGDATA &edit : qAsConst(m_edit)) {
        // Works on a copy, so the buffer keeps its own IDs and can be saved again after a failure.
        DECODINGDATA binding = edit;
        binding.ID = ++counter;
        binding.tvSN = wallId;
        query.bindValue(QStringLiteral(":id"), binding.ID);
        query.bindValue(QStringLiteral(":tvsn"), binding.tvSN);
        query.bindValue(QStringLiteral(":deviceid"), binding.deviceid);
        query.bindValue(QStringLiteral(":channel"), binding.channel);
        query.bindValue(QStringLiteral(":planviewid"), binding.planviewid);
        query.bindValue(QStringLiteral(":screen"), binding.screen);
        if (!StoreStatements::exec(query))
            return false;
        // Collects the rows as written, with their new IDs, for the list in memory. After a
        // failure it may be partly filled, and the caller drops it.
        written.append(binding);
    }
    return true;
}

// Writes the edit buffer as a new wall or over the stored one, by the edit mode, and returns 0 or
// -1. The file is changed first, then the lists, and the buffer is emptied last, so after a
// failure the user's input is still there for another try.
int TvWallManage::SaveCurrentTvWall()
{
    if (m_editMode != AddMode && m_editMode != ModifyMode)
        return -1;
    // A copy, so the ID given to a new wall below does not reach m_current if the save fails.
    TVWALLDATA wall = m_current;
    const QString name = wall.name();
    if (IsTvWallNameExists(name, m_editMode == AddMode ? 0 : wall.ID)) {
        TvWallMessage::inform(nullptr, tr("information"), tr("name exist already!"));
        return -1;
    }

    OpenDatabase();
    SqlTransaction transaction(m_database);
    QList<DECODINGDATA> written;
    bool ok = transaction.isActive();
    if (m_editMode == AddMode) {
        if (ok)
            wall.ID = GetMaxTvWallId() + 1;
        ok = ok && insertBindings(wall.ID, written);
        QSqlQuery insert(m_database);
        insert.prepare(QStringLiteral("insert into tvwall VALUES(:id, :name, :tvsize, :active, :note)"));
        insert.bindValue(QStringLiteral(":id"), wall.ID);
        insert.bindValue(QStringLiteral(":name"), name);
        insert.bindValue(QStringLiteral(":tvsize"), wall.tvsize);
        insert.bindValue(QStringLiteral(":active"), wall.active);
        insert.bindValue(QStringLiteral(":note"), wall.noteText());
        ok = ok && StoreStatements::exec(insert);
    } else {
        // The bindings are replaced as a whole rather than compared: old rows out, buffer in, so
        // screens unbound in the edit lose their row too.
        QSqlQuery remove(m_database);
        remove.prepare(QStringLiteral("delete from decoding where tvSN=:tvsn"));
        remove.bindValue(QStringLiteral(":tvsn"), wall.ID);
        ok = ok && StoreStatements::exec(remove);
        ok = ok && insertBindings(wall.ID, written);
        QSqlQuery update(m_database);
        update.prepare(
            QStringLiteral("update tvwall SET Name=:name, tvsize=:size, active=:active, note=:note where ID=:id"));
        update.bindValue(QStringLiteral(":name"), name);
        update.bindValue(QStringLiteral(":size"), wall.tvsize);
        update.bindValue(QStringLiteral(":active"), wall.active);
        update.bindValue(QStringLiteral(":note"), wall.noteText());
        update.bindValue(QStringLiteral(":id"), wall.ID);
        ok = ok && StoreStatements::exec(update);
    }
    // Covers each step above, as ok turns false at the first failure and keeps the later
    // statements from running.
    if (!ok || !transaction.commit()) {
        TvWallMessage::inform(nullptr, tr("information"), tr("Save failed!"));
        return -1;
    }

    if (m_editMode == AddMode) {
        m_walls.append(wall);
    } else {
        const int id = wall.ID;
        // The old bindings must go before the new ones are appended below, or the wall would have
        // both until the next load.
        m_bindings.erase(std::remove_if(m_bindings.begin(), m_bindings.end(),
                                        [id](const DECODINGDATA &b) { return b.tvSN == id; }),
                         m_bindings.end());
        for (TVWALLDATA &stored : m_walls) {
            if (stored.ID == id) {
                stored = wall;
                break;
            }
        }
    }
    m_bindings.append(written);
    m_edit.clear();
    m_current = TVWALLDATA();
    // Comes last, so receivers that read the store find the saved wall in the lists and the buffer
    // empty.
    emit signalCurrentDecodingsChanged();
    return 0;
}
