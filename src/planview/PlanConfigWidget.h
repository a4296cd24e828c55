#pragma once
// The plan configuration work area: the "View Plan" tab (view-plan tiles and
// the view-plan editor) and the "Event Plan" tab (alarm-plan table and the
// plan wizard) under one control bar. It keeps the three edit states in step:
// the bridge's plan-wizard and view-plan-editor flags and the plan engine's
// edit mode.

#include "plan/PlanEvent.h"
#include "shell/DropShadowWidget.h"

#include <QPointer>

#include <functional>

class PlanConfigCtrlBar;
class PlanConfigTable;

class PlanViewSetWidget;
class PlanViewWidget;
class PushButton;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

class PlanConfigWidget : public DropShadowWidget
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
    PushButton *closeButton() const { return m_closeButton; }
    PushButton *maxButton() const { return m_maxButton; }
    PushButton *returnButton() const { return m_returnButton; }

    void setDragoutMode();
    void setEmbeddedMode();
    bool isDragoutMode() const { return m_dragout; }
    bool isMaximized() const { return m_maximized; }
    void setScreenUpdatesEnabled(bool on);
    void resetPlanViewEditor();
    // What closing the area ends: an open wizard and an open view-plan edit,
    // without asking; the area comes back on the list of view plans.
    void cancelEdits();
    void refreshCurrentPage();
    // Asks whether an open wizard may be discarded (Yes 0x4000); a message box by default.
    void setQuestion(std::function<int(const QString &title, const QString &text)> ask);

signals:
    void closeWindow();
    void returnToWidget();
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
    void minAndMaxClicked();
    void closeClicked();
    void returnToParentSlot();
    void planconfigSlot() { setScreenUpdatesEnabled(true); }
    void planViewSetWidgetUpdateSlot() { setScreenUpdatesEnabled(true); }
    void ReceiveNoticeSlot(void *notice);
    void onSlotChangedSkin(bool isDefault);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateModeLayout();
    void createWizard();
    void discardWizard();
    void resetMaxButton();
    void deviceDeleted(int deviceId);

    bool m_dragout = false;
    bool m_maximized = false;
    PlanConfigCtrlBar *m_bar;
    PlanViewSetWidget *m_editor;
    PlanViewWidget *m_tiles;
    QPointer<PlanEvent> m_wizard;
    PlanConfigTable *m_table;
    QStackedWidget *m_pages;
    QVBoxLayout *m_layout;
    PushButton *m_closeButton;
    PushButton *m_maxButton;
    PushButton *m_returnButton;
    QLabel *m_iconLabel;
    QLabel *m_titleLabel;
    std::function<int(const QString &, const QString &)> m_ask;
};
