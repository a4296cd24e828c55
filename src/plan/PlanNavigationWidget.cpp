/*
 * Drives the wizard by keeping two independent widgets in step: the strip that marks the current
 * step and the stack that shows its page. The pages only emit signals, and each signal ends in a
 * slot here that sets both. Cancel and finish also return to the first step and are then passed on
 * as this widget's own signals.
 */
#include "plan/PlanNavigationWidget.h"

#include "plan/EnableRatingWidget.h"
#include "plan/LinkageSetWidget.h"
#include "plan/PlanEventNavigation.h"
#include "plan/PlanEventSelectWidget.h"

#include <QHBoxLayout>
#include <QStackedWidget>

PlanNavigationWidget::PlanNavigationWidget(QWidget *parent)
    : QWidget(parent), m_strip(new PlanEventNavigation(this)), m_sources(new PlanEventSelectWidget(this)),
      m_linkage(new LinkageSetWidget(this)), m_rating(new EnableRatingWidget(this)),
      m_pages(new QStackedWidget(this))
{
    m_sources->setStyleSheet(QStringLiteral("background-color:#f1f6fc;"));
    m_linkage->setStyleSheet(QStringLiteral("background-color:#f1f6fc;"));
    // The order of these calls fixes the page indexes 0, 1 and 2 that the slots below use, and it
    // must match the order of the steps in the strip.
    m_pages->addWidget(m_sources);
    m_pages->addWidget(m_linkage);
    m_pages->addWidget(m_rating);
    m_pages->setCurrentIndex(0);
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_strip);
    layout->addWidget(m_pages);

    // Queued: a page switch runs after the page's own handler has returned.
    const auto queued = Qt::QueuedConnection;
    connect(m_sources, &PlanEventSelectWidget::cancel, this, &PlanNavigationWidget::cancelNavigationSlot, queued);
    // Next on the first page and Back on the third, connected further down, share one slot, since
    // both lead to the middle page.
    connect(m_sources, &PlanEventSelectWidget::nextStep, this, &PlanNavigationWidget::turnLinkageSetPageSlot,
            queued);
    connect(m_linkage, &LinkageSetWidget::cancel, this, &PlanNavigationWidget::cancelNavigationSlot, queued);
    connect(m_linkage, &LinkageSetWidget::preStep, this, &PlanNavigationWidget::turnEventSelectPageSlot, queued);
    connect(m_linkage, &LinkageSetWidget::nextStep, this, &PlanNavigationWidget::turnEnableRatingPageSlot, queued);
    connect(m_rating, &EnableRatingWidget::cancel, this, &PlanNavigationWidget::cancelNavigationSlot, queued);
    connect(m_rating, &EnableRatingWidget::preStep, this, &PlanNavigationWidget::turnLinkageSetPageSlot, queued);
    connect(m_rating, &EnableRatingWidget::finish, this, &PlanNavigationWidget::finishNavigationSlot, queued);
}

void PlanNavigationWidget::cancelNavigationSlot()
{
    // Going back to the first step comes before the signal, so a receiver finds the wizard at its
    // start. Only the marker and the visible page change here; what the pages contain is left
    // alone.
    m_strip->selectFirstStep();
    m_pages->setCurrentIndex(0);
    emit cancelNavigation();
}

void PlanNavigationWidget::turnEventSelectPageSlot()
{
    m_strip->selectFirstStep();
    m_pages->setCurrentIndex(0);
}

void PlanNavigationWidget::turnLinkageSetPageSlot()
{
    // The strip and the stack do not know each other, so a slot that set only one would mark a
    // step whose page is not shown.
    m_strip->selectSecondStep();
    m_pages->setCurrentIndex(1);
}

void PlanNavigationWidget::turnEnableRatingPageSlot()
{
    m_strip->selectThirdStep();
    m_pages->setCurrentIndex(2);
}

void PlanNavigationWidget::finishNavigationSlot()
{
    m_strip->selectFirstStep();
    m_pages->setCurrentIndex(0);
    emit finishNavigation();
}
