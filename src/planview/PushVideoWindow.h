#pragma once
// The alarm push window: a frameless 1024 x 670 window with a grid of nine
// live windows that plays a matched plan's linked channels, and the "Event
// Details" panel. One plan on show, at most one waiting (see PushDecision);
// the alarms of one event-loop turn are decided together, so a storm over
// many plans closes and reopens the grid at most once per turn.

#include "plan/PlanRecords.h"
#include "planview/PushDecision.h"
#include "records/SharedRecords.h"

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <functional>

class LayoutPushButton;
class QLabel;
class PushDetails;
class RealTimeMonitor;

class PushVideoWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PushVideoWindow(QWidget *parent = nullptr);
    ~PushVideoWindow() override;

    // Where plans, links and type names come from; the plan engine by default.
    struct PlanSource
    {
        std::function<bool(int planId, EPDATA &plan)> plan;
        std::function<int(int planId, QList<linkchannel> &links)> links;
        std::function<QString(int alarmType)> typeName;
    };
    void setPlanSource(PlanSource source) { m_source = std::move(source); }

    // A matched alarm; decided with the others of this event-loop turn.
    void pushAlarm(int planId, const QString &alarmTime, int alarmType, const QString &channelName);

    RealTimeMonitor *grid() const { return m_grid; }
    PushDetails *details() const { return m_details; }
    LayoutPushButton *closeButton() const { return m_closeButton; }
    const PushDecision &decision() const { return m_decision; }
    const QList<linkchannel> &shownLinks() const { return m_links; }
    // How many times the grid was closed for a new plan (tests and diagnostics).
    int reopenCount() const { return m_reopens; }
    // Whether a decision is still to come: this turn's alarms, or the retry of
    // a waiting plan.
    bool isDecisionDue() const { return m_decideTimer.isActive() || m_retryTimer.isActive(); }

signals:
    void signalPvPlay(PLAYDATA play, bool record);

public slots:
    void closePushWindow();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Every close (the close button, Alt+F4, the window manager's close) ends
    // the video, the recording and what waits.
    void closeEvent(QCloseEvent *event) override;

private:
    void initUi();
    void translateTexts();
    void decidePending();
    void showPlan(const PushAlarm &alarm);

    RealTimeMonitor *m_grid = nullptr;
    PushDetails *m_details = nullptr;
    LayoutPushButton *m_closeButton = nullptr;
    QLabel *m_title = nullptr;
    QPixmap m_picture;
    PushDecision m_decision;
    QList<linkchannel> m_links;
    QVector<PushAlarm> m_pending;
    QTimer m_decideTimer;
    // While a plan waits for the grid to finish opening, the decision is tried again.
    QTimer m_retryTimer;
    PlanSource m_source;
    int m_reopens = 0;
    bool m_pressed = false;
    QPoint m_pressOffset;
};
