/*
 * Ties a type combo, a channel tree and a table of chosen channels together on one page. The page
 * does not switch steps itself but reports the user's decision through its signals.
 */
#pragma once
// First step of the plan wizard: the alarm type and up to 12 source channels.

#include <QWidget>

class HaveChosenPointTable;
class OptionalPointTree;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

class PlanEventSelectWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PlanEventSelectWidget(QWidget *parent = nullptr);

    QComboBox *typeBox() const { return m_typeBox; }
    OptionalPointTree *treePart() const { return m_tree; }
    HaveChosenPointTable *tablePart() const { return m_table; }
    QLabel *hint() const { return m_hint; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    // Emitted only after the table's save has returned 0.
    void nextStep();
    // Emitted only after the user has confirmed the question.
    void cancel();

public slots:
    void nextStepSlot();
    void cancelSlot();
    void onEventTypeChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void initEventTypes();

    QComboBox *m_typeBox = nullptr;
    QLabel *m_hint = nullptr;
    OptionalPointTree *m_tree = nullptr;
    HaveChosenPointTable *m_table = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_next = nullptr;
    // Kept as a member because onEventTypeChanged swaps its contents: either the hint, or the tree
    // and table.
    QHBoxLayout *m_middle = nullptr;
};
