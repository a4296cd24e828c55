/*
 * Keeps a playback's position by adding elapsed time scaled by the speed, and tells where recorded
 * seconds lie. The caller passes the current time in, so the clock reads none itself. Changes of
 * speed, pause or step first advance the position, so time already past counts under the old
 * state.
 */
#include "SimPlayback.h"

#include <algorithm>
#include <cmath>

namespace {

const int speeds[] = {1, 3, 6, 12, 25, 50, 75, 100, 125};
const int speedCount = int(sizeof speeds / sizeof speeds[0]);

int speedIndex(int speed)
{
    for (int i = 0; i < speedCount; ++i) {
        if (speeds[i] == speed)
            return i;
    }
    // An unlisted speed counts as 25, so its rate is 1 and the next one up is 50.
    return 4;
}

} // namespace

double SimPlaybackClock::rateOf(int speed)
{
    return std::pow(2.0, speedIndex(speed) - 4);
}

int SimPlaybackClock::faster(int speed)
{
    return speeds[qMin(speedCount - 1, speedIndex(speed) + 1)];
}

int SimPlaybackClock::slower(int speed)
{
    return speeds[qMax(0, speedIndex(speed) - 1)];
}

void SimPlaybackClock::start(qint64 positionMs, qint64 nowMs)
{
    m_positionMs = positionMs;
    m_lastMs = nowMs;
    m_frames = 1;
}

void SimPlaybackClock::advance(qint64 nowMs)
{
    const qint64 elapsed = qMax<qint64>(0, nowMs - m_lastMs);
    // Moved on even while paused, so that resuming does not add the paused time.
    m_lastMs = nowMs;
    if (!moving() || elapsed == 0)
        return;
    m_positionMs += qint64(std::llround(elapsed * rateOf(m_speed)));
    // 10 frames per second of playing time.
    m_frameCarry += elapsed / 100.0;
    m_frames += qint64(m_frameCarry);
    m_frameCarry -= qint64(m_frameCarry);
}

qint64 SimPlaybackClock::msToNextSecond() const
{
    if (!moving())
        return -1;
    const qint64 remaining = 1000 - ((m_positionMs % 1000) + 1000) % 1000;
    // Rounded up so that a tick does not come before the second changes: at 2300 ms and speed 50,
    // 700 ms remain and take 350.
    return qMax<qint64>(1, qint64(std::ceil(remaining / rateOf(m_speed))));
}

void SimPlaybackClock::togglePause(qint64 nowMs)
{
    advance(nowMs);
    m_paused = !m_paused;
    m_step = false;
}

void SimPlaybackClock::setSpeed(int speed, qint64 nowMs)
{
    advance(nowMs);
    m_speed = speed;
}

void SimPlaybackClock::step(bool backward, qint64 nowMs)
{
    advance(nowMs);
    m_step = true;
    m_positionMs += backward ? -100 : 100;
    ++m_frames;
}

void SimPlaybackClock::normal(qint64 nowMs)
{
    advance(nowMs);
    m_speed = 25;
    m_step = false;
}

void SimRecordedSpans::set(QVector<QPair<qint64, qint64>> spans)
{
    std::sort(spans.begin(), spans.end());
    m_spans.clear();
    for (const auto &span : spans) {
        if (span.second <= span.first)
            continue;
        // Touching spans join too: [10, 20) and [20, 30) become [10, 30).
        if (!m_spans.isEmpty() && span.first <= m_spans.last().second)
            m_spans.last().second = qMax(m_spans.last().second, span.second);
        else
            m_spans.append(span);
    }
}

qint64 SimRecordedSpans::firstAtOrAfter(qint64 second) const
{
    for (const auto &span : m_spans) {
        if (second < span.second)
            return qMax(second, span.first);
    }
    return -1;
}

bool SimRecordedSpans::contains(qint64 second) const
{
    return firstAtOrAfter(second) == second;
}
