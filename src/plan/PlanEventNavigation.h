#pragma once
// The wizard's vertical strip of three steps, marking the current one.

#include <QWidget>

class PlanEventNavigationButton;

class PlanEventNavigation : public QWidget
{
    Q_OBJECT
public:
    explicit PlanEventNavigation(QWidget *parent = nullptr);

    void selectFirstStep();
    void selectSecondStep();
    void selectThirdStep();
    void setStepText(int step, const QString &text);
    PlanEventNavigationButton *stepButton(int step) const { return m_buttons[step]; }
    // 0, 1 or 2: the step marked current.
    int currentStep() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void select(int step);

    PlanEventNavigationButton *m_buttons[3] = {};
};
