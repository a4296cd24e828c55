/*
 * Decides whether an edited plan may be stored and turns its bindings into the rows to store. For
 * a save, groupByPlan arranges the stored rows, checkSave compares the edited plan with them, and
 * bindRows builds the new rows. The comparison and the row building both take a window's interval
 * from intervalOf, so they agree on the default. The functions keep no state between calls.
 */
#include "planview/PlanViewRules.h"

#include <algorithm>

namespace PlanViewRules {

QString offeredName(const QString &prefix, int maxPlanViewId)
{
    // An id below zero counts as 0, so -1 gives 00001 and 7 gives 00008. Five digits is a minimum
    // width, so a longer number is not cut.
    return prefix + QStringLiteral("%1").arg(qMax(0, maxPlanViewId) + 1, 5, 10, QLatin1Char('0'));
}

int tilesPerRow(int width)
{
    return qMax(1, width / TileWidth);
}

int flowHeight(int width, int tiles)
{
    // The division rounds down before the extra row is added: at 800 px four tiles fit a row, so 7
    // tiles give 8 / 4 = 2 and a height of 600.
    return ((tiles + 1) / tilesPerRow(width)) * TileRowHeight + TileRowHeight;
}

bool hasBindingsWithin(const GridBinds &binds, int windows)
{
    for (auto it = binds.cbegin(); it != binds.cend(); ++it) {
        if (it.key() >= 1 && it.key() <= windows && !it.value().isEmpty())
            return true;
    }
    return false;
}

int intervalOf(const QList<int> &intervals, int window)
{
    // Windows count from 1 and the list from 0, so window 3 reads entry 2.
    return window >= 1 && window <= intervals.size() ? intervals.at(window - 1) : DefaultInterval;
}

bool isRepeated(int windows, const GridBinds &binds, const QList<int> &intervals,
                const QMap<int, StoredBinds> &stored, int excludedId)
{
    for (auto plan = stored.cbegin(); plan != stored.cend(); ++plan) {
        if (plan.key() == excludedId)
            continue;
        const StoredBinds &storedWindows = plan.value();
        bool same = true;
        for (int window = 1; window <= windows && same; ++window) {
            const QList<PLAYDATA> edited = binds.value(window);
            // value() gives an empty list for a window without rows, so a window empty on both
            // sides matches on its channels.
            const QList<CHANNELBIND> kept = storedWindows.value(window);
            if (edited.size() != kept.size()) {
                same = false;
                break;
            }
            for (int i = 0; i < edited.size() && same; ++i)
                same = edited.at(i).channelId == kept.at(i).channelId;
            // The interval is stored with the channel rows, so a stored window without channels
            // has none and counts as the default 20.
            const int keptInterval = kept.isEmpty() ? DefaultInterval : kept.first().playTime;
            same = same && intervalOf(intervals, window) == keptInterval;
        }
        if (same)
            return true;
    }
    return false;
}

QMap<int, StoredBinds> groupByPlan(const QList<CHANNELBIND> &rows)
{
    // Appending keeps the order in which the rows were read, and isRepeated depends on it because
    // it compares channels position by position.
    QMap<int, StoredBinds> plans;
    for (const CHANNELBIND &row : rows)
        plans[row.planViewId][row.wndIndex].append(row);
    return plans;
}

QList<CHANNELBIND> bindRows(const GridBinds &binds, const QList<int> &intervals, int windows, int planviewId)
{
    QList<CHANNELBIND> rows;
    for (auto it = binds.cbegin(); it != binds.cend(); ++it) {
        const int window = it.key();
        // Bindings of windows beyond the current split are left out: with 4 windows, a list still
        // held for window 6 produces no rows.
        if (window < 1 || window > windows)
            continue;
        for (const PLAYDATA &play : it.value()) {
            CHANNELBIND row;
            row.id = 1;
            row.wndIndex = window;
            row.deviceId = play.deviceId.toInt();
            row.planViewId = planviewId;
            row.channelId = play.channelId;
            row.waynum = play.waynum;
            row.frameType = play.stream;
            row.playTime = intervalOf(intervals, window);
            rows.append(row);
        }
    }
    return rows;
}

Refusal checkSave(const SaveRequest &request, const std::function<bool(const QString &)> &nameExists,
                  const QMap<int, StoredBinds> &stored)
{
    if (request.name.isEmpty())
        return Refusal::EmptyName;
    const bool modifying = request.editId > 0;
    // A plan under modification keeps its own name without a look-up.
    if ((!modifying || request.name != request.loadedName) && nameExists(request.name))
        return Refusal::NameTaken;
    if (!hasBindingsWithin(request.binds, request.windows))
        return Refusal::NoBindings;
    // Id 0 excludes no plan numbered from 1 up; a plan under modification has to be excluded, or
    // saving it unchanged would be refused as its own repeat.
    if (isRepeated(request.windows, request.binds, request.intervals, stored, modifying ? request.editId : 0))
        return Refusal::Repeated;
    return Refusal::None;
}

} // namespace PlanViewRules
