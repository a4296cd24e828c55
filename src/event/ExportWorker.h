#pragma once
// Runs an export off the GUI thread while the GUI thread's events go on (the
// progress dialog, the alarms), and returns once the export is done.

#include <functional>

namespace ExportWorker {

void run(const std::function<void()> &work);

} // namespace ExportWorker
