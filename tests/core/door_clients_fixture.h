#pragma once
// Clients of one data folder driving one door (an alarm output of the
// simulated recorder), each the real request path over the shared record of
// outputs switched on: a client in this process is a DeviceRequests of its
// own over the bridge's library; one in another process is the record's
// class alone, its switches posted for it. What is judged is what the
// simulated recorder heard, and what the clients posted and said.

#include "core/DeviceRequests.h"
#include "core/LogicLibraryCalls.h"
#include "core/RequestPoster.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Vellix;

namespace DoorClients {

// A switch of the door as the recorder heard it, on the simulator's clock.
struct Heard
{
    qint64 at;
    int value;
};

// The switches of that output (0-based, as the simulator counts) of that
// device the simulated recorder heard, in order.
QList<Heard> heardSwitches(const QString &deviceId, int output);
// An opening in the record: its client as the record names it, and its time
// ("opened"; two clients may open in the same millisecond).
using RecordOpening = QPair<QString, qint64>;
// The openings on in the record.
QSet<RecordOpening> openingsInRecord(const QString &record);
// The client a lease (its path) marks running, as the record names it.
QString ownerOfLease(const QString &lease);

// A client said it switched off the opening of another desk: the one that
// `openedBy` (as the record names it; empty when not told) opened at `opened`.
struct Notice
{
    QString by;
    qint64 at;
    qint64 opened;
    QString openedBy;
};
// The leases of the clients marked running beside the record (paths).
QStringList leasesOf(const QString &record);
// Every lease of this process renewed at the simulator's time (set before any
// client of the record is made): the clients of a sequence live on that clock,
// so a stall of this process, which the simulated time does not see, ages no
// lease. A client that stands still or was killed renews nothing and ages as
// the simulated time goes on.
void leasesOnTheSimulatedClock();

// A client of the folder in this process: the real request path.
class Client
{
public:
    // Its switches go out on the library's sessions; its clock is `clock`.
    Client(const QString &name, Vellix *library, const QString &record,
           std::function<int(const QString &)> connectionOf, std::function<qint64()> clock);
    ~Client();
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    const QString name;
    // Null once killed.
    DeviceRequests *requests() const { return m_requests.get(); }
    bool running() const { return m_requests && !m_stopped; }
    bool stopped() const { return m_stopped; }
    bool killed() const { return !m_requests; }
    QString lease() const { return m_lease; }
    QString owner() const { return ownerOfLease(m_lease); }

    // Stands still: no pump, no lease round, not even its own timers; what
    // it is told meanwhile it does as it goes on.
    void stop();
    void goOn();
    // As it would do it: now, or when it goes on if stopped; nothing once killed.
    void as(std::function<void()> what);
    // Killed (SIGKILL): nothing more runs, its lease and entries stay as left.
    void kill();
    // The lease round of its timer, when it runs: its lease is renewed by it.
    void leaseRound();
    // Its pump step.
    void pump();

    // Its offs posted (the clock's times), those the record then took as
    // done (its write kept), and the switch-ons.
    QList<qint64> offsPosted;
    QList<qint64> offsRecorded;
    QList<qint64> onsPosted;
    // Each time it said it switched off another desk's opening.
    QList<Notice> noticed;

private:
    Vellix *m_library;
    std::function<qint64()> m_clock;
    std::unique_ptr<LogicLibraryCalls> m_calls;
    std::unique_ptr<RequestPoster> m_poster;
    std::unique_ptr<DeviceRequests> m_requests;
    bool m_stopped = false;
    QList<std::function<void()>> m_late;
    QString m_lease;
};

// A client in another process: the record's own class alone (runRecordClient),
// its switches posted for it by the test.
class RecordProcess
{
public:
    const QString name = QStringLiteral("process");
    // The test's clock, which its lease and offs are told by (before start).
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    // That runner's case as a client of the record.
    bool start(const QString &record, const QString &caseName);
    // Writes its opening; the opening's time in the record (0: none written).
    qint64 open();
    // Takes its off's turn now: true when the off goes (marked sent).
    bool offGoes();
    void kill();
    // Ends it as a client ends (its lease let go).
    void quit();
    bool killed() const { return m_killed; }
    bool answered() const { return m_answered; }
    // Its name in the record (once it opened).
    QString owner() const { return ownerOfLease(m_lease); }
    // The offs posted for it (the test's clock).
    QList<qint64> offsPosted;

private:
    QProcess m_process;
    QString m_record;
    QString m_lease;
    QStringList m_leasesBefore;
    bool m_killed = false;
    bool m_answered = true;
    std::function<qint64()> m_clock;
    // Tells it the test's time before a step.
    void tellTime();
};

// The record's own class in a process of its own (a test runner again, with
// TALVEX_RECORD_CLIENT set): told "on", it writes its opening and says "on";
// told "off <ms since 1970>", it takes its off's turn then and says how long
// the off waits (0: it goes, marked sent). With TALVEX_RECORD_CLIENT_AT set
// (ms since 1970), its clock and its lease are the test's: that time, and
// then each "at <ms>" it is told (it says "at"). Anything else ends it.
int runRecordClient(const QString &record);
// Starts that runner's case as such a client of the record; on the test's
// clock from `at` (ms since 1970) when that is given.
bool startRecordClient(QProcess &process, const QString &record, const QString &caseName, qint64 at = 0);
// A line of its answer (empty when none came within seconds).
QByteArray answerOf(QProcess &process);

// An opening as the recorder heard it.
struct Opening
{
    QString client;
    qint64 at = 0;      // heard on
    qint64 opened = 0;  // its time in the record (0: not recorded)
    bool judged = true; // its client ran through it, its entry written
    QString owner;      // its client as the record names it
};

// The rules over what was heard, one by one (empty when it held).
// The door left on past its latest switch-on and `bound`, or never heard off.
QString doorLeftOn(const QList<Heard> &heard, qint64 bound);
// A judged opening cut short by an off.
QString openingCut(const QList<Heard> &heard, const QList<Opening> &openings);
// A notice of an opening whose client had posted its off by then.
QString noticeOfPostedOff(const QList<Opening> &openings, const QList<Notice> &notices,
                          const QMap<QString, QList<qint64>> &offsPosted);
// A client's offs after a switch-on (or after `since` of that switch-on,
// when later: the recorder back) past the bound and its repeats, or more
// than `offs` offs (its own, one taken over) with their repeats.
QString offsPastTheirRepeats(const QList<Heard> &heard, const QMap<QString, QList<qint64>> &offsPosted, qint64 bound,
                             const std::function<qint64(qint64)> &since = {}, int offs = 2);

// The rules over what was heard, given how long a door may stay on past its
// latest switch-on (`bound`): never left on past it; no judged opening cut
// short by an off; no notice of an opening whose client had posted its off
// by then; no client's offs after a switch-on past the bound and its repeats,
// nor more than two offs with their repeats. Empty when all held.
QString judgeDoor(const QList<Heard> &heard, const QList<Opening> &openings, const QList<Notice> &notices,
                  const QMap<QString, QList<qint64>> &offsPosted, qint64 bound);

} // namespace DoorClients
