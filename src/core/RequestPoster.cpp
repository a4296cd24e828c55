#include "core/RequestPoster.h"

#include "core/LogicLibraryCalls.h"
#include "core/LogicRequest.h"

RequestPoster::RequestPoster(const LogicLibraryCalls &calls)
    : m_calls(calls)
{
}

int RequestPoster::post(LogicMessage &block, int wait)
{
    if (m_observer)
        m_observer(block, wait);
    Vellix *library = m_calls.library();
    if (!library) {
        LogicRequest::discardUnposted(block);
        return -1;
    }
    const int taken = library->postMessage(&block, wait);
    // Refused: no reply will hand its buffers back.
    if (taken != 0)
        LogicRequest::discardUnposted(block);
    return taken;
}

int RequestPoster::postIfOnline(const QString &deviceId, LogicMessage &block, int wait)
{
    if (!m_calls.isOnline(deviceId)) {
        LogicRequest::discardUnposted(block);
        return -1;
    }
    // What the library says: a post it refused was not taken.
    return post(block, wait) == 0 ? 0 : -1;
}
