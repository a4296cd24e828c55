#pragma once
// The alarm-plan wizard walked with the operator's controls: the name typed,
// the channel ticked in the sources tree and in the linkage tree, its record
// box ticked, the plan enabled, and the pages' own buttons clicked.

#include <QString>

class PlanEvent;

struct WizardWalk
{
    QString name;
    int alarmType = 2;
    // The tree key of the channel watched and linked.
    QString channelKey;
    bool record = true;
};

// Ends with Finish clicked; the caller waits for the wizard to go.
void walkPlanWizard(PlanEvent *wizard, const WizardWalk &walk);
