#pragma once
// The one place a request block reaches the logic library. A block that cannot
// be posted (no library, the device offline where the request asks for an
// online device) has the buffers only its reply would have freed released
// here. A post the library answered with anything but 0 keeps them: the
// library may have taken it, and its reply would hand them back.

#include "Vellix.h"

#include <QString>

#include <functional>

class LogicLibraryCalls;

class RequestPoster
{
public:
    explicit RequestPoster(const LogicLibraryCalls &calls);

    // The library's answer (0: taken), or -1 without a library.
    int post(LogicMessage &block, int wait);
    // The online check, then the post; -1 when offline (the block's own
    // buffers freed) or when the library answered the post with anything but 0.
    int postIfOnline(const QString &deviceId, LogicMessage &block, int wait);

    // Sees every block posted to the library, with its wait flag (tests and benchmarks).
    void setObserver(std::function<void(const LogicMessage &, int wait)> observer) { m_observer = std::move(observer); }

private:
    const LogicLibraryCalls &m_calls;
    std::function<void(const LogicMessage &, int)> m_observer;
};
