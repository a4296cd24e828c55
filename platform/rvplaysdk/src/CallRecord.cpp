/*
 * Keeps one process-wide log of calls and a table of forced results by ordinal. enter() does both
 * jobs in one step: it logs the call, then looks up whether a result is forced, all under the one
 * mutex that guards both containers.
 */
#include "CallRecord.h"

#include <algorithm>

CallRecord &CallRecord::instance()
{
    static CallRecord record;
    return record;
}

std::optional<CallRecord::Forced> CallRecord::enter(int32_t ordinal, std::initializer_list<int64_t> arguments)
{
    RVPLAYTEST_Call call{};
    call.ordinal = ordinal;
    // Arguments beyond the seven slots are dropped; unused slots stay 0.
    call.argumentCount = int32_t(std::min(arguments.size(), std::size(call.arguments)));
    std::copy_n(arguments.begin(), call.argumentCount, call.arguments);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Dropping the oldest shifts every index down by one.
    if (m_calls.size() == kept)
        m_calls.pop_front();
    m_calls.push_back(call);
    const auto forced = m_forced.find(ordinal);
    if (forced == m_forced.end())
        return std::nullopt;
    return forced->second;
}

int32_t CallRecord::count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int32_t(m_calls.size());
}

bool CallRecord::call(int32_t index, RVPLAYTEST_Call *call) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (index < 0 || size_t(index) >= m_calls.size() || !call)
        return false;
    *call = m_calls[size_t(index)];
    return true;
}

void CallRecord::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
    m_forced.clear();
}

// Replaces an earlier forced result of the ordinal and holds until reset().
void CallRecord::force(int32_t ordinal, double result, uint32_t lastError)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_forced[ordinal] = Forced{result, lastError};
}
