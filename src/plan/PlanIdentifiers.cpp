#include "plan/PlanIdentifiers.h"

#include <QRandomGenerator>

namespace PlanIdentifiers {

RandomSource defaultRandomSource()
{
    return [](int bound) { return int(QRandomGenerator::global()->bounded(bound)); };
}

int draw(const QSet<int> &inUse, int largestInUse, const RandomSource &random)
{
    if (inUse.isEmpty())
        return kFirst;
    const int next = qMax(0, largestInUse) + 1;
    if (next <= kLastCounted)
        return next;
    // Random draws find a free identifier at once in any realistic store; the
    // scan only guards against looping forever in a full one.
    for (int attempt = 0; attempt < 10000; ++attempt) {
        const int candidate = random(kRandomRange);
        if (candidate > 0 && candidate < kRandomRange && !inUse.contains(candidate))
            return candidate;
    }
    for (int candidate = 1; candidate < kRandomRange; ++candidate) {
        if (!inUse.contains(candidate))
            return candidate;
    }
    return -1;
}

} // namespace PlanIdentifiers
