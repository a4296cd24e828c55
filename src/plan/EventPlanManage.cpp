/*
 * Keeps plans, source channels and linked channels in three lists that mirror the plan file.
 * Saving or deleting a whole plan runs its statements in one transaction and touches the lists
 * after the commit. The wizard works on the shared PlanEditBuffer: LoadPlanForModify fills it from
 * the lists, and SaveCurrentData or SaveCurModifyData turns it into rows with newly drawn
 * identifiers. An alarm enters through dispatchAlarmMessage, is matched against the lists and
 * leaves as signalPushAlarm. Several methods change just the file or just a list, so their caller
 * must see to the other half.
 */
#include "plan/EventPlanManage.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/MessageCenter.h"
#include "core/ReplyNumbers.h"
#include "db/SingletonLife.h"
#include "db/SqliteFile.h"
#include "plan/AlarmPlanMatcher.h"
#include "plan/AlarmTypeNames.h"
#include "plan/PlanChannelDirectory.h"
#include "plan/PlanEditBuffer.h"
#include "plan/PlanIdentifiers.h"
#include "plan/PlanLogging.h"
#include "plan/WeekSchedule.h"

#include <QMutexLocker>

#include <cstring>

namespace {

EventPlanManage *g_engine = nullptr;

// Hands PlanIdentifiers::draw the identifiers in use and the largest of them; an empty list gives
// an empty set and 0. The result is not reserved: it counts as in use once a record holding it is
// in the list passed to the next draw.
template <typename Record>
int drawIdentifier(const QList<Record> &list)
{
    QSet<int> inUse;
    int largest = 0;
    for (const Record &record : list) {
        inUse.insert(record.ID);
        largest = qMax(largest, int(record.ID));
    }
    return PlanIdentifiers::draw(inUse, largest);
}

template <typename Record>
int largestIdentifier(const QList<Record> &list)
{
    int largest = 0;
    for (const Record &record : list)
        largest = qMax(largest, int(record.ID));
    return largest;
}

// Returns -1 for an empty list and 0 otherwise, even when no record belonged to the plan, so 0
// does not prove that something was removed.
template <typename Record>
int removeByParent(QList<Record> &list, int planId)
{
    if (list.isEmpty())
        return -1;
    list.erase(std::remove_if(list.begin(), list.end(), [planId](const Record &r) { return r.parentSN == planId; }),
               list.end());
    return 0;
}

template <typename Record>
int removeByDevice(QList<Record> &list, int deviceId)
{
    if (list.isEmpty())
        return -1;
    list.erase(std::remove_if(list.begin(), list.end(), [deviceId](const Record &r) { return r.DeviceId == deviceId; }),
               list.end());
    return 0;
}

} // namespace

EventPlanManage *EventPlanManage::Instance()
{
    if (!g_engine) {
        SingletonLife::admitMaking("EventPlanManage");
        g_engine = new EventPlanManage;
        // Attached after the constructor has loaded the lists, so the first alarm from the hub
        // already meets the stored plans.
        g_engine->attachToBridge();
    }
    return g_engine;
}

void EventPlanManage::Release()
{
    if (!g_engine)
        return;
    // Deletion waits for the event loop, but the pointer is cleared at once, so a call to Instance
    // before then makes a new engine while the old one still exists.
    g_engine->deleteLater();
    g_engine = nullptr;
}

EventPlanManage::EventPlanManage(QObject *parent) : QObject(parent)
{
    dispatcherType = 0;
    OpenDatabase();
    LoadAllData();
}

EventPlanManage::~EventPlanManage()
{
    // After Release, g_engine may already point to a newer engine; the comparison keeps the late
    // destructor of the old one from clearing it.
    if (g_engine == this)
        g_engine = nullptr;
    // The hub usually goes first; when it is still there it must not call a gone listener.
    if (m_alarmHub)
        m_alarmHub->unregisterDispatcher(this);
    m_file.release();
}

void EventPlanManage::attachToBridge()
{
    // The hub is held by a QPointer, which turns null when the hub is destroyed. A repeated call
    // is therefore ignored while the hub lives, and a call after its end attaches again.
    if (m_alarmHub)
        return;
    m_alarmHub = MessageCenter::instance();
    m_alarmHub->registerDispatcher(this);
    connect(CCommon::Instance(), &CCommon::signalDeleteDevice, this, &EventPlanManage::onDeviceDeleted);
    setChannelDirectory(&m_bridgeDirectory);
}

// --- Store ---

int EventPlanManage::OpenDatabase()
{
    return m_file.open();
}

void EventPlanManage::LoadAllData()
{
    if (!m_file.isOpen())
        OpenDatabase();
    QList<EPDATA> plans;
    QList<EPCHANNEL> channels;
    QList<linkchannel> links;
    // A refusal is logged and loading goes on, so the lists may then hold rows without a plan.
    if (m_file.isOpen() && !m_file.dropOrphanRows())
        qCWarning(lcPlan) << "the channel rows of deleted plans could not be dropped";
    m_file.load(plans, channels, links);
    adoptLists(plans, channels, links);
    // Translated once: a later change of language does not rename stored types.
    const QMap<int, QString> names = AlarmTypeNames::translatedTable();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        m_alarmTypeNames.insert(it.key(), it.value());
}

void EventPlanManage::adoptLists(const QList<EPDATA> &plans, const QList<EPCHANNEL> &channels,
                                 const QList<linkchannel> &links)
{
    m_plans = plans;
    {
        // QMutex is not recursive by default, so adoptLists must not be called with m_mutex held.
        // The same goes for GetPlanChannels, GetAlarmLevel and the two methods that remove
        // channels from the list.
        QMutexLocker locker(&m_mutex);
        m_channels = channels;
    }
    m_links = links;
}

// Appends to out without clearing it and returns the number of stored plans, not the size of out;
// with no plans it returns -1 and leaves out alone.
int EventPlanManage::GetAllPlans(QList<EPDATA> &out)
{
    if (m_plans.isEmpty())
        return -1;
    out.append(m_plans);
    return m_plans.size();
}

// Reads the ID of inout as the search key and overwrites the whole record on a match; on a miss
// the record stays as the caller filled it.
int EventPlanManage::GetPlanById(EPDATA &inout)
{
    for (const EPDATA &plan : qAsConst(m_plans)) {
        if (plan.ID == inout.ID) {
            inout = plan;
            return 0;
        }
    }
    return -1;
}

// Tells two empty results apart: -1 when no plan has links, 0 when links exist but none for this
// plan. With three links, all of plan 5, asking for plan 5 gives 3 and asking for plan 7 gives 0.
int EventPlanManage::GetPlanLinks(int planId, QList<linkchannel> &out)
{
    if (m_links.isEmpty())
        return -1;
    int appended = 0;
    for (const linkchannel &link : qAsConst(m_links)) {
        if (link.parentSN == planId) {
            out.append(link);
            ++appended;
        }
    }
    return appended;
}

// Returns 0 whether or not a row matched, unlike GetPlanLinks, so a caller has to look at out to
// learn if the plan has channels.
int EventPlanManage::GetPlanChannels(int planId, QList<EPCHANNEL> &out)
{
    QMutexLocker locker(&m_mutex);
    for (const EPCHANNEL &channel : qAsConst(m_channels)) {
        if (channel.parentSN == planId)
            out.append(channel);
    }
    return 0;
}

// With ownId 0 every plan counts. Otherwise the plan with that identifier is passed over, so a
// plan being edited can keep its own name.
bool EventPlanManage::IsPlanNameExists(const QString &name, int ownId)
{
    for (const EPDATA &plan : qAsConst(m_plans)) {
        if (plan.name() == name && (ownId == 0 || plan.ID != ownId))
            return true;
    }
    return false;
}

// Asks the file, not m_plans, so the answer does not depend on what was loaded.
bool EventPlanManage::IsPlanTableEmpty()
{
    return m_file.isPlanTableEmpty();
}

bool EventPlanManage::IsChannelInPlans(int channelId, int alarmType)
{
    for (const EPCHANNEL &channel : qAsConst(m_channels)) {
        if (channel.ChannelId == channelId && channel.AlarmType == alarmType)
            return true;
    }
    return false;
}

bool EventPlanManage::SetPlanActive(int planId, bool active)
{
    // The flag is changed in a copy, which replaces m_plans after the commit; each early return
    // before that leaves the list in its old state.
    QList<EPDATA> plans = m_plans;
    bool found = false;
    for (EPDATA &plan : plans) {
        if (plan.ID == planId) {
            plan.Active = active ? 1 : 0;
            found = true;
        }
    }
    // An unknown plan counts as success: nothing is written and the list is not touched.
    if (!found)
        return true;
    SqlTransaction transaction(m_file.database());
    if (!transaction.isActive())
        return false;
    for (const EPDATA &plan : qAsConst(plans)) {
        if (plan.ID == planId && !m_file.updatePlan(plan))
            return false;
    }
    if (!transaction.commit())
        return false;
    m_plans = plans;
    return true;
}

// Writes the file row and opens no transaction; ReplacePlanInList is the matching step for the
// list.
int EventPlanManage::UpdatePlanRow(const EPDATA &plan)
{
    return m_file.updatePlan(plan) ? 0 : -1;
}

int EventPlanManage::ReplacePlanInList(const EPDATA &plan)
{
    for (EPDATA &entry : m_plans) {
        if (entry.ID == plan.ID) {
            entry = plan;
            return 0;
        }
    }
    return -1;
}

int EventPlanManage::DeletePlan(int planId)
{
    {
        SqlTransaction transaction(m_file.database());
        // The conditions run from left to right and stop at the first failure, so the commit is
        // reached when the three deletions have succeeded.
        if (!transaction.isActive() || !m_file.deleteChannelsOfPlan(planId) || !m_file.deleteLinksOfPlan(planId)
            || !m_file.deletePlan(planId) || !transaction.commit())
            return -1;
    }
    // The results are not needed here: -1 would just mean that the plan was not in the list, or
    // that the list of links or channels was already empty.
    RemovePlanFromList(planId);
    RemovePlanLinksFromList(planId);
    RemovePlanChannelsFromList(planId);
    return 0;
}

int EventPlanManage::RemovePlanFromList(int planId)
{
    for (int i = 0; i < m_plans.size(); ++i) {
        if (m_plans.at(i).ID == planId) {
            m_plans.removeAt(i);
            return 0;
        }
    }
    return -1;
}

int EventPlanManage::RemovePlanChannelsFromList(int planId)
{
    QMutexLocker locker(&m_mutex);
    return removeByParent(m_channels, planId);
}

int EventPlanManage::RemoveDeviceChannelsFromList(int deviceId)
{
    QMutexLocker locker(&m_mutex);
    return removeByDevice(m_channels, deviceId);
}

int EventPlanManage::RemovePlanLinksFromList(int planId)
{
    return removeByParent(m_links, planId);
}

int EventPlanManage::RemoveDeviceLinksFromList(int deviceId)
{
    return removeByDevice(m_links, deviceId);
}

// Deletes from the file and leaves m_channels alone. SaveCurModifyData calls it inside its own
// transaction and installs the new list later.
int EventPlanManage::DeletePlanChannels(int planId)
{
    return m_file.deleteChannelsOfPlan(planId) ? 0 : -1;
}

int EventPlanManage::DeletePlanLinkChannels(int planId)
{
    return m_file.deleteLinksOfPlan(planId) ? 0 : -1;
}

// Handles file and list together, unlike DeletePlanChannels. An empty list gives -1 without asking
// the file.
int EventPlanManage::DeleteDeviceChannels(int deviceId)
{
    if (m_channels.isEmpty() || !m_file.deleteChannelsOfDevice(deviceId))
        return -1;
    RemoveDeviceChannelsFromList(deviceId);
    return 0;
}

int EventPlanManage::DeleteDeviceLinkChannels(int deviceId)
{
    if (m_links.isEmpty() || !m_file.deleteLinksOfDevice(deviceId))
        return -1;
    RemoveDeviceLinksFromList(deviceId);
    return 0;
}

// Expects rows whose ID and parentSN are already set, and neither opens a transaction nor adds to
// m_channels; a caller that wants all rows or none has to hold the transaction.
int EventPlanManage::AddItemEventPlanChannelTable(const QList<EPCHANNEL> &channels)
{
    for (const EPCHANNEL &channel : channels) {
        if (!m_file.insertChannel(channel))
            return -1;
    }
    return 0;
}

int EventPlanManage::AddItemEPLinkChannelTable(const QList<linkchannel> &links)
{
    for (const linkchannel &link : links) {
        if (!m_file.insertLink(link))
            return -1;
    }
    return 0;
}

int EventPlanManage::NewPlanId()
{
    return drawIdentifier(m_plans);
}

int EventPlanManage::NewChannelId()
{
    return drawIdentifier(m_channels);
}

int EventPlanManage::NewLinkId()
{
    return drawIdentifier(m_links);
}

// Gives 0 for an empty list, as do the two methods for channels and links.
int EventPlanManage::MaxPlanId()
{
    return largestIdentifier(m_plans);
}

int EventPlanManage::MaxChannelId()
{
    return largestIdentifier(m_channels);
}

int EventPlanManage::MaxLinkId()
{
    return largestIdentifier(m_links);
}

void EventPlanManage::onDeviceDeleted(int deviceId)
{
    // A kind of row that the list does not hold is not deleted from the file either: with channels
    // but no links, just the channel statement runs in the transaction.
    const bool haveChannels = !m_channels.isEmpty();
    const bool haveLinks = !m_links.isEmpty();
    if (!haveChannels && !haveLinks)
        return;
    {
        SqlTransaction transaction(m_file.database());
        if (!transaction.isActive() || (haveChannels && !m_file.deleteChannelsOfDevice(deviceId))
            || (haveLinks && !m_file.deleteLinksOfDevice(deviceId)) || !transaction.commit()) {
            qCWarning(lcPlan) << Q_FUNC_INFO << "the alarm plans keep the rows of deleted device" << deviceId;
            return;
        }
    }
    // Reached after the commit; the failure branch above returns first and keeps the rows in the
    // lists, as in the file.
    RemoveDeviceChannelsFromList(deviceId);
    RemoveDeviceLinksFromList(deviceId);
}

// --- Edit buffer ---

int EventPlanManage::GetCurrentPlanId()
{
    // An ID of -1 marks a plan that has no identifier yet. The drawn one is kept in the buffer, so
    // repeated calls give the same number and the channel rows built with it share one parentSN.
    EPDATA &plan = PlanEditBuffer::instance().plan;
    if (plan.ID == -1)
        plan.ID = NewPlanId();
    return plan.ID;
}

void EventPlanManage::GetCurrentEPData(EPDATA &out)
{
    // Called for its side effect: the copy handed out carries a drawn identifier instead of -1.
    GetCurrentPlanId();
    out = PlanEditBuffer::instance().plan;
}

// Draws nothing, so it may return -1 where GetCurrentPlanId would give the plan an identifier.
int EventPlanManage::GetCurrentId()
{
    return PlanEditBuffer::instance().plan.ID;
}

int EventPlanManage::GetCurrentAlarmType()
{
    return PlanEditBuffer::instance().plan.AlarmType;
}

int EventPlanManage::GetCurrentLevel()
{
    return PlanEditBuffer::instance().plan.Level;
}

int EventPlanManage::GetCurrentActive()
{
    return PlanEditBuffer::instance().plan.Active;
}

// The array parameter is a plain pointer to the compiler, so its size is not checked; the caller
// must provide kPlanScheduleBytes bytes.
void EventPlanManage::GetCurrentTime(uint8_t out[kPlanScheduleBytes])
{
    memcpy(out, PlanEditBuffer::instance().plan.Time, kPlanScheduleBytes);
}

// Appends to out, so a caller that reuses a list has to empty it first.
void EventPlanManage::GetCurrentChannels(QList<EPCHANNEL> &out)
{
    out.append(PlanEditBuffer::instance().channels);
}

void EventPlanManage::GetCurrentLinks(QList<linkchannel> &out)
{
    out.append(PlanEditBuffer::instance().links);
}

// Replaces the whole record, ID included; passing a plan with ID -1 makes the next
// GetCurrentPlanId draw a new identifier.
void EventPlanManage::SetCurrentEPData(const EPDATA &plan)
{
    PlanEditBuffer::instance().plan = plan;
    qCDebug(lcPlan) << Q_FUNC_INFO << plan.name() << plan.AlarmType << plan.Level;
}

void EventPlanManage::SetCurrentAlarmType(int alarmType)
{
    PlanEditBuffer::instance().plan.AlarmType = alarmType;
}

void EventPlanManage::SetCurrentLevel(int level)
{
    PlanEditBuffer::instance().plan.Level = level;
}

void EventPlanManage::SetCurrentActive(bool active)
{
    PlanEditBuffer::instance().plan.Active = active ? 1 : 0;
}

void EventPlanManage::SetCurrentTime(const uint8_t time[kPlanScheduleBytes])
{
    memcpy(PlanEditBuffer::instance().plan.Time, time, kPlanScheduleBytes);
}

void EventPlanManage::SetCurrentChannels(const QList<EPCHANNEL> &channels)
{
    PlanEditBuffer::instance().channels = channels;
}

void EventPlanManage::SetCurrentLinks(const QList<linkchannel> &links)
{
    PlanEditBuffer::instance().links = links;
}

void EventPlanManage::ClearCurrentData()
{
    PlanEditBuffer::instance().clear();
}

void EventPlanManage::LoadPlanForModify(int planId)
{
    editMode = EditModify;
    PlanEditBuffer &buffer = PlanEditBuffer::instance();
    // Needed before the fill, because GetPlanLinks and GetPlanChannels append and would otherwise
    // add to the rows of the previous edit.
    buffer.clear();
    // Serves as the search key for GetPlanById and stays in the buffer if the plan is not found.
    buffer.plan.ID = planId;
    GetPlanById(buffer.plan);
    GetPlanLinks(planId, buffer.links);
    GetPlanChannels(planId, buffer.channels);
}

bool EventPlanManage::SaveCurrentData()
{
    PlanEditBuffer &buffer = PlanEditBuffer::instance();
    qCDebug(lcPlan) << Q_FUNC_INFO << "new plan" << buffer.plan.name();
    // A copy, so that an identifier drawn here does not stay in the buffer when the save fails.
    EPDATA plan = buffer.plan;
    if (plan.ID == -1)
        plan.ID = NewPlanId();

    // The lists as they will be once the file holds the plan.
    QList<EPDATA> plans = m_plans;
    QList<EPCHANNEL> channels = m_channels;
    QList<linkchannel> links = m_links;
    {
        SqlTransaction transaction(m_file.database());
        if (!transaction.isActive() || !m_file.insertPlan(plan))
            return false;
        plans.append(plan);
        for (const EPCHANNEL &entry : qAsConst(buffer.channels)) {
            EPCHANNEL stored(entry);
            // Drawn from the growing copy, not from m_channels: with four stored rows the first
            // new row is checked against four identifiers and the second against five. The
            // parentSN is kept as the buffer row has it.
            stored.ID = drawIdentifier(channels);
            channels.append(stored);
            if (!m_file.insertChannel(stored))
                return false;
        }
        for (const linkchannel &entry : qAsConst(buffer.links)) {
            linkchannel stored(entry);
            stored.ID = drawIdentifier(links);
            links.append(stored);
            if (!m_file.insertLink(stored))
                return false;
        }
        if (!transaction.commit())
            return false;
    }
    adoptLists(plans, channels, links);
    buffer.clear();
    return true;
}

bool EventPlanManage::SaveCurModifyData()
{
    PlanEditBuffer &buffer = PlanEditBuffer::instance();
    // Refers into the buffer, so it must not be used after buffer.clear() below.
    const EPDATA &plan = buffer.plan;
    qCDebug(lcPlan) << Q_FUNC_INFO << "plan" << plan.ID << plan.name();

    // The plan's old rows leave the lists before the new identifiers are drawn,
    // so a new row may reuse one of them: the old rows are deleted first.
    QList<EPDATA> plans = m_plans;
    bool stored = false;
    for (EPDATA &entry : plans) {
        if (entry.ID == plan.ID) {
            entry = plan;
            stored = true;
            break;
        }
    }
    // A plan deleted meanwhile gets no rows back: they would outlive it and
    // refuse its channels to every new plan of the type.
    if (!stored) {
        qCWarning(lcPlan) << "Plan" << plan.ID << "is no longer stored; its rows are not written";
        return false;
    }
    QList<EPCHANNEL> channels = m_channels;
    QList<linkchannel> links = m_links;
    removeByParent(channels, plan.ID);
    removeByParent(links, plan.ID);
    // The file needs just the rows of this plan, while channels becomes the full list, so each new
    // row goes into both.
    QList<EPCHANNEL> newChannels;
    for (const EPCHANNEL &entry : qAsConst(buffer.channels)) {
        EPCHANNEL stored(entry);
        stored.ID = drawIdentifier(channels);
        channels.append(stored);
        newChannels.append(stored);
    }
    QList<linkchannel> newLinks;
    for (const linkchannel &entry : qAsConst(buffer.links)) {
        linkchannel stored(entry);
        stored.ID = drawIdentifier(links);
        links.append(stored);
        newLinks.append(stored);
    }
    {
        SqlTransaction transaction(m_file.database());
        // Deletion comes before insertion for both kinds of rows, since a new row may carry the
        // identifier of an old one.
        if (!transaction.isActive() || !m_file.updatePlan(plan) || DeletePlanChannels(plan.ID) != 0
            || AddItemEventPlanChannelTable(newChannels) != 0 || DeletePlanLinkChannels(plan.ID) != 0
            || AddItemEPLinkChannelTable(newLinks) != 0 || !transaction.commit())
            return false;
    }
    adoptLists(plans, channels, links);
    buffer.clear();
    // Reached on success alone; after a failure the mode stays as it was, so the save can be tried
    // again from the same buffer.
    editMode = EditAdd;
    return true;
}

// --- Alarms ---

void EventPlanManage::dispatchAlarmMessage(DEVICENOTICE *notice)
{
    if (!notice)
        return;
    // A device identifier that is not a number reads as 0 and matches no plan.
    dispatchAlarm(notice->deviceId.toInt(), notice->channel, notice->subType, notice->text);
}

void EventPlanManage::dispatchAlarm(int deviceId, int channel, int alarmType, const QString &alarmTime,
                                    const QDateTime &receivedAt)
{
    // The converted number is used both for matching and for the name lookup; the raw channel goes
    // no further.
    const int num = ReplyNumbers::channelNumber(channel);
    const WeekSchedule::Moment moment = WeekSchedule::alarmMoment(alarmTime, receivedAt);
    const int planId = AlarmPlanMatcher(m_plans, m_channels, m_links).matchPlan(deviceId, num, alarmType, moment);
    if (planId == -1)
        return;
    // Stays empty when there is no directory or the lookup fails; the alarm is pushed all the
    // same.
    QString channelName;
    CHANNEL found;
    if (m_directory && m_directory->getChannelByWaynum(&found, deviceId, num))
        channelName = found.name;
    emit signalPushAlarm(planId, alarmTime, alarmType, channelName);
}

int EventPlanManage::FindPlanIdOfChannel(int deviceId, int num, int alarmType)
{
    return AlarmPlanMatcher(m_plans, m_channels, m_links).findPlanIdOfChannel(deviceId, num, alarmType);
}

bool EventPlanManage::IsPlanWithoutLink(int planId)
{
    return AlarmPlanMatcher(m_plans, m_channels, m_links).isPlanWithoutLink(planId);
}

bool EventPlanManage::IsPlanArmed(int planId, int minuteOfDay)
{
    WeekSchedule::Moment moment;
    // Qt counts the days from 1 for Monday to 7 for Sunday. The date is taken from today, so the
    // method cannot answer for another day.
    moment.dayOfWeek = QDate::currentDate().dayOfWeek();
    moment.minuteOfDay = minuteOfDay;
    return AlarmPlanMatcher(m_plans, m_channels, m_links).isPlanArmed(planId, moment);
}

// The alarm type comes first here but last in FindPlanIdOfChannel. All three are plain int, so the
// compiler does not notice swapped arguments.
int EventPlanManage::GetAlarmLevel(int alarmType, int deviceId, int num)
{
    QMutexLocker locker(&m_mutex);
    return AlarmPlanMatcher(m_plans, m_channels, m_links).alarmLevel(alarmType, deviceId, num);
}

int EventPlanManage::GetPlanLevel(int planId)
{
    return AlarmPlanMatcher(m_plans, m_channels, m_links).planLevel(planId);
}

// Looks in the table filled by LoadAllData; a code that is not in it gets the common name for
// unknown types.
QString EventPlanManage::GetAlarmTypeName(int alarmType)
{
    return m_alarmTypeNames.value(alarmType, AlarmTypeNames::unknownName());
}
