#pragma once
// How far each recorder's clock stands from this computer's. A recorder tells
// its time only on its alarms: each one's time, against the moment it arrived
// here, bounds the recorder's clock from below (the notice was on its way for
// a while). The last alarm heard decides: a recorder set back in the meantime
// tells so only by a lower bound, which a late alarm cannot be told apart from.
// Lower is the safe side: a span judged recorded then is recorded, and a late
// alarm only cuts a download short. A new connection (its login reply), its end
// and a clock synchronisation forget it: the recorder may have set its clock.
// So does an alarm stamped before 2001: its recorder's clock lost its time (1970
// or its maker's 2000), and taking that for its now would judge nothing recorded.
// Where nothing is known the computer's clock stands in.

#include <QHash>
#include <QMutex>
#include <QString>

#include <cstdint>
#include <functional>

class RecorderClocks
{
public:
    // Milliseconds since 1970 by this computer's clock.
    using Clock = std::function<int64_t()>;

    explicit RecorderClocks(Clock computerMs) : m_computerMs(std::move(computerMs)) {}
    void setClock(Clock computerMs);

    // A notice the recorder stamped with its own time (whole seconds since 1970) arrived now.
    void heard(const QString &deviceId, int64_t recorderSeconds);
    void forget(const QString &deviceId);
    void forgetAll();

    // The recorder's now in whole seconds: the last second it may have
    // recorded whole is one before it.
    int64_t now(const QString &deviceId) const;
    // The same for a moment given by the computer's clock.
    int64_t nowAt(const QString &deviceId, int64_t computerMs) const;

private:
    Clock m_computerMs;
    mutable QMutex m_lock;
    QHash<QString, int64_t> m_offsetMs;
};
