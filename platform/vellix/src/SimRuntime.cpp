/*
 * Runs the simulated library around one mutex: requests change the core and fill its schedule, and
 * a single worker takes out what is due, letting go of the lock for slow work and for the client's
 * callback. m_wake tells the worker to look at the schedule again; m_idle tells threads inside
 * advance or waitIdle that the state they wait for may have come. createObject starts the worker
 * and then the socket, and shutdown stops both before it resets the core.
 */
#include "SimRuntime.h"

#include "SimDrawingPresenter.h"

#include "SimLibrary.h"
#include "SimSocketServer.h"

#include <QCoreApplication>

namespace {

std::mutex instanceMutex;
SimRuntime *runtimeInstance = nullptr;

} // namespace

SimRuntime *SimRuntime::instance(bool create)
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!runtimeInstance && create)
        runtimeInstance = new SimRuntime;
    return runtimeInstance;
}

void SimRuntime::destroy()
{
    SimRuntime *runtime = nullptr;
    {
        std::lock_guard<std::mutex> lock(instanceMutex);
        runtime = runtimeInstance;
        runtimeInstance = nullptr;
    }
    // Deleted after the lock is released: the destructor joins the worker, and a callback still
    // running there could need instanceMutex through instance().
    delete runtime;
}

SimRuntime::SimRuntime()
{
    m_monotonic.start();
    m_log.open(qEnvironmentVariable("VELLIX_SIM_LOG"));
}

SimRuntime::~SimRuntime()
{
    shutdown();
    delete m_object;
    m_log.close();
}

int SimRuntime::init()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_configured) {
        QString source;
        m_core.configure(SimSite::loadDefault(&source));
        m_configured = true;
    }
    return 0;
}

bool SimRuntime::configure(const QByteArray &json, QString *error)
{
    SimSite site;
    // Parsed before the core is touched, so bad JSON leaves the current site in place.
    if (!SimSite::fromJson(json, &site, error))
        return false;
    withCore([&](SimCore &core) {
        core.configure(site);
        m_configured = true;
        // With a live object the new site's scenario starts at once; otherwise createObject starts
        // it.
        if (objectAlive())
            core.startScenario();
    });
    return true;
}

SimLibrary *SimRuntime::createObject()
{
    // Must come before the lock below, because init takes the same non-recursive mutex.
    init();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A second object is refused, even after shutdown, until destroyObject has cleared the
        // first.
        if (m_object)
            return nullptr;
        m_object = new SimLibrary(this);
        m_shutDown = false;
        m_stopping = false;
        m_core.startScenario();
        if (SimDrawingPresenter::canPaint()) {
            m_core.setPresenter(std::make_unique<SimDrawingPresenter>(
                [this](const std::function<void(const SimCore &)> &read) { return tryReadCore(read); }));
        }
    }
    // Called after the block has released the lock, since startWorker takes it itself.
    startWorker();
    if (QCoreApplication::instance() && qEnvironmentVariable("VELLIX_SIM_SOCKET") != QLatin1String("off")) {
        m_socket = new SimSocketServer;
        m_socket->startServing();
    }
    return m_object;
}

void SimRuntime::destroyObject(SimLibrary *object)
{
    if (!object || object != m_object)
        return;
    shutdown();
    std::lock_guard<std::mutex> lock(m_mutex);
    delete m_object;
    m_object = nullptr;
    m_core.setPresenter(nullptr);
}

void SimRuntime::shutdown()
{
    // A thread cannot join itself, so on the worker the stop is only flagged; the socket, core and
    // pool stay as they are until shutdown runs on another thread.
    if (onWorkerThread()) {
        // Called from inside the callback: the worker ends once it returns.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_shutDown = true;
        m_callback = nullptr;
        m_wake.notify_all();
        m_idle.notify_all();
        return;
    }
    // Joined before the lock is taken, as the worker needs m_mutex to leave its loop. Once it is
    // gone, no entry is half delivered when the core is reset.
    stopWorker();
    if (m_socket) {
        m_socket->stopServing();
        delete m_socket;
        m_socket = nullptr;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_object)
        m_shutDown = true;
    m_callback = nullptr;
    m_user = nullptr;
    m_core.reset();
    m_pool.clear();
}

void SimRuntime::setCallback(VellixNotifyCallback callback, void *user)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_callback = callback;
    m_user = user;
}

// Gives back the core's immediate result, or -1 without a live object; notices follow later from
// the worker. It may be called inside the callback, because the worker holds no lock there.
int SimRuntime::post(const LogicMessage &request)
{
    int result = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!objectAlive())
            return -1;
        m_log.request(request, m_core.nowMs());
        result = m_core.handleRequest(request);
    }
    wake();
    return result;
}

void SimRuntime::wake()
{
    m_wake.notify_all();
}

bool SimRuntime::onWorkerThread() const
{
    return std::this_thread::get_id() == m_workerId;
}

void SimRuntime::startWorker()
{
    // Held until m_workerId is stored: workerLoop locks first, so no step runs before
    // onWorkerThread can recognise its thread.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_workerRunning)
        return;
    m_workerRunning = true;
    m_stopping = false;
    m_worker = std::thread([this] { workerLoop(); });
    m_workerId = m_worker.get_id();
}

void SimRuntime::stopWorker()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_wake.notify_all();
        // Threads waiting in advance or waitIdle see m_stopping and return, rather than wait for a
        // worker that is ending.
        m_idle.notify_all();
    }
    if (m_worker.joinable())
        m_worker.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_workerRunning = false;
    // Cleared because the system may give a finished thread's id to a new one, which would then
    // pass for the worker.
    m_workerId = std::thread::id();
    m_idle.notify_all();
}

// Handles one entry per pass and then looks at the schedule afresh, since each step or callback
// may have queued, withdrawn or shifted others.
void SimRuntime::workerLoop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        SimClock &clock = m_core.clock();
        // With a manual clock at 1000, a target of 5000 and an entry due at 3000, the clock stops
        // at 3000 for that entry, then goes on to 5000. A running clock takes only what is due
        // now.
        const qint64 limit = clock.isManual() ? qMax(clock.nowMs(), m_advanceTarget) : clock.nowMs();
        if (m_core.schedule().hasDue(limit)) {
            // Out of the heap before the lock is dropped, so a withdrawal made meanwhile no longer
            // finds it.
            SimEntry entry = m_core.schedule().take();
            if (clock.isManual())
                clock.moveTo(entry.dueMs);
            if (entry.work) {
                // Counts as a delivery: waiting for idle waits for it too.
                m_delivering = true;
                lock.unlock();
                entry.work();
                lock.lock();
                m_delivering = false;
                if (entry.action)
                    entry.action();
                m_idle.notify_all();
                continue;
            }
            if (entry.action) {
                entry.action();
                continue;
            }
            // stillWanted, prepare and complete run at the due time under the lock, so they see
            // the core as it is at delivery and not as it was when the notice was queued.
            if (entry.notice->stillWanted && !entry.notice->stillWanted()) {
                entry.notice->releaseHandOff();
                continue;
            }
            if (entry.notice->prepare)
                entry.notice->prepare(*entry.notice);
            if (entry.notice->complete)
                entry.notice->complete(entry.notice->block);
            // Both are copied under the lock, so a setCallback during delivery cannot pair the old
            // function with the new user pointer.
            VellixNotifyCallback callback = m_callback;
            void *user = m_user;
            m_delivering = true;
            lock.unlock();
            deliver(entry, callback, user);
            lock.lock();
            m_delivering = false;
            // Aged by real elapsed time: a jump of the simulated clock must not free buffers the
            // client is still reading.
            m_pool.add(entry.notice->buffers, m_monotonic.elapsed());
            m_idle.notify_all();
            continue;
        }
        if (clock.isManual() && m_advanceTarget > clock.nowMs()) {
            clock.moveTo(m_advanceTarget);
            continue;
        }
        m_idle.notify_all();
        if (clock.isManual() || m_core.schedule().isEmpty()) {
            m_wake.wait(lock);
        } else {
            // An entry due in 40 ms gives a wait of 40, one due in five minutes a wait of 1000,
            // after which the clock is read again.
            const qint64 wait = qBound<qint64>(1, m_core.schedule().nextDue() - clock.nowMs(), 1000);
            m_wake.wait_for(lock, std::chrono::milliseconds(wait));
        }
    }
}

void SimRuntime::deliver(SimEntry &entry, VellixNotifyCallback callback, void *user)
{
    m_log.notice(entry.notice->block, entry.dueMs);
    if (callback)
        callback(&entry.notice->block, user);
    else
        entry.notice->releaseHandOff();
}

// The caller holds m_mutex. Entries due later do not count against being idle.
bool SimRuntime::idleLocked() const
{
    return !m_delivering && !m_core.schedule().hasDue(m_core.nowMs());
}

// The caller holds m_mutex, and here slow work runs under it too. Steps queued by an action are
// also run if they fall due by limitMs.
void SimRuntime::runInline(qint64 limitMs)
{
    SimClock &clock = m_core.clock();
    while (m_core.schedule().hasDue(limitMs)) {
        SimEntry entry = m_core.schedule().take();
        clock.moveTo(entry.dueMs);
        if (entry.work)
            entry.work();
        if (entry.action)
            entry.action();
        else
            entry.notice->releaseHandOff();
    }
    clock.moveTo(limitMs);
}

int SimRuntime::advance(qint64 milliseconds)
{
    // The worker would wait here for itself, so it is turned away.
    if (onWorkerThread() || milliseconds < 0)
        return -1;
    std::unique_lock<std::mutex> lock(m_mutex);
    SimClock &clock = m_core.clock();
    const qint64 target = clock.nowMs() + milliseconds;
    // A running clock just jumps: this returns at once, and the worker delivers what became due in
    // its own time.
    if (!clock.isManual()) {
        clock.setMs(target);
        m_wake.notify_all();
        return 0;
    }
    if (!m_workerRunning || m_stopping) {
        runInline(target);
        return 0;
    }
    // Two threads may advance at once; with 5000 already asked for, a call for 3000 must not pull
    // the target back.
    m_advanceTarget = qMax(m_advanceTarget, target);
    if (!m_delivering && !m_core.schedule().hasDue(target)) {
        // Nothing falls due on the way: the clock moves here, without a round
        // trip to the worker (tests step the clock thousands of times).
        clock.moveTo(target);
        return 0;
    }
    m_wake.notify_all();
    m_idle.wait(lock, [&] {
        return m_stopping || !m_workerRunning
            || (clock.nowMs() >= target && !m_delivering && !m_core.schedule().hasDue(target));
    });
    return 0;
}

// Returns 1 when idle or when there is no worker to wait for, 0 on timeout and -1 on the worker
// itself. A negative timeout counts as 0.
int SimRuntime::waitIdle(int timeoutMs)
{
    if (onWorkerThread())
        return -1;
    std::unique_lock<std::mutex> lock(m_mutex);
    // Already idle: the worker need not be woken to say so.
    if (m_stopping || !m_workerRunning || idleLocked())
        return 1;
    m_wake.notify_all();
    const bool idle = m_idle.wait_for(lock, std::chrono::milliseconds(qMax(0, timeoutMs)), [&] {
        return m_stopping || !m_workerRunning || idleLocked();
    });
    return idle ? 1 : 0;
}

void SimRuntime::setTime(qint64 seconds)
{
    withCore([&](SimCore &core) {
        core.setTime(seconds * 1000);
        // An advance asked before must not carry the manual clock past it again.
        m_advanceTarget = qMin(m_advanceTarget, seconds * 1000);
    });
}

QString SimRuntime::socketName() const
{
    return m_socket ? m_socket->fullName() : QString();
}
