/*
 * Turns device records or call arguments into request blocks and posts each through m_poster with
 * the wait flag of its command. Logins and logouts are also reported to m_connections, always
 * before the post, so the connection count has moved on by the time the request goes out. The
 * periodic pass additionally keeps device status and m_loginLoop in step, and a search is gated by
 * m_searchGate.
 */
#include "core/DeviceSessions.h"

#include "core/LogicRequest.h"
#include "core/RequestPoster.h"

#include <QMutexLocker>

using LogicRequest::valueOf;

namespace {

// Style, addingMode, port and manufacturer are neighbouring ints, so a call that swaps two of them
// still compiles; check the order against this signature.
LogicRequest::LoginRequest loginRequest(const QString &deviceId, int style, int addingMode, int port, int manufacturer,
                                        int64_t option, const QString &address, const QString &user,
                                        const QString &password)
{
    LogicRequest::LoginRequest request;
    request.addingMode = addingMode;
    request.port = port;
    request.manufacturer = manufacturer;
    request.style = style;
    request.option = option;
    request.address = address;
    request.user = user;
    request.password = password;
    request.deviceId = deviceId;
    return request;
}

} // namespace

// The clock and the pause are kept as references, so the caller's function objects must outlive
// this one.
DeviceSessions::DeviceSessions(DeviceModel &model, RequestPoster &poster, const Clock &now, const Pause &pause)
    : m_model(model),
      m_poster(poster),
      m_now(now),
      m_pause(pause)
{
}

// Works on a snapshot, and one clock reading serves the whole pass, so the due check and the
// recorded login time agree for every device.
void DeviceSessions::reloginDevices()
{
    const QList<C_Device *> devices = m_model.devices().snapshot();
    const int64_t now = m_now();
    for (C_Device *device : devices) {
        if (m_loginLoop.shouldLogin(device->deviceId, device->status, now)) {
            LogicMessage block = LogicRequest::login(loginRequest(
                QString::number(device->deviceId), device->style.toInt(), device->addingMode.toInt(), device->port,
                device->manufactory, 1, device->ip, device->user, device->passwd));
            // Status, loop and connection number are all updated before the post, so whatever
            // follows from the request finds the login already pending.
            m_model.setDeviceStatus(device->deviceId, C_Device::kStatusLoginPending);
            m_loginLoop.loginPosted(device->deviceId, now);
            m_connections.loginPosted(device->deviceId);
            m_poster.post(block, LogicRequest::waitFlag(CMD_LOGIN));
        }
        // Runs for skipped devices too: each snapshot entry holds a reference that has to be given
        // back.
        device->Release();
    }
}

// Unlike the pass, this leaves the device's status and m_loginLoop alone; only the connection
// number moves.
void DeviceSessions::loginDevice(const QString &deviceId, int *style, int *addingMode, int *port,
                                 const QString &address, const QString &user, const QString &password,
                                 int *manufacturer, int option)
{
    LogicMessage block = LogicRequest::login(loginRequest(deviceId, valueOf(style), valueOf(addingMode), valueOf(port),
                                                          valueOf(manufacturer), option, address, user, password));
    m_connections.loginPosted(deviceId.toInt());
    m_poster.post(block, LogicRequest::waitFlag(CMD_LOGIN));
}

// Reuses the login fields with manufacturer 0, but is no login, so m_connections is not told.
void DeviceSessions::getDeviceInfo(const QString &deviceId, int style, const QString &user, const QString &password,
                                   const QString &address, int port, int addingMode, int option)
{
    LogicMessage block = LogicRequest::getDeviceInfo(
        loginRequest(deviceId, style, addingMode, port, 0, option, address, user, password));
    m_poster.post(block, LogicRequest::waitFlag(CMD_GET_DEVICE_INFO));
}

void DeviceSessions::logoutDevice(int *style, int *port, const QString &address, const QString &deviceId)
{
    LogicMessage block = LogicRequest::logoutDevice(valueOf(style), valueOf(port), address, deviceId);
    m_connections.logoutPosted(deviceId.toInt());
    m_poster.post(block, LogicRequest::waitFlag(CMD_LOGOUT));
}

// The pause is only topped up: with pausedMs 1000 it waits 2000 ms more, with 3000 or above not at
// all.
void DeviceSessions::logoutAllDevices(int pausedMs)
{
    {
        // One lock spans the logouts and the clear, so a device added under it cannot slip in
        // between and vanish without a logout; the block ends before the pause to release it.
        QMutexLocker locker(&m_model.devices().lock());
        m_model.devices().forEach([this](C_Device &d) {
            LogicMessage block =
                LogicRequest::logoutDevice(d.style.toInt(), d.port, d.ip, QString::number(d.deviceId));
            m_connections.logoutPosted(d.deviceId);
            m_poster.post(block, LogicRequest::waitFlag(CMD_LOGOUT));
        });
        m_model.devices().clear();
    }
    // Gives the library time to deliver the logouts before it is shut down.
    if (m_pause && pausedMs < TeardownPauseMs)
        m_pause(TeardownPauseMs - pausedMs);
    m_model.channels().clear();
    m_model.groups().clear();
}

void DeviceSessions::verifyDeviceTimes()
{
    m_model.devices().forEach([this](C_Device &d) {
        LogicMessage block = LogicRequest::devVerifyTime(QString::number(d.deviceId));
        m_poster.post(block, LogicRequest::waitFlag(CMD_SYNC_TIME));
    });
}

// Returns the names of devices not asked, whether offline or refused by the poster (negative
// result). The others go to asked, which may be null and is overwritten, not appended to.
QStringList DeviceSessions::synchronizeDeviceClocks(QList<QPair<QString, QString>> *asked)
{
    QStringList unset;
    QList<QPair<QString, QString>> posted;
    m_model.devices().forEach([&](C_Device &d) {
        if (d.status != C_Device::kStatusOnline) {
            unset << d.name;
            return;
        }
        const QString id = QString::number(d.deviceId);
        LogicMessage block = LogicRequest::devVerifyTime(id);
        if (m_poster.post(block, LogicRequest::waitFlag(CMD_SYNC_TIME)) < 0)
            unset << d.name;
        else
            posted.append({id, d.name});
    });
    if (asked)
        *asked = posted;
    return unset;
}

bool DeviceSessions::searchOnlineDevices(int *sequence)
{
    const int64_t now = m_now();
    if (m_searchGate.isPending(now))
        return false;
    LogicMessage block = LogicRequest::searchOnlineDevices(valueOf(sequence));
    m_poster.post(block, LogicRequest::waitFlag(CMD_SEARCH_DEVICES));
    m_searchGate.started(now);
    return true;
}

// The logout is built while the list gives access to the device but posted after withFirst
// returns; an unknown id leaves before the empty block could go out.
bool DeviceSessions::takeOffline(int deviceId)
{
    bool known = false;
    LogicMessage logout{};
    m_model.devices().withFirst([&](const C_Device &d) { return d.deviceId == deviceId; },
                                [&](C_Device &d) {
                                    d.status = C_Device::kStatusOffline;
                                    logout = LogicRequest::logoutDevice(d.style.toInt(), d.port, d.ip,
                                                                        QString::number(d.deviceId));
                                    known = true;
                                });
    if (!known)
        return false;
    m_connections.logoutPosted(deviceId);
    m_poster.post(logout, LogicRequest::waitFlag(CMD_LOGOUT));
    return true;
}
