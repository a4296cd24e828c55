#pragma once
// A live-view work area ("Monitor 1" to "Monitor 4"): the live page above the
// alarm status bar. Inside the main window it is a plain page; dragged out it
// draws its own title strip with Return, Max and Close and moves with the
// mouse. Every request of the main window goes on to the page's grid.

#include "shell/MonitorArea.h"
#include "widgets/AreaWindowFrame.h"

class BottomWidget;
class MonitorWidget;
class QVBoxLayout;
class RealTimeMonitor;

class RealMonitorWidget : public AreaWindowFrame, public MonitorArea
{
    Q_OBJECT
public:
    explicit RealMonitorWidget(QWidget *parent = nullptr);

    MonitorWidget *livePage() const { return m_livePage; }
    RealTimeMonitor *grid() const;
    BottomWidget *bottomBar() const { return m_bottomBar; }
    bool isMaximized() const { return isFullScreenMode(); }
    int monitorIndex() const { return m_monitor; }

    // ---- MonitorArea
    QWidget *areaWidget() override { return this; }
    QMetaObject::Connection onCloseWindow(QObject *context, std::function<void()> handler) override;
    QMetaObject::Connection onReturnToWidget(QObject *context, std::function<void()> handler) override;
    QMetaObject::Connection onPlanViewDoubleClicked(QObject *context,
                                                    std::function<void(const QString &)> handler) override;
    QMetaObject::Connection onPollingSignal(QObject *context, std::function<void(bool)> handler) override;
    void requestClose() override { closeClicked(); }
    void setMonitorIndex(int index) override;
    void setRealtimeMonitorType(int type) override;
    void setTitleText(const QString &title) override;
    void splitScreen(int count) override;
    void setSelectedWnd(int index) override;
    int wndNum() const override;
    void setDragoutMode() override;
    void setEmbeddedMode() override;
    void setWndUpdatesEnabled(bool enabled) override;
    void closeAllVedioSlot() override;
    void stopDeviceVideo(int deviceId) override;
    void clearFlashText() override;
    void setClosePending(int pending) override;
    void setKeepClosed(bool keepClosed) override;
    void setForceSplit(bool force) override;
    void applyImageScal() override;
    bool isPolling() const override;
    void setPolling(bool polling) override;
    int pollingPlanViewId() const override;
    void setPollingPlanViewId(int planviewId) override;
    int currentPlanViewId() const override;
    void setPollingState(bool on) override;
    void setWindowFollowsTour(int index) override;
    PlanViewGrid *planViewGrid() override;

signals:
    void planviewDoubleClicked(QString key);
    void pollingSignal(bool on);

public slots:
    void realtimeSlot() { setWndUpdatesEnabled(true); }

protected:
    void changeEvent(QEvent *event) override;

private:

    MonitorWidget *m_livePage;
    BottomWidget *m_bottomBar;
    QWidget *m_centre;
    QVBoxLayout *m_outerLayout;
    bool m_titleSet = false;
    int m_monitor = 0;
};
