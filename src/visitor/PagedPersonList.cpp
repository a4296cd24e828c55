/*
 * Stacks the table above the page buttons and connects the buttons straight to the table, so
 * turning a page passes through no code here.
 */
#include "visitor/PagedPersonList.h"

#include "visitor/GuestTable.h"
#include "widgets/YTurnPage.h"

#include <QVBoxLayout>

PagedPersonList::PagedPersonList(QWidget *parent) : QWidget(parent)
{
    // Created without a parent; the layout makes both children of this widget.
    m_table = new GuestTable;
    m_turnPage = new YTurnPage;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    layout->addWidget(m_turnPage);
    connect(m_turnPage, &YTurnPage::signalNextPage, m_table, &GuestTable::nextPage);
    connect(m_turnPage, &YTurnPage::signalPrePage, m_table, &GuestTable::prevPage);
}
