/*
 * Maps a stored event type, and for the intelligent families a sub-type code, to titles, icon
 * paths and translated lines. Types 1 to 7 are answered from fixed word lists, while 100 to 105 go
 * through subTypeText, which searches the family's table before it falls back to the alarm name.
 * The tables are constant and hold source texts only; translated lines are looked up on each call,
 * in the context the text was marked for.
 */
#include "event/EventTypeTexts.h"

#include "plan/AlarmTypeNames.h"

#include <QCoreApplication>

namespace {

struct CodeText
{
    int code;
    const char *text;
};

// Codes 50 to 62, searched only for stored type 100. A code must stay unique within its table,
// because find stops at the first match.
const CodeText kAtm[] = {
    {50, QT_TRANSLATE_NOOP("LayoutLabel", "Atm paste")},
    {51, QT_TRANSLATE_NOOP("LayoutLabel", "Atm face")},
    {52, QT_TRANSLATE_NOOP("LayoutLabel", "Atm panel block")},
    {53, QT_TRANSLATE_NOOP("LayoutLabel", "Atm face block")},
    {54, QT_TRANSLATE_NOOP("LayoutLabel", "Atm panel no video")},
    {55, QT_TRANSLATE_NOOP("LayoutLabel", "Atm face no video")},
    {56, QT_TRANSLATE_NOOP("LayoutLabel", "Atm except face")},
    {57, QT_TRANSLATE_NOOP("LayoutLabel", "Atm long time")},
    {58, QT_TRANSLATE_NOOP("LayoutLabel", "Atm except keyboard")},
    {59, QT_TRANSLATE_NOOP("LayoutLabel", "Atm except card region")},
    {60, QT_TRANSLATE_NOOP("LayoutLabel", "Atm except shield")},
    {61, QT_TRANSLATE_NOOP("LayoutLabel", "Atm gpi")},
    {62, QT_TRANSLATE_NOOP("LayoutLabel", "Net gpi")},
};

// Codes 101 to 117. The first of them look like stored types but are sub-types: 103 here is
// lingering, while stored type 103 is the face family.
const CodeText kSsb[] = {
    {101, QT_TRANSLATE_NOOP("LayoutLabel", "Ssb multipeople")},
    {102, QT_TRANSLATE_NOOP("LayoutLabel", "Ssb baggage")},
    {103, QT_TRANSLATE_NOOP("LayoutLabel", "Ssb lingering")},
    {104, QT_TRANSLATE_NOOP("LayoutLabel", "Ssb lie down")},
    {105, QT_TRANSLATE_NOOP("LayoutLabel", "Ssb gathering")},
    {106, QT_TRANSLATE_NOOP("LayoutLabel", "Ssb no video")},
    {107, QT_TRANSLATE_NOOP("LayoutLabel", "Ssb camera abnormal")},
    {108, QT_TRANSLATE_NOOP("LayoutLabel", "Ssb except bright")},
    {109, QT_TRANSLATE_NOOP("LayoutLabel", "Ssb camera blocked")},
    {110, QT_TRANSLATE_NOOP("LayoutLabel", "Ssb except color")},
    {111, QT_TRANSLATE_NOOP("LayoutLabel", "Ssb camera blur")},
    {112, QT_TRANSLATE_NOOP("LayoutLabel", "Ssb camera noise")},
    {113, QT_TRANSLATE_NOOP("LayoutLabel", "Ssb active invalid")},
    {114, QT_TRANSLATE_NOOP("LayoutLabel", "Ssb room no video")},
    {115, QT_TRANSLATE_NOOP("LayoutLabel", "Ssb gpi")},
    {116, QT_TRANSLATE_NOOP("LayoutLabel", "Sustrailing")},
    {117, QT_TRANSLATE_NOOP("LayoutLabel", "Net gpi")},
};

// Codes 181 to 200. isGpiSubType and isNetGpiSubType repeat 195 and 200 as bare numbers, so
// renumbering those rows means changing the checks too.
const CodeText kBzs[] = {
    {181, QT_TRANSLATE_NOOP("LayoutLabel", "Bzs forward cross")},
    {182, QT_TRANSLATE_NOOP("LayoutLabel", "Bzs reverse cross")},
    {183, QT_TRANSLATE_NOOP("LayoutLabel", "Bzs forward touch")},
    {184, QT_TRANSLATE_NOOP("LayoutLabel", "Bzs reverse touch")},
    {185, QT_TRANSLATE_NOOP("LayoutLabel", "Bzs cross two line")},
    {186, QT_TRANSLATE_NOOP("LayoutLabel", "Bzs enter area")},
    {187, QT_TRANSLATE_NOOP("LayoutLabel", "Bzs leave area")},
    {188, QT_TRANSLATE_NOOP("LayoutLabel", "Bzs touch area")},
    {189, QT_TRANSLATE_NOOP("LayoutLabel", "Bzs linger area")},
    {190, QT_TRANSLATE_NOOP("LayoutLabel", "Bzs appear area")},
    {191, QT_TRANSLATE_NOOP("LayoutLabel", "Bzs disappear area")},
    {192, QT_TRANSLATE_NOOP("LayoutLabel", "Bzs obj move")},
    {193, QT_TRANSLATE_NOOP("LayoutLabel", "Bzs no video")},
    {194, QT_TRANSLATE_NOOP("LayoutLabel", "Bzs abnormal")},
    {195, QT_TRANSLATE_NOOP("LayoutLabel", "Bzs gpi")},
    {196, QT_TRANSLATE_NOOP("LayoutLabel", "Legacy")},
    {197, QT_TRANSLATE_NOOP("LayoutLabel", "Density")},
    {198, QT_TRANSLATE_NOOP("LayoutLabel", "Traffic")},
    {199, QT_TRANSLATE_NOOP("LayoutLabel", "Retrograde")},
    {200, QT_TRANSLATE_NOOP("LayoutLabel", "Net gpi")},
};

const CodeText kFace[] = {
    {151, QT_TRANSLATE_NOOP("LayoutLabel", "Face unknown")},
    {152, QT_TRANSLATE_NOOP("LayoutLabel", "Face known")},
    {153, QT_TRANSLATE_NOOP("LayoutLabel", "Face analy no video")},
    {154, QT_TRANSLATE_NOOP("LayoutLabel", "Face panorame no video")},
    {155, QT_TRANSLATE_NOOP("LayoutLabel", "Face gpi")},
    {156, QT_TRANSLATE_NOOP("LayoutLabel", "Net gpi")},
};

const CodeText kPlate[] = {
    {161, QT_TRANSLATE_NOOP("LayoutLabel", "Plate unknown")},
    {162, QT_TRANSLATE_NOOP("LayoutLabel", "Plate known")},
    {163, QT_TRANSLATE_NOOP("LayoutLabel", "Plate gpi")},
    {164, QT_TRANSLATE_NOOP("LayoutLabel", "Net gpi")},
};

const CodeText kStaffCount[] = {
    {171, QT_TRANSLATE_NOOP("LayoutLabel", "Staffcount in")},
    {172, QT_TRANSLATE_NOOP("LayoutLabel", "Staffcount out")},
    {173, QT_TRANSLATE_NOOP("LayoutLabel", "Staffcount multi user")},
    {174, QT_TRANSLATE_NOOP("LayoutLabel", "Staffcount gpi")},
};

// Takes the array by reference, so its length is part of the type and a row can be added without
// touching a count. Returns null for an unlisted code, which subTypeText takes as the cue to fall
// back.
template <size_t N>
const char *find(const CodeText (&table)[N], int code)
{
    for (const CodeText &row : table) {
        if (row.code == code)
            return row.text;
    }
    return nullptr;
}

// Picks the table by stored type before looking at the code, so a code of another family isn't
// found: type 100 with code 151 gives null although kFace has 151.
const char *familyText(int storedType, int code)
{
    switch (storedType) {
    case 100: return find(kAtm, code);
    case 101: return find(kSsb, code);
    case 102: return find(kBzs, code);
    case 103: return find(kFace, code);
    case 104: return find(kPlate, code);
    case 105: return find(kStaffCount, code);
    default: return nullptr;
    }
}

} // namespace

namespace EventTypeTexts {

// Never null, since unlisted types give Unknown. The macro only marks the text, so the result
// still has to be translated.
const char *cardTitle(int storedType)
{
    switch (storedType) {
    case 1: return QT_TRANSLATE_NOOP("PreviewEventWidget", "Video lost");
    case 2: return QT_TRANSLATE_NOOP("PreviewEventWidget", "Video block");
    case 3: return QT_TRANSLATE_NOOP("PreviewEventWidget", "Motion detect");
    case 4: return QT_TRANSLATE_NOOP("PreviewEventWidget", "Disk full");
    case 5: return QT_TRANSLATE_NOOP("PreviewEventWidget", "Disk error");
    case 6: return QT_TRANSLATE_NOOP("PreviewEventWidget", "Offline");
    case 7: return QT_TRANSLATE_NOOP("PreviewEventWidget", "Out alarm");
    case 100: return QT_TRANSLATE_NOOP("PreviewEventWidget", "ATM detect");
    case 101: return QT_TRANSLATE_NOOP("PreviewEventWidget", "SSB detect");
    case 102: return QT_TRANSLATE_NOOP("PreviewEventWidget", "BZS detect");
    case 103: return QT_TRANSLATE_NOOP("PreviewEventWidget", "Face detect");
    case 104: return QT_TRANSLATE_NOOP("PreviewEventWidget", "Plate detect");
    default: return QT_TRANSLATE_NOOP("PreviewEventWidget", "Unknown");
    }
}

// Some types share a picture: 100 and 101 the atm one, 103 and 104 the face one. Type 2 has no
// case and takes the general event icon, as do unlisted numbers.
QString cardIconBase(int storedType)
{
    switch (storedType) {
    case 1: return QStringLiteral(":/event/vlost");
    case 3: return QStringLiteral(":/event/mdetect");
    case 4: return QStringLiteral(":/event/diskfull");
    case 5: return QStringLiteral(":/event/diskerror");
    case 6: return QStringLiteral(":/event/disconnect");
    case 7: return QStringLiteral(":/event/outalarm");
    case 100:
    case 101: return QStringLiteral(":/event/atm");
    case 102: return QStringLiteral(":/event/bound");
    case 103:
    case 104: return QStringLiteral(":/event/face");
    default: return QStringLiteral(":/event/event");
    }
}

// Overrides only 104 and 105, which take the atm icon here; cardIconBase gives face for 104 and
// the general icon for 105. Other types follow cardIconBase, so a change there shows here too.
QString detailIconBase(int storedType)
{
    switch (storedType) {
    case 104:
    case 105: return QStringLiteral(":/event/atm");
    default: return cardIconBase(storedType);
    }
}

// Built on the panel's suffix, so both follow one colour rule: level 4 gives -red, then
// -red-small.
QString cardLevelSuffix(int level)
{
    return detailLevelSuffix(level) + QStringLiteral("-small");
}

// Level 1 and any level outside 2 to 4 end up green.
QString detailLevelSuffix(int level)
{
    switch (level) {
    case 2: return QStringLiteral("-yellow");
    case 3: return QStringLiteral("-orange");
    case 4: return QStringLiteral("-red");
    default: return QStringLiteral("-green");
    }
}

QString alarmTypeName(int code)
{
    return AlarmTypeNames::translatedTable().value(code, AlarmTypeNames::unknownName());
}

// Type 102 with code 195 gives Bzs gpi from its table; type 102 with code 61 isn't in kBzs and
// goes to alarmTypeName.
QString subTypeText(int storedType, int code)
{
    if (const char *text = familyText(storedType, code))
        return QCoreApplication::translate("LayoutLabel", text);
    return alarmTypeName(code);
}

// Plain stored types 1-7, and the text for any type without words of its own.
const char *const kBodyLines[8] = {
    QT_TRANSLATE_NOOP("LayoutLabel", "Unknown"),       QT_TRANSLATE_NOOP("LayoutLabel", "video lost"),
    QT_TRANSLATE_NOOP("LayoutLabel", "video block"),   QT_TRANSLATE_NOOP("LayoutLabel", "motion detect"),
    QT_TRANSLATE_NOOP("LayoutLabel", "disk full"),     QT_TRANSLATE_NOOP("LayoutLabel", "disk error"),
    QT_TRANSLATE_NOOP("LayoutLabel", "offline"),    QT_TRANSLATE_NOOP("LayoutLabel", "out alarm"),
};

// Indexed by stored type like kBodyLines, with slot 0 as the fallback, but marked for its own
// context; the order of both lists must match the type numbers.
const char *const kDetailWords[8] = {
    QT_TRANSLATE_NOOP("EventDetailWidget", "Unknown"),      QT_TRANSLATE_NOOP("EventDetailWidget", "VideoLost"),
    QT_TRANSLATE_NOOP("EventDetailWidget", "VideoBlock"),   QT_TRANSLATE_NOOP("EventDetailWidget", "MotionDetect"),
    QT_TRANSLATE_NOOP("EventDetailWidget", "DiskFull"),     QT_TRANSLATE_NOOP("EventDetailWidget", "DiskError"),
    QT_TRANSLATE_NOOP("EventDetailWidget", "Offline"),   QT_TRANSLATE_NOOP("EventDetailWidget", "OutAlarm"),
};

QString bodyTypeLine(int storedType, int subType)
{
    if (isIntelligentType(storedType))
        return subTypeText(storedType, subType);
    // Keeps the index inside the eight entries: 3 stays 3 and reads motion detect, while 0, -1 or
    // 42 become 0 and read Unknown.
    const int index = storedType >= 1 && storedType <= 7 ? storedType : 0;
    return QCoreApplication::translate("LayoutLabel", kBodyLines[index]);
}

QString detailTypeText(int storedType, int subType)
{
    if (isIntelligentType(storedType))
        return subTypeText(storedType, subType);
    const int index = storedType >= 1 && storedType <= 7 ? storedType : 0;
    return QCoreApplication::translate("EventDetailWidget", kDetailWords[index]);
}

// Must cover the cases of familyText: a family added only there would read Unknown in bodyTypeLine
// and detailTypeText.
bool isIntelligentType(int storedType)
{
    return storedType >= 100 && storedType <= 105;
}

bool isDeviceType(int storedType)
{
    return storedType >= 4 && storedType <= 6;
}

// The numbers are the gpi rows of kAtm, kSsb, kFace, kPlate and kBzs, in that order.
bool isGpiSubType(int subType)
{
    return subType == 61 || subType == 115 || subType == 155 || subType == 163 || subType == 195;
}

// The Net gpi rows of the same five tables; no code passes both this check and isGpiSubType.
bool isNetGpiSubType(int subType)
{
    return subType == 62 || subType == 117 || subType == 156 || subType == 164 || subType == 200;
}

} // namespace EventTypeTexts
