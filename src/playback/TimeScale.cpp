/*
 * Converts between times of day and x positions, steps the zoom and lists ruler ticks. Both
 * directions scale by width over the seconds of a day, so they agree only when given the same
 * width. ZoomState takes growth and divisions from ruleOfLevel and remembers the widths reached,
 * so that zooming out retraces them. WheelNotches stands apart and only carries a remainder
 * between calls.
 */
#include "playback/TimeScale.h"

#include <QtMath>

namespace TimeScale {

double xOfTime(const QDateTime &t, double width)
{
    const QTime time = t.time();
    return xOfSecond(time.hour() * 3600 + time.minute() * 60 + time.second(), width);
}

int secondAtX(double x, double width)
{
    if (width <= 0 || x < 0 || x >= width)
        return -1;
    // At width 43200 a second is half a pixel, so x 10.5 gives second 21. The bound below catches
    // rounding up to 86400 just short of the right edge.
    const int second = int(std::floor(x / (width / kSecondsPerDay)));
    return qBound(0, second, kSecondsPerDay - 1);
}

QDateTime timeAtX(double x, double width)
{
    const int second = secondAtX(x, width);
    if (second < 0)
        return QDateTime();
    return QDateTime(QDate::currentDate(), QTime(0, 0).addSecs(second));
}

QDateTime clampedTimeAtX(double x, double width)
{
    if (width <= 0)
        return QDateTime();
    // Both outer cases are settled here, so secondAtX sees only an x inside the day and cannot
    // answer -1.
    const int second = x < 0 ? 0 : x >= width ? kSecondsPerDay - 1 : secondAtX(x, width);
    return QDateTime(QDate::currentDate(), QTime(0, 0).addSecs(second));
}

// The growth is applied on entering a level from the one below. Levels 20, 40 and 60 bring a finer
// division and a large jump in width to make room for it.
LevelRule ruleOfLevel(int level)
{
    if (level < 20)
        return {24, 0.05};
    if (level == 20)
        return {48, 0.9};
    if (level < 40)
        return {48, 0.02};
    if (level == 40)
        return {288, 0.8};
    if (level < 60)
        return {288, 0.02};
    if (level == 60)
        return {1440, 0.8};
    return {1440, 0.02};
}

int widthOfLevel(int level, int visibleWidth)
{
    int width = visibleWidth;
    // Cut to whole pixels at each level, as ZoomState::step does, so both reach the same widths:
    // 1000 gives 1050, then 1102.
    for (int l = 1; l <= qMin(level, kMaxZoomLevel); ++l)
        width = int(width * (1 + ruleOfLevel(l).growth));
    return width;
}

void ZoomState::reset(int visibleWidth)
{
    m_level = 0;
    // Remembered widths grew from the old visible width and would not fit the new one.
    m_widthMemory.clear();
    m_divisions = 24;
    m_width = visibleWidth;
}

bool ZoomState::step(int step, int visibleWidth)
{
    // Only the sign counts: a step of 3 still moves one level.
    const int level = m_level + (step > 0 ? 1 : -1);
    if (level < 0 || level > kMaxZoomLevel)
        return false;
    const LevelRule rule = ruleOfLevel(level);
    if (step > 0) {
        m_width = int(m_width * (1 + rule.growth));
        m_widthMemory.insert(level, m_width);
    } else if (level == 0) {
        // Level 0 follows the visible width of now, not the one at reset.
        m_width = visibleWidth;
    } else {
        // A level never reached on the way in (after a reset that kept the
        // scale, or a scale taken from the ruler) is computed, not read as 0.
        m_width = m_widthMemory.value(level, widthOfLevel(level, visibleWidth));
    }
    m_level = level;
    m_divisions = rule.divisions;
    return true;
}

void ZoomState::setScale(int width, int divisions)
{
    // The level and the remembered widths stay; the next step in grows from this width.
    m_width = width;
    m_divisions = divisions;
}

static QString clock(int minutes)
{
    return QString::asprintf("%02d:%02d:%02d", minutes / 60, minutes % 60, 0);
}

QVector<Tick> ticksOf(int divisions)
{
    QVector<Tick> ticks;
    if (divisions < 2)
        return ticks;
    // Exact for the counts of ruleOfLevel: 60, 30, 5 and 1 minutes.
    const int minutesPerDivision = 1440 / divisions;
    ticks.reserve(divisions - 1);
    for (int i = 1; i < divisions; ++i) {
        Tick tick;
        tick.index = i;
        const int minutes = i * minutesPerDivision;
        switch (divisions) {
        case 24:
            tick.longTick = true;
            tick.label = QString::number(i);
            break;
        case 48:
            tick.longTick = true;
            tick.label = clock(minutes);
            break;
        case 288:
            // Every second five-minute tick is long, so labels come ten minutes apart; i = 6 reads
            // 00:30:00.
            tick.longTick = i % 2 == 0;
            if (tick.longTick)
                tick.label = clock(minutes);
            break;
        default:
            tick.longTick = i % 5 == 0;
            if (tick.longTick)
                tick.label = clock(minutes);
            break;
        }
        ticks.append(tick);
    }
    return ticks;
}

int WheelNotches::add(int angleDelta)
{
    // Three deltas of 50 return 0, 0 and 1, leaving 30 for the next call.
    m_remainder += angleDelta;
    const int notches = m_remainder / 120;   // truncates towards zero
    m_remainder -= notches * 120;
    return notches;
}

} // namespace TimeScale
