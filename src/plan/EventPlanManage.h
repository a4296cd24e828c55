#pragma once
// The alarm-plan engine: owns every alarm linkage plan (the file "EPDB.db" and
// its in-memory mirror), the wizard's edit buffer, and the matching of alarms
// against the plans, their levels and the alarm-type names.
//
// Every write runs in one transaction and checks each statement; the in-memory
// lists change only after the commit, so a failed write leaves file and lists
// as they were.

#include "core/MessageDispatcher.h"
#include "plan/BridgeChannelDirectory.h"
#include "plan/EventPlanFile.h"
#include "plan/PlanRecords.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>

class DEVICENOTICE;
class MessageCenter;
class PlanChannelDirectory;

class EventPlanManage : public QObject, public MessageDispatcher
{
    Q_OBJECT

public:
    // editMode values; anything but Modify is treated as adding.
    enum EditMode { EditNone = 0, EditAdd = 1, EditModify = 2 };

    // The process-wide engine, created on first use and attached to the bridge.
    static EventPlanManage *Instance();
    static void Release();

    // Opens "EPDB.db" in the working folder and loads it; takes no alarms until
    // attached (Instance attaches the process-wide engine).
    explicit EventPlanManage(QObject *parent = nullptr);
    ~EventPlanManage() override;

    // Listens to the alarm hub as a pop-up listener, follows device deletions
    // and names pushed channels from the bridge's model.
    void attachToBridge();

    // Where the channel names of pushed alarms come from; none gives "".
    void setChannelDirectory(const PlanChannelDirectory *directory) { m_directory = directory; }

    // --- Store ---
    int OpenDatabase();
    void LoadAllData();
    int GetAllPlans(QList<EPDATA> &out);
    int GetPlanById(EPDATA &inout);
    int GetPlanLinks(int planId, QList<linkchannel> &out);
    int GetPlanChannels(int planId, QList<EPCHANNEL> &out);
    bool IsPlanNameExists(const QString &name, int ownId);
    bool IsPlanTableEmpty();
    bool IsChannelInPlans(int channelId, int alarmType);
    // False when the row could not be rewritten (the list then keeps the old state).
    bool SetPlanActive(int planId, bool active);
    int UpdatePlanRow(const EPDATA &plan);
    int ReplacePlanInList(const EPDATA &plan);
    int DeletePlan(int planId);
    int RemovePlanFromList(int planId);
    int RemovePlanChannelsFromList(int planId);
    int RemoveDeviceChannelsFromList(int deviceId);
    int RemovePlanLinksFromList(int planId);
    int RemoveDeviceLinksFromList(int deviceId);
    int DeletePlanChannels(int planId);
    int DeletePlanLinkChannels(int planId);
    int DeleteDeviceChannels(int deviceId);
    int DeleteDeviceLinkChannels(int deviceId);
    // 0 when every row went in; -1 at the first one that did not (the rest are not tried).
    int AddItemEventPlanChannelTable(const QList<EPCHANNEL> &channels);
    int AddItemEPLinkChannelTable(const QList<linkchannel> &links);
    int NewPlanId();
    int NewChannelId();
    int NewLinkId();
    int MaxPlanId();
    int MaxChannelId();
    int MaxLinkId();

    // --- Edit buffer of the plan wizard ---
    int GetCurrentPlanId();
    void GetCurrentEPData(EPDATA &out);
    static int GetCurrentId();
    static int GetCurrentAlarmType();
    static int GetCurrentLevel();
    static int GetCurrentActive();
    static void GetCurrentTime(uint8_t out[kPlanScheduleBytes]);
    static void GetCurrentChannels(QList<EPCHANNEL> &out);
    static void GetCurrentLinks(QList<linkchannel> &out);
    static void SetCurrentEPData(const EPDATA &plan);
    static void SetCurrentAlarmType(int alarmType);
    static void SetCurrentLevel(int level);
    static void SetCurrentActive(bool active);
    static void SetCurrentTime(const uint8_t time[kPlanScheduleBytes]);
    static void SetCurrentChannels(const QList<EPCHANNEL> &channels);
    static void SetCurrentLinks(const QList<linkchannel> &links);
    static void ClearCurrentData();
    int GetEditMode() const { return editMode; }
    void SetEditMode(int mode) { editMode = mode; }
    void LoadPlanForModify(int planId);
    // Store the buffer as a new plan / over the plan it was loaded from, then
    // empty it. On failure nothing is stored and the buffer is kept; a plan
    // that is no longer stored is a failure.
    bool SaveCurrentData();
    bool SaveCurModifyData();

    // --- Alarms ---
    // The alarm hub's call for every alarm notice (801 and 804) while pop-ups are
    // on; the notice is only read during the call.
    void dispatchAlarmMessage(DEVICENOTICE *notice) override;
    // One alarm from the hub: device, channel from 0, alarm type code and the
    // alarm's own time text; receivedAt (now when invalid) stands in for a text
    // that does not parse. Emits signalPushAlarm when a plan takes it.
    void dispatchAlarm(int deviceId, int channel, int alarmType, const QString &alarmTime,
                       const QDateTime &receivedAt = QDateTime());
    int FindPlanIdOfChannel(int deviceId, int num, int alarmType);
    bool IsPlanWithoutLink(int planId);
    // Armed at that minute of today (the computer's local date).
    bool IsPlanArmed(int planId, int minuteOfDay);
    int GetAlarmLevel(int alarmType, int deviceId, int num);
    int GetPlanLevel(int planId);
    QString GetAlarmTypeName(int alarmType);

public slots:
    // A device was deleted: its source and linked channel rows go; its plans stay.
    void onDeviceDeleted(int deviceId);

signals:
    // An alarm matched an enabled, armed plan with linked channels: the push
    // window shows itself (normal state) and plays the plan.
    void signalPushAlarm(int planId, const QString &alarmTime, int alarmType, const QString &channelName);

private:
    // Installs lists that the file now holds.
    void adoptLists(const QList<EPDATA> &plans, const QList<EPCHANNEL> &channels, const QList<linkchannel> &links);

    QMap<int, QString> m_alarmTypeNames;
    QMutex m_mutex;
    EventPlanFile m_file;
    QList<EPDATA> m_plans;
    QList<EPCHANNEL> m_channels;
    QList<linkchannel> m_links;
    int editMode = EditNone;
    const PlanChannelDirectory *m_directory = nullptr;
    BridgeChannelDirectory m_bridgeDirectory;
    QPointer<MessageCenter> m_alarmHub;
};
