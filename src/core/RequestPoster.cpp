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
    return library->postMessage(&block, wait);
}

int RequestPoster::postIfOnline(const QString &deviceId, LogicMessage &block, int wait)
{
    if (!m_calls.isOnline(deviceId)) {
        LogicRequest::discardUnposted(block);
        return -1;
    }
    post(block, wait);
    return 0;
}
