#pragma once
// One family of requests (sessions, live streams, playback, ...) on top of the
// shared core state. Services run under the core lock and never call back.

#include "Vellix.h"

#include <QByteArray>
#include <QVector>

class SimCore;
struct VellixSimWindowInfo;
struct SimPatternSpec;

class SimService
{
public:
    explicit SimService(SimCore &core) : m_core(core) {}
    virtual ~SimService() = default;
    SimService(const SimService &) = delete;
    SimService &operator=(const SimService &) = delete;

    virtual QVector<int> codes() const = 0;
    virtual void handle(const LogicMessage &request) = 0;
    // The library refused the request (a refusal asked for): nothing changes;
    // a service may note that it was refused.
    virtual void refused(const LogicMessage &request) { Q_UNUSED(request) }
    // The session ended (logout, device gone, replaced): drop what it owned, quietly.
    virtual void sessionEnded(const QByteArray &id) { Q_UNUSED(id) }
    // The device became unreachable.
    virtual void deviceOffline(int device) { Q_UNUSED(device) }
    // Everything goes (shutdown or a new site).
    virtual void reset() {}
    // Simulated time was set back by deltaMs (negative): work paced by it
    // keeps what it had left to do.
    virtual void clockSetBack(qint64 deltaMs) { Q_UNUSED(deltaMs) }
    // The window is given something else to show: drop what this service shows there, quietly.
    virtual void windowReleased(int window) { Q_UNUSED(window) }
    // Fills what this service shows in the window; false when it shows nothing there.
    virtual bool describeWindow(int window, VellixSimWindowInfo *info) const
    {
        Q_UNUSED(window) Q_UNUSED(info)
        return false;
    }

    // The picture this service draws into the window now; false when it shows nothing there.
    virtual bool describePattern(int window, SimPatternSpec *spec) const
    {
        Q_UNUSED(window) Q_UNUSED(spec)
        return false;
    }

protected:
    SimCore &core() const { return m_core; }

private:
    SimCore &m_core;
};
