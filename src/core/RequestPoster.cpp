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
    // Whatever it answers, the library may have taken the block: a reply may
    // still hand its buffers back, so they stay the library's (a refused post
    // leaks them rather than freeing them twice).
    return library->postMessage(&block, wait);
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
