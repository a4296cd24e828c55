/*
 * Builds a fixed-width column of three step buttons and keeps one of them highlighted. The step
 * methods all go through select, which rewrites the state of all three buttons. No separate index
 * is stored: the buttons hold the current step, and currentStep reads it back from them.
 */
#include "plan/PlanEventNavigation.h"

#include "plan/PlanEventNavigationButton.h"

#include <QPainter>
#include <QVBoxLayout>

PlanEventNavigation::PlanEventNavigation(QWidget *parent) : QWidget(parent)
{
    setFixedWidth(144);
    // The ampersand shows as typed, because the button paints its caption with a plain drawText
    // that makes no mnemonics.
    const QString captions[3] = {tr("Alarm Sources"), tr("Alarm Link"), tr("Schedule&Ratings")};
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int step = 0; step < 3; ++step) {
        m_buttons[step] = new PlanEventNavigationButton(captions[step], this);
        m_buttons[step]->loadPixmap(QStringLiteral(":/resourceManage/num%1").arg(step + 1));
        // One pixel narrower than the strip, 143 of 144, so that the buttons leave the separator
        // line drawn by paintEvent uncovered.
        m_buttons[step]->setFixedSize(width() - 1, 50);
        layout->addWidget(m_buttons[step]);
    }
    layout->addStretch();
    select(0);
}

void PlanEventNavigation::select(int step)
{
    for (int i = 0; i < 3; ++i) {
        if (i == step)
            m_buttons[i]->setSelected();
        else
            m_buttons[i]->setUnselected();
    }
}

void PlanEventNavigation::selectFirstStep()
{
    select(0);
}

void PlanEventNavigation::selectSecondStep()
{
    select(1);
}

void PlanEventNavigation::selectThirdStep()
{
    select(2);
}

int PlanEventNavigation::currentStep() const
{
    for (int i = 0; i < 3; ++i) {
        if (m_buttons[i]->isSelected())
            return i;
    }
    return -1;
}

void PlanEventNavigation::setStepText(int step, const QString &text)
{
    if (step >= 0 && step < 3)
        m_buttons[step]->setText(text);
}

void PlanEventNavigation::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(242, 246, 252));
    painter.setPen(QColor(218, 226, 231));
    painter.drawLine(width() - 1, 0, width() - 1, height());
}
