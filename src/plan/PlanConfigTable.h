#pragma once
// The alarm-plan table: one row per stored plan with its number box, name,
// level, on/off switch, Delete/Modify buttons and description; the header box
// ticks every row for "Delete All".

#include "plan/PlanRecords.h"

#include <QList>
#include <QTableWidget>

class CheckBox;
class OperatorGroupButton;
class SwitchButton;
class YHeaderView;

class PlanConfigTable : public QTableWidget
{
    Q_OBJECT
public:
    explicit PlanConfigTable(QWidget *parent = nullptr);

    void loadPlans();
    void deleteSelectedPlans();
    void uncheckHeader();

    // The text a plan level shows; "NULL" for a value that is no level.
    static QString levelText(int level);

    CheckBox *rowCheckBox(int row) const { return m_checkBoxes.value(row); }
    OperatorGroupButton *rowButtons(int row) const { return m_buttons.value(row); }
    SwitchButton *rowSwitch(int row) const;
    YHeaderView *checkHeader() const { return m_header; }

signals:
    void signalModify(int planId);

public slots:
    void init();
    void deleteSelectRow(int planId);
    void modifySelectRow(int planId);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onHeaderState(Qt::CheckState state, int column);
    void onRowTicked();
    void onSwitch(int row, bool on);

    bool m_allTicked = false;
    QList<EPDATA> m_plans;
    QList<CheckBox *> m_checkBoxes;
    QList<OperatorGroupButton *> m_buttons;
    YHeaderView *m_header = nullptr;
};
