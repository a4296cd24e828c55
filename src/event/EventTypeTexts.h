#pragma once
// The words and icons of stored event types: card titles and icons, the card
// body's type line, the detail panel's type words, and the sub-type tables of
// the intelligent families (a code outside its table takes the plan engine's
// alarm-type name).

#include <QString>

namespace EventTypeTexts {

// Source text of the card title (context "PreviewEventWidget").
const char *cardTitle(int storedType);
// ":/event/..." without the level suffix; the cards and the detail panel differ.
QString cardIconBase(int storedType);
QString detailIconBase(int storedType);
// "-green-small" .. "-red-small" for cards, "-green" .. "-red" for the panel.
QString cardLevelSuffix(int level);
QString detailLevelSuffix(int level);

// The card body's type line, translated ("LayoutLabel").
QString bodyTypeLine(int storedType, int subType);
// The detail panel's type word, translated ("EventDetailWidget"; sub-types "LayoutLabel").
QString detailTypeText(int storedType, int subType);

// The sub-type text of an intelligent family (stored type 100-105); any other
// family, or a code outside the family's table, gives the alarm-type name.
QString subTypeText(int storedType, int code);
// The alarm-type name of a code as the plan engine names it ("Unknown" for none).
QString alarmTypeName(int code);

bool isIntelligentType(int storedType);
// Disk full, disk error and offline: the recorder's own events, named after the recorder.
bool isDeviceType(int storedType);
// The "gpi" and network "gpi" sub-types, whose channel text names an output port.
bool isGpiSubType(int subType);
bool isNetGpiSubType(int subType);

} // namespace EventTypeTexts
