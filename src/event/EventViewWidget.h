#pragma once
// The left side of the event centre: five tabs (Total, Alarm, Important,
// Normal, Notice) over their card lists; the entry for new events and for
// changes made elsewhere.

#include "records/SharedRecords.h"

#include <QWidget>

class EventListWidget;
class LayoutPushButton;
class QStackedLayout;

class EventViewWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kListCount = 5;

    explicit EventViewWidget(QWidget *parent = nullptr);

    // A new event: to the list of its level, then to Total.
    void appendEventInfo(EventDBInfo &info);
    // The same, to the lists chosen (a storm sends each list only what it keeps).
    void appendEventInfo(EventDBInfo &info, bool toLevelList, bool toTotal);
    void refreshChannelNames();
    // 0 Total, 1 Alarm, 2 Important, 3 Normal, 4 Notice.
    void showLevel(int level);

    // Stack index of a stored level's list (4 alarm -> 1 .. 1 notice -> 4); 0 for none.
    static int listIndexOfLevel(int level);
    EventListWidget *list(int index) const { return m_lists[index]; }
    LayoutPushButton *tab(int index) const { return m_tabs[index]; }
    int currentIndex() const;

signals:
    void currentEventInfoChanged(EventDBInfo &info);
    void stopCurrentPlayback();
    void signalLevelStatistic(int level, int changed);

public slots:
    void onChangeTabPage();
    void unCheckedOtrosButton();
    void onSlotAfterChangedEventInfo(EventDBInfo &info);
    void onSlotChangedEventInfo(EventDBInfo &info);
    void onSlotModifyEventInfo(EventDBInfo &info);
    void onSlotIgnoreAlarm(int alarmId);
    void onSlotMarkAlarm(int alarmId);
    void onSlotMoveToTarget(EventDBInfo &info);
    void translateLanguage();

protected:
    void changeEvent(QEvent *event) override;

private:
    void openTab(int index);

    QWidget *m_tabBar = nullptr;
    LayoutPushButton *m_tabs[kListCount] = {};
    QStackedLayout *m_stack = nullptr;
    EventListWidget *m_lists[kListCount] = {};
};
