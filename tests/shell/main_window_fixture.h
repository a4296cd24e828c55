#pragma once
// Stand-ins for the work areas and monitors the main window moves around, and
// a hand that answers its message boxes.

#include "shell/MainWindow.h"
#include "shell/MonitorArea.h"
#include "shell/PlanTourControl.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

// Answers every YMessageBox with the given button and keeps its title.
class BoxAnswerer : public QObject
{
    Q_OBJECT
public:
    explicit BoxAnswerer(int answer = 0x400);
    void setAnswer(int answer) { m_answer = answer; }
    QStringList titles;
    QStringList texts;
    // Runs once a box is read, before it is answered.
    std::function<void()> beforeAnswer;

private:
    int m_answer;
    QTimer m_poll;
};

// A work area: records its layout switches and hook calls.
class FakeArea : public QWidget
{
    Q_OBJECT
public:
    explicit FakeArea(QWidget *parent = nullptr) : QWidget(parent) {}
    WorkArea workArea();
    bool dragout = false;
    QStringList calls;

signals:
    void closeWindow();
    void returnToWidget();
};

// The settings window: one widget for two areas, closed with its page.
class FakeSettingsArea : public QWidget
{
    Q_OBJECT
public:
    explicit FakeSettingsArea(QWidget *parent = nullptr) : QWidget(parent) {}
    // One of its two areas: basic page 0, file page 1.
    WorkArea workArea(int page);
    QStringList pagesShown;
    bool dragout = false;
    int page = 0;

signals:
    void closeWindow(int page);
    void returnToWidget();
};

class FakeMonitor : public QWidget, public MonitorArea
{
    Q_OBJECT
public:
    explicit FakeMonitor(QWidget *parent = nullptr) : QWidget(parent) {}

    QWidget *areaWidget() override { return this; }
    QMetaObject::Connection onCloseWindow(QObject *context, std::function<void()> handler) override
    {
        return connect(this, &FakeMonitor::closeWindow, context, std::move(handler));
    }
    QMetaObject::Connection onReturnToWidget(QObject *context, std::function<void()> handler) override
    {
        return connect(this, &FakeMonitor::returnToWidget, context, std::move(handler));
    }
    QMetaObject::Connection onPlanViewDoubleClicked(QObject *context,
                                                    std::function<void(const QString &)> handler) override
    {
        return connect(this, &FakeMonitor::planviewDoubleClicked, context, std::move(handler));
    }
    QMetaObject::Connection onPollingSignal(QObject *context, std::function<void(bool)> handler) override
    {
        return connect(this, &FakeMonitor::pollingSignal, context, std::move(handler));
    }
    void requestClose() override { emit closeWindow(); }
    void setMonitorIndex(int index) override { monitorIndex = index; }
    void setRealtimeMonitorType(int type) override { monitorType = type; }
    void setTitleText(const QString &text) override { title = text; }
    void splitScreen(int count) override
    {
        if (count >= 1 && count <= 64)
            windows = count;
        calls << QStringLiteral("split %1").arg(count);
    }
    void setSelectedWnd(int index) override { selected = index; }
    int wndNum() const override { return windows; }
    void setDragoutMode() override { dragout = true; }
    void setEmbeddedMode() override { dragout = false; }
    void setWndUpdatesEnabled(bool enabled) override { updatesOn = enabled; }
    void closeAllVedioSlot() override { calls << QStringLiteral("close all"); }
    void stopDeviceVideo(int deviceId) override { calls << QStringLiteral("stop device %1").arg(deviceId); }
    void clearFlashText() override {}
    void setClosePending(int) override {}
    void setKeepClosed(bool) override {}
    void setForceSplit(bool) override {}
    void applyImageScal() override {}
    bool isPolling() const override { return polling; }
    void setPolling(bool on) override { polling = on; }
    int pollingPlanViewId() const override { return pollingId; }
    void setPollingPlanViewId(int id) override { pollingId = id; }
    int currentPlanViewId() const override { return currentId; }
    void setPollingState(bool on) override { pollingButton = on; }
    void setWindowFollowsTour(int index) override { following << index; }
    PlanViewGrid *planViewGrid() override { return nullptr; }

    int monitorIndex = 0;
    int monitorType = 0;
    QString title;
    int windows = 0;
    int selected = 0;
    bool dragout = false;
    bool updatesOn = true;
    bool polling = false;
    int pollingId = 0;
    int currentId = 0;
    bool pollingButton = false;
    QList<int> following;
    QStringList calls;

signals:
    void closeWindow();
    void returnToWidget();
    void planviewDoubleClicked(const QString &key);
    void pollingSignal(bool on);
};

// Records the tour operations the main window asks of the bridge.
struct TourRecorder
{
    QStringList calls;
    QList<int> emptyMonitors;
    PlanTourControl control();
};

// A data folder's config.ini value.
void writeConfig(const QString &key, const QVariant &value);
