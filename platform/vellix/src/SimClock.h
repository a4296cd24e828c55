#pragma once
// Simulated time in milliseconds since 1970. Realtime follows a monotonic
// clock from a settable base; manual moves only when told to.

#include <QElapsedTimer>
#include <QtGlobal>

class SimClock
{
public:
    enum Mode { Realtime, Manual };

    void start(Mode mode, qint64 startMs);
    Mode mode() const { return m_mode; }
    bool isManual() const { return m_mode == Manual; }
    qint64 nowMs() const;
    // Sets the current time; in manual mode it never goes backwards through moveTo.
    void setMs(qint64 ms);
    void moveTo(qint64 ms);
    // The machine's monotonic clock in ms, the same in every process: what
    // the simulators of several processes meet on.
    static qint64 machineMs();

private:
    Mode m_mode = Realtime;
    qint64 m_baseMs = 0;
    QElapsedTimer m_elapsed;
};
