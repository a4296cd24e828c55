#pragma once
// The longest time the GUI thread's event loop did not turn, read from the gaps
// between ticks of a zero-interval timer, which fires on every turn: every block
// in the measured stretch counts, whoever caused it (the pump, a listener's
// refill, painting). A 1 ms timer would also count the idle wait before a block
// (up to a whole tick) as part of it, so an 8 ms block read as up to 9 ms.
// While it runs the event loop never sleeps, as in the benchmarks' own waits.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace bench {

class StallMeter : public QObject
{
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, &StallMeter::tick);
    }
    // Starts a stretch afresh.
    void start()
    {
        m_longestNs = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    // Ends the stretch, counting the gap up to now; the longest gap in ms.
    double stop()
    {
        m_timer.stop();
        tick();
        return longestMs();
    }
    double longestMs() const { return m_longestNs / 1e6; }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longestNs = std::max(m_longestNs, now - m_last);
        m_last = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longestNs = 0;
};

} // namespace bench
