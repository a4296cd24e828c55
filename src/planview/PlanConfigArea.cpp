/*
 * Builds the plan configuration widget and hands the main window a set of hooks, through which it
 * opens, closes and docks the area.
 */
#include "planview/PlanConfigArea.h"

#include "planview/PlanConfigWidget.h"
#include "shell/MainWindow.h"
#include "shell/WorkArea.h"

void installPlanConfig(MainWindow *window)
{
    auto *area = new PlanConfigWidget(window);
    // A child created before its parent is shown would otherwise appear together with it.
    area->hide();
    WorkArea workArea;
    workArea.widget = area;
    workArea.returnToWidget = WorkArea::signalHook(area, &PlanConfigWidget::returnToWidget);
    workArea.closeWindow = WorkArea::signalHook(area, &PlanConfigWidget::closeWindow);
    workArea.setDragoutMode = [area] { area->setDragoutMode(); };
    workArea.setEmbeddedMode = [area] { area->setEmbeddedMode(); };
    workArea.isDragoutMode = [area] { return area->isDragoutMode(); };
    workArea.setScreenUpdatesEnabled = [area] (bool on) { area->setScreenUpdatesEnabled(on); };
    workArea.afterOpen = [area] { area->refreshCurrentPage(); };
    // Closing the area ends an open edit, an alarm plan's only when the operator lets it go.
    workArea.mayClose = [area] { return area->mayClose(); };
    // cancelEdits discards without asking; the question to the operator belongs to mayClose.
    workArea.closeExtras = [area] { area->cancelEdits(); };
    window->installArea(TitleWidget::ConfigSet, workArea);
}
