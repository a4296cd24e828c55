#pragma once
// The one plan being edited by the plan wizard: the plan record with its source
// and linked channels. It is process-wide and lives apart from the engine, which
// stores it when the wizard finishes.

#include "plan/PlanRecords.h"

#include <QList>

class PlanEditBuffer
{
public:
    static PlanEditBuffer &instance();

    // Back to an empty buffer: a default record and no channels.
    void clear();

    EPDATA plan;
    QList<EPCHANNEL> channels;
    QList<linkchannel> links;
};
