#pragma once
// The live page inside a live-view work area: the grid page on the left and a
// fixed 210-pixel tool area on the right with the device and view-plan panel
// and the PTZ panel as tabs. It wires the three together: channels chosen in
// the panel play in the grid, the grid's selected window and playing channel
// reach the tree, the PTZ panel follows the grid.

#include "records/SharedRecords.h"

#include <QWidget>

class PtzOperateWidget;
class QSplitter;
class QTabWidget;
class RealTimeMonitor;
class RealVideoWidget;
class RightToolWidget;

class MonitorWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MonitorWidget(QWidget *parent = nullptr);

    RealTimeMonitor *grid() const { return m_grid; }
    RealVideoWidget *videoPanel() const { return m_videoPanel; }
    PtzOperateWidget *ptzPanel() const { return m_ptzPanel; }
    QTabWidget *tabs() const { return m_tabs; }
    RightToolWidget *rightTool() const { return m_rightTool; }
    QSplitter *splitter() const { return m_splitter; }

    void setWindowType(int monitor);
    // The grid, the device tree and the PTZ panel all learn the area's type.
    void setRealtimeMonitorType(int type);

signals:
    void planviewDoubleClicked(QString key);
    void pollingSignal(bool on);

public slots:
    void setCurrentSelectPlanviewIdSlot(int id);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    RealTimeMonitor *m_grid;
    RightToolWidget *m_rightTool;
    QTabWidget *m_tabs;
    RealVideoWidget *m_videoPanel;
    PtzOperateWidget *m_ptzPanel;
    QSplitter *m_splitter;
};
