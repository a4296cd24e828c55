// The four live-view monitors as work areas: opening the next free one,
// dragging one out and back, and closing a page or a whole monitor window.

#include "shell/MainWindow.h"

#include "shell/MonitorArea.h"
#include "shell/WorkAreaRules.h"

#include <QStackedWidget>
#include <QTimer>

// Opens the next free monitor, or brings the last opened one back to the front when none is free.
// Monitors are numbered 1 to 4, while the arrays count from 0, so monitor 3 sits at index 2.
void MainWindow::showReal()
{
    const bool any = m_monitors[0] || m_monitors[1] || m_monitors[2] || m_monitors[3];
    // The right for the first monitor stands for all four here. With no monitor installed the call
    // ends silently, without a refusal message.
    if (!any || !checkRight(TitleWidget::Real1))
        return;
    // A monitor that was never installed counts as unavailable, just like an open one. With
    // monitor 1 open and monitor 3 not installed the array reads true, false, true, false. The
    // opening below uses the chosen monitor without a null check, so it relies on this marking.
    bool unavailable[4];
    for (int index = 0; index < WorkAreaRules::MonitorCount; ++index)
        unavailable[index] = monitorOpen[index] || !m_monitors[index];
    bool dragged[4];
    for (int index = 0; index < WorkAreaRules::MonitorCount; ++index)
        dragged[index] = m_dragout[monitorArea(index + 1)];
    const int next = WorkAreaRules::monitorToOpen(unavailable, dragged);
    // A result of 0 or less means that there is nothing to open; otherwise it is the monitor's
    // number, not its index.
    if (next > 0) {
        lastMonitor = next;
        monitorOpen[next - 1] = true;
        titleWidget->openArea(monitorArea(next));
        addPage(m_monitors[next - 1]->areaWidget());
        stackedWidget->setCurrentWidget(m_monitors[next - 1]->areaWidget());
    }
    // Runs after a fresh opening too, where it repeats the selection. A last monitor that lives in
    // its own window is left there.
    if (lastMonitor > 0 && !m_dragout[monitorArea(lastMonitor)]) {
        titleWidget->openArea(monitorArea(lastMonitor));
        stackedWidget->setCurrentWidget(m_monitors[lastMonitor - 1]->areaWidget());
    }
}

// Shows one given monitor as a page. It leaves monitorOpen, lastMonitor and the title bar as they
// are, unlike showReal. The number must be 1 to 4, as it is used as an index unchecked. A monitor
// in its own window is passed over before the right is asked, so no refusal appears for it.
void MainWindow::showRealN(int monitor)
{
    MonitorArea *area = m_monitors[monitor - 1];
    if (!area || m_dragout[monitorArea(monitor)])
        return;
    // Every way into a monitor asks for the live-view right, not only the home page's tile.
    if (!checkRight(monitorArea(monitor)))
        return;
    addPage(area->areaWidget());
    stackedWidget->setCurrentWidget(area->areaWidget());
    m_dragout[monitorArea(monitor)] = false;
}

// Follows the order of detachArea, with the monitor's own methods in place of the hooks.
// monitorOpen is not cleared, so showReal goes on counting a detached monitor as taken.
void MainWindow::detachMonitor(int monitor)
{
    MonitorArea *area = m_monitors[monitor - 1];
    if (!area)
        return;
    QWidget *widget = area->areaWidget();
    area->setWndUpdatesEnabled(false);
    titleWidget->removeArea(monitorArea(monitor));
    removePage(widget);
    area->setDragoutMode();
    // Monitors 2 to 4 go back to their first window when they are dragged out; monitor 1 keeps its
    // selection.
    if (monitor > 1)
        area->setSelectedWnd(1);
    widget->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    showDetached(widget, WorkAreaRules::detachedSize(monitorArea(monitor)));
    m_dragout[monitorArea(monitor)] = true;
    stackedWidget->setCurrentIndex(0);
    titleWidget->setHomeSelected();
    // Ends the drawing pause begun at the top. The timer carries the number, not the pointer, and
    // monitorUpdatesOn looks the monitor up again when it fires.
    QTimer::singleShot(kRedrawDelayMs, this, [this, monitor] { monitorUpdatesOn(monitor); });
}

// The counterpart of detachMonitor. For a monitor that is not detached it pauses drawing, brings
// the page to the front if there is one, and resumes after the delay.
void MainWindow::returnMonitor(int monitor)
{
    MonitorArea *area = m_monitors[monitor - 1];
    if (!area)
        return;
    QWidget *widget = area->areaWidget();
    if (m_dragout[monitorArea(monitor)]) {
        widget->setWindowFlags(Qt::Widget);
        titleWidget->openArea(monitorArea(monitor));
        area->setEmbeddedMode();
        addPage(widget);
        widget->showNormal();
    }
    area->setWndUpdatesEnabled(false);
    // A monitor that is neither detached nor in the stack stays unseen; just its drawing is
    // switched off and on.
    if (isPage(widget)) {
        stackedWidget->setCurrentWidget(widget);
        showStackPage(widget);
    }
    m_dragout[monitorArea(monitor)] = false;
    QTimer::singleShot(kRedrawDelayMs, this, [this, monitor] { monitorUpdatesOn(monitor); });
}

// Closes a monitor shown as a page in the main window. It frees the number for showReal and puts
// the grid back to splitScreen(4) with window 1 selected. It does not touch the detached state;
// closeMonitorWidget deals with that.
void MainWindow::closeMonitor(int monitor)
{
    MonitorArea *area = m_monitors[monitor - 1];
    if (!area)
        return;
    monitorOpen[monitor - 1] = false;
    // Home becomes current before the page is taken out, so the stack does not have to choose a
    // successor itself.
    stackedWidget->setCurrentIndex(0);
    removePage(area->areaWidget());
    area->splitScreen(4);
    area->setSelectedWnd(1);
    area->setEmbeddedMode();
    titleWidget->setHomeSelected();
}

// Shuts a monitor down whether it is detached or embedded: off the title bar, hidden, its polling
// and video ended, back to embedded mode, and the grid reset for the next opening.
void MainWindow::closeMonitorWidget(int monitor)
{
    MonitorArea *area = m_monitors[monitor - 1];
    if (!area)
        return;
    QWidget *widget = area->areaWidget();
    monitorOpen[monitor - 1] = false;
    titleWidget->removeArea(monitorArea(monitor));
    widget->hide();
    titleWidget->setHomeSelected();
    stackedWidget->setCurrentIndex(0);
    // The tour has to be stopped while pollingPlanViewId still holds its plan, since the id is set
    // to 0 below. The tours count monitors from 0, so monitor 3 is passed as 2.
    if (area->isPolling()) {
        area->setPollingState(false);
        m_tours.stop(area->pollingPlanViewId(), monitor - 1);
    }
    area->setKeepClosed(true);
    area->setClosePending(1);
    area->closeAllVedioSlot();
    area->setPolling(false);
    area->setPollingPlanViewId(0);
    area->clearFlashText();
    // A detached monitor becomes a child widget again but is not put back into the stack; the next
    // opening does that through addPage.
    if (m_dragout[monitorArea(monitor)]) {
        widget->setWindowFlags(Qt::Widget);
        area->setEmbeddedMode();
        m_dragout[monitorArea(monitor)] = false;
        widget->hide();
    }
    // The force flag is meant for this one split and is taken back right after it.
    area->setForceSplit(true);
    area->splitScreen(4);
    area->setForceSplit(false);
    area->setSelectedWnd(1);
    area->applyImageScal();
}

// Looks the monitor up when called and does nothing if there is none, so the delayed timers and
// the timer slots can both use it.
void MainWindow::monitorUpdatesOn(int monitor)
{
    if (MonitorArea *area = m_monitors[monitor - 1])
        area->setWndUpdatesEnabled(true);
}

void MainWindow::showReal1() { showRealN(1); }
void MainWindow::showReal2() { showRealN(2); }
void MainWindow::showReal3() { showRealN(3); }
void MainWindow::showReal4() { showRealN(4); }
void MainWindow::showRealmonitor_widget1() { detachMonitor(1); }
void MainWindow::showRealmonitor_widget2() { detachMonitor(2); }
void MainWindow::showRealmonitor_widget3() { detachMonitor(3); }
void MainWindow::showRealmonitor_widget4() { detachMonitor(4); }
void MainWindow::returnReal1() { returnMonitor(1); }
void MainWindow::returnReal2() { returnMonitor(2); }
void MainWindow::returnReal3() { returnMonitor(3); }
void MainWindow::returnReal4() { returnMonitor(4); }
void MainWindow::closeReal1() { closeMonitor(1); }
void MainWindow::closeReal2() { closeMonitor(2); }
void MainWindow::closeReal3() { closeMonitor(3); }
void MainWindow::closeReal4() { closeMonitor(4); }
void MainWindow::closeReal1_widget() { closeMonitorWidget(1); }
void MainWindow::closeReal2_widget() { closeMonitorWidget(2); }
void MainWindow::closeReal3_widget() { closeMonitorWidget(3); }
void MainWindow::closeReal4_widget() { closeMonitorWidget(4); }
void MainWindow::real1TimerSlot() { monitorUpdatesOn(1); }
void MainWindow::real2TimerSlot() { monitorUpdatesOn(2); }
void MainWindow::real3TimerSlot() { monitorUpdatesOn(3); }
void MainWindow::real4TimerSlot() { monitorUpdatesOn(4); }
