#pragma once
// The one mapping between a time of day and an x on the time line, the zoom
// levels that widen the day, and the ruler's ticks. Widget-free, so the ruler and
// the rows draw and hit-test with the very same numbers.

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVector>

namespace TimeScale {

constexpr int kSecondsPerDay = 86400;
constexpr int kMaxZoomLevel = 80;

// x of a second of the day on a day drawn across width pixels.
inline double xOfSecond(double second, double width)
{
    return second * (width / kSecondsPerDay);
}
// x of the time of day of t; the date and the milliseconds are ignored.
double xOfTime(const QDateTime &t, double width);
// The second of the day under x, or -1 left of 0 or at and beyond the width.
int secondAtX(double x, double width);
// Today's date with the time of day under x; invalid where secondAtX is -1.
QDateTime timeAtX(double x, double width);
// As timeAtX, but an x at or past the end of the day gives 23:59:59 and one
// left of the day 00:00:00: a handle dragged off the day keeps a valid time.
QDateTime clampedTimeAtX(double x, double width);

struct LevelRule
{
    int divisions;
    double growth;
};
// Division count and growth factor of a zoom level (0 to 80).
LevelRule ruleOfLevel(int level);
// Width reached by zooming in from level 0 (visibleWidth) to level, step by step.
int widthOfLevel(int level, int visibleWidth);

// One zoom state: the level, the width reached at each level on the way in, and
// the content width and division count that follow from them.
class ZoomState
{
public:
    void reset(int visibleWidth);
    // One step in (step > 0) or out; false when already at the end it points to.
    bool step(int step, int visibleWidth);
    // Takes a width and division count computed elsewhere (the ruler's, after a wheel turn).
    void setScale(int width, int divisions);

    int level() const { return m_level; }
    int width() const { return m_width; }
    int divisions() const { return m_divisions; }
    const QMap<int, int> &widthMemory() const { return m_widthMemory; }

private:
    int m_level = 0;
    int m_width = 0;
    int m_divisions = 24;
    QMap<int, int> m_widthMemory;
};

struct Tick
{
    int index = 0;          // 1 to divisions - 1
    bool longTick = false;
    QString label;          // empty: no label
};
// The ticks of a ruler with the given division count; none at 00:00 or 24:00.
QVector<Tick> ticksOf(int divisions);

// Wheel turns in angle units: high-resolution wheels send fractions of a notch
// (120), which add up until they make whole notches.
class WheelNotches
{
public:
    // Adds a vertical angle delta; returns the whole notches completed (signed).
    int add(int angleDelta);

private:
    int m_remainder = 0;
};

} // namespace TimeScale
