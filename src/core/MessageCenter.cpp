/*
 * Moves alarm notices from a source to the registered listeners in two timed stages. The
 * one-second timer pulls whatever waits into m_pending, and the pace timer then drains that queue
 * in short steps through deliverStep and handOver. The centre owns a notice from the moment it is
 * taken and deletes it after the hand-over, or in the destructor if it was never delivered. The
 * mutex covers the listener list only; the queue and the pacing state are used without it, so they
 * belong to the thread that runs the timers.
 */
#include "core/MessageCenter.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/GlobalDataCenter.h"
#include "db/SingletonLife.h"

#include <QElapsedTimer>

#include <algorithm>

MessageCenter *MessageCenter::s_instance = nullptr;

namespace {

// A pacing step stops handing over once it has used this much of the GUI thread.
constexpr qint64 kStepBudgetNs = 8 * 1000 * 1000;

} // namespace

MessageCenter *MessageCenter::instance()
{
    if (!s_instance) {
        SingletonLife::admitMaking("MessageCenter");
        s_instance = new MessageCenter;
    }
    return s_instance;
}

void MessageCenter::release()
{
    MessageCenter *center = s_instance;
    // Cleared before the delete, so that nothing reached from the destructor can get the dying
    // object through instance().
    s_instance = nullptr;
    delete center;
}

MessageCenter::MessageCenter()
    : m_alarmSource([](QList<DEVICENOTICE *> &notices) {
          // Only a bridge that exists: a tick after teardown must not bring the library back.
          if (CCommon::hasInstance())
              CCommon::Instance()->takeAlarmNotices(notices);
      }),
      m_soundPlayer([](const QString &path) { GlobalDataCenter::instance()->runAlarmSoundPlay(path); })
{
    m_timer.setInterval(kTakeIntervalMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &MessageCenter::onSlotDispatchAlarmMessage);
    m_paceTimer.setInterval(kSpacingMs);
    m_paceTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_paceTimer, &QTimer::timeout, this, [this] { deliverStep(); });
}

MessageCenter::~MessageCenter()
{
    m_timer.stop();
    m_paceTimer.stop();
    {
        QMutexLocker locker(&m_lock);
        m_dispatchers.clear();
    }
    for (DEVICENOTICE *notice : m_pending)
        delete notice;
    m_pending.clear();
}

void MessageCenter::startDispatch()
{
    m_timer.start();
}

void MessageCenter::registerDispatcher(MessageDispatcher *dispatcher)
{
    if (!dispatcher)
        return;
    QMutexLocker locker(&m_lock);
    m_dispatchers.append(dispatcher);
}

void MessageCenter::unregisterDispatcher(MessageDispatcher *dispatcher)
{
    if (!dispatcher)
        return;
    QMutexLocker locker(&m_lock);
    m_dispatchers.removeAll(dispatcher);
}

bool MessageCenter::isRegistered(MessageDispatcher *dispatcher)
{
    QMutexLocker locker(&m_lock);
    return m_dispatchers.contains(dispatcher);
}

void MessageCenter::onSlotDispatchAlarmMessage()
{
    QList<DEVICENOTICE *> taken;
    if (m_alarmSource)
        m_alarmSource(taken);
    if (taken.isEmpty())
        return;
    // Behind whatever is still being delivered; nothing undelivered is dropped.
    m_pending.insert(m_pending.end(), taken.cbegin(), taken.cend());
    const int backlog = int(m_pending.size());
    // Rounds up so the backlog fits in ten steps: 25 notices give (25 + 9) / 10 = 3 per step, 5
    // give 1. The max keeps a rate set by an earlier, larger backlog from dropping before the
    // queue is empty.
    m_perStep = std::max(m_perStep, (backlog + kCatchUpSteps - 1) / kCatchUpSteps);
    if (!m_paceTimer.isActive())
        m_paceTimer.start();
    // The first step runs at once instead of waiting for the pace timer's first tick.
    deliverStep();
}

int MessageCenter::deliverStep()
{
    // A listener inside a nested event loop: the notices behind it wait their turn.
    if (m_delivering)
        return 0;
    m_delivering = true;
    QElapsedTimer spent;
    spent.start();
    int delivered = 0;
    while (!m_pending.empty() && delivered < m_perStep) {
        DEVICENOTICE *notice = m_pending.front();
        // Taken off the queue before the listeners run: one of them may spin an event loop in
        // which new notices are appended, and this one must be neither found nor deleted a second
        // time.
        m_pending.pop_front();
        ++delivered;
        if (notice) {
            handOver(notice);
            delete notice;
        }
        // Tested after the hand-over, so even a listener that uses up the whole budget lets one
        // notice through per step. The rest stay queued for the next tick.
        if (spent.nsecsElapsed() >= kStepBudgetNs)
            break;
    }
    m_delivering = false;
    // Looks at the queue afresh, since notices may have arrived during the loop. Only an empty
    // queue stops the timer and resets the rate to one per step.
    if (m_pending.empty()) {
        m_paceTimer.stop();
        m_perStep = 1;
    }
    return delivered;
}

void MessageCenter::handOver(DEVICENOTICE *notice)
{
    QList<MessageDispatcher *> listeners;
    {
        QMutexLocker locker(&m_lock);
        // Listeners are called from this copy after the lock is released, because they may
        // register or unregister, which takes the same lock.
        listeners = m_dispatchers;
    }
    for (MessageDispatcher *listener : std::as_const(listeners)) {
        if (listener->dispatcherType == 0 && !m_popupStatus)
            continue;
        // One that was unregistered by an earlier listener gets nothing more.
        if (!isRegistered(listener))
            continue;
        listener->dispatchAlarmMessage(notice);
    }
    if (!m_soundStatus || !m_soundPlayer)
        return;
    const QString sound = alarmSoundFile(notice->subType);
    if (!sound.isEmpty())
        m_soundPlayer(sound);
}

QString MessageCenter::alarmSoundFile(int alarmType)
{
    using Getter = void (GlobalDataCenter::*)(QString &);
    // The switch only picks a getter, so a type without a sound returns before GlobalDataCenter is
    // touched.
    Getter getter = nullptr;
    switch (alarmType) {
    case 1:
        getter = &GlobalDataCenter::getVideoLostSound;
        break;
    case 2:
        getter = &GlobalDataCenter::getMotionDetectSound;
        break;
    case 3:
        getter = &GlobalDataCenter::getVideoBlockSound;
        break;
    case 4:
        getter = &GlobalDataCenter::getOutAlarmSound;
        break;
    case 51:
    case 56:
    case 151:
        getter = &GlobalDataCenter::getFaceDetectSound;
        break;
    case 181:
    case 182:
    case 183:
    case 184:
    case 185:
        getter = &GlobalDataCenter::getLineBreakSound;
        break;
    case 186:
    case 188:
    case 189:
    case 190:
        getter = &GlobalDataCenter::getZoneBreakSound;
        break;
    default:
        return QString();
    }
    QString path;
    (GlobalDataCenter::instance()->*getter)(path);
    return path;
}
