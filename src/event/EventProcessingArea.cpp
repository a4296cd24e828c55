/*
 * Creates one hidden event processing widget per call and gives the main window two ways into it:
 * a WorkArea filled with hooks and lambdas, and a hand-over callback for a single event.
 */
#include "event/EventProcessingArea.h"

#include "event/EventDealwithMainWidget.h"
#include "shell/MainWindow.h"

void installEventProcessing(MainWindow *window)
{
    auto *processing = new EventDealwithMainWidget(window);
    processing->hide();
    WorkArea area;
    area.widget = processing;
    area.returnToWidget = WorkArea::signalHook(processing, &EventDealwithMainWidget::returnToWidget);
    area.closeWindow = WorkArea::signalHook(processing, &EventDealwithMainWidget::closeWindow);
    // These lambdas hold the bare pointer, so the widget must live as long as the window may call
    // them.
    area.setDragoutMode = [processing] { processing->setDragoutMode(); };
    area.setEmbeddedMode = [processing] { processing->setEmbeddedMode(); };
    area.isDragoutMode = [processing] { return processing->isDragout(); };
    // Showing or returning the window brings the pinned alarms up to date.
    area.beforeOpen = [processing] { processing->refreshEventList(); };
    area.closeExtras = [processing] { processing->clearAllLists(); };
    window->installArea(TitleWidget::EventPro, area);
    window->setEventHandOver(
        [processing](EventDBInfo &info, bool showPop) { processing->showAndHandleThisEvent(info, showPop); });
}
