// The grid's right-click menus, what leaving the grid hides, and the view-plan
// binding: the bind menu's slots, handing bindings to the editor and back, and
// saving the live grid as a new view plan.

#include "videogrid/RealTimeScreen.h"

#include "core/CCommon.h"
#include "db/PlanViewDatabase.h"
#include "videogrid/GridContextMenus.h"
#include "videogrid/LiveMediaCommands.h"
#include "videogrid/PtzArrowPad.h"
#include "videogrid/VideoGridLogging.h"
#include "videogrid/VolumeSlider.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QLabel>
#include <QMenu>

// Creates the two right-click menus on first use and routes their entries to the grid's slots,
// whose effects fall on the bar window or on the whole grid. Before a menu is shown, the state of
// the windows is gathered into a facts structure, from which GridMenuRules works out the look to
// apply. Bindings live in the windows themselves as stream lists, so they are copied in and out
// window by window under the window index. Saving a plan records what is playing at that moment,
// not what is bound.
GridContextMenus &RealTimeScreen::contextMenus()
{
    if (!m_menus) {
        m_menus = new GridContextMenus(this);
        connect(m_menus, &GridContextMenus::liveTriggered, this,
                [this](GridMenuRules::LiveEntry entry) { liveMenuTriggered(entry); });
        connect(m_menus, &GridContextMenus::bindTriggered, this,
                [this](GridMenuRules::BindEntry entry) { bindMenuTriggered(entry); });
    }
    return *m_menus;
}

void RealTimeScreen::liveMenuTriggered(int entry)
{
    switch (entry) {
    case GridMenuRules::StopAll: closeAllVideoSlot(); break;
    case GridMenuRules::StopCurrent: stopCurVideoSlot(); break;
    case GridMenuRules::SwitchStream: switchStreamSlot(); break;
    case GridMenuRules::Capture: captureSlot(); break;
    case GridMenuRules::Record: recordSlot(); break;
    case GridMenuRules::InstantPlayback: playbackSlot(); break;
    case GridMenuRules::Platform: cloudSlot(); break;
    case GridMenuRules::Amplification: ditigalSlot(); break;
    case GridMenuRules::Talkback: talkbackSlot(); break;
    case GridMenuRules::FullScreen: fullScreenSlot(); break;
    default: break;
    }
}

void RealTimeScreen::bindMenuTriggered(int entry)
{
    switch (entry) {
    case GridMenuRules::CloseVideo: stopCurVideoSlot(); break;
    case GridMenuRules::CloseAllVideo: closeAllVideoSlot(); break;
    case GridMenuRules::CancelBind: cancelCurWndBind(); break;
    case GridMenuRules::CancelAllBind: cancelAllWndBin(); break;
    case GridMenuRules::ChangeStream: switchStreamSlot(); break;
    default: break;
    }
}

// Two steps: the channel state tells whether the library has live or playback video at all, and
// only then is the surface asked for its stream. Live wins when both run. With neither, the result
// is NoLibraryStream, which is also the starting value of the second query.
int RealTimeScreen::libraryStreamOf(SingleScreen *window) const
{
    const PLAYDATA play = window->playData();
    CCommon *bridge = CCommon::Instance();
    int live = 0, playback = 0, recording = 0, talking = 0;
    bridge->getChannelPlayState(play.deviceId, play.waynum, play.stream, &live, &playback, &recording, &talking);
    if (live != 1 && playback != 1)
        return GridMenuRules::NoLibraryStream;
    int playing = 0, paused = 0, step = 0, speed = 0, sound = 0, stream = GridMenuRules::NoLibraryStream;
    bridge->getPlayState(live == 1 ? 0 : 1, play.hwnd, &playing, &paused, &step, &speed, &sound, &stream);
    return stream;
}

QMenu *RealTimeScreen::prepareContextMenu()
{
    GridContextMenus &menus = contextMenus();
    SingleScreen *bar = barWindow();

    // In bind mode only the windows of the current split count. A playback grid takes the live
    // branch below even when bind mode is on.
    if (m_bindMode && !isPlaybackGrid()) {
        GridMenuRules::BindMenuFacts facts;
        for (SingleScreen *window : m_windows.mid(0, m_split)) {
            facts.anyWindowPlaying = facts.anyWindowPlaying || window->isPlaying();
            facts.anyWindowBound = facts.anyWindowBound || window->hasStreams();
        }
        if (bar) {
            facts.barBound = bar->hasStreams();
            facts.barPlaying = bar->isPlaying();
            facts.storedStream = bar->playData().stream;
        } else {
            facts.storedStream = -1;
        }
        QMenu *menu = menus.bindMenu(m_bindMenuFont);
        // The new look is worked out from the look in force plus the facts, so it has to be
        // applied on each opening for the next one to start from the right state.
        menus.applyBindLook(GridMenuRules::updateBindMenu(menus.bindLook(), facts));
        return menu;
    }

    GridMenuRules::LiveMenuFacts facts;
    // Here every window counts, also those beyond the current split, unlike in the bind branch
    // above.
    for (SingleScreen *window : qAsConst(m_windows))
        facts.anyWindowPlaying = facts.anyWindowPlaying || window->isPlaying();
    // When the bar window is absent or not playing, the facts about it keep their defaults.
    if (bar && bar->isPlaying()) {
        const PLAYDATA play = bar->playData();
        int live = 0, playback = 0, recording = 0, talking = 0;
        CCommon::Instance()->getChannelPlayState(play.deviceId, play.waynum, play.stream, &live, &playback,
                                                 &recording, &talking);
        facts.barPlaying = true;
        facts.channelTalking = talking == 1;
        facts.channelRecording = recording == 1;
        facts.instantPlayback = bar->isPlayback();
        facts.ptzMode = bar->isPtzOn();
        facts.magnifyMode = bar->isMagnifying();
        facts.libraryStream = libraryStreamOf(bar);
    }
    facts.fullScreen = m_fullScreen;
    QMenu *menu = menus.liveMenu(m_liveMenuFont);
    menus.applyLiveLook(GridMenuRules::updateLiveMenu(menus.liveLook(), facts));
    // On a playback grid the look is still brought up to date, but null is returned, so
    // contextMenuEvent shows nothing.
    return isPlaybackGrid() ? nullptr : menu;
}

void RealTimeScreen::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_contextMenuEnabled)
        return;
    QWidget::contextMenuEvent(event);
    if (QMenu *menu = prepareContextMenu()) {
        // exec returns only once the menu has closed; the chosen entry reaches its slot through
        // the connections made in contextMenus.
        menu->exec(QCursor::pos());
        event->accept();
    }
}

void RealTimeScreen::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (m_fluxLabel->isVisible())
        m_fluxLabel->hide();
    hideCloseAndMaxButtonSlot();
    m_arrows->hideArrows();
    // The slider can be null, so it is tested before use.
    if (VolumeSlider *slider = m_media->volumeSlider())
        slider->hide();
}

void RealTimeScreen::cloudSlot()
{
    const bool ptzOn = m_arrows->toggleFromMenu();
    contextMenus().applyPlatformLook(ptzOn);
}

// ---- View-plan binding

void RealTimeScreen::cancelCurWndBind()
{
    SingleScreen *bar = barWindow();
    if (!bar)
        return;
    // The stream is stopped before the binding is dropped, and the listeners hear of it last, when
    // both are gone.
    stopWndStreams(bar->wndIndex());
    bar->clearStreams();
    emit cancelBindSignal(bar->wndIndex());
}

void RealTimeScreen::cancelAllWndBin()
{
    for (SingleScreen *window : qAsConst(m_windows)) {
        stopWndStreams(window->wndIndex());
        window->clearStreams();
    }
    // Index 0 stands for the whole grid here, as windows are numbered from 1.
    emit cancelBindSignal(0);
}

// Drops bindings and open states only: no stream is stopped and no signal goes out, in contrast to
// cancelAllWndBin.
void RealTimeScreen::clearAllBind()
{
    for (SingleScreen *window : qAsConst(m_windows)) {
        window->clearStreams();
        window->windowState().clearOpenState();
    }
}

void RealTimeScreen::getBindData(QMap<int, QList<PLAYDATA>> &map)
{
    for (SingleScreen *window : m_windows.mid(0, m_split)) {
        QList<PLAYDATA> streams;
        window->getStreams(streams);
        // Appends to what the caller's map already holds. A window without bindings still gets an
        // entry, with an empty list if the key is new.
        map[window->wndIndex()].append(streams);
    }
}

void RealTimeScreen::setBindData(const QMap<int, QList<PLAYDATA>> &map)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        SingleScreen *window = singleScreen(it.key());
        // A binding for a window the grid does not have is skipped, and the rest are still set.
        if (!window || window->wndIndex() != it.key())
            continue;
        QList<PLAYDATA> streams = it.value();
        // The surface handle in the incoming data is replaced by this window's own, because
        // library calls and their replies find the window by that handle.
        for (PLAYDATA &play : streams)
            play.hwnd = window->videoHwnd();
        // The new list replaces the old one; without the clearing, setting bindings twice would
        // add to them.
        window->clearStreams();
        window->addStreams(streams);
    }
}

// Returns false and emits nothing when the store refuses the plan, so no listener hears of a plan
// that is not in the database.
bool RealTimeScreen::addNewPlanView(const QString &name)
{
    CCommon *bridge = CCommon::Instance();
    PLANVIEW plan;
    plan.id = 0;
    // The next free number is one above the highest: with 7 as the maximum, the new plan gets 8,
    // and each binding below carries the same 8.
    plan.planviewId = bridge->getMaxPlanViewId() + 1;
    plan.name = name;
    plan.wndNum = m_split;
    plan.switch_ = 0;
    plan.demo = QString();

    QList<CHANNELBIND> binds;
    for (SingleScreen *window : m_windows.mid(0, m_split)) {
        // A window that is not playing gets no binding, so a plan of 9 windows may hold fewer than
        // 9 bindings, or none.
        if (!window->isPlaying())
            continue;
        const PLAYDATA play = window->playData();
        CHANNELBIND bind;
        bind.wndIndex = play.wndIndex;
        bind.deviceId = play.deviceId.toInt();
        bind.planViewId = plan.planviewId;
        bind.channelId = play.channelId;
        bind.waynum = play.waynum;
        bind.frameType = play.stream;
        bind.playTime = 20;
        binds.append(bind);
    }

    // Plan and bindings go in whole before the model hears of the plan.
    PlanViewDatabase store;
    store.connectSqlite();
    const bool stored = store.addPlanViewWithBinds(plan, binds);
    // Disconnected before the result is looked at, so that the failure path closes the database
    // too.
    store.disconnectSqlite();
    if (!stored) {
        qCWarning(lcVideoGrid) << "view plan" << name << "could not be stored";
        return false;
    }
    bridge->addPlanView(plan);
    emit addNewViewSuccess(plan.planviewId);
    emit bridge->addNewViewSuccess(plan.planviewId);
    return true;
}
