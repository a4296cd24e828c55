#pragma once
// The one process-wide bridge between the user interface and the device logic
// library: it creates the library, posts the requests, turns the library's
// notices into DEVICENOTICEs on the GUI thread, keeps every device logged in,
// holds the in-memory installation and relays model changes between the views.

#include "core/AlarmNoticeList.h"
#include "core/DEVICENOTICE.h"
#include "core/DeviceLoginLoop.h"
#include "core/DeviceModel.h"
#include "core/IAddRefAble.h"
#include "core/LoginUser.h"
#include "core/NoticePump.h"
#include "core/NoticeQueue.h"
#include "core/OnlineSearchGate.h"
#include "core/PlanViewModel.h"
#include "core/PlayPositionMap.h"
#include "core/PresetModel.h"
#include "core/RecentNotices.h"
#include "db/SharedConnection.h"
#include "records/SharedRecords.h"

#include "Vellix.h"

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
    void logoutDevice(int *style, int *port, const QString &address, const QString &deviceId);
    void logoutAllDevices();
    // False, posting nothing, while an earlier search waits for its reply (at most 30 s).
    bool searchOnlineDevices(int *sequence);
    bool setDeviceStatus(int *deviceId, int *status);
    int getDeviceStatus(int deviceId) const;
    int getDeviceState(const QString &deviceId, int *state, int *out2 = nullptr, int *out3 = nullptr,
                       int *out4 = nullptr, int *out5 = nullptr);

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
    // output is 1-based.
    void setAlarmOutput(int output, int value, const QString &deviceId);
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
    void addDevice(const DEVICE &device) { m_model.addDevice(device); }
    void addChannel(const CHANNEL &channel) { m_model.addChannel(channel); }
    void addChanBindGroup(const CHANNEL &binding) { m_model.addChanBindGroup(binding); }
    void addGroup(const GROUP &group) { m_model.addGroup(group); }
    void removeDevice(int deviceId) { m_model.removeDevice(deviceId); }
    void removeChannelsOfDevice(int deviceId) { m_model.removeChannelsOfDevice(deviceId); }
    void removeChanBindGroup(int channelId, int groupId) { m_model.removeChanBindGroup(channelId, groupId); }
    // Devices and channels that named the group name none.
    void clearGroupOfMembers(int groupId)
    {
        m_model.devices().forEach([groupId](C_Device &d) {
            if (d.myGroup == groupId)
                d.myGroup = 0;
        });
        m_model.channels().forEach([groupId](C_Channel &c) {
            if (c.myGroup == groupId)
                c.myGroup = 0;
        });
    }
    // One channel entry and every group binding of it.
    void removeChannel(int channelId)
    {
        m_model.channels().removeAll([channelId](const C_Channel &c) { return c.channelId == channelId; });
        m_model.bindings().removeAll([channelId](const C_Channel &c) { return c.channelId == channelId; });
    }
    void removeChanBindGroupOfDevice(int deviceId) { m_model.removeChanBindGroupOfDevice(deviceId); }
    // Several devices with their channels and the channels' group bindings, one pass over each list.
    void removeDevicesWithChannels(const QSet<int> &deviceIds)
    {
        m_model.devices().removeAll([&](const C_Device &d) { return deviceIds.contains(d.deviceId); });
        m_model.channels().removeAll([&](const C_Channel &c) { return deviceIds.contains(c.myDevice); });
        m_model.bindings().removeAll([&](const C_Channel &c) { return deviceIds.contains(c.myDevice); });
    }
    void removeChanBindGroupOfGroup(int groupId) { m_model.removeChanBindGroupOfGroup(groupId); }
    void removeGroup(int groupId) { m_model.removeGroup(groupId); }
    void removeGroupByName(const QString &name) { m_model.removeGroupByName(name); }
    bool getDevice(DEVICE *out, int deviceId) const { return m_model.getDevice(out, deviceId); }
    bool getDeviceByAddress(DEVICE *out, const QString &ip, int port) const
    {
        return m_model.getDeviceByAddress(out, ip, port);
    }
    bool getDeviceByName(DEVICE *out, const QString &name) const { return m_model.getDeviceByName(out, name); }
    bool getDeviceByNameNoCase(DEVICE *out, const QString &name) const
    {
        return m_model.getDeviceByNameNoCase(out, name);
    }
    bool getChannel(CHANNEL *out, int channelId) const { return m_model.getChannel(out, channelId); }
    bool getChannelByWaynum(CHANNEL *out, int deviceId, int waynum) const
    {
        return m_model.getChannelByWaynum(out, deviceId, waynum);
    }
    bool getGroup(GROUP *out, int groupId) const { return m_model.getGroup(out, groupId); }
    bool getGroupByName(GROUP *out, const QString &name) const { return m_model.getGroupByName(out, name); }
    bool getChannelsOfDevice(QList<CHANNEL> &channels, int deviceId) const
    {
        m_model.getChannelsOfDevice(channels, deviceId);
        return true;
    }
    bool getChannelsOfGroup(QList<CHANNEL> &channels, int groupId) const
    {
        m_model.getChannelsOfGroup(channels, groupId);
        return true;
    }
    // The bindings into any of the groups, in one pass.
    void getChannelsOfGroups(QList<CHANNEL> &channels, const QSet<int> &groupIds) const
    {
        m_model.getChannelsOfGroups(channels, groupIds);
    }
    int getChannelWaynum(int channelId) const { return m_model.getChannelWaynum(channelId); }
    int getChannelId(int deviceId, int waynum) const { return m_model.getChannelId(deviceId, waynum); }
    int getDeviceIdByIp(const QString &ip) const { return m_model.getDeviceIdByIp(ip); }
    QString getDeviceName(int deviceId) const { return m_model.getDeviceName(deviceId); }
    int getMaxDeviceId() const { return m_model.getMaxDeviceId(); }
    int getMaxChannelId() const { return m_model.getMaxChannelId(); }
    int getMaxGroupId() const { return m_model.getMaxGroupId(); }
    int getMaxChanBindId() const { return m_model.getMaxChanBindId(); }
    bool isGroupEmpty(int groupId) const { return m_model.isGroupEmpty(groupId); }
    int getNorekChannelCount() const { return m_model.getNorekChannelCount(); }
    int getNvrDeviceId() const { return m_nvrDeviceId; }
    void setNvrDeviceId(int deviceId) { m_nvrDeviceId = deviceId; }
    int getDefaultDeviceStyle() const { return kEncoderStyle; }
    bool modifyDevice(int deviceId, const DEVICE &device);
    bool modifyChannel(int channelId, const CHANNEL &channel);
    void getDecoderList(QList<DEVICE> &decoders) const { m_model.getDecoderList(decoders); }

    void addMonitorView(RealTimeMonitor *monitor) { m_monitorViews.append(monitor); }
    void addScreenView(RealTimeScreen *screen) { m_screenViews.append(screen); }
    // A page or grid going away leaves the lists, so no reader meets a dangling pointer.
    void removeMonitorView(RealTimeMonitor *monitor) { m_monitorViews.removeAll(monitor); }
    void removeScreenView(RealTimeScreen *screen) { m_screenViews.removeAll(screen); }
    void addTreeView(QTreeView *tree) { m_treeViews.append(tree); }
    void removeTreeView(QTreeView *tree) { m_treeViews.removeAll(tree); }
    const QList<RealTimeMonitor *> &monitorViews() const { return m_monitorViews; }
    const QList<RealTimeScreen *> &screenViews() const { return m_screenViews; }
    const QList<QTreeView *> &treeViews() const { return m_treeViews; }

    // Database handles: 1 "connect_1" Source.db, 2 "connect_2" PlanView.db, 3 "connect_3" PresetPoint.db.
    // Each selector is held once: connecting again keeps the open handle.
    bool ConnectSqlite(int selector);
    void DisconnectSqlite(int selector);
    bool loadDeviceTable();
    bool loadChannelTable();
    bool loadGroupTable();
    bool loadChanBindGroupTable();
    // The start-up load of the four Source.db tables, then the "NVR" device id.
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
    void setDeviceTreeSearchFlag(bool on) { m_deviceTreeSearchFlag = on; }
    // One row per device of the kind the table lists (see DeviceTableRows).
    void fillDeviceTable(QTableWidget *table);
    bool ModifyChanBindGrpByChannelIdToName(int channelId, const QString &name);
    bool ModifyGroupFromList(int groupId, GROUP &group);
    void loadTreeIcons();
    DeviceTrees &deviceTrees() { return *m_trees; }

    // ---- View plans and tours
    bool loadPlanViewTable();
    void addPlanView(const PLANVIEW &planView) { m_planViews.addPlanView(planView); }
    void removePlanView(int *planviewId);
    void modifyPlanView(int *planviewId, const PLANVIEW &planView);
    void getPlanView(int *planviewId, PLANVIEW *out);
    bool getPlanViewByName(const QString &name, PLANVIEW *out) { return m_planViews.getPlanViewByName(name, out); }
    void getPlanViewList(QList<PLANVIEW *> &out) { m_planViews.getPlanViewList(out); }
    int getMaxPlanViewId() { return m_planViews.getMaxPlanViewId(); }
    bool hasPlanViewWithWndNum(int wndNum) { return m_planViews.hasPlanViewWithWndNum(wndNum); }
    int getPlanViewWndNum(int planviewId) { return m_planViews.getPlanViewWndNum(planviewId); }
    // The caller connects selector 2 first.
    bool loadPlanViewBinds(int planviewId, QMap<int, QList<CHANNELBIND>> &out);
    bool loadChannelBindTable();
    void getChannelBindsOfPlanView(int planviewId, QList<CHANNELBIND> &out)
    {
        m_planViews.getChannelBindsOfPlanView(planviewId, out);
    }
    // The grid of live-view monitor 1 to 4, set by the main window's build-up.
    void setMonitorPlanViewGrid(int monitor, PlanViewGrid *grid) { m_planViews.setMonitorGrid(monitor, grid); }
    // monitor 0 to 3.
    void runPlanView(int planviewId, int monitor);
    void stopPlanView(int monitor) { m_planViews.stopPlanView(monitor); }
    void applyMonitorPlanView1(bool start) { m_planViews.applyMonitorPlanView(1, start); }
    void applyMonitorPlanView2(bool start) { m_planViews.applyMonitorPlanView(2, start); }
    void applyMonitorPlanView3(bool start) { m_planViews.applyMonitorPlanView(3, start); }
    void applyMonitorPlanView4(bool start) { m_planViews.applyMonitorPlanView(4, start); }
    // monitor 1 to 4 from here on.
    bool isMonitorPlanViewEmpty(int monitor) { return m_planViews.isMonitorPlanViewEmpty(monitor); }
    void setPlanViewWindowSuspended(int monitor, int wndIndex, int suspended)
    {
        m_planViews.setPlanViewWindowSuspended(monitor, wndIndex, suspended);
    }
    void removeDeviceFromPlanViews(int deviceId) { m_planViews.removeDeviceFromPlanViews(deviceId); }
    int getMonitorPlanViewId(int monitor) { return m_planViews.runningPlanViewId(monitor); }
    // load 1 reads the plan and its bindings from the store; 2 opens a new plan.
    void loadPlanViewEdit(int planviewId, int load);
    int getPlanViewEditId() { return m_planViews.getPlanViewEditId(); }
    PLANVIEW getPlanViewEdit() { return m_planViews.planViewEdit(); }
    QMap<int, QList<CHANNELBIND>> getPlanViewEditBinds() { return m_planViews.planViewEditBinds(); }
    void addPlanViewEditBind(int wndIndex, CHANNELBIND bind) { m_planViews.addPlanViewEditBind(wndIndex, bind); }
    void setPlanViewEditStream(int wndIndex, int frameType) { m_planViews.setPlanViewEditStream(wndIndex, frameType); }
    void setPlanViewEditPlayTime(int wndIndex, int seconds) { m_planViews.setPlanViewEditPlayTime(wndIndex, seconds); }
    void setPlanViewEditBinds(const QMap<int, QList<CHANNELBIND>> &binds) { m_planViews.setPlanViewEditBinds(binds); }
    void removeDeviceFromPlanViewEdit(int deviceId) { m_planViews.removeDeviceFromPlanViewEdit(deviceId); }
    void clearPlanViewEditWindow(int wndIndex) { m_planViews.clearPlanViewEditWindow(wndIndex); }
    void clearPlanViewEdit() { m_planViews.clearPlanViewEdit(); }
    // The editor's preview grid, set when the editor is built.
    void setPlanViewPreviewGrid(PlanViewGrid *grid) { m_planViews.setPreviewGrid(grid); }
    void startPlanViewPreview();
    void stopPlanViewPreview();
    bool isPlanViewPreviewRunning() const;
    void setPlanViewEditing(bool on) { m_planViews.setPlanViewEditing(on); }
    bool isPlanViewEditing() const { return m_planViews.isPlanViewEditing(); }
    void setPlanEditing(bool on) { m_planViews.setPlanEditing(on); }
    bool isPlanEditing() const { return m_planViews.isPlanEditing(); }
    void setPlanViewBarState(int state) { m_planViews.setPlanViewBarState(state); }
    // How a window's tour opens, closes and checks its channel through the bridge.
    TourRule::Actions tourActions();
    // Monotonic milliseconds (the tours measure their dwell on it).
    int64_t monotonicMs() const { return m_monotonicMs(); }

    // ---- Presets
    bool loadPresetPointTable();
    void addPresetPoint(const PRESETPOINT &presetPoint) { m_presets.addPresetPoint(presetPoint); }
    void removePresetPoint(int presetPointId) { m_presets.removePresetPoint(presetPointId); }
    void getPresetPoint(PRESETPOINT *out, int presetPointId) { m_presets.getPresetPoint(out, presetPointId); }
    void getPresetPointsOfChannel(QList<PRESETPOINT> &out, int deviceId, int waynum)
    {
        m_presets.getPresetPointsOfChannel(out, deviceId, waynum);
    }
    int getMaxPresetPointId() { return m_presets.getMaxPresetPointId(); }
    bool hasPresetPoint(const QString &name, int presetPointId) { return m_presets.hasPresetPoint(name, presetPointId); }

    // ---- Seams for tests and benchmarks (production keeps the defaults)
    using Clock = std::function<int64_t()>;
    // Monotonic milliseconds for notice ageing and the 30 s reply time-outs.
    void setMonotonicClock(Clock clock) { m_monotonicMs = std::move(clock); }
    // Seconds since 1970 stamped on pumped notices.
    void setWallClock(Clock clock) { m_wallSeconds = std::move(clock); }
    // What the teardown does for its pause after the logouts (3000 ms asleep by default).
    void setTeardownPause(std::function<void(int ms)> pause) { m_teardownPause = std::move(pause); }
    // Sees every block posted to the library, with its wait flag.
    void setPostObserver(std::function<void(const LogicMessage &, int wait)> observer)
    {
        m_postObserver = std::move(observer);
    }
    void setPumpBudgetNs(qint64 budget) { m_pump.setBudgetNs(budget); }
    // Nanoseconds on a monotonic clock for the pump's budget.
    void setPumpClock(std::function<qint64()> nowNs) { m_pump.setClock(std::move(nowNs)); }
    int queuedNoticeCount() const { return m_noticeQueue.size(); }
    int recentNoticeCount() const { return m_recentNotices.size(); }
    bool isSmartEnabled() const { return m_smartEnabled; }
    Vellix *logicLibrary() const { return m_library; }

    // The device page chosen last in the device management bar: 1 after
    // "Decoder", 2 after "Encoder" (the reverse of the page styles).
    int devicePage = 1;

    static constexpr int kEncoderStyle = 1;
    static constexpr int kTeardownPauseMs = 3000;

signals:
    void signalAppReboot();
    // The logged-in user's rights were set at login or changed since.
    void signalUserLevelChanged(int rights);
    void deviceTableChanged();
    void signalDeviceNotice(void *notice);
    // After every pump step, also one that found nothing: listeners that gather
    // work from the notices of a step do it here, once.
    void signalNoticesPumped();
    void signalDeleteDevice(int deviceId);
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
    void ReveiveNotice() {}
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
    int post(LogicMessage &block, int wait);
    // The online check, then the post; -1 (the block's own buffers freed) when offline.
    int postIfOnline(const QString &deviceId, LogicMessage &block, int wait);
    bool isOnline(const QString &deviceId);
    SharedConnection *connectionOf(int selector);
    void setAlarmFolders();

    std::atomic<bool> m_accepting{false};
    bool m_smartEnabled = false;
    Vellix *m_library = nullptr;

    NoticeQueue m_noticeQueue;
    NoticePump m_pump{m_noticeQueue};
    AlarmNoticeList m_alarmNotices;
    PlayPositionMap m_playPositions;
    RecentNotices m_recentNotices;

    DeviceModel m_model;
    DeviceLoginLoop m_loginLoop;
    OnlineSearchGate m_searchGate;
    LoginUser m_loginUser;
    int m_nvrDeviceId = 0;
    int m_ptzSpeeds[4] = {4, 4, 4, 4};

    DeviceTrees *m_trees = nullptr;
    bool m_deviceTreeSearchFlag = false;
    PlanViewModel m_planViews;
    PresetModel m_presets;

    QList<RealTimeMonitor *> m_monitorViews;
    QList<RealTimeScreen *> m_screenViews;
    QList<QTreeView *> m_treeViews;

    // Shared with the stores that use the same connection names, so that neither
    // side closes a handle the other still holds.
    SharedConnection m_sourceConnection{QStringLiteral("connect_1"), QStringLiteral("Source.db")};
    SharedConnection m_planViewConnection{QStringLiteral("connect_2"), QStringLiteral("PlanView.db")};
    SharedConnection m_presetConnection{QStringLiteral("connect_3"), QStringLiteral("PresetPoint.db")};

    QTimer m_reloginTimer;
    QTimer m_previewTimer;
    QTimer m_pumpTimer;

    Clock m_monotonicMs;
    Clock m_wallSeconds;
    std::function<void(int)> m_teardownPause;
    std::function<void(const LogicMessage &, int)> m_postObserver;

    static CCommon *s_instance;
};
