#pragma once
// The event processing window: the event table or the operation log table in
// front (following the search panel's tab), the search panel at the right,
// and, while dragged out, its own title bar with return, max and close.

#include "records/SharedRecords.h"
#include "shell/DropShadowWidget.h"

class LeftEventListWidget;
class LeftLogListWidget;
class PushButton;
class QLabel;
class QSplitter;
class QStackedWidget;
class QVBoxLayout;
class RightEventTypeWidget;

class EventDealwithMainWidget : public DropShadowWidget
{
    Q_OBJECT

public:
    explicit EventDealwithMainWidget(QWidget *parent = nullptr);

    void refreshEventList();
    void clearAllLists();
    void setEmbeddedMode();
    void setDragoutMode();
    void showAndHandleThisEvent(EventDBInfo &info, bool bShowPop);
    bool isDragout() const { return m_dragout; }
    bool isFullScreenMode() const { return m_fullScreen; }

    LeftEventListWidget *eventTable() const { return m_eventTable; }
    LeftLogListWidget *logTable() const { return m_logTable; }
    RightEventTypeWidget *searchPanel() const { return m_searchPanel; }
    QStackedWidget *pages() const { return m_pages; }
    PushButton *maxButton() const { return m_max; }

signals:
    void closeWindow();
    void minWindow();
    void returnToWidget();

public slots:
    void closeClicked();
    void minAndMaxClicked();
    void onSlotChangedIndex(int index);
    void onSlotGotoSearch(SearchEventInfo &cond);
    void receiveDealwithList(EventDBInfo &info);
    void returnToParentSlot();
    void onSlotChangedSkin(bool isDefault);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void initConnections();
    void placeTitleButtons();
    void resetMaxButton();

    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    PushButton *m_return = nullptr;
    PushButton *m_max = nullptr;
    PushButton *m_close = nullptr;
    QVBoxLayout *m_outerLayout = nullptr;
    QWidget *m_content = nullptr;
    QSplitter *m_splitter = nullptr;
    QStackedWidget *m_pages = nullptr;
    LeftEventListWidget *m_eventTable = nullptr;
    LeftLogListWidget *m_logTable = nullptr;
    RightEventTypeWidget *m_searchPanel = nullptr;
    bool m_dragout = false;
    bool m_fullScreen = false;
};
