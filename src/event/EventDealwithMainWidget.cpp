/*
 * Joins the two tables and the search panel into one window. The panel's tab index selects the
 * page, and a search started in the panel is sent to the table of the current tab, whose page then
 * comes to the front. Refreshing, clearing and showing a single event are passed straight on to
 * the child widgets.
 */
#include "event/EventDealwithMainWidget.h"

#include "event/LeftEventListWidget.h"
#include "event/LeftLogListWidget.h"
#include "event/RightEventTypeWidget.h"

#include <QEvent>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

EventDealwithMainWidget::EventDealwithMainWidget(QWidget *parent) : AreaWindowFrame(parent)
{
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    setPanel(Panel::GreyEdge);
    setTitleIcon(QStringLiteral(":/toolWidget/yuan-eventpro"));
    titleLabel()->setFont(QFont());

    m_content = new QWidget(this);
    m_splitter = new QSplitter(Qt::Horizontal, m_content);
    m_pages = new QStackedWidget(m_splitter);
    m_eventTable = new LeftEventListWidget(this);
    m_logTable = new LeftLogListWidget(this);
    m_searchPanel = new RightEventTypeWidget(this);
    m_searchPanel->setFixedWidth(200);
    // The order of adding is the page index: 0 for the events, 1 for the log. onSlotChangedIndex
    // and onSlotGotoSearch use the panel's tab index as page index, so tabs and pages must keep
    // the same order.
    m_pages->addWidget(m_eventTable);
    m_pages->addWidget(m_logTable);
    m_pages->setCurrentIndex(0);
    m_splitter->setHandleWidth(6);
    m_splitter->addWidget(m_pages);
    m_splitter->addWidget(m_searchPanel);
    auto *inner = new QVBoxLayout(m_content);
    inner->setSpacing(0);
    inner->setContentsMargins(6, 6, 6, 6);
    inner->addWidget(m_splitter);
    m_outerLayout = new QVBoxLayout(this);
    m_outerLayout->setSpacing(0);
    m_outerLayout->addWidget(m_content);
    setPageLayout(m_outerLayout, QMargins(0, 0, 0, 0), QMargins(0, TitleStripHeight, 0, 0));

    setTitleText(tr("Event Processing"));
    initConnections();
}

void EventDealwithMainWidget::initConnections()
{
    // The search condition travels as a non-const reference, so its slot is connected directly and
    // runs while the sender's object still exists.
    connect(m_searchPanel, &RightEventTypeWidget::currentChanged, this, &EventDealwithMainWidget::onSlotChangedIndex);
    connect(m_searchPanel, &RightEventTypeWidget::goSearchLog, this, &EventDealwithMainWidget::onSlotGotoSearch,
            Qt::DirectConnection);
}

void EventDealwithMainWidget::changeEvent(QEvent *event)
{
    // The title is set from code, so it has to be translated again when the language changes.
    if (event->type() == QEvent::LanguageChange)
        setTitleText(tr("Event Processing"));
    AreaWindowFrame::changeEvent(event);
}

void EventDealwithMainWidget::refreshEventList()
{
    m_eventTable->refreshPinned();
}

void EventDealwithMainWidget::clearAllLists()
{
    m_eventTable->clearEventList();
    m_logTable->clearLogList();
    m_searchPanel->resetConditions();
}

void EventDealwithMainWidget::showAndHandleThisEvent(EventDBInfo &info, bool bShowPop)
{
    m_eventTable->showAndHandleThisEvent(info, bShowPop);
}

void EventDealwithMainWidget::onSlotChangedIndex(int index)
{
    m_pages->setCurrentIndex(index);
}

void EventDealwithMainWidget::onSlotGotoSearch(SearchEventInfo &cond)
{
    const int tab = m_searchPanel->currentTabIndex();
    // A tab other than 0 or 1 has no table here; the search is dropped and the page in front
    // stays.
    if (tab == 0)
        m_eventTable->onClickedSearchLog(cond);
    else if (tab == 1)
        m_logTable->onClickedSearchLog(cond);
    else
        return;
    m_pages->setCurrentIndex(tab);
}

void EventDealwithMainWidget::receiveDealwithList(EventDBInfo &) {}
