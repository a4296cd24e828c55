#pragma once
// The plan file ("EPDB.db") as the client reads it at its start, and the one
// plan the seeds put in it; shared by the targets and the seed writer.

namespace PlanFiles {

// Opens the plan file, reads every plan, channel and link, closes it again.
void loadAsTheClientDoes();
// Writes a plan file holding one plan, "night" (id 1), and closes it.
void writeOnePlan();

} // namespace PlanFiles
