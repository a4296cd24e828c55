/*
 * Creates the arrow buttons as hidden children of the grid's widget, finds one by its direction
 * number and hides them all on request.
 */
#include "live/PtzArrowPad.h"

#include "live/GridContext.h"
#include "widgets/IrRegularButton.h"

PtzArrowPad::PtzArrowPad(GridContext &grid, QObject *parent) : QObject(parent), m_grid(grid)
{
    for (auto &arrow : m_arrows) {
        arrow = new IrRegularButton(grid.gridWidget());
        arrow->hide();
    }
}

PtzArrowPad::~PtzArrowPad() = default;

IrRegularButton *PtzArrowPad::arrow(int direction) const
{
    // Direction numbers run one ahead of the array, so direction 3 is slot 2; a number outside Up
    // to RightDown gives null.
    return direction >= Up && direction <= RightDown ? m_arrows[direction - 1] : nullptr;
}

void PtzArrowPad::directionPressed(int, int) {}
void PtzArrowPad::placeAround(SingleScreen *) {}
void PtzArrowPad::hideArrows()
{
    for (auto *arrow : m_arrows)
        arrow->hide();
}
void PtzArrowPad::showArrows() {}
void PtzArrowPad::pointerEntered() {}
bool PtzArrowPad::toggleFromMenu() { return false; }
void PtzArrowPad::toggleFromToolBar() {}
void PtzArrowPad::toggleFromPage() {}
void PtzArrowPad::toggleMagnifyFromMenu() {}
void PtzArrowPad::setMagnify(bool) {}
