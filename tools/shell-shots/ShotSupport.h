#pragma once
// What every scene of the screenshots needs while it waits for the client:
// the event loop run a few rounds, or run with the bridge's notices for a while.

#include <functional>

class CCommon;

// A few rounds of the event loop, for layouts and repaints to happen.
void settle();

// Runs the event loop and the bridge's notices until done() or the time is up;
// false when the time ran out.
bool waitFor(CCommon *bridge, const std::function<bool()> &done, int ms = 5000);

// Runs the event loop and the bridge's notices for ms milliseconds.
void runEventsFor(CCommon *bridge, int ms);
