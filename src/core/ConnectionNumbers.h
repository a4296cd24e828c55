#pragma once
// Which connection of a device the client's requests go out on. The library
// takes a device's requests in the order they are posted, a login or a logout
// among them: each login and logout posted for a device begins its next
// connection, and whatever is posted after it goes out on that one, even
// while its reply is still to come. A notice may end connections, always
// those numbered below some number: a login's successful reply ends those
// before the login (it replaced them; a refused login replaces nothing), a
// logout's reply those before the logout, the loss of the device (its offline
// alarm) every one so far. A device's replies come in the order of its
// requests, so a login or logout reply answers the oldest of its kind still
// unanswered.

#include <QHash>

#include <deque>

class ConnectionNumbers
{
public:
    // Whether a notice ends the device's connection: its loss, a logout's
    // reply, or a login that succeeded. A reply to a request for the device's
    // information ends nothing.
    static bool endsConnection(int type, int result, int subType);

    // The connection the device's requests go out on now.
    int current(int deviceId) const;
    void loginPosted(int deviceId);
    void logoutPosted(int deviceId);
    // The device's connections this notice ends are those numbered below the
    // result; 0 when it ends none. Called once for every notice, in the order
    // they arrive.
    int endedBy(int type, int result, int subType, int deviceId);
    // Every login of the device still unanswered began a connection that a
    // notice has since ended (its loss): the next login reply, success or
    // not, leaves no session. Asked before the reply's endedBy().
    bool loginsOutlived(int deviceId) const;

private:
    // A reply that never came leaves its entry: the oldest go past this many.
    static constexpr size_t kUnansweredKept = 16;

    struct Device
    {
        int current = 0;
        int endedBelow = 0;
        std::deque<int> logins;
        std::deque<int> logouts;
    };
    static void posted(Device &device, std::deque<int> &unanswered);

    QHash<int, Device> m_devices;
};
