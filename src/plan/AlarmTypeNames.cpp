/*
 * Maps numeric alarm codes to display names. The names sit in a constant table as untranslated
 * source texts, and translatedTable turns them into the current language when it is called. A
 * separate function supplies the text for an unknown code.
 */
#include "plan/AlarmTypeNames.h"

#include <QCoreApplication>

namespace AlarmTypeNames {

namespace {

// One row of the table. It holds plain constants, so the table needs no translator or application
// object to exist when it is set up.
struct Entry
{
    // Becomes the map key, so it must be unique within the table: with a repeated code, the later
    // row would replace the earlier one in the map.
    int code;
    // The English source text, which is also the key for finding the translation.
    // QT_TRANSLATE_NOOP marks it for Qt's extraction tool and leaves the string as it is. Changing
    // even the spelling or case of a name separates it from its existing translations, and the
    // source text is then shown.
    const char *name;
};

// Plain codes 0-4 and 231-233; the intelligent families ATM (50-62), SSB
// (101-117), Face (151-156), Plate (161-164), StaffCount (171-174), BZS (181-200).
const Entry kEntries[] = {
    {0, QT_TRANSLATE_NOOP("EventPlanManage", "N/A")},
    {1, QT_TRANSLATE_NOOP("EventPlanManage", "Video Loss")},
    {2, QT_TRANSLATE_NOOP("EventPlanManage", "Motion Detect")},
    {3, QT_TRANSLATE_NOOP("EventPlanManage", "Video Block")},
    {4, QT_TRANSLATE_NOOP("EventPlanManage", "Out Alarm")},
    {50, QT_TRANSLATE_NOOP("EventPlanManage", "ATM Paste")},
    {51, QT_TRANSLATE_NOOP("EventPlanManage", "ATM Face")},
    {52, QT_TRANSLATE_NOOP("EventPlanManage", "ATM Panel Block")},
    {53, QT_TRANSLATE_NOOP("EventPlanManage", "ATM Face Block")},
    {54, QT_TRANSLATE_NOOP("EventPlanManage", "ATM Panel NO Video")},
    {55, QT_TRANSLATE_NOOP("EventPlanManage", "ATM FACE NO Video")},
    {56, QT_TRANSLATE_NOOP("EventPlanManage", "ATM Except Face")},
    {57, QT_TRANSLATE_NOOP("EventPlanManage", "ATM Long Time")},
    {58, QT_TRANSLATE_NOOP("EventPlanManage", "ATM Except Keyboard")},
    {59, QT_TRANSLATE_NOOP("EventPlanManage", "ATM Except Card Region")},
    {60, QT_TRANSLATE_NOOP("EventPlanManage", "ATM Except Shield")},
    {61, QT_TRANSLATE_NOOP("EventPlanManage", "ATM Gpi")},
    {62, QT_TRANSLATE_NOOP("EventPlanManage", "ATM NetGpi")},
    {101, QT_TRANSLATE_NOOP("EventPlanManage", "SSB Multi People")},
    {102, QT_TRANSLATE_NOOP("EventPlanManage", "SSB Baggage")},
    {103, QT_TRANSLATE_NOOP("EventPlanManage", "SSB Lingering")},
    {104, QT_TRANSLATE_NOOP("EventPlanManage", "SSB LieDown")},
    {105, QT_TRANSLATE_NOOP("EventPlanManage", "SSB Gathering")},
    {106, QT_TRANSLATE_NOOP("EventPlanManage", "SSB No Video")},
    {107, QT_TRANSLATE_NOOP("EventPlanManage", "SSB ABNormal")},
    {108, QT_TRANSLATE_NOOP("EventPlanManage", "SSB Except Bright")},
    {109, QT_TRANSLATE_NOOP("EventPlanManage", "SSB Camera Block")},
    {110, QT_TRANSLATE_NOOP("EventPlanManage", "SSB Except Color")},
    {111, QT_TRANSLATE_NOOP("EventPlanManage", "SSB Camera ABlur")},
    {112, QT_TRANSLATE_NOOP("EventPlanManage", "SSB Camera Noise")},
    {113, QT_TRANSLATE_NOOP("EventPlanManage", "SSB Active Invalid")},
    {114, QT_TRANSLATE_NOOP("EventPlanManage", "SSB Room No Video")},
    {115, QT_TRANSLATE_NOOP("EventPlanManage", "SSB Gpi")},
    {116, QT_TRANSLATE_NOOP("EventPlanManage", "SSB SUSTRAILING")},
    {117, QT_TRANSLATE_NOOP("EventPlanManage", "SSB NetGpi")},
    {151, QT_TRANSLATE_NOOP("EventPlanManage", "Face Unknown")},
    {152, QT_TRANSLATE_NOOP("EventPlanManage", "Face Known")},
    {153, QT_TRANSLATE_NOOP("EventPlanManage", "Face Analy No Video")},
    {154, QT_TRANSLATE_NOOP("EventPlanManage", "Face Panorame No Video")},
    {155, QT_TRANSLATE_NOOP("EventPlanManage", "Face Gpi")},
    {156, QT_TRANSLATE_NOOP("EventPlanManage", "Face NetGpi")},
    {161, QT_TRANSLATE_NOOP("EventPlanManage", "Plate Unknown")},
    {162, QT_TRANSLATE_NOOP("EventPlanManage", "Plate Known")},
    {163, QT_TRANSLATE_NOOP("EventPlanManage", "Plate Gpi")},
    {164, QT_TRANSLATE_NOOP("EventPlanManage", "Plate NetGpi")},
    {171, QT_TRANSLATE_NOOP("EventPlanManage", "StaffCount In")},
    {172, QT_TRANSLATE_NOOP("EventPlanManage", "StaffCount Out")},
    {173, QT_TRANSLATE_NOOP("EventPlanManage", "StaffCount Multiuser")},
    {174, QT_TRANSLATE_NOOP("EventPlanManage", "StaffCount Gpi")},
    {181, QT_TRANSLATE_NOOP("EventPlanManage", "BZS Forwarde Cross")},
    {182, QT_TRANSLATE_NOOP("EventPlanManage", "BZS Reverse Cross")},
    {183, QT_TRANSLATE_NOOP("EventPlanManage", "BZS Forward Touch")},
    {184, QT_TRANSLATE_NOOP("EventPlanManage", "BZS REVERSE Touch")},
    {185, QT_TRANSLATE_NOOP("EventPlanManage", "BZS Cross Twoline")},
    {186, QT_TRANSLATE_NOOP("EventPlanManage", "BZS Enter Area")},
    {187, QT_TRANSLATE_NOOP("EventPlanManage", "BZS Leave Area")},
    {188, QT_TRANSLATE_NOOP("EventPlanManage", "BZS Touch Area")},
    {189, QT_TRANSLATE_NOOP("EventPlanManage", "BZS Longer Area")},
    {190, QT_TRANSLATE_NOOP("EventPlanManage", "BZS Appear Area")},
    {191, QT_TRANSLATE_NOOP("EventPlanManage", "BZS Disappear Area")},
    {192, QT_TRANSLATE_NOOP("EventPlanManage", "BZS Object Move")},
    {193, QT_TRANSLATE_NOOP("EventPlanManage", "BZS No Video")},
    {194, QT_TRANSLATE_NOOP("EventPlanManage", "BZS ABNormal")},
    {195, QT_TRANSLATE_NOOP("EventPlanManage", "BZS Gpi")},
    {196, QT_TRANSLATE_NOOP("EventPlanManage", "BZS LEGACY")},
    {197, QT_TRANSLATE_NOOP("EventPlanManage", "BZS DENSITY")},
    {198, QT_TRANSLATE_NOOP("EventPlanManage", "BZS TRAFFIC")},
    {199, QT_TRANSLATE_NOOP("EventPlanManage", "BZS RETROGRADE")},
    {200, QT_TRANSLATE_NOOP("EventPlanManage", "BZS NETGPI")},
    {231, QT_TRANSLATE_NOOP("EventPlanManage", "Disk Full")},
    {232, QT_TRANSLATE_NOOP("EventPlanManage", "Disk Error")},
    {233, QT_TRANSLATE_NOOP("EventPlanManage", "Device Offline")},
};

} // namespace

// Builds a new map on each call, using the translators installed at that moment. A map kept by a
// caller does not follow a later language change and has to be fetched again. QMap sorts by key,
// so iteration runs from 0 up to 233 whatever the order of the rows.
QMap<int, QString> translatedTable()
{
    QMap<int, QString> table;
    // The context must be the same "EventPlanManage" as in the QT_TRANSLATE_NOOP marks, or the
    // lookup finds nothing. Without a matching translation, translate returns the source text, so
    // code 1 then reads "Video Loss".
    for (const Entry &entry : kEntries)
        table.insert(entry.code, QCoreApplication::translate("EventPlanManage", entry.name));
    return table;
}

// Codes in the gaps between the families, such as 5 or 63, have no row, and a plain value() lookup
// on the map gives an empty string for them. Passing this name as the default, as in value(63,
// unknownName()), gives a readable text.
QString unknownName()
{
    // Not passed through translate, so it reads the same in all languages.
    return QStringLiteral("Unknown");
}

} // namespace AlarmTypeNames
