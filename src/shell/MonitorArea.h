#pragma once
// What the main window asks of a live-view work area ("Monitor 1" to "Monitor
// 4"). The live view's monitor implements it; the main window only wires the
// four monitors, opens and closes them and runs their view-plan tours.

#include <QMetaObject>
#include <QString>

#include <functional>

class PlanViewGrid;
class QObject;
class QWidget;

class MonitorArea
{
public:
    virtual ~MonitorArea() = default;

    virtual QWidget *areaWidget() = 0;

    // Typed connections to the monitor's own signals: its close and return
    // buttons, a double-clicked view plan (its key) and the tour switch.
    virtual QMetaObject::Connection onCloseWindow(QObject *context, std::function<void()> handler) = 0;
    virtual QMetaObject::Connection onReturnToWidget(QObject *context, std::function<void()> handler) = 0;
    virtual QMetaObject::Connection onPlanViewDoubleClicked(QObject *context,
                                                            std::function<void(const QString &)> handler) = 0;
    virtual QMetaObject::Connection onPollingSignal(QObject *context, std::function<void(bool)> handler) = 0;
    // Closes the monitor as its own close button does (the title bar's close
    // of the monitor ends here).
    virtual void requestClose() = 0;

    virtual void setMonitorIndex(int index) = 0;
    virtual void setRealtimeMonitorType(int type) = 0;
    virtual void setTitleText(const QString &title) = 0;
    // 1 to 64 windows; other counts are ignored.
    virtual void splitScreen(int count) = 0;
    virtual void setSelectedWnd(int index) = 0;
    virtual int wndNum() const = 0;

    virtual void setDragoutMode() = 0;
    virtual void setEmbeddedMode() = 0;
    virtual void setWndUpdatesEnabled(bool enabled) = 0;

    virtual void closeAllVedioSlot() = 0;
    virtual void stopDeviceVideo(int deviceId) = 0;
    virtual void clearFlashText() = 0;
    virtual void setClosePending(int pending) = 0;
    virtual void setKeepClosed(bool keepClosed) = 0;
    virtual void setForceSplit(bool force) = 0;
    // Re-applies the stored display aspect to every window of the grid.
    virtual void applyImageScal() = 0;

    // The view-plan tour of the grid.
    virtual bool isPolling() const = 0;
    virtual void setPolling(bool polling) = 0;
    virtual int pollingPlanViewId() const = 0;
    virtual void setPollingPlanViewId(int planviewId) = 0;
    virtual int currentPlanViewId() const = 0;
    virtual void setPollingState(bool on) = 0;
    // Window index (from 1) follows the tour again; a window the current split
    // does not have is skipped.
    virtual void setWindowFollowsTour(int index) = 0;
    // The grid whose windows the bridge's tours switch.
    virtual PlanViewGrid *planViewGrid() = 0;
};
