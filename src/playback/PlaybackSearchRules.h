#pragma once
// Small rules of the playback page's device search, free of widgets.

#include <QString>

namespace PlaybackSearchRules {

// The record type asked of the library for a channel-list search and for a
// view-plan search; an ATM card search asks for type 5 in both.
int channelListType(int recordType, bool cardSearch);
int viewPlanType(int recordType, bool cardSearch);
// More than four channels play the sub stream.
int streamFor(int channelCount);

// The notices a playback window shows over its video (the grid's kinds).
enum WindowNotice {
    NoRecordNotice = 1,
    HideNotice = 2,
    NoAnswerNotice = 3,
    IncompleteNotice = 7,
    DeviceOfflineNotice = 8,
    ConnectionEndedNotice = 9,
    EndUnsureNotice = 10,
};

// How the answer to a window's search stands.
enum class AnswerState {
    Awaited,
    // Its end came.
    Whole,
    // Nothing of it for the give-up time, or not its end; a late answer still comes in.
    GivenUp,
    // Given up after an end that may have been its own was taken for a
    // cancelled search's: it may have been whole, or not.
    GivenUpEndUnsure,
    // Its end came, but records of it may have come in an earlier search's
    // answer of other record types, and could not be told from that one's.
    Untold,
    // The operator's Cancel came before its end.
    Cancelled,
    // Its connection ended, or its device was deleted: the window was emptied.
    ConnectionEnded,
    // Its end came empty from a device the library holds offline.
    DeviceOffline,
};

// The notice a window shows for its answer: "No record found!" only where a
// whole answer holds nothing for the day shown; a window never shows a part
// of an answer as the whole of it.
WindowNotice answerNotice(AnswerState state, bool anyRecords, bool recordsShown);

// Splits "<device>,<channel>,...,<window>"; an empty key changes nothing,
// a key without comma writes only the window.
void parseChanInfo(const QString &key, QString &deviceId, int &channel, int &wndIndex);

} // namespace PlaybackSearchRules
