#pragma once
// The view-plan editor's rules, without widgets: the checks a save passes,
// the rows it writes, the name a new plan is offered and the tile flow's
// geometry.

#include "records/PlanViewRecords.h"
#include "records/SharedRecords.h"

#include "records/FixedText.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>

namespace PlanViewRules {

// Seconds a window shows one channel before the next: 20 until set.
constexpr int DefaultInterval = 20;
constexpr int MinInterval = 5;
constexpr int MaxInterval = 99;
constexpr int MaxWindows = 64;
constexpr int TileWidth = 190;
constexpr int TileRowHeight = 200;

using GridBinds = QMap<int, QList<PLAYDATA>>;
using StoredBinds = QMap<int, QList<CHANNELBIND>>;

// "<prefix>" and the next id in five digits: "View Plan_00001".
QString offeredName(const QString &prefix, int maxPlanViewId);

// At least one tile a row, however narrow the page.
int tilesPerRow(int width);
// Height of the tile flow: one row of 200 px per row of tiles, plus one.
int flowHeight(int width, int tiles);

enum class Refusal { None, EmptyName, NameTaken, NoBindings, Repeated };

// Whether some window 1..windows has a binding.
bool hasBindingsWithin(const GridBinds &binds, int windows);

// Interval of window w (1-based) from the table's list; the default for a
// window the list does not reach.
int intervalOf(const QList<int> &intervals, int window);

// A stored plan with the same split, the same channels in the same order in
// every window 1..windows and the same intervals, other than excludedId.
// stored: the bindings of every plan of that split, by plan id.
bool isRepeated(int windows, const GridBinds &binds, const QList<int> &intervals,
                const QMap<int, StoredBinds> &stored, int excludedId);

// Groups rows read in one go (ordered by plan, window) by plan and window.
QMap<int, StoredBinds> groupByPlan(const QList<CHANNELBIND> &rows);

// The rows a save writes: windows 1..windows in ascending order, each
// window's channels in their order, with the window's interval.
QList<CHANNELBIND> bindRows(const GridBinds &binds, const QList<int> &intervals, int windows, int planviewId);

// What a save holds: the name field, the plan under modification (-1 while
// adding) with the name it was opened with, and the grid and table contents.
struct SaveRequest
{
    QString name;
    int editId = -1;
    QString loadedName;
    int windows = 4;
    GridBinds binds;
    QList<int> intervals;
};

// The first check a save fails, in the editor's order; nameExists looks a
// name up among the stored plans, stored holds the plans of the same split.
Refusal checkSave(const SaveRequest &request, const std::function<bool(const QString &)> &nameExists,
                  const QMap<int, StoredBinds> &stored);

// UTF-8 of text cut to at most maxBytes, never inside a character.
inline QByteArray utf8Prefix(const QString &text, int maxBytes)
{
    return FixedText::prefix(text, maxBytes);
}

} // namespace PlanViewRules
