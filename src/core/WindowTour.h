#pragma once
// The tour of one live-view window: its own copy of the steps, the time of its
// last switch and its 1000 ms tick. A video window embeds one and forwards its
// tour calls; the tick follows the tour only while the window follows the tour
// (the operator has not taken it over by hand).

#include "core/TourRule.h"

#include <QObject>
#include <QTimer>

#include <functional>

class WindowTour : public QObject
{
    Q_OBJECT
public:
    // clockMs: a monotonic clock in milliseconds.
    WindowTour(PlanViewWindow &window, TourRule::Actions actions, std::function<int64_t()> clockMs,
               QObject *parent = nullptr);

    void setSteps(const QList<CHANNELBIND> &steps);
    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }
    const QList<CHANNELBIND> &steps() const { return m_steps; }

    void setFollowing(bool following) { m_following = following; }
    bool isFollowing() const { return m_following; }

public slots:
    void tick();

private:
    PlanViewWindow &m_window;
    TourRule::Actions m_actions;
    std::function<int64_t()> m_clockMs;
    QList<CHANNELBIND> m_steps;
    std::optional<int64_t> m_lastSwitchMs;
    bool m_following = true;
    QTimer m_timer;
};
