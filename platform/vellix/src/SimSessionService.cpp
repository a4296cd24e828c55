/*
 * Answers logins, device queries, logouts, clock syncs and device searches from the configured
 * site. A login picks the device, works out an outcome, and then either queues a failure or opens
 * the session and describes the device; logout and clock sync later find the device again through
 * that session's id. Replies are queued with a latency, and those for a session use its id as
 * order key, so they arrive in the order asked.
 */
#include "SimSessionService.h"

#include "SimCore.h"
#include "SimRecords.h"

namespace {

// Given to latency() where no device can answer, against 20 to 50 for a login that gets through.
const qint64 unreachableLatencyMs = 2000;

} // namespace

void SimSessionService::handle(const LogicMessage &request)
{
    switch (request.code) {
    case CMD_LOGIN:
        login(request, true);
        break;
    // Takes the same path and checks as a login but leaves the session table alone.
    case CMD_GET_DEVICE_INFO:
        login(request, false);
        break;
    case CMD_LOGOUT:
        logout(request);
        break;
    case CMD_SYNC_TIME:
        syncTime(request);
        break;
    case CMD_SEARCH_DEVICES:
        search(request);
        break;
    default:
        break;
    }
}

// The first device that fits wins, in site order; -1 means none. Modes 2 and 3 ignore the port,
// and any other mode needs both address and port to match.
int SimSessionService::findLoginTarget(const LogicMessage &request) const
{
    const QString address = QString::fromUtf8(simFieldBytes(request.text1, sizeof request.text1));
    const int mode = request.param1;
    const QVector<SimDeviceConfig> &devices = core().site().devices;
    for (int i = 0; i < devices.size(); ++i) {
        const SimDeviceConfig &device = devices.at(i);
        bool match = false;
        if (mode == 2)       // P2P: the account is the serial number
            match = device.serial == address;
        else if (mode == 3)  // reverse login: the device calls in, by address or serial
            match = device.address == address || device.serial == address;
        else
            match = device.address == address && device.port == request.param2;
        if (match)
            return i;
    }
    return -1;
}

// The order decides which code the client sees: an unreachable device hides everything else, a
// configured result comes before the flags, and credentials are checked last. A locked device thus
// gives -9996 even for the right password.
int SimSessionService::loginOutcome(const LogicMessage &request, int device) const
{
    if (device < 0 || !core().deviceOnline(device))
        return -9997;
    const SimDeviceConfig &config = core().site().devices.at(device);
    if (config.loginResult != 0)
        return config.loginResult;
    if (config.locked)
        return -9996;
    if (config.blacklisted)
        return -9995;
    if (config.busy)
        return -9994;
    // text2: user, one NUL, password, terminator.
    const QByteArray user = simFieldBytes(request.text2, sizeof request.text2);
    // For the user "admin" the password starts at offset 6, after five letters and the NUL. A user
    // name that fills the field leaves no room, and the password is then empty instead of being
    // read past the end.
    const int passwordOffset = user.size() + 1;
    const QByteArray password = passwordOffset < int(sizeof request.text2)
        ? simFieldBytes(request.text2 + passwordOffset, int(sizeof request.text2) - passwordOffset)
        : QByteArray();
    if (user != config.user.toUtf8() || password != config.password.toUtf8())
        return -9998;
    return 0;
}

void SimSessionService::login(const LogicMessage &request, bool openSession)
{
    const QByteArray id = simFieldBytes(request.text3, sizeof request.text3);
    const int device = findLoginTarget(request);
    const int outcome = loginOutcome(request, device);
    if (outcome != 0) {
        // -9997 can also be the configured result of a device that is online; that one answers
        // after the short latency.
        const bool unreachable = outcome == -9997 && (device < 0 || !core().deviceOnline(device));
        SimNotice reply;
        core().failureReply(request, outcome, &reply);
        core().send(reply, QString::fromUtf8(id), core().latency(request.code, device, unreachable ? unreachableLatencyMs : 20));
        return;
    }
    const SimDeviceConfig &config = core().site().devices.at(device);
    if (openSession) {
        // A second login under the same id replaces the first, which is ended before the new one
        // is added so that what it owned is dropped.
        if (core().sessions().contains(id))
            core().endSession(id);
        core().sessions().add({id, device, core().nowMs()});
    }
    SimNotice reply(request.code);
    reply.block.param1 = 0;
    reply.block.param3 = config.channels;
    reply.block.param4 = config.alarmInputs;
    // A device configured without a type echoes the one the client sent.
    reply.block.param5 = config.deviceType != 0 ? config.deviceType : request.param5;
    reply.setText(2, config.serial);
    reply.setText(3, id);
    core().send(reply, QString::fromUtf8(id), core().latency(request.code, device, openSession ? 50 : 20));
}

void SimSessionService::logout(const LogicMessage &request)
{
    const QByteArray id = simFieldBytes(request.text2, sizeof request.text2);
    // Looked up before the session ends, because afterwards the id no longer leads to a device. An
    // id without a session ends nothing but is still answered.
    const int device = core().sessions().deviceOf(id);
    if (core().sessions().contains(id))
        core().endSession(id);
    // Over a link dead unnoticed the device never answers: the library gives
    // up, or answers by itself as if the device had.
    if (core().linkDroppedSilently(device) && !core().deviceOnline(device) && !core().logoutAnsweredLocally(device)) {
        SimNotice reply;
        core().failureReply(request, -9997, &reply);
        core().send(reply, QString::fromUtf8(id), core().latency(CMD_LOGOUT, device, unreachableLatencyMs));
        return;
    }
    SimNotice reply(CMD_LOGOUT);
    reply.block.param1 = 0;
    reply.setText(2, id);
    core().send(reply, QString::fromUtf8(id), core().latency(CMD_LOGOUT, device, 20));
}

void SimSessionService::syncTime(const LogicMessage &request)
{
    const QByteArray id = simFieldBytes(request.text1, sizeof request.text1);
    const int device = core().sessions().deviceOf(id);
    if (device >= 0)
        core().resetDeviceClock(device);
    // A device without a session cannot be reached, so it stays silent.
    if (device < 0)
        return;
    SimNotice reply(CMD_SYNC_TIME);
    reply.block.param1 = 0;
    reply.setText(1, id);
    core().send(reply, QString::fromUtf8(id), core().latency(CMD_SYNC_TIME, device, 20));
}

void SimSessionService::search(const LogicMessage &request)
{
    QByteArray records;
    int count = 0;
    const QVector<SimDeviceConfig> &devices = core().site().devices;
    for (int i = 0; i < devices.size(); ++i) {
        const SimDeviceConfig &device = devices.at(i);
        // A device is listed only in the pass it is configured for, so repeated searches with
        // other pass numbers can turn up others.
        if (device.discoverable && device.discoverPass == request.param1 && core().deviceOnline(i)) {
            records += SimRecords::onlineDevice(device);
            ++count;
        }
    }
    // Sent even when nothing was found, with count 0 and no records.
    SimNotice reply(CMD_SEARCH_DEVICES);
    reply.block.param1 = 0;
    reply.block.param3 = count;
    reply.attach(1, records);
    // No session is involved, so a fixed key keeps the replies of successive searches in order,
    // and -1 says that no single device sets the latency.
    core().send(reply, QStringLiteral("search"), core().latency(CMD_SEARCH_DEVICES, -1, 300));
}
