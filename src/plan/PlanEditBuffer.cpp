/*
 * Creates the shared edit buffer on first use and empties its three fields.
 */
#include "plan/PlanEditBuffer.h"

PlanEditBuffer &PlanEditBuffer::instance()
{
    static PlanEditBuffer buffer;
    return buffer;
}

void PlanEditBuffer::clear()
{
    plan.reset();
    channels.clear();
    links.clear();
}
