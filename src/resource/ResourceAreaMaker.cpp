/*
 * Creates the resource window hidden, as a child of the main window, and describes it to that
 * window as a set of callbacks for opening, closing, dragging out and embedding.
 */
#include "resource/ResourceAreaMaker.h"

#include "resource/DeviceManage.h"
#include "resource/ResourceManege.h"
#include "shell/MainWindow.h"
#include "shell/WorkArea.h"

#include <memory>

void installResourceManage(MainWindow *window)
{
    auto *resources = new ResourceManege(window);
    resources->hide();
    WorkArea area;
    area.widget = resources;
    area.returnToWidget = WorkArea::signalHook(resources, &ResourceManege::returnToWidget);
    area.closeWindow = WorkArea::signalHook(resources, &ResourceManege::closeWindow);
    area.setDragoutMode = [resources] { resources->setDragoutMode(); };
    area.setEmbeddedMode = [resources] { resources->setEmbeddedMode(); };
    area.isDragoutMode = [resources] { return resources->isDragoutMode(); };
    // The first showing starts the search, so devices are listed when the
    // operator first looks.
    auto searched = std::make_shared<bool>(false);
    // The callback holds the flag through a shared pointer, so copies of the area still agree on
    // whether the search has been started.
    area.afterOpen = [resources, searched] {
        resources->show();
        if (*searched)
            return;
        *searched = true;
        resources->deviceManage()->startSearchDevice();
    };
    // Closing resets the pages and the select-all state but not the flag, so reopening does not
    // search again.
    area.closeExtras = [resources] {
        resources->setHasManageSelectAll(false);
        resources->deviceManage()->resetPages();
    };
    window->installArea(TitleWidget::ResManage, area);
}
