/*
 * Pure lookups for the device search, each depending on its arguments alone: answer state to
 * window notice, record type to the type asked of the library, channel count to stream, and the
 * split of a comma-separated window key.
 */
#include "playback/PlaybackSearchRules.h"

#include <QStringList>

namespace PlaybackSearchRules {

WindowNotice answerNotice(AnswerState state, bool anyRecords, bool recordsShown)
{
    switch (state) {
    case AnswerState::Awaited:
        return HideNotice;
    case AnswerState::Whole:
        return recordsShown ? HideNotice : NoRecordNotice;
    case AnswerState::GivenUp:
        return anyRecords ? IncompleteNotice : NoAnswerNotice;
    case AnswerState::GivenUpEndUnsure:
    case AnswerState::Untold:
        return EndUnsureNotice;
    case AnswerState::Cancelled:
        return IncompleteNotice;
    case AnswerState::ConnectionEnded:
        return ConnectionEndedNotice;
    case AnswerState::DeviceOffline:
        return DeviceOfflineNotice;
    }
    return HideNotice;
}

int channelListType(int recordType, bool cardSearch)
{
    if (cardSearch)
        return 5;
    switch (recordType) {
    case 1: case 2: case 4: case 5: case 6: case 8:
    case 100: case 101: case 102: case 103: case 104:
        return 3;
    case 3:
        return 2;
    // Type 7 asks for 1 only here; the view-plan range ends at 6 and gives 0 for it.
    case 7:
        return 1;
    default:
        return 0;
    }
}

int viewPlanType(int recordType, bool cardSearch)
{
    if (cardSearch)
        return 5;
    if ((recordType >= 1 && recordType <= 6) || (recordType >= 100 && recordType <= 104))
        return 3;
    return 0;
}

int streamFor(int channelCount)
{
    return channelCount > 4 ? 1 : 0;
}

void parseChanInfo(const QString &key, QString &deviceId, int &channel, int &wndIndex)
{
    if (key.isEmpty())
        return;
    const QStringList parts = key.split(QLatin1Char(','));
    if (parts.size() >= 2)
        deviceId = parts.at(0);
    if (parts.size() >= 3)
        channel = parts.at(1).toInt();
    // The last part is the window whatever the count: "12,3,0,5" gives device 12, channel 3,
    // window 5, while "12,5" sets device and window and leaves the channel alone.
    wndIndex = parts.last().toInt();
}

} // namespace PlaybackSearchRules
