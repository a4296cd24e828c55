#pragma once
// The view-plan list's guard against repeated double clicks: after an
// accepted one, another is taken only within its first 100 ms (which starts
// the guard again) or from 2100 ms on. Monotonic milliseconds come from the
// clock, so the rule is checked without waiting.

#include <cstdint>
#include <functional>

class DoubleClickLockout
{
public:
    explicit DoubleClickLockout(std::function<int64_t()> clockMs);

    // True when this double click is taken; it then starts the guard.
    bool accept();

    static constexpr int64_t kGraceMs = 100;
    static constexpr int64_t kLockMs = 2100;

private:
    std::function<int64_t()> m_clockMs;
    bool m_running = false;
    int64_t m_acceptedAt = 0;
};
