/*
 * Lays eight arrow buttons over a grid window and turns their presses into camera movements
 * through the bridge. The toggles for PTZ and for rectangle zoom keep the window's mode, the tool
 * bar's button and the window's part in the tour in step. placeAround moves the arrows and starts
 * a delay, after which showArrows brings them up; hideArrows also cancels that delay. What a press
 * started is kept per direction, so that its release can stop the same movement.
 */
#include "videogrid/PtzArrowPad.h"

#include "core/CCommon.h"
#include "videogrid/GridContext.h"
#include "videogrid/SingleCtrlBar.h"
#include "videogrid/SingleScreen.h"
#include "videogrid/VideoGridLogging.h"
#include "widgets/IrRegularButton.h"

namespace {

// Indexed by direction - 1, as are the arrows and the movements, so the order must follow the
// direction values from Up to RightDown.
const char *const kPictureNames[8] = {"u", "d", "l", "r", "lu", "ld", "ru", "rd"};

// The window's rectangle in the grid's coordinates, where the arrows live.
QRect rectInGrid(SingleScreen *window, QWidget *grid)
{
    // geometry() is relative to the parent, so it is already right for a direct child of the grid.
    // A window nested deeper needs mapTo, which requires the grid to be an ancestor; one outside
    // the grid falls back to its own geometry.
    if (window->parentWidget() == grid || !grid->isAncestorOf(window))
        return window->geometry();
    return QRect(window->mapTo(grid, QPoint(0, 0)), window->size());
}

} // namespace

PtzArrowPad::PtzArrowPad(GridContext &grid, QObject *parent) : QObject(parent), m_grid(grid)
{
    for (int direction = Up; direction <= RightDown; ++direction) {
        // The grid widget is the parent and deletes the arrows, which is why the destructor has
        // nothing to do.
        auto *arrow = new IrRegularButton(grid.gridWidget());
        const QString picture = QStringLiteral(":/singleScreen/%1").arg(QLatin1String(kPictureNames[direction - 1]));
        const QString hover = picture + QStringLiteral("-hover");
        arrow->setImageNames(picture, hover, hover);
        // With a native window of its own, an arrow can be stacked above a native video surface.
        arrow->setAttribute(Qt::WA_NativeWindow);
        arrow->setAccessibleName(directionName(direction));
        arrow->setToolTip(directionName(direction));
        arrow->hide();
        connect(arrow, &IrRegularButton::mouseClicked, this,
                [this, direction](int state) { directionPressed(direction, state); });
        m_arrows[direction - 1] = arrow;
    }
    m_showTimer.setSingleShot(true);
    m_showTimer.setInterval(kShowDelayMs);
    connect(&m_showTimer, &QTimer::timeout, this, &PtzArrowPad::showArrows);
}

PtzArrowPad::~PtzArrowPad() = default;

QString PtzArrowPad::directionName(int direction)
{
    switch (direction) {
    case Up:
        return tr("Up");
    case Down:
        return tr("Down");
    case Left:
        return tr("Left");
    case Right:
        return tr("Right");
    case LeftUp:
        return tr("Left Up");
    case LeftDown:
        return tr("Left Down");
    case RightUp:
        return tr("Right Up");
    case RightDown:
        return tr("Right Down");
    default:
        return QString();
    }
}

IrRegularButton *PtzArrowPad::arrow(int direction) const
{
    return direction >= Up && direction <= RightDown ? m_arrows[direction - 1] : nullptr;
}

QPoint PtzArrowPad::arrowPosition(int direction, const QRect &window)
{
    // Gives the arrow's top left corner in the coordinates of the rectangle passed in. For a
    // window at (100, 50) of 400 by 300, Right gives (477, 185) and Down gives (300, 295). An
    // unknown direction gives (0, 0).
    const int x = window.x(), y = window.y(), w = window.width(), h = window.height();
    switch (direction) {
    case Up:
        return {x + w / 2, y + 20};
    case Down:
        return {x + w / 2, y + h - 55};
    case Left:
        return {x + 1, y + (h - 30) / 2};
    case Right:
        return {x + w - 23, y + (h - 30) / 2};
    case LeftUp:
        return {x + 1, y + 20};
    case LeftDown:
        return {x + 1, y + h - 54};
    case RightUp:
        return {x + w - 25, y + 20};
    case RightDown:
        return {x + w - 25, y + h - 55};
    default:
        return {};
    }
}

void PtzArrowPad::directionPressed(int direction, int on)
{
    if (direction < Up || direction > RightDown)
        return;
    Movement &movement = m_movements[direction - 1];
    CCommon *bridge = CCommon::Instance();
    // Zero is the press, any other value the release.
    if (on != 0) {
        // The release stops what the press started, wherever the window went
        // since; a press that was refused has nothing to stop.
        if (!movement.moving)
            return;
        int code = direction;
        bridge->ptzControl(movement.deviceId, &code, &movement.waynum, &movement.speed, on);
        // Clearing the record makes a second release do nothing.
        movement = Movement();
        return;
    }
    SingleScreen *window = m_grid.barWindow();
    if (!window || !window->isPtzOn())
        return;
    const PLAYDATA play = window->playData();
    // The target is recorded at the press because the bar window may be another one, or have left
    // PTZ mode, by the time of the release.
    movement.moving = true;
    movement.deviceId = play.deviceId;
    movement.waynum = play.waynum;
    movement.speed = bridge->getPtzSpeed(m_grid.monitorNumber());
    // The bridge gets copies, so the recorded values stay as they were for the release.
    int code = direction;
    int waynum = movement.waynum;
    int speed = movement.speed;
    bridge->ptzControl(movement.deviceId, &code, &waynum, &speed, 0);
}

void PtzArrowPad::setToolBarPtz(bool on)
{
    if (SingleCtrlBar *bar = m_grid.toolBar())
        bar->setPtzOn(on);
}

void PtzArrowPad::placeAround(SingleScreen *window)
{
    if (!window)
        return;
    const QRect rect = rectInGrid(window, m_grid.gridWidget());
    for (int direction = Up; direction <= RightDown; ++direction)
        m_arrows[direction - 1]->move(arrowPosition(direction, rect));
    // The arrows are moved at once but shown only after the delay; another call within it starts
    // it anew.
    m_showTimer.start();
    setToolBarPtz(true);
}

void PtzArrowPad::hideArrows()
{
    // A show still pending would bring them back.
    m_showTimer.stop();
    for (auto *arrow : m_arrows)
        arrow->hide();
}

void PtzArrowPad::showArrows()
{
    for (auto *arrow : m_arrows) {
        arrow->show();
        // Raised each time, since sibling widgets may have come to lie above them.
        arrow->raise();
    }
}

void PtzArrowPad::pointerEntered()
{
    SingleScreen *window = m_grid.barWindow();
    if (!window)
        return;
    // The arrows may still stand around a window entered earlier, so a window without video or PTZ
    // mode clears them and the tool bar's button.
    if (!window->isPlaying() || !window->isPtzOn()) {
        hideArrows();
        setToolBarPtz(false);
        return;
    }
    placeAround(window);
}

void PtzArrowPad::switchOff(SingleScreen *window)
{
    // The shared way out of PTZ mode for all three toggles. The window must not be null; the
    // callers check that.
    window->setPtzOn(false);
    setToolBarPtz(false);
    hideArrows();
    m_grid.rejoinTour(window, true);
}

bool PtzArrowPad::toggleFromMenu()
{
    SingleScreen *window = m_grid.barWindow();
    if (!window)
        return false;
    // The result is the PTZ mode after the call. A window in playback or without video keeps its
    // mode, so its present value is returned.
    if (window->isPlayback() || !window->isPlaying())
        return window->isPtzOn();
    if (window->isPtzOn()) {
        switchOff(window);
        return false;
    }
    m_grid.leaveTour(window);
    window->setPtzOn(true);
    setToolBarPtz(true);
    // They stand where they were last placed; entering the window places them.
    m_showTimer.start();
    return true;
}

void PtzArrowPad::toggleFromToolBar()
{
    qCDebug(lcVideoGrid) << "PTZ from the tool bar";
    SingleScreen *window = m_grid.barWindow();
    if (!window || window->isPlayback())
        return;
    // Switching off does not ask whether the window still plays, unlike the menu's toggle; only
    // switching on needs video.
    if (window->isPtzOn()) {
        switchOff(window);
    } else if (window->isPlaying()) {
        window->setPtzOn(true);
        setToolBarPtz(true);
        m_grid.leaveTour(window);
        placeAround(window);
    }
}

void PtzArrowPad::toggleFromPage()
{
    // Acts on the selected window, where the menu and the tool bar act on the bar window.
    SingleScreen *window = m_grid.selectedWindow();
    if (!window)
        return;
    // Switching on needs live video, while switching off below only needs the window to be
    // playing.
    if (window->isLive() && !window->isPtzOn()) {
        m_grid.leaveTour(window);
        setToolBarPtz(true);
        window->setPtzOn(true);
        placeAround(window);
    } else if (window->isPlaying() && window->isPtzOn()) {
        switchOff(window);
    }
}

void PtzArrowPad::toggleMagnifyFromMenu()
{
    SingleScreen *window = m_grid.barWindow();
    if (!window || window->isPlayback())
        return;
    SingleCtrlBar *bar = m_grid.toolBar();
    // The window's own mode decides the direction of the toggle, and the tool bar's button, if
    // there is a bar, follows it.
    if (window->isMagnifying()) {
        window->setMagnifyMode(false);
        m_grid.rejoinTour(window, true);
        if (bar)
            bar->setRectZoomOn(false);
        return;
    }
    window->setMagnifyMode(true);
    if (bar)
        bar->setRectZoomOn(true);
    m_grid.leaveTour(window);
}

void PtzArrowPad::setMagnify(bool on)
{
    SingleScreen *window = m_grid.barWindow();
    if (!window)
        return;
    // Playback windows are refused only in a grid that is not a playback grid; there the rectangle
    // zoom is for live video.
    if (!m_grid.isPlaybackGrid() && window->isPlayback())
        return;
    if (SingleCtrlBar *bar = m_grid.toolBar())
        bar->setRectZoomOn(on);
    window->setMagnifyMode(on);
    // A zoomed window leaves the tour while the zoom lasts and rejoins it when the zoom is
    // switched off.
    if (on)
        m_grid.leaveTour(window);
    else
        m_grid.rejoinTour(window, true);
}
