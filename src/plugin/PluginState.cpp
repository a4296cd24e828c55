/*
 * Holds the process-wide state behind the exports and relays. The stream types and the set of
 * ports without drawing have separate locks, so a draw check never waits for a stream-type access.
 */
#include "PluginState.h"

PluginState &PluginState::instance()
{
    static PluginState state;
    return state;
}

void PluginState::setStreamType(int32_t port, int32_t type)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_streamTypes[port] = type;
}

bool PluginState::streamType(int32_t port, int32_t *type) const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const auto entry = m_streamTypes.find(port);
    if (entry == m_streamTypes.end())
        return false;
    *type = entry->second;
    return true;
}

void PluginState::setDrawEnabled(int32_t port, bool enabled)
{
    std::lock_guard<std::mutex> lock(m_drawLock);
    if (enabled)
        m_drawless.erase(port);
    else
        m_drawless.insert(port);
    // Taken from the set's size, so disabling port 5 twice still counts one. Storing it under the
    // lock keeps it in step with the set for the lock-free test in drawEnabled.
    m_drawlessCount = int(m_drawless.size());
}

bool PluginState::drawEnabled(int32_t port) const
{
    // Every frame asks: skip the lock while no port is without drawing.
    if (m_drawlessCount.load() == 0)
        return true;
    std::lock_guard<std::mutex> lock(m_drawLock);
    return m_drawless.count(port) == 0;
}
