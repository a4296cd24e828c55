#include "db/SingletonLife.h"

#include <QtGlobal>

namespace SingletonLife {

namespace {

Phase g_phase = Phase::Loose;

} // namespace

void admitMaking(const char *name)
{
    // qFatal ends the process in every build, the optimised one the tests run included.
    switch (g_phase) {
    case Phase::Loose:
    case Phase::BuildingUp:
        return;
    case Phase::Running:
        qFatal("%s used but not made by the session's build-up", name);
        break;
    case Phase::TornDown:
        qFatal("%s used after the session's teardown", name);
        break;
    }
}

Phase phase()
{
    return g_phase;
}

void beginBuildUp()
{
    g_phase = Phase::BuildingUp;
}

void endBuildUp()
{
    if (g_phase == Phase::BuildingUp)
        g_phase = Phase::Running;
}

void beginTearDown()
{
    if (g_phase != Phase::Loose)
        g_phase = Phase::TornDown;
}

void loosen()
{
    g_phase = Phase::Loose;
}

} // namespace SingletonLife
