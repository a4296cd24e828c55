/*
 * Builds the list of alarm types on offer from two constant tables: a basic one that is used each
 * time and a longer one added when intelligent analysis is on. Each entry pairs a numeric code
 * with an untranslated text, and offered keeps the order in which the tables are written.
 */
#include "plan/PlanAlarmTypes.h"

#include <QtGlobal>

namespace PlanAlarmTypes {

namespace {

// The order of the lines is the order of the offer, not that of the codes: 3 stands before 2, and
// 4 comes last. Sorting the table would change the offer. QT_TRANSLATE_NOOP only marks a text for
// the translation tools and leaves it as it is, so the caller has to translate it with the same
// context name; under another context the translation would not be found.
const Entry kAlways[] = {
    {0, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "N/A")},
    {1, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "Video Loss")},
    {3, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "Video Block")},
    {2, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "Motion Detect")},
    {231, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "Disk Full")},
    {232, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "Disk Error")},
    {233, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "Device Offline")},
    {4, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "Out Alarm")},
};

// The codes have gaps (152 and 155 are absent, for instance) and 116 stands before 115, so a code
// cannot be worked out from a position and has to be read from the entry. No code occurs twice in
// the two tables; a new line has to keep to that, or two types could not be told apart by code.
const Entry kIntelligent[] = {
    {151, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "Face Unknown")},
    {153, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "Face Analy No Video")},
    {154, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "Face Panorame No Video")},
    {156, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "Face NetGpi")},
    {161, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "Plate Unknown")},
    {164, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "Plate NetGpi")},
    {50, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "ATM Paste")},
    {51, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "ATM Face")},
    {52, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "ATM Panel Block")},
    {53, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "ATM Face Block")},
    {54, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "ATM Panel NO Video")},
    {55, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "ATM FACE NO Video")},
    {56, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "ATM Except Face")},
    {57, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "ATM Long Time")},
    {58, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "ATM Except Keyboard")},
    {59, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "ATM Except Card Region")},
    {60, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "ATM Except Shield")},
    {61, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "ATM Gpi")},
    {62, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "ATM NetGpi")},
    {101, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "SSB Multi People")},
    {102, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "SSB Baggage")},
    {103, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "SSB Lingering")},
    {104, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "SSB LieDown")},
    {105, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "SSB Gathering")},
    {106, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "SSB No Video")},
    {107, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "SSB ABNormal")},
    {108, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "SSB Except Bright")},
    {109, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "SSB Camera Block")},
    {110, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "SSB Except Color")},
    {111, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "SSB Camera ABlur")},
    {112, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "SSB Camera Noise")},
    {113, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "SSB Active Invalid")},
    {114, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "SSB Room No Video")},
    {116, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "SSB Room SUSTRAILING")},
    {115, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "SSB Gpi")},
    {117, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "SSB NetGpi")},
    {181, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "BZS Forwarde Cross")},
    {182, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "BZS Reverse Cross")},
    {185, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "BZS Cross Twoline")},
    {186, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "BZS Enter Area")},
    {187, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "BZS Leave Area")},
    {189, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "BZS Longer Area")},
    {190, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "BZS Appear Area")},
    {191, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "BZS Disappear Area")},
    {192, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "BZS Object Move")},
    {193, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "BZS No Video")},
    {194, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "BZS ABNormal")},
    {195, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "BZS Gpi")},
    {196, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "BZS LEGACY")},
    {197, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "BZS DENSITY")},
    {198, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "BZS TRAFFIC")},
    {199, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "BZS RETROGRADE")},
    {200, QT_TRANSLATE_NOOP("PlanEventSelectWidget", "BZS NETGPI")},
};

} // namespace

// Returns a new list by value: 8 entries with false, 8 + 53 = 61 with true. The text pointers in
// the copied entries refer to string literals, which last as long as the program, so the caller
// must not free them.
QList<Entry> offered(bool intelligentAnalysis)
{
    QList<Entry> entries;
    for (const Entry &entry : kAlways)
        entries.append(entry);
    // Appending keeps the basic types at positions 0 to 7 with either setting; the first added
    // one, code 151, is at position 8.
    if (intelligentAnalysis) {
        for (const Entry &entry : kIntelligent)
            entries.append(entry);
    }
    return entries;
}

} // namespace PlanAlarmTypes
