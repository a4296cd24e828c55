#pragma once
// The site's scripted events (alarms, faces, devices going off and on),
// scheduled from the moment the logic object is created.

#include "SimSite.h"

class SimCore;

class SimScenario
{
public:
    explicit SimScenario(SimCore &core) : m_core(core) {}

    void start(const QVector<SimScenarioStep> &steps);
    void stop() { ++m_generation; }

private:
    void schedule(const SimScenarioStep &step, qint64 dueMs);
    void run(const SimScenarioStep &step);
    int deviceOf(const QJsonObject &body) const;

    SimCore &m_core;
    quint64 m_generation = 0;
};
