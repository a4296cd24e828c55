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

// Whether a device notice ends the recorder's connection, and with it every
// query the recorder still had to answer on it: its loss (an offline alarm),
// its logout, or a new login that replaces it. Each comes after everything
// the connection sent. A reply to a request for the device's information
// ends nothing, nor does a saved or renamed device.
bool endsConnection(int type, int result, int subType);

// Splits "<device>,<channel>,...,<window>"; an empty key changes nothing,
// a key without comma writes only the window.
void parseChanInfo(const QString &key, QString &deviceId, int &channel, int &wndIndex);

} // namespace PlaybackSearchRules
