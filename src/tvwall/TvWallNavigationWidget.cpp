/*
 * Puts the step strip beside the step area and keeps the strip's selection in line with the
 * current step. The step area handles its own buttons first and then reports which one was
 * pressed; onStep reads the resulting step from it and selects the matching entry. Finish and
 * Cancel change nothing here and are passed on as signals for the owner to act on.
 */
#include "tvwall/TvWallNavigationWidget.h"

#include "plan/PlanEventNavigation.h"
#include "tvwall/TvWallSteps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

TvWallNavigationWidget::TvWallNavigationWidget(QWidget *parent) : QWidget(parent)
{
    m_strip = new PlanEventNavigation(this);
    m_strip->setFixedWidth(144);
    m_strip->selectFirstStep();
    m_steps = new TvWallSteps(this);
    retranslate();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_strip);
    row->addWidget(m_steps, 1);
    connect(m_steps, &TvWallSteps::signalclicked, this, &TvWallNavigationWidget::onStep);
}

void TvWallNavigationWidget::retranslate()
{
    m_strip->setStepText(0, tr("add screen"));
    m_strip->setStepText(1, tr("decoding bind"));
    m_strip->setStepText(2, tr("tvwall preview"));
}

void TvWallNavigationWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && m_strip)
        retranslate();
    QWidget::changeEvent(event);
}

void TvWallNavigationWidget::onStep(int btindex)
{
    // This is the step after the press, because the step area changes it before it signals: Next
    // pressed on step 1 arrives here with step 2.
    const int step = m_steps->currentStep();
    switch (btindex) {
    case TvWallSteps::Previous:
    case TvWallSteps::Next:
        if (step == 1)
            m_strip->selectFirstStep();
        else if (step == 2)
            m_strip->selectSecondStep();
        else if (step == 3)
            m_strip->selectThirdStep();
        break;
    case TvWallSteps::Finish:
        emit signalFinish();
        break;
    case TvWallSteps::Cancel:
        emit signalCancel();
        break;
    default:
        break;
    }
}

void TvWallNavigationWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(242, 246, 252));
    painter.setPen(QColor(218, 226, 231));
    // The last pixel column is width() - 1; a line at width() would be clipped away.
    painter.drawLine(width() - 1, 0, width() - 1, height());
}
