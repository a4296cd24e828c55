#pragma once
// The visitor door: output 1 of a device, switched on for a pulse and off
// again 2000 ms later. Every device switched on is switched off, whichever
// device the pulse went to; a second pulse while on does not lengthen it.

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

    // Runs the callback after the delay (a single-shot timer by default; tests
    // put a manual clock in).
    using Scheduler = std::function<void(int ms, std::function<void()>)>;

    explicit DoorOutput(QObject *parent = nullptr);

    void setScheduler(Scheduler scheduler) { m_scheduler = std::move(scheduler); }
    void pulse(const QString &deviceId);
    void turnOff();
    bool isOn() const { return !m_on.isEmpty(); }

private:
    Scheduler m_scheduler;
    QSet<QString> m_on;
    bool m_offPending = false;
};
