/*
 * Holds one search panel as a set of child widget pointers that outside code reads through inline
 * accessors. Requests come in through the public slots, and results leave through two signals, one
 * carrying a tab index and one the search condition. The run search and the operate search are
 * separate private steps. The helpers for the shared blocks and the Tab order both take a tab
 * index, so they have to be given the same one to agree.
 */
#pragma once
// The search conditions of the event processing window: run events (stored
// alarms of a channel, a device or a saved search) or operate events (the
// operation log), with a time range, handed over as one SearchEventInfo. A
// channel search is also saved in the search history.

#include "event/EventSearchRules.h"
#include "records/SharedRecords.h"
#include "widgets/SingleTabStopDateTimeEdit.h"

#include <QWidget>

// Forward declarations are enough for classes the header only points to; a source file that calls
// into one of them has to include its header.
class DeviceChanTree;
class GroupPosTree;
class HCalendarWidget;
class HistoryWidget;
class LayoutPushButton;
class QComboBox;
class QDateTimeEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;
class QVBoxLayout;
class SearchButton;

class RightEventTypeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RightEventTypeWidget(QWidget *parent = nullptr);

    int currentTabIndex() const;
    void resetConditions();

    // The values run 0, 1, 2 in this order, so a new entry anywhere but at the end shifts the
    // later ones.
    enum Source { ChannelSource, DeviceSource, HistorySource };
    void setSource(Source source);

    // The accessors hand out the live child widgets, even from a const panel: a change made
    // through one shows at once. Ownership does not pass to the caller, and the result is null
    // until the member has been set.
    QTabWidget *tabs() const { return m_tabs; }
    // Turning the derived editor into a QDateTimeEdit pointer here needs its full definition,
    // which a forward declaration would not give.
    QDateTimeEdit *beginEdit() const { return m_beginEdit; }
    QDateTimeEdit *endEdit() const { return m_endEdit; }
    QComboBox *eventTypeBox() const { return m_eventTypeBox; }
    QComboBox *handleStateBox() const { return m_handleBox; }
    QComboBox *logTypeBox() const { return m_logTypeBox; }
    QLineEdit *searchBox() const { return m_searchBox; }
    QPushButton *searchButton() const { return m_searchButton; }
    GroupPosTree *groupTree() const { return m_groupTree; }
    DeviceChanTree *deviceList() const { return m_deviceList; }
    HistoryWidget *historyList() const { return m_history; }
    QStackedWidget *sources() const { return m_sources; }

signals:
    void currentChanged(int index);
    // The condition travels by non-const reference, so a receiver can change the sender's object.
    // Qt cannot queue such an argument, so receivers need a direct connection.
    void goSearchLog(SearchEventInfo &condition);

public slots:
    void changeTabIndex(int index);
    void onClickedSearch();
    void onClickedTimeSelect();
    void selectCurrentCalender(QDateTime datetime);
    void searchSlot(bool flag);
    void orgfind_lineeditTextChangedSlot(const QString &text);
    void onSlotClickedButton();
    void onSlotUpdateHistory(int index);
    void onSlotCheckDateTimeValid(const QString &dateTime);
    void onSlotDeleteDevice(int devId);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void initTypeLists();
    void translateLanguage();
    void initConnections();
    void resetTimes();
    void searchRunEvents();
    void searchOperateEvents();
    void fillBox(QComboBox *box, const QVector<EventSearchRules::BoxRow> &rows);
    // A widget has one parent at a time, so a block used by two pages cannot stand in both and has
    // to be moved.
    void moveSharedBlocks(int index);
    // The Tab order of the page of a tab, the shared blocks where that page shows them.
    void orderTabStops(int index);
    // A hidden row can remain the tree's current item; shownCurrentItem() returns null for it, and
    // for a row under a hidden parent.
    void filterItems(QTreeWidget *tree, const QString &text, bool topLevelToo);

    // No destructor is declared, so deleting these widgets is left to their Qt parents.
    QTabWidget *m_tabs = nullptr;
    QWidget *m_runPage = nullptr;
    QWidget *m_operatePage = nullptr;
    QVBoxLayout *m_runLayout = nullptr;
    QVBoxLayout *m_operateLayout = nullptr;
    QRadioButton *m_channelRadio = nullptr;
    QRadioButton *m_deviceRadio = nullptr;
    QRadioButton *m_historyRadio = nullptr;
    QLineEdit *m_searchBox = nullptr;
    SearchButton *m_filterButton = nullptr;
    QStackedWidget *m_sources = nullptr;
    GroupPosTree *m_groupTree = nullptr;
    DeviceChanTree *m_deviceList = nullptr;
    HistoryWidget *m_history = nullptr;
    QWidget *m_timeBlock = nullptr;
    QLabel *m_beginLabel = nullptr;
    QLabel *m_endLabel = nullptr;
    SingleTabStopDateTimeEdit *m_beginEdit = nullptr;
    SingleTabStopDateTimeEdit *m_endEdit = nullptr;
    LayoutPushButton *m_beginCalendar = nullptr;
    LayoutPushButton *m_endCalendar = nullptr;
    QWidget *m_typeBlock = nullptr;
    QLabel *m_eventTypeLabel = nullptr;
    QLabel *m_handleLabel = nullptr;
    QComboBox *m_eventTypeBox = nullptr;
    QComboBox *m_handleBox = nullptr;
    QWidget *m_logBlock = nullptr;
    QRadioButton *m_systemRadio = nullptr;
    QRadioButton *m_logDeviceRadio = nullptr;
    QComboBox *m_logTypeBox = nullptr;
    QComboBox *m_logDeviceBox = nullptr;
    QPushButton *m_searchButton = nullptr;
    HCalendarWidget *m_calendar = nullptr;
    QObject *m_calendarOwner = nullptr;
    // Kept by value, in the form fillBox() takes.
    QVector<EventSearchRules::BoxRow> m_eventTypes;
};
