#pragma once
// The visitor door: output 1 of a device, switched on for a pulse and off
// again 2000 ms after the latest pulse, so that each person let in gets a
// whole opening from her own pulse. Every device switched on is switched off,
// whichever device the pulse went to; an off the device does not hear is the
// bridge's to send again when the device is back. A switch-on not sent (the
// device offline) opened nothing. One sent that the library answered with
// anything but success may have opened the door or not: it is told so, and
// its off follows a whole opening from it, as any other's (the bridge also
// switches it off at once when no opening runs there). An opening lasts at
// least its full time from the switch-on.

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

class DoorOutput : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPulseMs = 2000;
    static constexpr int kDoorOutput = 1;

    // Runs the callback no sooner than the delay after now (a precise timer on
    // the monotonic clock by default; tests put a manual clock in).
    using Scheduler = std::function<void(int ms, std::function<void()>)>;
    // Sets the door output of a device to 1 or 0; -1 when it was not sent or
    // not answered with success (the bridge by default; tests reach the device through it).
    using Switch = std::function<int(const QString &deviceId, int value)>;
    // Whether the device is online: a switch-on that failed while it is went out.
    using Online = std::function<bool(const QString &deviceId)>;
    // Monotonic milliseconds: when an opening began, and how much of it is
    // left (a steady clock by default; tests put the simulator's in).
    using Clock = std::function<qint64()>;

    explicit DoorOutput(QObject *parent = nullptr);

    void setScheduler(Scheduler scheduler) { m_scheduler = std::move(scheduler); }
    void setSwitch(Switch doorSwitch) { m_switch = std::move(doorSwitch); }
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setOnline(Online online) { m_online = std::move(online); }
    // The door's clock, which its openings are timed on.
    qint64 now() const { return m_clock(); }
    enum class Pulse {
        Opened,  // the library took the switch-on
        NotSent, // the device is offline: nothing went out, nothing opened
        Unsure,  // sent, and not answered with success: the door may have opened
    };
    Pulse pulse(const QString &deviceId);
    void turnOff();
    bool isOn() const { return !m_on.isEmpty(); }
    // The door's owner goes while it is open: the opening running now keeps
    // its whole time, its off now the bridge's (CCommon::switchOffOutputIn),
    // which a logout waits for within its own pause.
    void handOver();

private:
    Scheduler m_scheduler;
    Switch m_switch;
    Clock m_clock;
    Online m_online;
    // When the latest pulse taken went out.
    qint64 m_latestPulseAt = 0;
    QSet<QString> m_on;
    // Counts the pulses taken: only the latest one's timer closes the door.
    int m_pulses = 0;
};
