/*
 * Remembers the time to play from and works out start times and request ranges that stay within
 * one day.
 */
#include "playback/PickedPlayTime.h"

void PickedPlayTime::pick(const QDateTime &time)
{
    m_playFrom = time;
    m_picked = true;
}

QDateTime PickedPlayTime::startOn(const QDate &day, const QDateTime &from)
{
    // Replaces a picked time but leaves m_picked as it was.
    m_playFrom = QDateTime(day, from.isValid() ? from.time() : QTime(0, 0));
    return m_playFrom;
}

RecordAttribute PickedPlayTime::startBlock(const QDateTime &from)
{
    // A start at 14:30:00 asks for 14:30:00 to 23:59:59.
    const QDateTime end(from.date(), QTime(23, 59, 59));
    return RecordAttribute::forRange(from.toSecsSinceEpoch(), end.toSecsSinceEpoch());
}

bool PickedPlayTime::showsPosition(const QDateTime &position, const QDateTime &picked)
{
    // Without a valid pick, any position shows.
    return !picked.isValid() || position.date() == picked.date();
}
