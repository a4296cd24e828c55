#pragma once
// The plan configuration work area: the "View Plan" tab (view-plan tiles and
// the view-plan editor) and the "Event Plan" tab (alarm-plan table and the
// plan wizard) under one control bar. It keeps the three edit states in step:
// the bridge's plan-wizard and view-plan-editor flags and the plan engine's
// edit mode.

#include "plan/PlanEvent.h"
#include "widgets/AreaWindowFrame.h"

#include <QPointer>

#include <functional>

class PlanConfigCtrlBar;
class PlanConfigTable;

class PlanViewSetWidget;
class PlanViewWidget;
class QStackedWidget;
class QVBoxLayout;

class PlanConfigWidget : public AreaWindowFrame
{
    Q_OBJECT
public:
    explicit PlanConfigWidget(QWidget *parent = nullptr);
    ~PlanConfigWidget() override;

    PlanConfigCtrlBar *ctrlBar() const { return m_bar; }
    PlanViewSetWidget *editor() const { return m_editor; }
    PlanViewWidget *tiles() const { return m_tiles; }
    PlanConfigTable *planTable() const { return m_table; }
    PlanEvent *wizard() const { return m_wizard; }
    QStackedWidget *pages() const { return m_pages; }

    bool isMaximized() const { return isFullScreenMode(); }
    void setScreenUpdatesEnabled(bool on);
    void resetPlanViewEditor();
    // What closing the area ends: an open wizard and an open view-plan edit,
    // without asking; the area comes back on the list of view plans.
    void cancelEdits();
    void refreshCurrentPage();
    // Asks whether an open wizard may be discarded (Yes 0x4000); a message box by default.
    void setQuestion(std::function<int(const QString &title, const QString &text)> ask);
    // Before the area closes: true when no wizard is open or the operator lets it go.
    bool mayClose() { return wizardMayBeDiscarded(); }

signals:
    void signalDoneNavigation();

public slots:
    void showPlanView();
    void showPlanEvent();
    void delAllPlanSlot();
    void addNewPlanSlot();
    void savePlanViewSlot(int planviewId);
    void modifyPlanviewSuccessSlot(int planviewId);
    void cancelPlanViewSlot();
    void addNewPlanViewSlot();
    void showModifyPlanViewSlot(int planviewId);
    void cancelNavigationSlot();
    void finishNavigationSlot();
    void planconfigSlot() { setScreenUpdatesEnabled(true); }
    void planViewSetWidgetUpdateSlot() { setScreenUpdatesEnabled(true); }
    void ReceiveNoticeSlot(void *notice);

protected:
    void changeEvent(QEvent *event) override;

private:
    void createWizard();
    // True without an open wizard; otherwise the operator's answer to the discard question.
    bool wizardMayBeDiscarded();
    void discardWizard();
    void deviceDeleted(int deviceId);

    PlanConfigCtrlBar *m_bar;
    PlanViewSetWidget *m_editor;
    PlanViewWidget *m_tiles;
    QPointer<PlanEvent> m_wizard;
    PlanConfigTable *m_table;
    QStackedWidget *m_pages;
    QVBoxLayout *m_layout;
    std::function<int(const QString &, const QString &)> m_ask;
};
