#pragma once
// The record of calls into the library and the results tests force on it.

#include "rvplaysdk_test.h"

#include <deque>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>

class CallRecord
{
public:
    struct Forced
    {
        double result;
        uint32_t lastError;
    };

    static CallRecord &instance();

    // Records the call; the forced outcome of its function, if a test set one.
    std::optional<Forced> enter(int32_t ordinal, std::initializer_list<int64_t> arguments);

    int32_t count() const;
    bool call(int32_t index, RVPLAYTEST_Call *call) const;
    void reset();
    void force(int32_t ordinal, double result, uint32_t lastError);

private:
    static constexpr size_t kept = 4096;
    mutable std::mutex m_mutex;
    std::deque<RVPLAYTEST_Call> m_calls;
    std::map<int32_t, Forced> m_forced;
};

inline int64_t argument(const void *pointer) { return int64_t(intptr_t(pointer)); }
inline int64_t argument(float value) { return int64_t(double(value) * 1e6); }
