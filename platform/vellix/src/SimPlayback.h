#pragma once
// The moving position of one playback (device or local file): speed codes,
// pause and single steps over a set of recorded seconds.

#include <QVector>
#include <QPair>

class SimPlaybackClock
{
public:
    // 25 normal; 50, 75, 100, 125 faster (x2 .. x16); 12, 6, 3, 1 slower (/2 .. /16).
    static double rateOf(int speed);
    static int faster(int speed);
    static int slower(int speed);

    void start(qint64 positionMs, qint64 nowMs);
    // Moves the position by the time elapsed since the last call.
    void advance(qint64 nowMs);
    qint64 positionMs() const { return m_positionMs; }
    void setPositionMs(qint64 positionMs) { m_positionMs = positionMs; }
    bool moving() const { return !m_paused && !m_step; }
    // Simulated ms until the whole-second position changes, -1 when not moving.
    qint64 msToNextSecond() const;

    bool paused() const { return m_paused; }
    bool stepping() const { return m_step; }
    int speed() const { return m_speed; }
    qint64 frames() const { return m_frames; }

    void togglePause(qint64 nowMs);
    void setSpeed(int speed, qint64 nowMs);
    // One frame (100 ms of recording) forward or back; enters single-step mode.
    void step(bool backward, qint64 nowMs);
    void normal(qint64 nowMs);

private:
    qint64 m_positionMs = 0;
    qint64 m_lastMs = 0;
    qint64 m_frames = 0;
    double m_frameCarry = 0;
    int m_speed = 25;
    bool m_paused = false;
    bool m_step = false;
};

// Recorded seconds as sorted, merged [start, end) spans.
class SimRecordedSpans
{
public:
    void set(QVector<QPair<qint64, qint64>> spans);
    // First recorded second at or after `second`, -1 when none.
    qint64 firstAtOrAfter(qint64 second) const;
    bool contains(qint64 second) const;
    bool isEmpty() const { return m_spans.isEmpty(); }

private:
    QVector<QPair<qint64, qint64>> m_spans;
};
