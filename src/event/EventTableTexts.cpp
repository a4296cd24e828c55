/*
 * Turns the numbers stored with an event into translated words, each function being a plain switch
 * whose default gives unlisted codes a word too. The translation is looked up at the moment of the
 * call, so text already handed out keeps the old language after a switch. The literals stay inside
 * the translate calls, where Qt's lupdate can collect them under LeftEventListWidget.
 */
#include "event/EventTableTexts.h"

#include <QCoreApplication>

namespace EventTableTexts {

QString typeText(int storedType)
{
    switch (storedType) {
    case 1: return QCoreApplication::translate("LeftEventListWidget", "VideoLost");
    case 2: return QCoreApplication::translate("LeftEventListWidget", "VideoBlock");
    case 3: return QCoreApplication::translate("LeftEventListWidget", "MotionDetect");
    case 4: return QCoreApplication::translate("LeftEventListWidget", "DiskFull");
    case 5: return QCoreApplication::translate("LeftEventListWidget", "DiskError");
    case 6: return QCoreApplication::translate("LeftEventListWidget", "Offline");
    case 7: return QCoreApplication::translate("LeftEventListWidget", "OutAlarm");
    case 100: return QCoreApplication::translate("LeftEventListWidget", "Atm");
    case 101: return QCoreApplication::translate("LeftEventListWidget", "Ssb");
    case 102: return QCoreApplication::translate("LeftEventListWidget", "Bzs");
    case 103: return QCoreApplication::translate("LeftEventListWidget", "Face");
    case 104: return QCoreApplication::translate("LeftEventListWidget", "Plate");
    default: return QCoreApplication::translate("LeftEventListWidget", "Unknown");
    }
}

// Level 2 has no case of its own and reads Normal through the default, as does a level outside 1
// to 4.
QString levelText(int level)
{
    switch (level) {
    case 1: return QCoreApplication::translate("LeftEventListWidget", "Notice");
    case 3: return QCoreApplication::translate("LeftEventListWidget", "Important");
    case 4: return QCoreApplication::translate("LeftEventListWidget", "Alarm");
    default: return QCoreApplication::translate("LeftEventListWidget", "Normal");
    }
}

QString statusText(int dealresult)
{
    switch (dealresult) {
    case 100: return QCoreApplication::translate("LeftEventListWidget", "BeAlarm");
    case 1001: return QCoreApplication::translate("LeftEventListWidget", "Handled");
    case 1002: return QCoreApplication::translate("LeftEventListWidget", "Ignored");
    // Covers 0, negative values and unlisted codes alike.
    default: return QCoreApplication::translate("LeftEventListWidget", "Unalarm");
    }
}

// Shares its codes with statusText and differs only in the words for 1001 and 1002, so a new
// result code has to be added to both.
QString updatedStatusText(int dealresult)
{
    switch (dealresult) {
    case 100: return QCoreApplication::translate("LeftEventListWidget", "BeAlarm");
    case 1001: return QCoreApplication::translate("LeftEventListWidget", "Handle");
    case 1002: return QCoreApplication::translate("LeftEventListWidget", "Ignore");
    default: return QCoreApplication::translate("LeftEventListWidget", "Unalarm");
    }
}

} // namespace EventTableTexts
