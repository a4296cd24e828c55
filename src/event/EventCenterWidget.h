#pragma once
// The "Event Center" work area. Every alarm notice of the system becomes a
// stored event here: notices are turned into records at once, queued, and
// written once a second as one batch on the writer's thread; the committed
// events then show as cards in five level tabs, with a detail panel for the
// selected one.

#include "core/MessageDispatcher.h"
#include "event/AlarmIntake.h"
#include "event/EventBatchWriter.h"
#include "event/EventIntakeQueue.h"
#include "records/SharedRecords.h"
#include "widgets/AreaWindowFrame.h"

#include <QPointer>
#include <QTimer>

#include <deque>

class BottomWidget;
class MessageCenter;
class DEVICENOTICE;
class EventDetailWidget;
class EventViewWidget;
class QSplitter;
class QVBoxLayout;

class EventCenterWidget : public AreaWindowFrame, public MessageDispatcher
{
    Q_OBJECT

public:
    static constexpr int kBatchIntervalMs = 1000;
    // Cards of a committed batch are made in steps of this much GUI time, so a
    // first fill of the five lists does not hold the event loop.
    static constexpr qint64 kCardStepBudgetNs = 4 * 1000 * 1000;

    explicit EventCenterWidget(QWidget *parent = nullptr);
    ~EventCenterWidget() override;

    void dispatchAlarmMessage(DEVICENOTICE *notice) override;

    void showLevelPage(int level);
    // Writes what is still queued (teardown: before the alarm store closes).
    void writePending();

    // Where levels come from (the plan engine unless a test stands in).
    void setLevelLookup(AlarmIntake::LevelLookup lookup) { m_levelOf = std::move(lookup); }

    EventViewWidget *view() const { return m_view; }
    EventDetailWidget *detail() const { return m_detail; }
    BottomWidget *bottomBar() const { return m_bottom; }
    qint64 firstAlarmTime() const { return m_firstAlarmTime; }
    bool cardsPaused() const { return m_cardsPaused; }
    const EventIntakeQueue &queue() const { return m_queue; }
    // GUI time spent on batch writes so far, and the writer thread's (for the benchmarks).
    qint64 storeNanoseconds() const { return m_storeNs; }
    qint64 writerNanoseconds() const { return m_writer.writeNanoseconds(); }

signals:
    void signalUpdateDealEventInfo(EventDBInfo &info);
    void gotoDealwithList(EventDBInfo &info);
    void signalLevelStatistic(int level, int changed);
    // Once per batch tick, after the committed rows reached the lists.
    void batchWritten(int storedRows);

public slots:
    void onDealwithAlarm(const DEVICENOTICE &msg);
    void onDealwithIntelAlarm(const DEVICENOTICE &msg);
    void onSlotTimerRunning();
    void onSlotPauseCardAlarm();
    void onSlotAddDevice(DEVICE device);
    void onSlotModifyDevice(int deviceId);
    void onSlotToChangeEventDealwith(EventDBInfo &info);
    void onSlotDealUpdateEventInfo(EventDBInfo &info);
    void onSlotDealUpgradeEventInfo(EventDBInfo &info);

protected:
    void changeEvent(QEvent *event) override;

private:
    void initConnections();
    void translateLanguage();
    void queueNotice(const DEVICENOTICE &notice);
    void showStoredBatch(const StoredEventBatch &stored);
    void showCardsStep();
    static QString storeFile();

    QVBoxLayout *m_mainLayout = nullptr;
    QSplitter *m_splitter = nullptr;
    BottomWidget *m_bottom = nullptr;
    EventViewWidget *m_view = nullptr;
    EventDetailWidget *m_detail = nullptr;
    QTimer m_batchTimer;
    EventIntakeQueue m_queue;
    EventBatchWriter m_writer{m_queue};
    // Committed batches whose cards are still being made, oldest first.
    struct BatchCards
    {
        StoredEventBatch stored;
        std::vector<CardTarget> targets; // empty: no cards (paused or refused)
        size_t next = 0;
    };
    std::deque<BatchCards> m_batchCards;
    QTimer m_cardStep;
    bool m_cardsPaused = false;
    qint64 m_firstAlarmTime = 0;
    AlarmIntake::LevelLookup m_levelOf;
    QPointer<MessageCenter> m_messageCenter;
    qint64 m_storeNs = 0;
};
