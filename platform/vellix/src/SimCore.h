#pragma once
// The whole simulated state, without threads or widgets: requests and clock
// steps go in, scheduled notices and file actions come out. Callers hold the
// runtime's lock around every call.

#include "SimClock.h"
#include "SimFiles.h"
#include "SimRandom.h"
#include "SimSchedule.h"
#include "SimSessions.h"
#include "SimSite.h"

#include <QHash>
#include <QMap>
#include <QStringList>

#include <memory>
#include <vector>

class SimService;
class SimSessionService;
class SimAlarmService;
class SimScenario;

struct SimOverride
{
    int result = 0;
    int delayMs = 0;
    int times = 0;
};

class SimCore
{
public:
    SimCore();
    ~SimCore();

    // Takes a new site. The first call starts the clock; later calls keep it and
    // end the sessions of devices that are gone (801/233 each).
    void configure(const SimSite &site);
    void startScenario();
    // Drops every session, stream, job and pending notice (shutdown).
    void reset();

    const SimSite &site() const { return m_site; }
    SimClock &clock() { return m_clock; }
    SimSchedule &schedule() { return m_schedule; }
    const SimSchedule &schedule() const { return m_schedule; }
    SimSessions &sessions() { return m_sessions; }
    SimRandom &random() { return m_random; }
    SimFiles &files() { return m_files; }
    qint64 nowMs() const { return m_clock.nowMs(); }

    void handleRequest(const LogicMessage &request);

    // Reply latency of a code for a device (0 in manual mode).
    qint64 latency(int code, int device, qint64 fallbackMs) const;
    // Queues a notice. Inside a request with an override, the override's delay
    // or drop applies.
    void send(SimNotice notice, const QString &key, qint64 latencyMs);
    // A failure reply in the request's own reply layout.
    // False for codes that have no reply.
    bool failureReply(const LogicMessage &request, int result, SimNotice *reply) const;
    // Key that keeps a session's (or decoder's) replies in request order.
    static QString orderKey(const LogicMessage &request);

    // Sessions and devices.
    void endSession(const QByteArray &id);
    void setDeviceOnline(int device, bool online);
    bool deviceOnline(int device) const;
    // State 1 while the session is logged in and its device reachable.
    int sessionState(const QByteArray &id) const;
    // Device time = simulated time plus the device's clock offset.
    qint64 deviceTimeMs(int device) const;
    void resetDeviceClock(int device);
    QString deviceTimeText(int device) const;

    // Control.
    void addOverride(int code, int result, int delayMs, int times);
    void logRequest(const LogicMessage &request);
    QStringList requestLog() const { return m_requestLog; }
    void clearRequestLog() { m_requestLog.clear(); }
    void setAlarmFolders(const QString &pictures, const QString &videos);
    QString pictureFolder() const;
    QString videoFolder() const { return m_videoFolder; }

    SimAlarmService &alarms() { return *m_alarms; }

    // Every service, for the ones that act on others' state.
    template <typename Service> Service *service() const
    {
        for (const auto &service : m_services) {
            if (auto *typed = dynamic_cast<Service *>(service.get()))
                return typed;
        }
        return nullptr;
    }

private:
    void addService(std::unique_ptr<SimService> service);

    SimSite m_site;
    bool m_configured = false;
    SimClock m_clock;
    SimSchedule m_schedule;
    SimSessions m_sessions;
    SimRandom m_random;
    SimFiles m_files;
    QVector<bool> m_online;
    QVector<qint64> m_clockOffsetMs;
    QHash<int, QList<SimOverride>> m_overrides;
    const SimOverride *m_activeOverride = nullptr;
    QStringList m_requestLog;
    QString m_pictureFolder;
    QString m_videoFolder;
    quint32 m_noticeSequence = 0;
    std::vector<std::unique_ptr<SimService>> m_services;
    QHash<int, SimService *> m_routes;
    SimAlarmService *m_alarms = nullptr;
    std::unique_ptr<SimScenario> m_scenario;
};
