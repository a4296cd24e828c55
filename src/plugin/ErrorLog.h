#pragma once
// The plug-in's error log "realplay.log" in the data folder (the host's
// working folder): fixed lines, appended; a log that cannot be written is
// skipped without changing any result.

namespace ErrorLog {

constexpr const char *fileName = "realplay.log";

void append(const char *line);

} // namespace ErrorLog
