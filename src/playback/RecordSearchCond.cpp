/*
 * Enters the search condition in Qt's run-time type registry, which queued connections consult by
 * name.
 */
#include "playback/RecordSearchCond.h"

void registerRecordSearchCond()
{
    qRegisterMetaType<RecordSearchCond>("RecordSearchCond");
}
