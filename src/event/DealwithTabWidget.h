#pragma once
// The alarm handling dialog: the handling form, live video of the alarm's
// channel and the recording around the alarm, on three tabs. Made once by the
// event table, hidden between uses; dragged by any empty spot.

#include "records/SharedRecords.h"

#include <QPoint>
#include <QWidget>

#include <memory>

class EventDealwithWidget;
class EventRealvideoWidget;
class EventRecordvideoWidget;
class QPushButton;
class QTabWidget;

class DealwithTabWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DealwithTabWidget(QWidget *parent = nullptr);
    ~DealwithTabWidget() override;

    void setEventInfo(EventDBInfo *info);

    QTabWidget *tabs() const { return m_tabs; }
    EventDealwithWidget *form() const { return m_form; }
    EventRealvideoWidget *livePane() const { return m_live; }
    EventRecordvideoWidget *recordPane() const { return m_record; }
    QPushButton *exitButton() const { return m_exit; }

signals:
    void upgradeEventInfo(EventDBInfo *info);
    void eventInfoChanged(EventDBInfo *info);

public slots:
    void onSlotUpgradeEventInfo(EventDBInfo *info);
    void changedEventInfo(EventDBInfo *info);
    void onSlotChangedTabIndex(int index);
    void onExitDealwith();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::unique_ptr<EventDBInfo> m_event;
    QPushButton *m_exit = nullptr;
    QTabWidget *m_tabs = nullptr;
    EventDealwithWidget *m_form = nullptr;
    EventRealvideoWidget *m_live = nullptr;
    EventRecordvideoWidget *m_record = nullptr;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
