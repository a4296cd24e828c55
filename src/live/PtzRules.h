#pragma once
// The PTZ panel's rules, free of widgets: the direction pad's layout, preset
// numbering and naming, and the bounded texts of its log row.

#include "records/FixedText.h"

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

namespace PtzRules {

// The largest preset number the device library takes.
constexpr int LargestPresetNumber = 65535;

// The nine pad buttons in pad order: left-up, up, right-up, left, centre, right,
// left-down, down, right-down.
struct PadButton
{
    const char *picture; // appended to ":/ptz/ptz_"
    int direction;       // 601 direction code; 0 for the centre, which sends nothing
    const char *name;    // accessible name, translated in the panel's context
};
extern const PadButton PadButtons[9];

// Each button's position inside the pad, placed from its neighbours' picture sizes.
QVector<QPoint> padPositions(const QVector<QSize> &sizes);

// One above the largest number in use over every channel (1 when none); 0 when
// that number is beyond what the library takes.
int nextPresetNumber(int largestInUse);

enum class NameCheck { Accepted, Empty, Repeated };
// A preset name must be non-empty and differ (case-sensitively) from the
// channel's other names.
NameCheck checkPresetName(const QStringList &channelNames, const QString &name);

// The UTF-8 form of text, cut to at most maxBytes without splitting a character.
inline QByteArray utf8Prefix(const QString &text, int maxBytes)
{
    return FixedText::prefix(text, maxBytes);
}

} // namespace PtzRules
