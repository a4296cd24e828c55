/*
 * Builds the event centre hidden under the main window and hands the window a WorkArea of hooks
 * into it, so the window can drive the widget through callbacks.
 */
#include "event/EventCentreArea.h"

#include "event/EventCenterWidget.h"
#include "shell/MainWindow.h"

void installEventCentre(MainWindow *window)
{
    auto *centre = new EventCenterWidget(window);
    centre->hide();
    WorkArea area;
    area.widget = centre;
    // The lambdas and hooks hold the bare centre pointer, so they may be called only while the
    // widget, owned by its parent window, is alive.
    area.returnToWidget = WorkArea::signalHook(centre, &EventCenterWidget::returnToWidget);
    area.closeWindow = WorkArea::signalHook(centre, &EventCenterWidget::closeWindow);
    area.setDragoutMode = [centre] { centre->setDragoutMode(); };
    area.setEmbeddedMode = [centre] { centre->setEmbeddedMode(); };
    area.isDragoutMode = [centre] { return centre->isDragoutMode(); };
    area.writePending = [centre] { centre->writePending(); };
    window->installArea(TitleWidget::EventCenter, area);
    window->setEventCentreLevelPage([centre](int level) { centre->showLevelPage(level); });
}
