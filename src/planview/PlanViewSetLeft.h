#pragma once
// The left panel of the view-plan editor: the name bar, the editor grid on
// which channels are bound to windows, and the window table. It keeps the
// three and the bridge's editor map (which the preview tour plays) in step.

#include "records/PlanViewRecords.h"
#include "records/SharedRecords.h"

#include <QMap>
#include <QWidget>

class PlanViewBar;
class PlanViewTable;
class RealTimeMonitor;

class PlanViewSetLeft : public QWidget
{
    Q_OBJECT
public:
    explicit PlanViewSetLeft(QWidget *parent = nullptr);
    ~PlanViewSetLeft() override;

    PlanViewBar *bar() const { return m_bar; }
    RealTimeMonitor *grid() const { return m_grid; }
    PlanViewTable *table() const { return m_table; }

    QString planName() const;
    void setPlanName(const QString &name);
    void clearPlanName();
    void setPreviewOn(bool on);
    int wndNum() const;
    // Each window's channels in the order they were bound.
    QMap<int, QList<PLAYDATA>> bindData();
    void setGridBinds(const QMap<int, QList<PLAYDATA>> &binds);
    int selectedWnd() const;
    void playVideo(const PLAYDATA &play);
    void clearAllBind();
    void setForceSplit(bool on);
    void splitGrid(int windows);
    void setTourMode();
    void closeAllVideo();
    int getPlayTimes(QList<int> &out) const;
    void setTableBinds(const QMap<int, QList<CHANNELBIND>> &binds);
    void selectTableRow(int window);
    void clearTable();
    void setEditId(int id) { m_editId = id; }
    int editId() const { return m_editId; }
    void setLoadedName(const QString &name) { m_loadedName = name; }
    QString loadedName() const { return m_loadedName; }

public slots:
    void splitScreenSlot(int windows);
    void selectCurIndexSlot(int window);
    void tableDragData(PLAYDATA play);
    void cancelBindSlot(int window);
    void startPlanviewPreViewSlot();
    void closePlanviewVideoSlot();

private:
    PlanViewBar *m_bar;
    RealTimeMonitor *m_grid;
    PlanViewTable *m_table;
    QString m_loadedName;
    int m_editId = -1;
};
