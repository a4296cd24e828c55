/*
 * Reads or fills the event plan file through EventPlanFile, and removes the database connection
 * after each use, so that the next call starts with a new one.
 */
#include "PlanFiles.h"

#include "db/SqliteFile.h"
#include "plan/EventPlanFile.h"

namespace PlanFiles {

void loadAsTheClientDoes()
{
    {
        EventPlanFile file;
        file.open();
        QList<EPDATA> plans;
        QList<EPCHANNEL> channels;
        QList<linkchannel> links;
        file.load(plans, channels, links);
        file.release();
    }
    // The inner block has destroyed the file object by now, so it no longer holds the connection.
    SqliteFile::remove(QLatin1String(EventPlanFile::kConnectionName));
}

void writeOnePlan()
{
    {
        EventPlanFile plans;
        plans.open();
        EPDATA plan;
        plan.ID = 1;
        plan.setName(QStringLiteral("night"));
        plans.insertPlan(plan);
        plans.release();
    }
    SqliteFile::remove(QLatin1String(EventPlanFile::kConnectionName));
}

} // namespace PlanFiles
