#pragma once
// A bridge over the simulated logic library with a manual clock: the tests move
// the bridge's clocks and the simulator's by hand and pump explicitly.

#include "core/CCommon.h"

#include "VellixSim.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <cstdint>

struct SimDevice
{
    const char *address;
    int port;
    const char *user;
    const char *password;
    int style;
};

// The three devices of the test site: two encoders and a decoder.
extern const SimDevice kSimDevices[3];

class BridgeFixture
{
public:
    BridgeFixture() = default;
    ~BridgeFixture() { destroy(); }

    // Configures the simulator (manual clock) and creates the bridge with the
    // fixture's clocks and no teardown pause.
    CCommon *create(bool smartEnabled = false);
    void destroy();
    CCommon *bridge() const { return m_bridge; }

    // A model device for one of the site's devices, with the given id and password.
    static DEVICE device(int deviceId, const SimDevice &site, const QString &password = QString());
    void addSiteDevices();
    // The site's first encoder as device 1 with channels 1..count (ids 100 + n),
    // each named `name` and its number.
    void addFirstEncoder(int count, const QString &name);
    // The device stored as the device list stores it, with the view-plan and
    // preset stores a deletion reads beside it.
    static bool storeDevice(const DEVICE &device);
    // Logs the devices in and delivers their answers; true when device 1 is online.
    bool logIn();

    // Waits until the simulator has delivered everything due, then pumps it all.
    int settle();
    void advance(int64_t ms);

    // The site's three devices as the simulator takes them, and the site of the
    // given devices (manual clock); a test may change a device before it
    // configures the simulator with the site.
    static QJsonArray siteDevices();
    static QByteArray siteJson(const QJsonArray &devices = siteDevices());
    // The site again, its recorder's clock this many seconds ahead of the
    // computer's (behind where negative); true when the simulator took it.
    static bool configureRecorderClock(int offsetSeconds);

    static QList<QJsonObject> requestLog();
    static QList<QJsonObject> requests(int code);
    static void clearLog() { VellixSim_clearLog(); }

    int64_t monotonicMs = 5000000;
    int64_t wallSeconds = 1700000000;
    QList<int> teardownPauses;

private:
    CCommon *m_bridge = nullptr;
};
