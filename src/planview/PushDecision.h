#pragma once
// What the alarm push window does with the alarms of one event-loop turn:
// one plan on show, at most one waiting, chosen by plan level (a smaller
// level is more urgent). No widget: the window feeds it the alarms and
// whether its grid still opens video, and carries out the actions.

#include <QString>
#include <QVector>

struct PushAlarm
{
    int planId = -1;
    int level = -1;
    QString time;
    int type = 0;
    QString channel;
    bool isValid() const { return planId >= 0; }
};

struct PushActions
{
    // The newest alarm of the shown plan: its time and channel labels.
    bool updateLabels = false;
    PushAlarm labels;
    // Close the grid's video, then show `show` with its links and its own alarm.
    bool showPlan = false;
    PushAlarm show;
};

class PushDecision
{
public:
    // A burst, in arrival order; busy while the grid still waits for an open reply.
    PushActions decide(const QVector<PushAlarm> &alarms, bool gridBusy);
    // The window closed (its button or the window manager): nothing shown and
    // nothing waiting; the next alarm is decided afresh (a plan left waiting
    // would open its video in a hidden window).
    void close()
    {
        m_shown = PushAlarm();
        m_waiting = PushAlarm();
    }

    const PushAlarm &shown() const { return m_shown; }
    const PushAlarm &waiting() const { return m_waiting; }

private:
    PushAlarm m_shown;
    PushAlarm m_waiting;
};

// The grid split for a plan with this many linked channels.
int pushSplitFor(int linkCount);
