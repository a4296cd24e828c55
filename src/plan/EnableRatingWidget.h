/*
 * Declares a wizard page that gathers its choices in child widgets and reports through three
 * signals. Each button leads to the slot that emits the matching signal, and the accessors expose
 * the children to other code.
 */
#pragma once
// Third step of the plan wizard: the plan's level, whether it is enabled, and
// its week arm schedule.

#include <QWidget>

class DisarmSetWidget;
class QCheckBox;
class QComboBox;
class QPushButton;

class EnableRatingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit EnableRatingWidget(QWidget *parent = nullptr);

    QComboBox *levelBox() const { return m_level; }
    QCheckBox *enableBox() const { return m_enable; }
    DisarmSetWidget *scheduleEditor() const { return m_schedule; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *previousButton() const { return m_previous; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    // Sent only when PlanWizardLook::confirmCancel returns true.
    void cancel();
    void preStep();
    // Sent after the level, the enabled state and the schedule have been stored.
    void finish();

public slots:
    void cancelSlot();
    void preStepSlot();
    void finishSlot();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // These are children of the page, so Qt deletes them with it.
    QComboBox *m_level = nullptr;
    QCheckBox *m_enable = nullptr;
    DisarmSetWidget *m_schedule = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_confirm = nullptr;
};
