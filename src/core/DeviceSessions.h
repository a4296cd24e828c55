#pragma once
// Keeps the devices logged in and hands them the client's requests about the
// device as a whole: the login pass over the device list (DeviceLoginLoop says
// when a device is due), single logins and logouts, the logout of every device
// at teardown, clock synchronisation and the search for devices on the network
// (OnlineSearchGate holds a second search back while one is waiting).

#include "core/ConnectionNumbers.h"
#include "core/DeviceLoginLoop.h"
#include "core/DeviceModel.h"
#include "core/OnlineSearchGate.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class RequestPoster;

class DeviceSessions
{
public:
    using Clock = std::function<int64_t()>;
    using Pause = std::function<void(int ms)>;

    // How long the teardown waits after the logouts before the library is shut down.
    static constexpr int TeardownPauseMs = 3000;

    // now: monotonic milliseconds; pause: what the teardown does for its wait.
    // Both are the bridge's, which tests may replace.
    DeviceSessions(DeviceModel &model, RequestPoster &poster, const Clock &now, const Pause &pause);

    // One login pass over the device list.
    void reloginDevices();
    void loginDevice(const QString &deviceId, int *style, int *addingMode, int *port, const QString &address,
                     const QString &user, const QString &password, int *manufacturer, int option);
    void getDeviceInfo(const QString &deviceId, int style, const QString &user, const QString &password,
                       const QString &address, int port, int addingMode, int option);
    void logoutDevice(int *style, int *port, const QString &address, const QString &deviceId);
    // Logs every device out and empties the device, channel and group lists;
    // pausedMs of the teardown's pause were taken before (by the door's last opening).
    void logoutAllDevices(int pausedMs = 0);
    // Asks every device to take this computer's time.
    void verifyDeviceTimes();
    // Asks every logged-in device to set its clock; see CCommon::synchronizeDeviceClocks.
    QStringList synchronizeDeviceClocks(QList<QPair<QString, QString>> *asked);
    // False, posting nothing, while an earlier search waits for its reply (at most 30 s).
    bool searchOnlineDevices(int *sequence);
    // The reply to the search came.
    void searchFinished() { m_searchGate.finished(); }
    // Marks a known device offline and posts its logout; false for an unknown device.
    bool takeOffline(int deviceId);
    // Which connection of each device its requests go out on; told of every
    // login and logout posted here.
    ConnectionNumbers &connections() { return m_connections; }
    const ConnectionNumbers &connections() const { return m_connections; }

private:
    DeviceModel &m_model;
    RequestPoster &m_poster;
    const Clock &m_now;
    const Pause &m_pause;
    DeviceLoginLoop m_loginLoop;
    OnlineSearchGate m_searchGate;
    ConnectionNumbers m_connections;
};
