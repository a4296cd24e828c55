#pragma once
// A crash writes "123.dmp" in the data folder: a text report of the signal, the
// time and the backtrace, owner-only. The next start tells the user about it.

#include <QString>

namespace CrashReport {

constexpr const char *kReportFile = "123.dmp";
constexpr const char *kPendingMarker = "123.dmp.new";

// Installs the handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT. The
// report goes to the working folder as it is now.
void install();

// True once when the previous run crashed and the user has not been told yet;
// the marker is consumed.
bool takePendingReport();

} // namespace CrashReport
