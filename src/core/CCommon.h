#pragma once
// The one process-wide bridge between the user interface and the device logic
// library: it creates the library, posts the requests, turns the library's
// notices into DEVICENOTICEs on the GUI thread, keeps every device logged in,
// holds the in-memory installation and relays model changes between the views.
// The bridge itself takes in and pumps the notices and keeps the login user;
// every other operation is a one-line hand-over to the piece that does it:
// DeviceRequests (requests posted to the library), LogicLibraryCalls (direct
// calls on it), DeviceSessions (logins, logouts, clocks, device search),
// DeviceModel, DeviceTrees and DeviceTableFiller (the installation and its
// trees and table), BridgeConnections and SourceTableLoader (the database
// handles and the Source.db load), PlanViewModel and PresetModel.

#include "core/AlarmNoticeList.h"
#include "core/BridgeConnections.h"
#include "core/DEVICENOTICE.h"
#include "core/DeviceModel.h"
#include "core/DeviceRequests.h"
#include "core/DeviceSessions.h"
#include "core/IAddRefAble.h"
#include "core/LogicLibraryCalls.h"
#include "core/LoginUser.h"
#include "core/NoticePump.h"
#include "core/NoticeQueue.h"
#include "core/OwnedEntries.h"
#include "core/PlanViewModel.h"
#include "core/PlayPositionMap.h"
#include "core/PresetModel.h"
#include "core/RecorderClocks.h"
#include "core/RecentNotices.h"
#include "core/RequestPoster.h"
#include "records/SharedRecords.h"

#include "Vellix.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <functional>

class DeviceTrees;
class PlanViewGrid;
class QTableWidget;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class RealTimeMonitor;
class RealTimeScreen;

class CCommon : public IAddRefAble
{
    Q_OBJECT

public:
    static CCommon *Instance();
    static void destroyInstance();
    // Whether the bridge exists, without creating it.
    static bool hasInstance();

    // ---- Login user
    bool setLoginUser(const QString &name, const QString &password, int rights);
    QString getLoginUserName() const;
    bool getLoginUser(QString *name, QString *password) const;
    int getUserLevel() const;
    void updateUserLevel(const QString &name, int rights);
    void emitAppReboot();

    // Asks every logged-in device to set its clock to this computer's (request
    // 413; each device answers with the same code). Returns the names of the
    // devices not asked: not logged in, or refused by the library; `asked`
    // receives the id and name of every device asked, in list order.
    QStringList synchronizeDeviceClocks(QList<QPair<QString, QString>> *asked = nullptr);

    // ---- Notice intake and pump
    // The library's callback; user is the bridge that registered it.
    static void onLogicNotice(const LogicMessage *block, void *user);
    void startNoticeTimer(int ms);
    // One pump step: queued blocks in arrival order within the pump's time budget.
    int pumpNotices();
    // Releases every pumped notice older than ten seconds.
    int ageNotices();
    // Swaps the waiting alarm and intelligent notices into the caller's list.
    int takeAlarmNotices(QList<DEVICENOTICE *> &notices);
    void setDownloadProgress(int window, int64_t position);
    int64_t getDownloadProgress(int window) const;
    void removeDownloadProgress(int window);
    void clearDownloadProgress();

    // ---- Device login loop and device state
    void startReloginTimer(int ms);
    void loginDevice(const QString &deviceId, int *style, int *addingMode, int *port, const QString &address,
                     const QString &user, const QString &password, int *manufacturer, int option);
    void getDeviceInfo(const QString &deviceId, int style, const QString &user, const QString &password,
                       const QString &address, int port, int addingMode, int option);
    // Lets the device's session go. What this client switched on there is
    // switched off first, except an opening still running (openingRuns,
    // switchOffOutputIn): it gets the rest of its time, and its off goes then,
    // over whatever session carries the device by then (owed until one does).
    // A device deleted cuts its openings: no later off could reach it.
    enum class Openings
    {
        RunOn,
        Cut,
    };
    void logoutDevice(int *style, int *port, const QString &address, const QString &deviceId,
                      Openings openings = Openings::RunOn);
    // Logs every device out. An opening still running (switchOffOutputIn)
    // first gets the rest of its time, within the logout's own pause, and is
    // then switched off with everything else this client switched on.
    void logoutAllDevices();
    // An output whose off is due in ms, handed over by a page that goes
    // before then (the visitor door): switched off at its time, or at the
    // logout of every device, whichever comes first.
    void switchOffOutputIn(const QString &deviceId, int output, int ms);
    // What the lease timer does every few seconds: renews this client's lease,
    // takes over what clients of the folder that ended left on, and switches
    // it off at the devices online (signalOtherDesksDoorSwitchedOff).
    void takeOverEndedClients() { m_requests.takeOverEndedClients(); }
    // When (on the monotonic clock) the next off that waits is due at a pump
    // step; -1 when none waits.
    qint64 nextOffDueMs() const { return m_requests.nextOffDueMs(); }
    // The output was switched on for an opening that runs ms more, its off
    // coming at its end from whoever switched it on.
    void openingRuns(const QString &deviceId, int output, int ms);
    // After the logout of a device deleted: the outputs this client switched
    // on there, none proven off (the off sent before the logout may be lost),
    // that nothing can switch off any more. Forgotten here; the caller tells
    // the operator. A device moved to another address keeps what it is owed.
    QList<int> outputsLeftOn(const QString &deviceId);
    // The record of the outputs (doors) switched on, that lets this client or
    // the next one switch them off: false while it cannot be written, so a
    // client ending mid-opening would leave the door open.
    bool outputsRecordKept() const { return m_requests.outputsRecordKept(); }
    // Where a record that could not be read was set aside (the doors it
    // named get no off from it); empty when none was.
    QString outputsRecordSetAside() const { return m_requests.outputsRecordSetAside(); }
    // False, posting nothing, while an earlier search waits for its reply (at most 30 s).
    bool searchOnlineDevices(int *sequence);
    bool setDeviceStatus(int *deviceId, int *status);
    int getDeviceStatus(int deviceId) const;
    int getDeviceState(const QString &deviceId, int *state, int *out2 = nullptr, int *out3 = nullptr,
                       int *out4 = nullptr, int *out5 = nullptr);
    // The connection of the device that a request posted now goes out on: a
    // notice's endsConnectionsBelow tells which of them it ended.
    int connectionOf(int deviceId) const { return m_sessions.connections().current(deviceId); }
    // The recorder's now, seconds since 1970 by its own clock, as far as its
    // alarms tell it; this computer's clock where they told nothing yet.
    // Recorder times (alarms, records) are compared with this, never with
    // this computer's now.
    int64_t recorderNow(const QString &deviceId) const { return m_recorderClocks.now(deviceId); }
    // The same at a moment of this computer's clock given in seconds.
    int64_t recorderNowAt(const QString &deviceId, int64_t computerSeconds) const
    {
        return m_recorderClocks.nowAt(deviceId, computerSeconds * 1000);
    }

    // ---- Request operations. Channels are 1-based; methods marked "online" ask the
    // library for the device state first and return -1, posting nothing, unless it is 1.
    int startRealPlay(int *window, int *stream, int *channel, const QString &deviceId);  // online
    int stopRealPlay(int *window, int *stream, int *channel, const QString &deviceId);
    int startRecord(int *channel, int *window, const QString &deviceId, const QString &filePath, int *value,
                    int wait);  // online
    int stopRecord(int *channel, int *window, const QString &deviceId, int wait);
    int capturePicture(int *channel, int *stream, PLAYDATA *play, const QString &deviceId,
                       const QString &picturePath);  // online
    int capturePlaybackPicture(const QString &deviceId, int *channel, int *window, const QString &picturePath,
                               int stream);  // online
    // rectangle: four int32 values (16 bytes). 219, or 515 when playback is 1.
    int openMagnify(int *stream, int *open, const QString &deviceId, int *videoWindow, int *magnifierWindow,
                    const int32_t *rectangle, int playback, int wait);  // online
    // 218, or 514 when playback is 1.
    int setMagnifyRect(const QString &deviceId, int *param2, int *param1, int *param3, int *param4,
                       const int32_t *rectangle, int playback, int wait);  // online
    // Times as "yyyy-MM-dd hh:mm:ss" local time; -1, posting nothing, when one does not read.
    int searchRecord(int *recordClass, int *subType, int *channel, const QString &start, const QString &end,
                     const QString &deviceId, const QString &cardText, int flag);
    int startPlayback(int *window, int *channel, const QString &deviceId, const RecordAttribute &descriptor,
                      int value);  // online
    // Times as for searchRecord.
    int startPlaybackByTime(const QString &deviceId, int channel, int window, const QString &start,
                            const QString &end);  // online
    void stopPlayback(const QString &deviceId, int *channel, int window);
    // Asked before any page releases a channel's search session (502):
    // `allows` false holds the release back while a record search of the
    // channel is being answered, whose own release covers it; it changes
    // nothing. Every gate is asked first; only when none holds the release
    // is each told it went out (`released`), and then it is posted. Each
    // searching page owns one gate, and only it takes its gate away.
    struct SearchReleaseGate
    {
        std::function<bool(const QString &deviceId, int channel)> allows;
        std::function<void(const QString &deviceId, int channel)> released;
    };
    void setSearchReleaseGate(const void *owner, SearchReleaseGate gate);
    void clearSearchReleaseGate(const void *owner);
    int pausePlayback(int *channel, int *window, const QString &deviceId, int value);  // online
    int controlPlayback(const QString &deviceId, int channel, int param3, int wait, int param4);  // online
    int synchPlayback(const QString &deviceId, int *param3, int *channel, int *param4);  // online
    void saveRecordAs(int param3, int param4, const QString &deviceId);
    void stopSaveRecordAs(int key);
    void downloadRecord(const QString &deviceId, int channel, const RecordAttribute &descriptor,
                        const QString &targetPath);
    void stopDownloadRecord(const QString &deviceId, int *channel, const RecordAttribute &descriptor);
    void ptzControl(const QString &deviceId, int *direction, int *channel, int *speed, int start);
    void ptzLensControl(const QString &deviceId, int *channel, int *plusOrMinus, int *lensGroup, int *speed,
                        int start);
    void presetControl(const QString &deviceId, int *channel, int *command, const QString &presetName,
                       int *presetNumber);
    void ptz3DPosition(const QString &deviceId, int channel, int param1, int param3, int param4);
    int startTalk(const QString &deviceId, int *param1, int *channel);  // online
    void stopTalk(const QString &deviceId, int *channel);
    // output is 1-based. Switching on needs the device online (-1 when not,
    // nothing posted); -1 too when the library answers the post with anything
    // but 0, when the output may be on all the same: its off follows at once,
    // unless an opening already runs there. Switching off is always posted.
    int setAlarmOutput(int output, int value, const QString &deviceId);
    void initFaceLibrary(const QString &configurationFile);
    int resetFaceLibrary();
    // The feature block stays the caller's; the reply hands it back.
    int addFaceFeature(int personId, void *feature);
    int matchFaceFeature(int param1, void *feature, int param2, int param3);
    void getDecoderInfo(int param3, int param4, int decoderId);
    void getDecoderConfig(int param3, int param4, int decoderId);
    void setDecoderSplit(int param3, int windowCount, int decoderId);
    // The block (from LogicBuffer::allocate) goes with the request; the reply frees it.
    void decodeSetWindow(void *windowBlock, int decoderId, int param3, int param4);
    void decodeStartPlay(void *decoderBlock, int decoderId);
    void decodeStopAll(int decoderId);
    void decodeStopPlay(int param3, int param4, int decoderId);

    // Direct questions and controls on the library object.
    // Each output 0 or 1: live open, device playback open, recording, talking.
    void getChannelPlayState(const QString &deviceId, int channel, int stream, int *playing, int *playbackOpen,
                             int *recording, int *talking);
    void getPlayState(int kind, int window, int *playing, int *paused, int *step, int *speed, int *sound,
                      int *stream);
    int getStreamInfo(int window, const QString &deviceId, int channel, int *streamType, int *bytesPerSecond);
    void getVideoSize(int window, int *reserved, int *width, int *height);
    int openSound(const QString &deviceId, int *channel, PLAYDATA *play);  // online
    void closeSound();
    int setVolume(const QString &deviceId, int *channel, int *window, int *volume);  // online
    void getVolume(const QString &deviceId, int *channel, int *window, int *volume);
    // The id of the device with sound and its 1-based channel.
    int getSoundState(int *kind, int *reserved, int *on, QString *deviceId, int *channel, int *window,
                      int *reserved2);
    void fastPlayback(int window);
    void slowPlayback(int window);
    void normalPlayback(int window);
    void stepPlayback(int window, int backward);
    int openFilePlay(int type, const QString &path, int window);
    void closeFilePlay(int window);
    void pauseFilePlay(int window);
    void fastFilePlay(int window);
    void slowFilePlay(int window);
    void normalFilePlay(int window);
    void stepFilePlay(int window, int backward);
    unsigned getFaceFeatureLength();
    int extractFaceFeature(const QString &path, const unsigned char *rgb888, int reserved1, int reserved2,
                           int width, int height, int byteCount, void *feature);

    // PTZ speed of monitor pages 1 to 4 (4 at start); other pages read 1 and are not stored.
    int getPtzSpeed(int monitor) const;
    void setPtzSpeed(int monitor, int speed);

    // ---- Device, channel and group model
    void addDevice(const DEVICE &device);
    void addChannel(const CHANNEL &channel);
    void addChanBindGroup(const CHANNEL &binding);
    void addGroup(const GROUP &group);
    void removeDevice(int deviceId);
    void removeChannelsOfDevice(int deviceId);
    void removeChanBindGroup(int channelId, int groupId);
    // Devices and channels that named the group name none.
    void clearGroupOfMembers(int groupId);
    // One channel entry and every group binding of it.
    void removeChannel(int channelId);
    void removeChanBindGroupOfDevice(int deviceId);
    // Several devices with their channels and the channels' group bindings, one pass over each list.
    void removeDevicesWithChannels(const QSet<int> &deviceIds);
    void removeChanBindGroupOfGroup(int groupId);
    void removeGroup(int groupId);
    void removeGroupByName(const QString &name);
    bool getDevice(DEVICE *out, int deviceId) const;
    bool getDeviceByAddress(DEVICE *out, const QString &ip, int port) const;
    bool getDeviceByName(DEVICE *out, const QString &name) const;
    bool getDeviceByNameNoCase(DEVICE *out, const QString &name) const;
    bool getChannel(CHANNEL *out, int channelId) const;
    bool getChannelByWaynum(CHANNEL *out, int deviceId, int waynum) const;
    bool getGroup(GROUP *out, int groupId) const;
    bool getGroupByName(GROUP *out, const QString &name) const;
    bool getChannelsOfDevice(QList<CHANNEL> &channels, int deviceId) const;
    bool getChannelsOfGroup(QList<CHANNEL> &channels, int groupId) const;
    // The bindings into any of the groups, in one pass.
    void getChannelsOfGroups(QList<CHANNEL> &channels, const QSet<int> &groupIds) const;
    int getChannelWaynum(int channelId) const;
    int getChannelId(int deviceId, int waynum) const;
    int getDeviceIdByIp(const QString &ip) const;
    QString getDeviceName(int deviceId) const;
    int getMaxDeviceId() const;
    int getMaxChannelId() const;
    int getMaxGroupId() const;
    int getMaxChanBindId() const;
    bool isGroupEmpty(int groupId) const;
    int getNorekChannelCount() const;
    // The door's device: the device named "NVR" in any case, as the model holds
    // it now (the one set here when several are); 0 when none is.
    int getNvrDeviceId() const;
    void setNvrDeviceId(int deviceId);
    int getDefaultDeviceStyle() const;
    bool modifyDevice(int deviceId, const DEVICE &device);
    bool modifyChannel(int channelId, const CHANNEL &channel);
    void getDecoderList(QList<DEVICE> &decoders) const;

    void addMonitorView(RealTimeMonitor *monitor);
    void addScreenView(RealTimeScreen *screen);
    // A page or grid going away leaves the lists, so no reader meets a dangling pointer.
    void removeMonitorView(RealTimeMonitor *monitor);
    void removeScreenView(RealTimeScreen *screen);
    void addTreeView(QTreeView *tree);
    void removeTreeView(QTreeView *tree);
    const QList<RealTimeMonitor *> &monitorViews() const;
    const QList<RealTimeScreen *> &screenViews() const;
    const QList<QTreeView *> &treeViews() const;

    // Database handles: 1 "connect_1" Source.db, 2 "connect_2" PlanView.db, 3 "connect_3" PresetPoint.db.
    // Each selector is held once: connecting again keeps the open handle.
    bool ConnectSqlite(int selector);
    void DisconnectSqlite(int selector);
    bool loadDeviceTable();
    bool loadChannelTable();
    bool loadGroupTable();
    bool loadChanBindGroupTable();
    // The start-up load of the four Source.db tables.
    void loadSourceTables();

    // ---- Device and group trees, device table
    void fillDeviceTree(QTreeWidget *tree);
    void fillGroupTree(QTreeWidget *tree);
    void fillGroupChannelTree(QTreeWidget *tree, bool showStates, bool withDeviceGroups, bool checkable);
    void addGroupChannelItems(QTreeWidgetItem *groupItem, bool showStates, bool checkable);
    void addSubGroupItems(QTreeWidgetItem *groupItem, bool showStates, bool checkable);
    void addGroupToTree(QTreeWidget *tree, int groupId, bool offlineLook, bool checkable);
    void removeDeviceFromTree(QTreeWidget *tree, int deviceId);
    void removeGroupFromTree(QTreeWidget *tree, int groupId);
    // level 2: the device changed state; 3: one channel (1-based) changed.
    void refreshTreeState(QTreeWidget *tree, int *deviceId, int channel, int *level);
    void filterTree(QTreeWidget *tree, const QString &text);
    void showAllTreeItems(QTreeWidget *tree);
    void selectChannelItem(QTreeWidget *tree, int channelId);
    void setDeviceTreeSearchFlag(bool on);
    // One row per device of the kind the table lists (see DeviceTableRows).
    void fillDeviceTable(QTableWidget *table);
    bool ModifyChanBindGrpByChannelIdToName(int channelId, const QString &name);
    bool ModifyGroupFromList(int groupId, GROUP &group);
    void loadTreeIcons();
    DeviceTrees &deviceTrees();

    // ---- View plans and tours
    bool loadPlanViewTable();
    void addPlanView(const PLANVIEW &planView);
    void removePlanView(int *planviewId);
    void modifyPlanView(int *planviewId, const PLANVIEW &planView);
    void getPlanView(int *planviewId, PLANVIEW *out);
    bool getPlanViewByName(const QString &name, PLANVIEW *out);
    void getPlanViewList(QList<PLANVIEW *> &out);
    int getMaxPlanViewId();
    bool hasPlanViewWithWndNum(int wndNum);
    int getPlanViewWndNum(int planviewId);
    // The caller connects selector 2 first.
    bool loadPlanViewBinds(int planviewId, QMap<int, QList<CHANNELBIND>> &out);
    bool loadChannelBindTable();
    void getChannelBindsOfPlanView(int planviewId, QList<CHANNELBIND> &out);
    // The grid of live-view monitor 1 to 4, set by the main window's build-up.
    void setMonitorPlanViewGrid(int monitor, PlanViewGrid *grid);
    // monitor 0 to 3.
    void runPlanView(int planviewId, int monitor);
    void stopPlanView(int monitor);
    void applyMonitorPlanView1(bool start);
    void applyMonitorPlanView2(bool start);
    void applyMonitorPlanView3(bool start);
    void applyMonitorPlanView4(bool start);
    // monitor 1 to 4 from here on.
    bool isMonitorPlanViewEmpty(int monitor);
    void setPlanViewWindowSuspended(int monitor, int wndIndex, int suspended);
    void removeDeviceFromPlanViews(int deviceId);
    int getMonitorPlanViewId(int monitor);
    // load 1 reads the plan and its bindings from the store; 2 opens a new plan.
    void loadPlanViewEdit(int planviewId, int load);
    int getPlanViewEditId();
    PLANVIEW getPlanViewEdit();
    QMap<int, QList<CHANNELBIND>> getPlanViewEditBinds();
    void addPlanViewEditBind(int wndIndex, CHANNELBIND bind);
    void setPlanViewEditStream(int wndIndex, int frameType);
    void setPlanViewEditPlayTime(int wndIndex, int seconds);
    void setPlanViewEditBinds(const QMap<int, QList<CHANNELBIND>> &binds);
    void removeDeviceFromPlanViewEdit(int deviceId);
    void clearPlanViewEditWindow(int wndIndex);
    void clearPlanViewEdit();
    // The editor's preview grid, set when the editor is built.
    void setPlanViewPreviewGrid(PlanViewGrid *grid);
    void startPlanViewPreview();
    void stopPlanViewPreview();
    bool isPlanViewPreviewRunning() const;
    void setPlanViewEditing(bool on);
    bool isPlanViewEditing() const;
    void setPlanEditing(bool on);
    bool isPlanEditing() const;
    void setPlanViewBarState(int state);
    // How a window's tour opens, closes and checks its channel through the bridge.
    TourRule::Actions tourActions();
    // Monotonic milliseconds (the tours measure their dwell on it).
    int64_t monotonicMs() const;

    // ---- Presets
    bool loadPresetPointTable();
    void addPresetPoint(const PRESETPOINT &presetPoint);
    void removePresetPoint(int presetPointId);
    void getPresetPoint(PRESETPOINT *out, int presetPointId);
    void getPresetPointsOfChannel(QList<PRESETPOINT> &out, int deviceId, int waynum);
    int getMaxPresetPointId();
    bool hasPresetPoint(const QString &name, int presetPointId);

    // ---- Seams for tests and benchmarks (production keeps the defaults)
    using Clock = std::function<int64_t()>;
    // Monotonic milliseconds for notice ageing and the 30 s reply time-outs.
    void setMonotonicClock(Clock clock);
    // Seconds since 1970 stamped on pumped notices, and this computer's time
    // against which the recorders' clocks are measured.
    void setWallClock(Clock clock);
    // The same clock in milliseconds: the recorders' clocks are measured to the millisecond.
    void setWallClockMs(Clock clockMs);
    // What the teardown does for its pause after the logouts (3000 ms asleep by default).
    void setTeardownPause(std::function<void(int ms)> pause);
    // Sees every block posted to the library, with its wait flag.
    void setPostObserver(std::function<void(const LogicMessage &, int wait)> observer);
    void setPumpBudgetNs(qint64 budget);
    // Nanoseconds on a monotonic clock for the pump's budget.
    void setPumpClock(std::function<qint64()> nowNs);
    int queuedNoticeCount() const;
    int recentNoticeCount() const;
    bool isSmartEnabled() const;
    Vellix *logicLibrary() const;

    // The device page chosen last in the device management bar: 1 after
    // "Decoder", 2 after "Encoder" (the reverse of the page styles).
    int devicePage = 1;

    static constexpr int kEncoderStyle = 1;

signals:
    void signalAppReboot();
    // The client is ending: windows of their own that outlive their pages close.
    void signalAppExit();
    // The logged-in user's rights were set at login or changed since.
    void signalUserLevelChanged(int rights);
    void deviceTableChanged();
    void signalDeviceNotice(void *notice);
    // After every pump step, also one that found nothing: listeners that gather
    // work from the notices of a step do it here, once.
    void signalNoticesPumped();
    void signalDeleteDevice(int deviceId);
    // The device that logged in at a device's id is another one (its serial
    // number tells), while an off is owed to the earlier one: nothing reaches
    // that one any more, its door may be open.
    void signalOutputsLeftOn(const QString &deviceName);
    // outputsRecordKept() or outputsRecordSetAside() changed.
    void signalOutputsRecordChanged();
    // This client switched off an output another desk of the folder switched
    // on at openedMs (ms since 1970; 0 when not known) and never recorded
    // shut (killed, or standing still past its opening's time and margin);
    // openedBy names that desk's client as the record of outputs does.
    void signalOtherDesksDoorSwitchedOff(const QString &deviceId, int output, qint64 openedMs,
                                         const QString &openedBy);
    void signalDeleteGroup(int groupId);
    void signalModifyDevice(int deviceId);
    void signalChangedDevice(int deviceId);
    void signalAddDevice(DEVICE device);
    void signalAddGroup(GROUP group);
    void signalModifyChannel(int channelId);
    void addNewViewSuccess(int planviewId);
    void delPlanViewSignal(int planviewId);
    void addNewPlanViewSignal(int planviewId);
    void addNewPlanView(QString name, int planviewId);
    void modifyPlanviewSuccessSignal(int planviewId);
    void planviewCheckStateSignal(int planviewId, int state);
    void signalDeviceDown(int deviceId);
    void signalVolumeChanged();
    void signalSynchroTime();
    void signalLogout();
    void signal_basicdeviceCancel();
    void signal_fileconfigCancle();
    void fullScreenSignal(bool fullScreen);
    void closePlayback(int deviceId, int waynum);
    void closeVolume();
    void signalDealUpdateEventInfo(EventDBInfo &info);
    void signalCenterUpdateEventInfo(EventDBInfo &info);
    void signalCenterUpgradeEventInfo(EventDBInfo &info);

public slots:
    void ReveiveNotice();
    void DevVerifyTime();
    // One login pass over the device list.
    void reloginDevices();
    void onPumpTimer();
    void ModifyChannelParent(QTreeWidget *tree, int channelid);
    // Takes and releases the tree lock only.
    void SelectTreeItem(int deviceid, int waynum);
    void onPlanViewPreviewTimer();

private:
    CCommon();
    ~CCommon() override;

    void takeNotice(const LogicMessage &block);
    void handlePumped(QueuedNotice &&entry);
    // The blocks of a step that began at stepStartNs on the pump's clock, then its signal.
    int pumpStep(qint64 stepStartNs);
    void handleDeviceOffline(int deviceId);
    // An alarm carries the recorder's time of it (library thread).
    void hearRecorderTime(const LogicMessage &block);
    // At the device's login: what is owed to it goes; the operator hears of
    // what was owed to another device that had its id.
    void sendOwedOffs(const QString &deviceId, const QString &serial);
    void setAlarmFolders();

    std::atomic<bool> m_accepting{false};
    bool m_smartEnabled = false;
    Vellix *m_library = nullptr;

    NoticeQueue m_noticeQueue;
    NoticePump m_pump{m_noticeQueue};
    AlarmNoticeList m_alarmNotices;
    PlayPositionMap m_playPositions;
    RecentNotices m_recentNotices;

    Clock m_monotonicMs;
    Clock m_wallSeconds;
    RecorderClocks m_recorderClocks;
    std::function<void(int)> m_teardownPause;
    // Offs handed over with their time still to come: device, output, due (monotonic ms).
    struct DueOff
    {
        QString deviceId;
        int output = 0;
        qint64 due = 0;
    };
    QList<DueOff> m_offsDue;
    // Device and output -> when its running opening ends (monotonic ms).
    QHash<QPair<QString, int>, qint64> m_openingsEnd;
    OwnedEntries<SearchReleaseGate> m_searchReleaseGates;

    // The pieces the bridge's operations are made of.
    LogicLibraryCalls m_calls{m_library};
    RequestPoster m_poster{m_calls};
    // In the data folder: the outputs switched on that no device has heard off yet.
    DeviceRequests m_requests{m_poster, m_calls, QStringLiteral("alarmoutputs.json"),
                              [this](const QString &deviceId) { return connectionOf(deviceId.toInt()); }};
    DeviceModel m_model;
    DeviceSessions m_sessions{m_model, m_poster, m_monotonicMs, m_teardownPause};
    BridgeConnections m_connections;

    LoginUser m_loginUser;
    // Which device named "NVR" opens the door when several are; checked at each use.
    int m_nvrDeviceId = 0;
    int m_ptzSpeeds[4] = {4, 4, 4, 4};

    DeviceTrees *m_trees = nullptr;
    bool m_deviceTreeSearchFlag = false;
    PlanViewModel m_planViews;
    PresetModel m_presets;

    QList<RealTimeMonitor *> m_monitorViews;
    QList<RealTimeScreen *> m_screenViews;
    QList<QTreeView *> m_treeViews;

    QTimer m_reloginTimer;
    QTimer m_previewTimer;
    QTimer m_pumpTimer;

    static CCommon *s_instance;
};
