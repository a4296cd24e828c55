#pragma once
// With TZ unset, the C library looks at /etc/localtime again at every conversion to
// local time (a stat, and a read when it changed), which costs a busy page a good
// share of its processor time. TZ naming that same file has it read once: the zone
// and every local time stay the same, but a change of the machine's zone is seen at
// the next start only. A TZ already set is kept.
namespace LocalTimeZone {
// At the start of main, before any thread runs or any time is converted.
void readOnce();
} // namespace LocalTimeZone
