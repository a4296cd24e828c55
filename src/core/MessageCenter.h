#pragma once
// The process-wide alarm delivery centre. Once a second it takes every waiting
// alarm notice from the bridge and hands each one, in arrival order, to every
// registered listener, then plays the alarm sound of its family and deletes it.
//
// Delivery is paced by a timer, one notice per 10 ms step while the backlog is
// small; a larger backlog is worked off in about ten steps, so a storm of alarms
// never waits behind a fixed per-notice gap. Nothing sleeps on the GUI thread.
// Listeners run without the dispatcher lock held and from a copy of the list, so
// they may open modal boxes or (un)register listeners; an unregistered listener
// gets nothing more. Notices taken while a delivery is still going queue behind it.

#include "core/MessageDispatcher.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>

class DEVICENOTICE;

class MessageCenter : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTakeIntervalMs = 1000;
    static constexpr int kSpacingMs = 10;
    // A backlog is delivered within about this many pacing steps.
    static constexpr int kCatchUpSteps = 10;

    static MessageCenter *instance();
    static void release();

    void startDispatch();
    void registerDispatcher(MessageDispatcher *dispatcher);
    void unregisterDispatcher(MessageDispatcher *dispatcher);
    void setSoundStatus(bool on) { m_soundStatus = on; }
    bool soundStatus() const { return m_soundStatus; }
    void setPopupStatus(bool on) { m_popupStatus = on; }
    bool popupStatus() const { return m_popupStatus; }

    // The sound file of an alarm family through GlobalDataCenter; empty for a type
    // that plays nothing.
    static QString alarmSoundFile(int alarmType);

    // ---- Seams for tests and benchmarks
    // Where the waiting alarm notices come from (the bridge by default).
    void setAlarmSource(std::function<void(QList<DEVICENOTICE *> &)> source) { m_alarmSource = std::move(source); }
    // What plays a sound file (GlobalDataCenter::runAlarmSoundPlay by default).
    void setSoundPlayer(std::function<void(const QString &)> player) { m_soundPlayer = std::move(player); }
    int pendingCount() const { return int(m_pending.size()); }
    // One pacing step; returns how many notices it delivered.
    int deliverStep();

signals:
    void synchSoundStatus();
    void synchPopupStatus();

public slots:
    // The delivery timer's slot: takes the waiting notices and starts delivering.
    void onSlotDispatchAlarmMessage();

private:
    MessageCenter();
    ~MessageCenter() override;

    void handOver(DEVICENOTICE *notice);
    bool isRegistered(MessageDispatcher *dispatcher);

    QMutex m_lock;
    QList<MessageDispatcher *> m_dispatchers;
    std::deque<DEVICENOTICE *> m_pending;
    bool m_soundStatus = false;
    QTimer m_timer;
    bool m_popupStatus = true;
    QTimer m_paceTimer;
    int m_perStep = 1;
    bool m_delivering = false;
    std::function<void(QList<DEVICENOTICE *> &)> m_alarmSource;
    std::function<void(const QString &)> m_soundPlayer;

    static MessageCenter *s_instance;
};
