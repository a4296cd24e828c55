/*
 * Creates the visitor desk hidden, passes its bottom bar's clicks on to the main window, and
 * registers it there as a work area. The window then drives the desk through the hooks of the
 * WorkArea.
 */
#include "visitor/VisitorArea.h"

#include "shell/BottomWidget.h"
#include "shell/MainWindow.h"
#include "shell/WorkArea.h"
#include "visitor/VisitorSystemWidget.h"

void installVisitor(MainWindow *window)
{
    auto *visitor = new VisitorSystemWidget(window);
    visitor->hide();
    BottomWidget *bar = visitor->bottomBar();
    // Queued, so that each slot of the window runs from the event loop after the bar's click
    // handling has returned, not in the middle of it.
    QObject::connect(bar, &BottomWidget::onClickedTotal, window, &MainWindow::onSlotClickedTotal, Qt::QueuedConnection);
    QObject::connect(bar, &BottomWidget::onClickedAlarm, window, &MainWindow::onSlotClickedAlarm, Qt::QueuedConnection);
    QObject::connect(bar, &BottomWidget::onClickedImportant, window, &MainWindow::onSlotClickedImportant,
                     Qt::QueuedConnection);
    QObject::connect(bar, &BottomWidget::onClickedNormal, window, &MainWindow::onSlotClickedNormal,
                     Qt::QueuedConnection);
    QObject::connect(bar, &BottomWidget::onClickedNotice, window, &MainWindow::onSlotClickedNotice,
                     Qt::QueuedConnection);
    QObject::connect(bar, &BottomWidget::onClickedShutPopup, window, &MainWindow::onSlotClickedShutPopup,
                     Qt::QueuedConnection);
    WorkArea area;
    area.widget = visitor;
    area.returnToWidget = WorkArea::signalHook(visitor, &VisitorSystemWidget::returnToWidget);
    area.closeWindow = WorkArea::signalHook(visitor, &VisitorSystemWidget::closeWindow);
    // The hooks are called after this function has ended, so they capture the pointer by value;
    // the desk must live as long as they may be called.
    area.setDragoutMode = [visitor] { visitor->setWindowMode(true); };
    area.setEmbeddedMode = [visitor] { visitor->setWindowMode(false); };
    area.isDragoutMode = [visitor] { return visitor->isWindowMode(); };
    window->installArea(TitleWidget::VistorSys, area);
}
