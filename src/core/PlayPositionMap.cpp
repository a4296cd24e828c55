/*
 * Keeps the latest positive position per window handle behind one lock, so a write from the
 * callback and a read on the GUI thread cannot meet inside the hash; an ignored report leaves the
 * earlier position standing.
 */
#include "core/PlayPositionMap.h"

#include <QMutexLocker>

void PlayPositionMap::set(int32_t window, int64_t position)
{
    if (window <= 0 || position <= 0)
        return;
    QMutexLocker locker(&m_lock);
    m_positions.insert(window, position);
}

int64_t PlayPositionMap::get(int32_t window) const
{
    QMutexLocker locker(&m_lock);
    return m_positions.value(window, 0);
}

void PlayPositionMap::remove(int32_t window)
{
    QMutexLocker locker(&m_lock);
    m_positions.remove(window);
}

void PlayPositionMap::clear()
{
    QMutexLocker locker(&m_lock);
    m_positions.clear();
}
