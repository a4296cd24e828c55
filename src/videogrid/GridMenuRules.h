#pragma once
// How the grid's right-click menus look when they open, without widgets: each
// entry's text, icon and enabled state follow from the facts about the window
// under the pointer. Entries not named by a case keep their previous look, so
// each update takes the look of the last opening.

#include <QCoreApplication>
#include <QString>

#include <array>

struct MenuEntryLook
{
    QString text;
    QString icon;
    bool enabled = true;

    bool operator==(const MenuEntryLook &other) const
    {
        return text == other.text && icon == other.icon && enabled == other.enabled;
    }
};

class GridMenuRules
{
    Q_DECLARE_TR_FUNCTIONS(GridMenuRules)

public:
    enum LiveEntry {
        StopAll,
        StopCurrent,
        SwitchStream,
        Capture,
        Record,
        InstantPlayback,
        Platform,
        Amplification,
        Talkback,
        FullScreen,
        LiveEntryCount
    };
    using LiveMenuLook = std::array<MenuEntryLook, LiveEntryCount>;

    // The stream the library reports for the window's open video: none when
    // neither live video nor a playback of the channel is open.
    static constexpr int NoLibraryStream = -1;

    struct LiveMenuFacts
    {
        bool anyWindowPlaying = false;
        bool barPlaying = false;
        bool instantPlayback = false;
        bool channelRecording = false;
        bool channelTalking = false;
        bool ptzMode = false;
        bool magnifyMode = false;
        int libraryStream = NoLibraryStream;
        bool fullScreen = false;
    };

    static LiveMenuLook initialLiveMenu();
    static LiveMenuLook updateLiveMenu(LiveMenuLook look, const LiveMenuFacts &facts);

    enum BindEntry { CloseVideo, CloseAllVideo, CancelBind, CancelAllBind, ChangeStream, BindEntryCount };
    using BindMenuLook = std::array<MenuEntryLook, BindEntryCount>;

    struct BindMenuFacts
    {
        bool anyWindowPlaying = false;  // among the first split windows
        bool anyWindowBound = false;    // among the first split windows
        bool barBound = false;
        bool barPlaying = false;
        int storedStream = 0;
    };

    static BindMenuLook initialBindMenu();
    static BindMenuLook updateBindMenu(BindMenuLook look, const BindMenuFacts &facts);

    // The platform entry after the menu switched PTZ mode on or off.
    static MenuEntryLook platformEntry(bool ptzOn);
};
