// The grid's menus and the control bar's playback buttons as plain rules.

#include "videogrid/GridMenuRules.h"
#include "videogrid/PlaybackBarRules.h"

#include <QtTest>

using Look = GridMenuRules::LiveMenuLook;
using Facts = GridMenuRules::LiveMenuFacts;
using PlaybackBarRules::Button;
using PlaybackBarRules::Request;
using PlaybackBarRules::State;

// Lets these types travel through addColumn() and QFETCH. The macro has to stand at global scope,
// outside the unnamed namespace, and ahead of the first use of the type as a column.
Q_DECLARE_METATYPE(Facts)
Q_DECLARE_METATYPE(Button)
Q_DECLARE_METATYPE(Request)
Q_DECLARE_METATYPE(State)

namespace {

// Enabled entries as a string of their initials, in menu order, for readable rows.
QString enabledEntries(const Look &look)
{
    // The letters are matched by position, so they must follow the order of the LiveEntry values,
    // one letter for each entry. An entry inserted in the enum needs its letter at the same place,
    // or later letters name the wrong entries. With the first and last entry enabled the result is
    // "AS".
    static const char names[] = "ACWPRIFMTS";  // All, Current, sWitch, caPture, Record, Instant, platForm, aMplify, Talk, Screen
    QString out;
    for (int i = 0; i < GridMenuRules::LiveEntryCount; ++i)
        if (look[i].enabled)
            out += QLatin1Char(names[i]);
    return out;
}

// The common starting point of the rows: the bar's window plays the main stream and the other
// facts keep their defaults. Rows then change single facts, so a difference from the "playing" row
// can be put down to them.
Facts playing()
{
    Facts facts;
    facts.anyWindowPlaying = true;
    facts.barPlaying = true;
    facts.libraryStream = 0;
    return facts;
}

}  // namespace

// The rules are plain functions, so no window or library is needed. The menu updates take the
// previous look and the present facts and return the next look, which is why several tests chain
// two updates: what an update leaves alone can be seen only against an earlier look. press() works
// alike, turning a state and a button into a request, a new state and a flag for resetting the
// rate.
class GridPageRulesTest : public QObject
{
    Q_OBJECT
private slots:
    void liveMenu_data();
    void liveMenu();
    void liveMenuKeepsTextsOfUnnamedEntries();
    void switchStreamText_data();
    void switchStreamText();
    void bindMenu_data();
    void bindMenu();
    void playbackPress_data();
    void playbackPress();
    void rateLabel_data();
    void rateLabel();
    void aspectTexts();
};

void GridPageRulesTest::liveMenu_data()
{
    QTest::addColumn<Facts>("facts");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("playback");
    QTest::addColumn<QString>("platform");
    // Holds the entry's text, where the neighbouring columns hold icon paths. The text ends in a
    // space, and the comparison is exact, so the space belongs to the expected value.
    QTest::addColumn<QString>("amplification");
    QTest::addColumn<QString>("talkback");

    // With default facts nothing but the full-screen entry can be used.
    Facts idle;
    QTest::newRow("nothing playing") << idle << "S" << ":/contextMenu/record" << ":/contextMenu/playback"
                                     << ":/contextMenu/cloud" << "Open Electronic Amplification "
                                     << ":/contextMenu/talkback";
    Facts other = idle;
    // Adds StopAll alone, as the remaining entries depend on the window under the bar.
    other.anyWindowPlaying = true;
    QTest::newRow("another window playing") << other << "AS" << ":/contextMenu/record" << ":/contextMenu/playback"
                                            << ":/contextMenu/cloud" << "Open Electronic Amplification "
                                            << ":/contextMenu/talkback";
    QTest::newRow("playing") << playing() << "ACWPRIFMTS" << ":/contextMenu/record" << ":/contextMenu/playback"
                             << ":/contextMenu/cloud" << "Open Electronic Amplification "
                             << ":/contextMenu/talkback";
    // Instant playback outranks the other modes. Recording, PTZ and magnifying are all set here,
    // yet their icons and text are expected in the off state, and just StopAll, instant playback,
    // talkback and full screen remain enabled.
    Facts instant = playing();
    instant.instantPlayback = true;
    instant.channelRecording = true;
    instant.ptzMode = true;
    instant.magnifyMode = true;
    QTest::newRow("instant playback") << instant << "AITS" << ":/contextMenu/record"
                                      << ":/contextMenu/playback_select" << ":/contextMenu/cloud"
                                      << "Open Electronic Amplification " << ":/contextMenu/talkback";
    // The mode changes the icon, not what is enabled; the recording and talking rows below follow
    // the same pattern.
    Facts ptz = playing();
    ptz.ptzMode = true;
    QTest::newRow("PTZ") << ptz << "ACWPRIFMTS" << ":/contextMenu/record" << ":/contextMenu/playback"
                         << ":/contextMenu/cloud_select" << "Open Electronic Amplification "
                         << ":/contextMenu/talkback";
    // Magnifying shows in the text, which turns from "Open" to "Close", and leaves the icons as
    // they are.
    Facts magnify = playing();
    magnify.magnifyMode = true;
    QTest::newRow("magnify") << magnify << "ACWPRIFMTS" << ":/contextMenu/record" << ":/contextMenu/playback"
                             << ":/contextMenu/cloud" << "Close Electronic Amplification "
                             << ":/contextMenu/talkback";
    Facts recording = playing();
    recording.channelRecording = true;
    QTest::newRow("recording") << recording << "ACWPRIFMTS" << ":/contextMenu/record_select"
                               << ":/contextMenu/playback" << ":/contextMenu/cloud"
                               << "Open Electronic Amplification " << ":/contextMenu/talkback";
    Facts talking = playing();
    talking.channelTalking = true;
    QTest::newRow("talking") << talking << "ACWPRIFMTS" << ":/contextMenu/record" << ":/contextMenu/playback"
                             << ":/contextMenu/cloud" << "Open Electronic Amplification "
                             << ":/contextMenu/talkback_select";
}

void GridPageRulesTest::liveMenu()
{
    QFETCH(Facts, facts);
    // Start from a look left by a recording, talking PTZ window: icons must be set back.
    Facts before = playing();
    before.channelRecording = before.channelTalking = before.ptzMode = true;
    // The inner update produces the stale look and the outer one applies the row's facts. In
    // "nothing playing" the record icon thus goes from record_select back to record, which a test
    // starting from the initial look could not tell from an icon never touched.
    const Look look =
        GridMenuRules::updateLiveMenu(GridMenuRules::updateLiveMenu(GridMenuRules::initialLiveMenu(), before), facts);

    QTEST(enabledEntries(look), "enabled");
    QTEST(look[GridMenuRules::Record].icon, "record");
    QTEST(look[GridMenuRules::InstantPlayback].icon, "playback");
    QTEST(look[GridMenuRules::Platform].icon, "platform");
    QTEST(look[GridMenuRules::Talkback].icon, "talkback");
    // While the bar's window is idle the text is not checked, so the value in the first two rows
    // has no effect.
    if (facts.barPlaying)
        QTEST(look[GridMenuRules::Amplification].text, "amplification");
}

// Shows which parts of an entry survive when playing stops. The record text stays at its last
// value although its icon is set back, while the full-screen text follows its fact even with
// nothing playing.
void GridPageRulesTest::liveMenuKeepsTextsOfUnnamedEntries()
{
    Facts recording = playing();
    recording.channelRecording = true;
    recording.fullScreen = true;
    const Look shown = GridMenuRules::updateLiveMenu(GridMenuRules::initialLiveMenu(), recording);
    QCOMPARE(shown[GridMenuRules::Record].text, QStringLiteral("Close Record"));
    QCOMPARE(shown[GridMenuRules::FullScreen].text, QStringLiteral("Quit Fullscreen"));

    // Default facts: nothing plays and full screen is off.
    const Look stopped = GridMenuRules::updateLiveMenu(shown, Facts());
    QCOMPARE(stopped[GridMenuRules::Record].text, QStringLiteral("Close Record"));
    QCOMPARE(stopped[GridMenuRules::Record].icon, QStringLiteral(":/contextMenu/record"));
    QCOMPARE(stopped[GridMenuRules::FullScreen].text, QStringLiteral("Fullscreen"));
}

void GridPageRulesTest::switchStreamText_data()
{
    QTest::addColumn<int>("libraryStream");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing open") << int(GridMenuRules::NoLibraryStream) << "Switch to Sub Stream";
    QTest::newRow("main") << 0 << "Switch to Sub Stream";
    QTest::newRow("sub") << 1 << "Switch to Main Stream";
    // 7 is neither main nor sub, so the second update leaves the text that the first one set for
    // the main stream.
    QTest::newRow("unknown keeps the last text") << 7 << "Switch to Sub Stream";
}

void GridPageRulesTest::switchStreamText()
{
    QFETCH(int, libraryStream);
    // Gives the entry a known text first; the row's own stream is applied on top of it.
    Facts main = playing();
    Facts facts = playing();
    facts.libraryStream = libraryStream;
    const Look look =
        GridMenuRules::updateLiveMenu(GridMenuRules::updateLiveMenu(GridMenuRules::initialLiveMenu(), main), facts);
    QTEST(look[GridMenuRules::SwitchStream].text, "text");
}

// Playing and bound differ in the last two rows, so an entry enabled by the wrong one of the two
// facts would be caught.
void GridPageRulesTest::bindMenu_data()
{
    QTest::addColumn<bool>("barPlaying");
    QTest::addColumn<bool>("barBound");
    QTest::addColumn<int>("storedStream");
    QTest::addColumn<QString>("streamText");
    QTest::newRow("main stream") << true << true << 0 << "Change to Sub Stream";
    QTest::newRow("sub stream") << true << false << 1 << "Change to Main Stream";
    // Stream 2 matches neither text, so the initial "Change Stream" remains.
    QTest::newRow("other stream keeps the text") << false << true << 2 << "Change Stream";
}

void GridPageRulesTest::bindMenu()
{
    QFETCH(bool, barPlaying);
    QFETCH(bool, barBound);
    QFETCH(int, storedStream);
    GridMenuRules::BindMenuFacts facts;
    facts.barPlaying = barPlaying;
    facts.barBound = barBound;
    // Fixed for all rows, so cancelling all binds is enabled throughout. Closing all videos stays
    // disabled even where the bar's window plays: it doesn't go by that fact.
    facts.anyWindowBound = true;
    facts.storedStream = storedStream;
    const auto look = GridMenuRules::updateBindMenu(GridMenuRules::initialBindMenu(), facts);
    QTEST(look[GridMenuRules::ChangeStream].text, "streamText");
    QCOMPARE(look[GridMenuRules::ChangeStream].enabled, barPlaying);
    QCOMPARE(look[GridMenuRules::CloseVideo].enabled, barPlaying);
    QCOMPARE(look[GridMenuRules::CancelBind].enabled, barBound);
    QVERIFY(look[GridMenuRules::CancelAllBind].enabled);
    QVERIFY(!look[GridMenuRules::CloseAllVideo].enabled);
}

void GridPageRulesTest::playbackPress_data()
{
    QTest::addColumn<State>("before");
    QTest::addColumn<Button>("button");
    QTest::addColumn<Request>("request");
    QTest::addColumn<State>("after");

    const State stopped;
    // The flags in order are playing, paused, fast forward, and a last one for a state that has
    // been reported. A default State has all four off.
    const State playingState{true, false, false, false};
    const State paused{false, true, false, false};
    const State stepping{false, false, true, false};
    const State knownStopped{false, false, false, true};

    QTest::newRow("play while stopped") << stopped << Button::Play << Request::StartPlayback << playingState;
    // Resuming sends the same request as pausing; the state before the press tells the two apart.
    QTest::newRow("play after pause resumes") << paused << Button::Play << Request::PausePlayback << playingState;
    // Leaving fast forward takes a request of its own, not a new start.
    QTest::newRow("play after fast forward") << stepping << Button::Play << Request::PlaybackNormal << playingState;
    // With the last flag set, the request still goes out but the state is left as it was, so it
    // does not turn to playing by the press alone.
    QTest::newRow("play with a reported state keeps it")
        << knownStopped << Button::Play << Request::StartPlayback << knownStopped;
    // Pausing also clears the reported flag: {true, false, false, true} becomes {false, true,
    // false, false}.
    QTest::newRow("pause") << State{true, false, false, true} << Button::Pause << Request::PausePlayback << paused;
    QTest::newRow("fast forward") << playingState << Button::FastForward << Request::PrevPlayback << stepping;
    // Starts with all flags set to show that stopping clears every one of them.
    QTest::newRow("stop") << State{true, true, true, true} << Button::Stop << Request::StopPlayback << stopped;
    // Speed buttons send something only during playing. Stopped or paused they give no request,
    // and in no case do they change the state.
    QTest::newRow("speed up while stopped") << stopped << Button::SpeedUp << Request::None << stopped;
    QTest::newRow("speed down while paused") << paused << Button::SpeedDown << Request::None << paused;
    QTest::newRow("speed up while playing") << playingState << Button::SpeedUp << Request::SpeedAdd << playingState;
    QTest::newRow("synchro play") << stopped << Button::SynchroPlay << Request::SynchroPlayback << playingState;
}

void GridPageRulesTest::playbackPress()
{
    QFETCH(State, before);
    QFETCH(Button, button);
    const PlaybackBarRules::Press result = PlaybackBarRules::press(before, button);
    QTEST(result.request, "request");
    QTEST(result.state, "after");
    // Worked out from the button instead of a column, so each row also checks that just Stop and
    // FastForward reset the rate.
    QCOMPARE(result.resetRate, button == Button::Stop || button == Button::FastForward);
}

void GridPageRulesTest::rateLabel_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("label");
    // Four slow rates map to -4 to -1 and four fast ones to 1 to 4, so 12 gives -1 and 50 gives 1.
    // Whatever is not in that list, such as 25, 7 or a negative rate, gives 0.
    const QList<QPair<int, int>> rows{{1, -4}, {3, -3}, {6, -2}, {12, -1}, {50, 1}, {75, 2},
                                      {100, 3}, {125, 4}, {25, 0}, {7, 0}, {0, 0}, {-1, 0}, {200, 0}};
    for (const auto &row : rows)
        QTest::addRow("rate %d", row.first) << row.first << row.second;
}

void GridPageRulesTest::rateLabel()
{
    QFETCH(int, rate);
    QTEST(PlaybackBarRules::rateLabelValue(rate), "label");
}

void GridPageRulesTest::aspectTexts()
{
    // Turning an index into its text and back must return the same index for 0 to 3.
    for (int index = 0; index < 4; ++index)
        QCOMPARE(PlaybackBarRules::aspectIndex(PlaybackBarRules::aspectText(index)), index);
    // The text has a padded zero, and the lookup works on exact texts. Index 4 is past the end and
    // gives an empty text; an unknown text gives -1.
    QCOMPARE(PlaybackBarRules::aspectText(2), QStringLiteral("16:09"));
    QCOMPARE(PlaybackBarRules::aspectText(4), QString());
    QCOMPARE(PlaybackBarRules::aspectIndex(QStringLiteral("16:10")), -1);
}

QTEST_MAIN(GridPageRulesTest)
#include "tst_grid_page_rules.moc"
