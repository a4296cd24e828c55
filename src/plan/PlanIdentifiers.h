#pragma once
// How new plan, source-channel and link identifiers are drawn, each against its
// own list: 50000 for an empty list, then counting up to 100000, then a free
// random identifier below 50000 (never 0, never one in use).

#include <QSet>

#include <functional>

namespace PlanIdentifiers {

constexpr int kFirst = 50000;
constexpr int kLastCounted = 100000;
constexpr int kRandomRange = 50000;

// Returns a value in [0, bound).
using RandomSource = std::function<int(int bound)>;

RandomSource defaultRandomSource();

// The next identifier for a list holding the given identifiers; -1 only when
// every identifier from 1 to 49999 is taken as well.
int draw(const QSet<int> &inUse, int largestInUse, const RandomSource &random = defaultRandomSource());

} // namespace PlanIdentifiers
