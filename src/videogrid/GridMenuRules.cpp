/*
 * Works out the text, icon and enabled state of the entries in the grid's two right-click menus.
 * Each menu starts from an initial look; an update then takes the last look by value, overwrites
 * what the facts decide and returns the result. Nothing is stored here, so the caller has to keep
 * the returned look and hand it in at the next opening. Entries are addressed by their enum value,
 * which is also their position in the array.
 */
#include "videogrid/GridMenuRules.h"

namespace {

// Leaves enabled as it was, so callers set that separately. The icon comes first here, while a
// braced MenuEntryLook takes the text first; both are QString, so a swap would compile unnoticed.
void setLook(MenuEntryLook &entry, const QString &icon, const QString &text)
{
    entry.icon = icon;
    entry.text = text;
}

}  // namespace

// Fills every entry, because updateLiveMenu() does not set all texts: those of StopAll,
// StopCurrent and Capture come from here alone.
GridMenuRules::LiveMenuLook GridMenuRules::initialLiveMenu()
{
    LiveMenuLook look;
    look[StopAll] = {tr("Stop All Play"), QStringLiteral(":/contextMenu/stopall"), true};
    look[StopCurrent] = {tr("Stop Current Play"), QStringLiteral(":/contextMenu/stopcur"), true};
    look[SwitchStream] = {tr("Switch to Main Stream"), QStringLiteral(":/contextMenu/switch"), true};
    look[Capture] = {tr("Capture"), QStringLiteral(":/contextMenu/capture"), true};
    look[Record] = {tr("Record"), QStringLiteral(":/contextMenu/record"), true};
    look[InstantPlayback] = {tr("Instant Playback"), QStringLiteral(":/contextMenu/playback"), true};
    look[Platform] = {tr("Open Platform "), QStringLiteral(":/contextMenu/cloud"), true};
    look[Amplification] = {tr("Open Electronic Amplification "), QStringLiteral(":/contextMenu/electronic"), true};
    look[Talkback] = {tr("Open Talkback"), QStringLiteral(":/contextMenu/talkback"), true};
    look[FullScreen] = {tr("Full Screen"), QStringLiteral(":/contextMenu/fullscreen"), true};
    return look;
}

GridMenuRules::LiveMenuLook GridMenuRules::updateLiveMenu(LiveMenuLook look, const LiveMenuFacts &facts)
{
    look[StopAll].enabled = facts.anyWindowPlaying;
    look[StopAll].icon = QStringLiteral(":/contextMenu/stopall");

    // Talkback is settled before instant playback and live video part ways, so it stays usable in
    // both.
    if (facts.barPlaying) {
        look[StopCurrent].icon = QStringLiteral(":/contextMenu/stopcur");
        look[Talkback].enabled = true;
        if (facts.channelTalking)
            setLook(look[Talkback], QStringLiteral(":/contextMenu/talkback_select"), tr("Close Talkback"));
        else
            setLook(look[Talkback], QStringLiteral(":/contextMenu/talkback"), tr("Open Talkback"));

        if (facts.instantPlayback) {
            setLook(look[InstantPlayback], QStringLiteral(":/contextMenu/playback_select"), tr("Close Playback"));
            look[Record].icon = QStringLiteral(":/contextMenu/record");
            look[Platform].icon = QStringLiteral(":/contextMenu/cloud");
            setLook(look[Amplification], QStringLiteral(":/contextMenu/electronic"),
                    tr("Open Electronic Amplification "));
            // During an instant playback the window offers only talkback and the way out of the
            // playback.
            for (LiveEntry entry : {StopCurrent, SwitchStream, Capture, Record, Platform, Amplification})
                look[entry].enabled = false;
            look[InstantPlayback].enabled = true;
        } else {
            // The look passed in may still carry the disabled state of an earlier opening, so
            // these entries are enabled again explicitly.
            for (LiveEntry entry :
                 {StopCurrent, SwitchStream, Capture, Record, Platform, Amplification, InstantPlayback})
                look[entry].enabled = true;
            setLook(look[InstantPlayback], QStringLiteral(":/contextMenu/playback"), tr("Open Playback"));
            if (facts.channelRecording)
                setLook(look[Record], QStringLiteral(":/contextMenu/record_select"), tr("Close Record"));
            else
                setLook(look[Record], QStringLiteral(":/contextMenu/record"), tr("Open Record"));
            // Replaces the whole entry, enabled included. The other two cases need it disabled and
            // therefore reset only its icon.
            look[Platform] = platformEntry(facts.ptzMode);
            setLook(look[Amplification], QStringLiteral(":/contextMenu/electronic"),
                    facts.magnifyMode ? tr("Close Electronic Amplification ")
                                      : tr("Open Electronic Amplification "));
            // The text names the stream to switch to, not the one shown: stream 1 offers the main
            // stream, 0 or no report the sub stream. Another number keeps the last text.
            if (facts.libraryStream == NoLibraryStream || facts.libraryStream == 0)
                look[SwitchStream].text = tr("Switch to Sub Stream");
            else if (facts.libraryStream == 1)
                look[SwitchStream].text = tr("Switch to Main Stream");
        }
    } else {
        // With nothing playing, only StopAll and FullScreen can be usable; they depend on the
        // whole grid and are set outside this branch.
        for (LiveEntry entry :
             {StopCurrent, SwitchStream, Capture, Record, Platform, Amplification, InstantPlayback, Talkback})
            look[entry].enabled = false;
        look[InstantPlayback].icon = QStringLiteral(":/contextMenu/playback");
        look[Record].icon = QStringLiteral(":/contextMenu/record");
        look[Talkback].icon = QStringLiteral(":/contextMenu/talkback");
        look[Platform].icon = QStringLiteral(":/contextMenu/cloud");
        look[StopCurrent].icon = QStringLiteral(":/contextMenu/stopcur");
    }

    if (facts.fullScreen)
        setLook(look[FullScreen], QStringLiteral(":/contextMenu/quitfullscreen"), tr("Quit Fullscreen"));
    else
        setLook(look[FullScreen], QStringLiteral(":/contextMenu/fullscreen"), tr("Fullscreen"));
    return look;
}

MenuEntryLook GridMenuRules::platformEntry(bool ptzOn)
{
    if (ptzOn)
        return {tr("Close Platform"), QStringLiteral(":/contextMenu/cloud_select"), true};
    return {tr("Open Platform"), QStringLiteral(":/contextMenu/cloud"), true};
}

// The icons are empty and stay so, since updateBindMenu() changes only texts and enabled states.
GridMenuRules::BindMenuLook GridMenuRules::initialBindMenu()
{
    BindMenuLook look;
    look[CloseVideo] = {tr("Close Vedio"), QString(), true};
    look[CloseAllVideo] = {tr("Close All Vedio"), QString(), true};
    look[CancelBind] = {tr("Cancel Bind"), QString(), true};
    look[CancelAllBind] = {tr("Cancel All Bind"), QString(), true};
    look[ChangeStream] = {tr("Change Stream"), QString(), true};
    return look;
}

// Binding and playing are judged apart: a window that is bound but not playing can cancel its
// binding, yet has no video to close.
GridMenuRules::BindMenuLook GridMenuRules::updateBindMenu(BindMenuLook look, const BindMenuFacts &facts)
{
    look[CloseAllVideo].enabled = facts.anyWindowPlaying;
    look[CancelAllBind].enabled = facts.anyWindowBound;
    look[CancelBind].enabled = facts.barBound;
    look[CloseVideo].enabled = facts.barPlaying;
    look[ChangeStream].enabled = facts.barPlaying;
    // Set even while the entry is disabled. Stored stream 0 offers the sub stream, 1 the main
    // stream, and another value keeps the last text.
    if (facts.storedStream == 0)
        look[ChangeStream].text = tr("Change to Sub Stream");
    else if (facts.storedStream == 1)
        look[ChangeStream].text = tr("Change to Main Stream");
    return look;
}
