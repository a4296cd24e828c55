#pragma once
// The bar above the plan pages: the "View Plan" and "Event Plan" tabs and, on
// the event-plan tab, "Delete All", "New Plan", "Import" and "Export".

#include <QWidget>

class QPushButton;

class PlanConfigCtrlBar : public QWidget
{
    Q_OBJECT
public:
    explicit PlanConfigCtrlBar(QWidget *parent = nullptr);

    // Writes the ".ep" file; outcomes are shown to the operator. True when written.
    bool exportPlanFile(const QString &path);
    // Checks the file, asks, stages it for the next start and asks for the restart.
    bool importPlanFile(const QString &path);

    QPushButton *viewPlanButton() const { return m_viewPlan; }
    QPushButton *eventPlanButton() const { return m_eventPlan; }
    QPushButton *deleteAllButton() const { return m_deleteAll; }
    QPushButton *newPlanButton() const { return m_newPlan; }
    QPushButton *importButton() const { return m_import; }
    QPushButton *exportButton() const { return m_export; }

    // While the wizard edits a plan no operation may act on the plans: the
    // operation buttons stay hidden and their slots do nothing.
    void setWizardOpen(bool open);

signals:
    void planViewClicked();
    void planEventClicked();
    void delAllPlan();
    void addNewPlan();

public slots:
    void planViewSlot();
    void planEventSlot();
    void delAllPlanSlot();
    void addNewPlanSlot();
    void importPlanSlot();
    void exportPlanSlot();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showOperations(bool on);

    QPushButton *m_viewPlan = nullptr;
    QPushButton *m_eventPlan = nullptr;
    QPushButton *m_deleteAll = nullptr;
    QPushButton *m_newPlan = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_export = nullptr;
    bool m_wizardOpen = false;
};
