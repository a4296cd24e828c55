#include "shell/PlanTourControl.h"

PlanTourControl PlanTourControl::bridge()
{
    // The bridge's tour operations are not part of it yet: no tour runs.
    return PlanTourControl();
}
