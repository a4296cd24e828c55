#pragma once
// The event processing window: the event table or the operation log table in
// front (following the search panel's tab), the search panel at the right,
// and, while dragged out, its own title bar with return, max and close.

#include "records/SharedRecords.h"
#include "widgets/AreaWindowFrame.h"

class LeftEventListWidget;
class LeftLogListWidget;
class QSplitter;
class QStackedWidget;
class QVBoxLayout;
class RightEventTypeWidget;

class EventDealwithMainWidget : public AreaWindowFrame
{
    Q_OBJECT

public:
    explicit EventDealwithMainWidget(QWidget *parent = nullptr);

    void refreshEventList();
    void clearAllLists();
    void showAndHandleThisEvent(EventDBInfo &info, bool bShowPop);
    bool isDragout() const { return isDragoutMode(); }

    LeftEventListWidget *eventTable() const { return m_eventTable; }
    LeftLogListWidget *logTable() const { return m_logTable; }
    RightEventTypeWidget *searchPanel() const { return m_searchPanel; }
    QStackedWidget *pages() const { return m_pages; }

signals:
    void minWindow();

public slots:
    void onSlotChangedIndex(int index);
    void onSlotGotoSearch(SearchEventInfo &cond);
    void receiveDealwithList(EventDBInfo &info);

protected:
    void changeEvent(QEvent *event) override;

private:
    void initConnections();

    QVBoxLayout *m_outerLayout = nullptr;
    QWidget *m_content = nullptr;
    QSplitter *m_splitter = nullptr;
    QStackedWidget *m_pages = nullptr;
    LeftEventListWidget *m_eventTable = nullptr;
    LeftLogListWidget *m_logTable = nullptr;
    RightEventTypeWidget *m_searchPanel = nullptr;
};
