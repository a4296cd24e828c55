/*
 * Creates the playback page as a child of the main window and registers it there through a set of
 * callbacks for showing, detaching and closing it.
 */
#include "playback/PlaybackArea.h"

#include "playback/QueryRecordWidget.h"
#include "shell/MainWindow.h"

void installPlayback(MainWindow *window)
{
    auto *frame = new QueryRecordWidget(window);
    frame->hide();
    WorkArea area;
    area.widget = frame;
    area.returnToWidget = WorkArea::signalHook(frame, &QueryRecordWidget::returnToWidget);
    area.closeWindow = WorkArea::signalHook(frame, &QueryRecordWidget::closeWindow);
    // The callbacks hold the plain pointer, so the page must live as long as they can be called.
    area.setDragoutMode = [frame] { frame->setDragoutMode(); };
    area.setEmbeddedMode = [frame] { frame->setEmbeddedMode(); };
    area.isDragoutMode = [frame] { return frame->isDragoutMode(); };
    area.setScreenUpdatesEnabled = [frame](bool enabled) { frame->setScreenUpdatesEnabled(enabled); };
    area.afterOpen = [frame] { frame->show(); };
    area.closeExtras = [frame] { frame->closePlayback(true); };
    window->installArea(TitleWidget::PlayBack, area);
}
