#pragma once
// The process-wide simulator: the core under one lock, the worker thread that
// delivers notices in due order outside every lock, the logic object and the
// control socket.

#include "SimCore.h"
#include "SimEventLog.h"
#include "SimReleasePool.h"

#include <QElapsedTimer>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class SimLibrary;
class SimSocketServer;

class SimRuntime
{
public:
    // The runtime, created on first use; null after destroy() when create is false.
    static SimRuntime *instance(bool create = true);
    static void destroy();

    ~SimRuntime();

    // Loads the default site unless one was configured.
    int init();
    bool configure(const QByteArray &json, QString *error);

    SimLibrary *createObject();
    void destroyObject(SimLibrary *object);
    void shutdown();
    bool objectAlive() const { return m_object != nullptr && !m_shutDown; }

    void setCallback(VellixNotifyCallback callback, void *user);
    int post(const LogicMessage &request);

    // Runs f(core) under the lock, then lets the worker look at the schedule again.
    template <typename F> auto withCore(F f) -> decltype(f(std::declval<SimCore &>()))
    {
        struct Wake
        {
            SimRuntime *runtime;
            ~Wake() { runtime->wake(); }
        } wake{this};
        std::lock_guard<std::mutex> lock(m_mutex);
        return f(m_core);
    }

    // For questions that change nothing: the schedule stays as it was, so the
    // worker is not woken (state questions come thousands at a time from trees).
    template <typename F> auto readCore(F f) -> decltype(f(std::declval<SimCore &>()))
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return f(m_core);
    }

    // Like readCore, but gives up at once when the lock is taken: painting never waits.
    template <typename F> bool tryReadCore(F f)
    {
        std::unique_lock<std::mutex> lock(m_mutex, std::try_to_lock);
        if (!lock.owns_lock())
            return false;
        f(m_core);
        return true;
    }

    int advance(qint64 milliseconds);
    int waitIdle(int timeoutMs);
    void setTime(qint64 seconds);
    bool onWorkerThread() const;
    QString socketName() const;

private:
    SimRuntime();
    void wake();
    void startWorker();
    void stopWorker();
    void workerLoop();
    void deliver(SimEntry &entry, VellixNotifyCallback callback, void *user);
    // Without a worker: runs due steps and drops notices (nobody listens yet).
    void runInline(qint64 limitMs);
    bool idleLocked() const;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    SimCore m_core;
    bool m_configured = false;
    SimReleasePool m_pool;
    SimEventLog m_log;
    QElapsedTimer m_monotonic;

    std::thread m_worker;
    std::thread::id m_workerId;
    bool m_workerRunning = false;
    bool m_stopping = false;
    bool m_delivering = false;
    qint64 m_advanceTarget = 0;
    VellixNotifyCallback m_callback = nullptr;
    void *m_user = nullptr;

    SimLibrary *m_object = nullptr;
    bool m_shutDown = false;
    SimSocketServer *m_socket = nullptr;
};
