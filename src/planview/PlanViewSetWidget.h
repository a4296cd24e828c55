#pragma once
// The view-plan editor: adds a new view plan or modifies a stored one. A save
// passes the checks, writes the plan and its bindings in one transaction, and
// only then changes the bridge's list and tells the client; a refused or
// failed save leaves the editor open with what the operator made.

#include "records/PlanViewRecords.h"
#include "records/SharedRecords.h"

#include <QMap>
#include <QWidget>

#include <functional>

class PlanViewSetLeft;
class PlanViewSetRight;

class PlanViewSetWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PlanViewSetWidget(QWidget *parent = nullptr);

    PlanViewSetLeft *leftPanel() const { return m_left; }
    PlanViewSetRight *rightPanel() const { return m_right; }

    void resetEditor();
    void setIdle(bool idle) { m_idle = idle; }
    bool isIdle() const { return m_idle; }
    void setScreenUpdatesEnabled(bool on);
    void setGridType();
    void setTourMode();
    void splitGrid(int windows);
    void setTableRows(int rows);
    void setPlanName(const QString &name);
    void setLoadedName(const QString &name);
    void setMemoText(const QString &text);
    void setModifyMode(bool on);
    void setEditId(int id);
    void setTableBinds(const QMap<int, QList<CHANNELBIND>> &binds);
    void setGridBinds(const QMap<int, QList<PLAYDATA>> &binds);
    void removeDeviceBinds(int deviceId);
    // Channels the model no longer has (recreated by a device's login) leave the edit.
    void removeMissingChannels();
    // Where refusals and failures go; a message box by default.
    void setMessageSink(std::function<void(const QString &title, const QString &text)> sink);

signals:
    void addNewPlanViewSignal(int planviewId);
    void modifyPlanviewSuccessSignal(int planviewId);
    void cancel();

public slots:
    void addNewPlanviewSlot();
    void modifyPlanviewSlot(int planviewId);
    void cancelSlot();
    void playChannelVedioSlot(PLAYDATA play);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Runs the checks; false after telling the operator why.
    bool passesChecks(int editId, int *windows, QMap<int, QList<PLAYDATA>> *binds, QList<int> *intervals);
    void writeAddLog(const QString &name);
    void removeBindsWhere(const std::function<bool(int deviceId, int channelId)> &gone);
    void showMessage(const QString &title, const QString &text);

    PlanViewSetLeft *m_left;
    PlanViewSetRight *m_right;
    bool m_idle = true;
    std::function<void(const QString &, const QString &)> m_messageSink;
};
