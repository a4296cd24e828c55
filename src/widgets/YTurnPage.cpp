/*
 * Sets two fixed-width buttons side by side and passes their clicks straight on as signals; no
 * page number is kept here, so the receiver must track and bound the page.
 */
#include "widgets/YTurnPage.h"

#include <QHBoxLayout>
#include <QPushButton>

YTurnPage::YTurnPage(QWidget *parent) : QWidget(parent)
{
    m_previous = new QPushButton(tr("Pre"), this);
    m_next = new QPushButton(tr("Next"), this);
    m_previous->setFixedWidth(100);
    m_next->setFixedWidth(100);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->setContentsMargins(90, 0, 90, 0);
    connect(m_next, &QPushButton::clicked, this, &YTurnPage::signalNextPage);
    connect(m_previous, &QPushButton::clicked, this, &YTurnPage::signalPrePage);
}
