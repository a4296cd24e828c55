#pragma once
// Which devices the periodic login pass logs in: every device that is neither
// online, nor waiting for a login reply, nor refused for a reason a retry cannot
// cure (wrong password, locked). A login whose reply has not come within 30 s is
// taken as lost and posted again.

#include <QHash>

#include <cstdint>

class DeviceLoginLoop
{
public:
    static constexpr int64_t kReplyTimeoutMs = 30000;
    static constexpr int32_t kWrongPassword = -9998;
    static constexpr int32_t kLocked = -9996;

    // Whether a status alone makes the pass log the device in.
    static bool isRetriedStatus(int32_t status);

    // The decision for one device in one pass at nowMs (monotonic).
    bool shouldLogin(int deviceId, int32_t status, int64_t nowMs);
    void loginPosted(int deviceId, int64_t nowMs);

private:
    QHash<int, int64_t> m_postedAt;
};
