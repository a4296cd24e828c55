/*
 * Runs TourRule::tick once a second on its own step list until stopped. While m_following is false
 * the timer keeps running but its ticks do nothing, so steps and switch time survive.
 */
#include "core/WindowTour.h"

WindowTour::WindowTour(PlanViewWindow &window, TourRule::Actions actions, std::function<int64_t()> clockMs,
                       QObject *parent)
    : QObject(parent), m_window(window), m_actions(std::move(actions)), m_clockMs(std::move(clockMs))
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &WindowTour::tick);
}

void WindowTour::setSteps(const QList<CHANNELBIND> &steps)
{
    m_steps = steps;
    // Without a last switch the next tick has no dwell to wait out.
    m_lastSwitchMs.reset();
}

void WindowTour::start()
{
    m_timer.start();
}

void WindowTour::stop()
{
    m_steps.clear();
    m_lastSwitchMs.reset();
    m_timer.stop();
}

void WindowTour::tick()
{
    if (!m_following)
        return;
    TourRule::tick(m_steps, m_lastSwitchMs, m_clockMs(), m_window, false, m_actions);
}
