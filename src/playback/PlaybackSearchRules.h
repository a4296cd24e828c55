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

// Splits "<device>,<channel>,...,<window>"; an empty key changes nothing,
// a key without comma writes only the window.
void parseChanInfo(const QString &key, QString &deviceId, int &channel, int &wndIndex);

} // namespace PlaybackSearchRules
