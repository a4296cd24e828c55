#pragma once
// The wizard's step strip beside its step area; the strip follows the step.

#include <QWidget>

class PlanEventNavigation;
class TvWallSteps;

class TvWallNavigationWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TvWallNavigationWidget(QWidget *parent = nullptr);

    PlanEventNavigation *strip() const { return m_strip; }
    TvWallSteps *steps() const { return m_steps; }

signals:
    void signalCancel();
    void signalFinish();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void onStep(int btindex);
    void retranslate();

    PlanEventNavigation *m_strip = nullptr;
    TvWallSteps *m_steps = nullptr;
};
