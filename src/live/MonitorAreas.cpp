/*
 * Builds four live-view areas, passes the clicks of their bottom bars on to the main window and
 * registers the areas under the numbers 1 to 4.
 */
#include "live/MonitorAreas.h"

#include "live/RealMonitorWidget.h"
#include "shell/BottomWidget.h"
#include "shell/MainWindow.h"

#include <QStackedWidget>

void installMonitors(MainWindow *window)
{
    // Each monitor is made among the window's pages, where it opens: moved
    // there at its first opening, the whole polished page would be restyled.
    QWidget *pages = window->stackedPages() ? static_cast<QWidget *>(window->stackedPages()) : window;
    for (int monitor = 1; monitor <= 4; ++monitor) {
        // Without stacked pages the window itself is the parent, so the area has an owner in
        // either case.
        auto *area = new RealMonitorWidget(pages);
        area->hide();
        BottomWidget *bar = area->bottomBar();
        // Queued, like the five links below: the window's slot runs from the event loop after the
        // bar has finished handling the click.
        QObject::connect(bar, &BottomWidget::onClickedTotal, window, &MainWindow::onSlotClickedTotal,
                         Qt::QueuedConnection);
        QObject::connect(bar, &BottomWidget::onClickedAlarm, window, &MainWindow::onSlotClickedAlarm,
                         Qt::QueuedConnection);
        QObject::connect(bar, &BottomWidget::onClickedImportant, window, &MainWindow::onSlotClickedImportant,
                         Qt::QueuedConnection);
        QObject::connect(bar, &BottomWidget::onClickedNormal, window, &MainWindow::onSlotClickedNormal,
                         Qt::QueuedConnection);
        QObject::connect(bar, &BottomWidget::onClickedNotice, window, &MainWindow::onSlotClickedNotice,
                         Qt::QueuedConnection);
        QObject::connect(bar, &BottomWidget::onClickedShutPopup, window, &MainWindow::onSlotClickedShutPopup,
                         Qt::QueuedConnection);
        // Handed over last, when the area is hidden and its bar already connected.
        window->installMonitor(monitor, area);
    }
}
