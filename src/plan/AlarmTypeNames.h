#pragma once
// Display names of the alarm type codes, translated in the plan engine's
// context when the table is built.

#include <QMap>
#include <QString>

namespace AlarmTypeNames {

// Every known code with its translated name (72 entries).
QMap<int, QString> translatedTable();

// The text shown for a code that has no name; not translated.
QString unknownName();

} // namespace AlarmTypeNames
