/*
 * Decides whether a search click may go ahead and turns the panel's input into a search condition.
 * Each panel has a check step for the raw input and a build step for the condition; the build step
 * repeats the validity and order checks on its own times. The first failing test decides the
 * verdict, so the order of the tests sets which message the user sees. Nothing is stored between
 * calls.
 */
#include "playback/SearchPanelChecks.h"
#include "records/FixedText.h"

#include <QCoreApplication>

#include <cstring>

namespace SearchPanelChecks {

namespace {

int invalidFocus(const Times &times)
{
    // The flags combine: with both times invalid the result is 1 | 2 = 3, and 0 means both are
    // valid.
    return (times.begin.isValid() ? 0 : FocusBegin) | (times.end.isValid() ? 0 : FocusEnd);
}

// Order, validity and the day limit, shared by the search clicks.
Result checkTimes(const Times &times, bool dayLimit)
{
    if (times.beginText.isEmpty() || times.endText.isEmpty())
        return {Verdict::SetupTime, FocusBegin};
    if (const int focus = invalidFocus(times))
        return {Verdict::InvalidTime, focus};
    // Equal times pass. Validity has to be tested first, as comparing invalid times says nothing
    // useful about their order.
    if (times.end < times.begin)
        return {Verdict::BeginAfterEnd, FocusBegin};
    // daysTo() counts date changes, not full 24-hour periods: 1 March 23:00 to 11 March 01:00
    // counts 10 and passes, while any time on 12 March counts 11 and is refused.
    if (dayLimit && times.begin.daysTo(times.end) > kMaxSpanDays)
        return {Verdict::SpanTooLong, FocusBegin};
    return {};
}

Result checkSpan(const QDateTime &begin, const QDateTime &end)
{
    const int focus = (begin.isValid() ? 0 : FocusBegin) | (end.isValid() ? 0 : FocusEnd);
    if (focus)
        return {Verdict::InvalidTime, focus};
    if (end < begin)
        return {Verdict::BeginAfterEnd, FocusBegin};
    return {};
}

unsigned int secondsOf(const QDateTime &time)
{
    return static_cast<unsigned int>(time.toSecsSinceEpoch());
}

} // namespace

Result checkDeviceSearch(const DeviceSearch &input)
{
    // The card test comes before the view branch, so an ATM search needs a card text in view mode
    // too.
    if (input.atmSearch && input.cardText.isEmpty())
        return {Verdict::CardEmpty, FocusCard};
    // View mode ends here either way; the checked channels and the times are not looked at.
    if (input.viewMode)
        return {input.hasCurrentView ? Verdict::SearchView : Verdict::SelectView, FocusNone};
    if (input.checkedChannels < 1)
        return {Verdict::SelectChannel, FocusNone};
    return checkTimes(input.times, true);
}

Result buildDeviceCondition(const DeviceCondition &input, RecordSearchCond *out)
{
    // Exactly 36 channels pass and 37 are refused. In view mode the list is ignored and the
    // condition keeps its default channels.
    if (!input.viewMode) {
        if (input.channels.size() > kMaxChannels)
            return {Verdict::TooManyChannels, FocusNone};
        if (input.channels.isEmpty())
            return {Verdict::NoChannelFound, FocusNone};
    }
    const Result span = checkSpan(input.begin, input.end);
    if (span.verdict != Verdict::Accept)
        return span;
    // Filled as a local and copied to out at the end, so a refusal leaves the caller's condition
    // untouched.
    RecordSearchCond cond;
    if (!input.viewMode)
        cond.channels = input.channels;
    // The record type is carried whichever option is chosen.
    cond.recordType = input.recordType;
    if (input.atmSearch) {
        copyCardNumber(cond.cardNo, input.cardText);
        // toInt() gives 0 for text that isn't a whole number: " 250 " becomes 250, an empty text
        // or "12.5" becomes 0.
        cond.cashAmount = input.cashText.trimmed().toInt();
    }
    if (input.intelliSearch)
        cond.intelliRule = input.intelliRule;
    cond.fileType = 1;
    cond.searchFlag = 1;
    cond.beginTime = secondsOf(input.begin);
    cond.endTime = secondsOf(input.end);
    *out = cond;
    return {};
}

Result checkLocalSearch(const LocalSearch &input)
{
    if (!input.channelItem)
        return {Verdict::SelectChannel, FocusNone};
    // No day limit here: a local search may span any number of days.
    return checkTimes(input.times, false);
}

Result buildLocalCondition(const LocalCondition &input, RecordSearchCond *out)
{
    const Result span = checkSpan(input.begin, input.end);
    if (span.verdict != Verdict::Accept)
        return span;
    RecordSearchCond cond;
    cond.deviceId = input.deviceId;
    cond.channel = input.channel;
    cond.beginTime = secondsOf(input.begin);
    cond.endTime = secondsOf(input.end);
    cond.searchFlag = 1;
    // Video wins when both are set; only picture without video gives 2, and with neither set the
    // type falls back to 1.
    cond.fileType = input.video ? 1 : (input.picture ? 2 : 1);
    *out = cond;
    return {};
}

void copyCardNumber(char (&out)[128], const QString &text)
{
    // sizeof(out) is the full 128 because out is a reference to the array; with a plain pointer
    // parameter it would be the pointer's size.
    FixedText::write(out, sizeof(out), FixedText::prefix(text, kMaxCardBytes));
}

QString message(Verdict verdict, bool localPanel)
{
    switch (verdict) {
    case Verdict::Accept:
    case Verdict::SearchView:
        return QString();
    case Verdict::CardEmpty:
        return QCoreApplication::translate("SearchPanelChecks", "Card can't be empty!");
    case Verdict::SelectView:
        return QCoreApplication::translate("SearchPanelChecks", "Select view,please!");
    case Verdict::SelectChannel:
        return QCoreApplication::translate("SearchPanelChecks", "Select channel,please!");
    case Verdict::SetupTime:
        return localPanel ? QCoreApplication::translate("SearchPanelChecks", "Setup time,please!")
                          : QCoreApplication::translate("SearchPanelChecks", "Setup search time,please!");
    case Verdict::InvalidTime:
        return QCoreApplication::translate("SearchPanelChecks", "Time is not a valid time!");
    case Verdict::BeginAfterEnd:
        return QCoreApplication::translate("SearchPanelChecks", "Begin time must less than end time!");
    case Verdict::SpanTooLong:
        return QCoreApplication::translate("SearchPanelChecks",
                                           "Time between start and stop must less than 10 days!");
    case Verdict::TooManyChannels:
        return QCoreApplication::translate("SearchPanelChecks", "Unsupport great than 36 channels!");
    case Verdict::NoChannelFound:
        return QCoreApplication::translate("SearchPanelChecks",
                                           "Can not find anny device channel,recheck please!");
    }
    // Reached only by a value outside the enum. Without a default case above, the compiler can
    // warn when a new verdict has no message.
    return QString();
}

QString messageTitle()
{
    return QCoreApplication::translate("SearchPanelChecks", "Notice Message");
}

} // namespace SearchPanelChecks
