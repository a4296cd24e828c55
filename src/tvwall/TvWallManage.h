#pragma once
// The process-wide store of the video walls and of their screens' decoder
// bindings ("tvwall.db", connection "tvwall"), with the edit buffer the wall
// wizard fills: the one wall being added or modified and its bindings.
//
// Every change of the file is one transaction, and the lists in memory follow
// only after it committed, so file and lists never disagree.

#include "tvwall/TvWallRecords.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>

class TvWallManage : public QObject
{
    Q_OBJECT
public:
    enum EditMode { NoEdit = 0, AddMode = 1, ModifyMode = 2 };

    // Created on first use (opens and reads the file); from then on it follows the
    // bridge's device removals, which starts the bridge. GUI thread only.
    static TvWallManage *Instance();
    // The same store, its file read, without following the bridge (none is started):
    // for code that only reads and edits the file. A later Instance() connects it.
    static TvWallManage *InstanceWithoutBridge();
    static bool hasInstance();
    // Deletes the store and unregisters the connection; once, at teardown.
    static void release();

    // ---- The stored walls
    int GetAllTvWalls(QList<TVWALLDATA> &out) const;
    bool GetTvWallById(int id, TVWALLDATA &out) const;
    int GetTvWallDecodings(int id, QList<DECODINGDATA> &out) const;
    int GetTvWallCount() const { return m_walls.size(); }

    bool DeleteTvWall(int id);
    bool SetTvWallActive(bool active, int id);
    bool DeleteTvWallDecodings(int id);
    bool DeleteDeviceDecodings(int deviceId);
    // The bindings of every decoder in the list, in one transaction.
    bool DeleteDevicesDecodings(const QList<int> &deviceIds);

    // ---- The edit buffer
    void SetEditMode(int mode) { m_editMode = mode; }
    int GetEditMode() const { return m_editMode; }
    void LoadTvWallForModify(int id);
    void GetCurrentTvWall(TVWALLDATA &out) const { out = m_current; }
    int GetCurrentTvSize() const { return m_current.tvsize; }
    // Bindings of screens beyond the new count go with them: nothing shows
    // those screens any more, and their decoders are free for the others.
    void SetCurrentTvSize(int screens);
    bool IsCurrentActive() const { return m_current.active == 1; }
    void SetCurrentActive(bool active) { m_current.active = active ? 1 : 0; }
    // Stores both only when each fits its field (under 255 UTF-8 bytes);
    // false, and nothing changed, otherwise.
    bool SetCurrentNameNote(const QString &name, const QString &note);
    int GetCurrentDecodings(QList<DECODINGDATA> &out) const;
    void ReplaceCurrentDecoding(const DECODINGDATA &binding);
    void ClearCurrentDecodings();
    bool IsDecoderBoundElsewhere(int deviceId, int screen) const;
    bool IsTvWallNameExists(const QString &name, int id) const;
    // 0 saved (the buffer is emptied), -1 refused or failed (the buffer is kept).
    int SaveCurrentTvWall();

signals:
    void signalDeleteDevice(int deviceid);
    // Relayed from the decoder screens to the live view's PTZ panels.
    void signalPresetPointMsg(QString channelKey, int x, int y);
    // The edit buffer's bindings changed (the decoder list shows which are bound).
    void signalCurrentDecodingsChanged();

private:
    TvWallManage();
    ~TvWallManage() override;

    void followDeviceRemovals();
    int OpenDatabase();
    void LoadAllData();
    int GetMaxTvWallId();
    int GetMaxDecodingId();
    void onDeviceDeleted(int deviceId);
    void onDevicesRemoved(const QList<int> &deviceIds);

    bool insertBindings(int wallId, QList<DECODINGDATA> &written);
    // Deletes in one transaction and updates the list; tells nobody.
    bool deleteDecodingsOf(const QList<int> &deviceIds);

    QSqlDatabase m_database;
    bool m_followsDevices = false;
    int m_editMode = NoEdit;
    QList<TVWALLDATA> m_walls;
    QList<DECODINGDATA> m_bindings;
    TVWALLDATA m_current;
    QList<DECODINGDATA> m_edit;
    // Devices of the last batch whose bindings went with it; announced one by one after it.
    QSet<int> m_removedInBatch;
};
