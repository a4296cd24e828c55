#pragma once
// The input checks of the two record search panels, free of widgets: what a
// "Search" click does with the panel's input, and how a search condition is
// built from it. The panels read their controls into these inputs, show the
// verdict's message and move the focus the verdict names.

#include "playback/RecordSearchCond.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

namespace SearchPanelChecks {

constexpr int kMaxChannels = 36;
constexpr int kMaxSpanDays = 10;
// Longest ATM card number in bytes, leaving room for the terminator.
constexpr int kMaxCardBytes = 127;

enum class Verdict {
    Accept,       // build the condition (or, from a builder, the condition is built)
    SearchView,   // view mode: emit the current view plan's key
    CardEmpty,
    SelectView,
    SelectChannel,
    SetupTime,
    InvalidTime,
    BeginAfterEnd,
    SpanTooLong,
    TooManyChannels,
    NoChannelFound,
};

enum Focus { FocusNone = 0, FocusBegin = 1, FocusEnd = 2, FocusCard = 4 };

struct Result
{
    Verdict verdict = Verdict::Accept;
    int focus = FocusNone;
};

struct Times
{
    // The edits' texts (an empty text is "no time set") and their values.
    QString beginText;
    QString endText;
    QDateTime begin;
    QDateTime end;
};

struct DeviceSearch
{
    bool atmSearch = false;
    QString cardText;
    bool viewMode = false;
    bool hasCurrentView = false;
    int checkedChannels = 0;
    Times times;
};
// A "Search" click on the device panel: Accept means build the condition.
Result checkDeviceSearch(const DeviceSearch &input);

struct DeviceCondition
{
    bool viewMode = false;
    QList<QPair<int, int>> channels;
    QDateTime begin;
    QDateTime end;
    int recordType = 0;
    bool atmSearch = false;
    QString cardText;
    QString cashText;
    bool intelliSearch = false;
    int intelliRule = 0;
};
// Builds the device panel's condition; out is written only on Accept.
Result buildDeviceCondition(const DeviceCondition &input, RecordSearchCond *out);

struct LocalSearch
{
    bool channelItem = false;
    Times times;
};
Result checkLocalSearch(const LocalSearch &input);

struct LocalCondition
{
    int deviceId = 0;
    int channel = 0;
    bool video = true;
    bool picture = false;
    QDateTime begin;
    QDateTime end;
};
Result buildLocalCondition(const LocalCondition &input, RecordSearchCond *out);

// The card text as UTF-8, cut to kMaxCardBytes on a character boundary, NUL-padded.
void copyCardNumber(char (&out)[128], const QString &text);

// The translated message of a refusal; the local panel words SetupTime its own way.
QString message(Verdict verdict, bool localPanel = false);
QString messageTitle();

} // namespace SearchPanelChecks
