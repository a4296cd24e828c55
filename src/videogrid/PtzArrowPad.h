#pragma once
// The eight PTZ arrows that frame a window in PTZ mode, the pan-tilt commands
// they send, and the switches of PTZ and magnify mode for the grid's windows.

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTimer>

#include <array>

class GridContext;
class IrRegularButton;
class SingleScreen;

class PtzArrowPad : public QObject
{
    Q_OBJECT
public:
    // Direction codes of the library's pan-tilt command.
    enum Direction { Up = 1, Down, Left, Right, LeftUp, LeftDown, RightUp, RightDown };

    PtzArrowPad(GridContext &grid, QObject *parent = nullptr);
    ~PtzArrowPad() override;

    // The arrow of a direction code 1..8; null otherwise.
    IrRegularButton *arrow(int direction) const;

    // A press (on 0) or release (on 1) of a direction for the bar window.
    void directionPressed(int direction, int on);
    // Moves the arrows around a window, shows them 300 ms later and sets the
    // tool bar's PTZ indicator.
    void placeAround(SingleScreen *window);
    void hideArrows();
    // Shows and raises the eight arrows.
    void showArrows();
    // The arrows were placed or switched on and are about to appear.
    bool isShowPending() const { return m_showTimer.isActive(); }
    // The pointer entered the bar window: place or hide the arrows.
    void pointerEntered();

    // PTZ mode of the bar window from the live menu; returns the new mode.
    bool toggleFromMenu();
    // PTZ mode of the bar window from the tool bar.
    void toggleFromToolBar();
    // PTZ mode of the selected window from the grid page.
    void toggleFromPage();
    // Magnify mode of the bar window from the live menu.
    void toggleMagnifyFromMenu();
    // Magnify mode of the bar window from the tool bar.
    void setMagnify(bool on);

    // Where the arrow of a direction stands for a window of that geometry.
    static QPoint arrowPosition(int direction, const QRect &window);
    // The arrow's name for the operator.
    static QString directionName(int direction);
    // The arrows appear this long after they were placed.
    static constexpr int kShowDelayMs = 300;

private:
    // What a press set moving, so that its release stops exactly that.
    struct Movement
    {
        bool moving = false;
        QString deviceId;
        int waynum = 0;
        int speed = 0;
    };

    void setToolBarPtz(bool on);
    void switchOff(SingleScreen *window);

    GridContext &m_grid;
    std::array<IrRegularButton *, 8> m_arrows{};
    std::array<Movement, 8> m_movements{};
    QTimer m_showTimer;
};
