/*
 * Fills in the inputs, alarms, type and serial of devices that were stored without them, once
 * their first login succeeds. onNotice only queues replies; completeWaiting plans a batch after
 * the notices were pumped, stores it, and then lets the model and the listeners follow. The batch
 * size adapts to the time the last step took, so that many logins at once are spread over several
 * steps.
 */
#include "resource/FirstLoginCompletion.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "resource/DeviceSavePlan.h"
#include "resource/ResourceLogging.h"

#include <QElapsedTimer>

#include <algorithm>

FirstLoginCompletion::FirstLoginCompletion(QObject *parent) : QObject(parent)
{
    CCommon *bridge = CCommon::Instance();
    connect(bridge, &CCommon::signalDeviceNotice, this, &FirstLoginCompletion::onNotice);
    connect(bridge, &CCommon::signalNoticesPumped, this, &FirstLoginCompletion::completeWaiting);
    m_closeTimer.setSingleShot(true);
    m_closeTimer.setInterval(kKeepOpenMs);
    // Each step restarts this timer, so the database stays open across steps that follow closely
    // and is closed after a pause.
    connect(&m_closeTimer, &QTimer::timeout, this, [this] { m_source.disconnectSqlite(); });
}

FirstLoginCompletion::~FirstLoginCompletion()
{
    m_source.disconnectSqlite();
}

void FirstLoginCompletion::onNotice(void *p)
{
    auto *notice = static_cast<DEVICENOTICE *>(p);
    if (!notice || notice->type != 401 || notice->result != 1)
        return;
    const int deviceId = notice->deviceId.toInt();
    DEVICE stored;
    // Both counts at zero mark a device that was never completed. The id set keeps a repeated
    // reply from queueing the same device twice.
    if (m_waitingIds.contains(deviceId) || !CCommon::Instance()->getDevice(&stored, deviceId)
        || stored.vedioInNum != 0 || stored.alarmInNum != 0)
        return;
    Reply reply;
    reply.deviceId = deviceId;
    // Never negative, because planModify takes a negative count as "keep what is stored".
    reply.inputs = qMax(0, int(notice->channel));
    reply.alarms = notice->value2;
    reply.deviceType = notice->option;
    reply.serial = notice->userName;
    m_waiting.append(reply);
    m_waitingIds.insert(deviceId);
}

void FirstLoginCompletion::completeWaiting()
{
    if (m_waiting.isEmpty())
        return;
    QElapsedTimer spent;
    spent.start();
    CCommon *bridge = CCommon::Instance();
    DeviceSavePlan::TakenIds taken = DeviceSavePlan::takenIds(*bridge);
    QList<DeviceWrite> writes;
    int rows = 0;
    int used = 0;
    // An empty batch takes a device whatever its size, so one with more rows than the limit cannot
    // hold up the queue.
    while (used < m_waiting.size() && (writes.isEmpty() || rows < m_rowsPerStep)) {
        const Reply &reply = m_waiting.at(used);
        DEVICE stored;
        // Deleted, or completed some other way, since its reply came.
        if (!bridge->getDevice(&stored, reply.deviceId) || stored.vedioInNum != 0 || stored.alarmInNum != 0) {
            ++used;
            continue;
        }
        DEVICE device = stored;
        device.alarmInNum = reply.alarms;
        device.deviceType = reply.deviceType;
        device.seqNum = reply.serial;
        // Planned on a copy: if the plan is put off below, taken must not have moved past ids
        // nobody used.
        DeviceSavePlan::TakenIds next = taken;
        const DeviceWrite write = DeviceSavePlan::planModify(*bridge, stored, device, reply.inputs, next);
        // A new or renamed group is found by name in the model: planned only
        // against a model that has every earlier write, so it goes first or alone.
        const bool touchesGroups = !write.newGroups.isEmpty() || !write.renamedGroups.isEmpty();
        // used has not been counted up, so this reply stays at the head of the queue and is
        // planned again in the next step.
        if (touchesGroups && !writes.isEmpty())
            break;
        writes.append(write);
        taken = next;
        rows += 1 + write.addedChannels.size();
        ++used;
        if (touchesGroups)
            break;
    }
    // The ids leave the set even if storing fails later; a new login reply can then queue the
    // device again.
    for (int i = 0; i < used; ++i)
        m_waitingIds.remove(m_waiting.at(i).deviceId);
    m_waiting.erase(m_waiting.begin(), m_waiting.begin() + used);
    if (writes.isEmpty())
        return;

    m_source.connectSqlite();
    m_closeTimer.start();
    // From here on only what the store accepted counts, so the model never gets ahead of it.
    const QList<DeviceWrite> stored = store(writes);
    for (const DeviceWrite &write : stored)
        DeviceSavePlan::applyModify(*bridge, write);
    for (const DeviceWrite &write : stored) {
        emit bridge->signalChangedDevice(write.device.deviceId);
        emit deviceCompleted(write.device.deviceId);
    }
    // The trees and tables that list channels refill on this; once per step,
    // however many devices the step completed.
    if (!stored.isEmpty())
        emit bridge->deviceTableChanged();
    // Measured after the signals, so the work of directly connected listeners counts too. A step
    // that took twice the budget for 100 rows sets the next limit to 50; one too short to measure
    // doubles the limit.
    const qint64 elapsed = spent.elapsed();
    if (rows > 0)
        m_rowsPerStep = int(std::clamp<qint64>(elapsed > 0 ? rows * kBudgetMs / elapsed : 2 * m_rowsPerStep, 32, 20000));
}

QList<DeviceWrite> FirstLoginCompletion::store(const QList<DeviceWrite> &writes)
{
    // The whole batch is tried first. Only when that fails are the writes stored singly, to find
    // those that can be saved.
    if (m_source.modifyDevicesWithChannels(writes))
        return writes;
    if (writes.size() == 1) {
        qCWarning(lcResource) << "first login of device" << writes.first().device.deviceId << "was not stored";
        return {};
    }
    // One device's failure keeps the others from being stored with it, not from being stored.
    QList<DeviceWrite> stored;
    for (const DeviceWrite &write : writes) {
        // Ids planned for a write that fails are simply left out; the later writes keep theirs.
        if (m_source.modifyDeviceWithChannels(write))
            stored.append(write);
        else
            qCWarning(lcResource) << "first login of device" << write.device.deviceId << "was not stored";
    }
    return stored;
}
