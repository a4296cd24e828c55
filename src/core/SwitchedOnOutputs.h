#pragma once
// The alarm outputs (doors) this client switched on, each owed an off. They
// are kept in a small owner-only file of the data folder, written before the
// switch-on goes out, so that an output left on by a client that ended
// mid-opening (killed, crashed) is still known at the next start.
//
// Several clients may share the data folder, on this computer or others.
// Each keeps its own entries in the one file. Every decision on it is one
// transaction: the lock taken, the file itself read (never a copy of an
// earlier read: a rewrite may keep size, time and inode), the decision
// made, the file written when that changed it, the lock let go.
//
// An entry is an opening: its device, output, client and the time it began
// ("opened"). Another client's opening holds this client's off back (the
// off would cut it) only until it should have ended: kOpeningMs plus
// kOffMarginMs after this client first saw it, on this client's own clock,
// whatever that client does afterwards (stopped, killed, its writes
// failing). An opening of a client known to have ended holds nothing.
// Liveness comes from openings, not processes: a running client takes over
// (and so switches off) any other client's opening past that same end with
// its off not recorded, whoever opened it, once per opening.
//
// A client marks itself running with a file of its own, its lease, which it
// renews every kLeaseRenewMs; a client whose lease is older than
// kLeaseBoundMs has ended, and what it still owes (offs of links lost
// before they were heard) is taken over by the running clients. Older than
// this client's own renewal, and than a renewal's time past the one before
// it: a stall that held every client (a computer asleep) ends none of them.
// A file that cannot be read is set aside under another name, never written
// over; a file that cannot be written is told (kept() turns false).
//
// No reply to an off or to a logout proves the device heard the off (an 802
// has no reply, and the library may answer a logout by itself over a link
// that died unnoticed). So an output stays known once switched on: its off
// is "sent on connection N" while that connection lasts, and owed again once
// it ends; an owed off goes at the device's next login. At a start every
// entry is owed.
//
// An entry names the device by its id and by the serial number it gave at
// its login: an owed off goes to a device of that id that logs in with that
// serial (or where either is unknown), wherever its address now is, and not
// to another device that took the id.
//
// The file stays readable by the version before ("opened" is a key it
// ignores).

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QSet>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLockFile;

class SwitchedOnOutputs
{
public:
    // Ages are told by the file system's clock: a lease's renewal time against
    // this client's own, so that clients on other computers compare alike.
    static constexpr int kLeaseRenewMs = 2000;
    // Five renewals missed: longer than any pause a running client makes on
    // its GUI thread (a teardown's 3 s, the record's lock wait of 3 s), short
    // enough that a door a killed client left open shuts within seconds.
    static constexpr int kLeaseBoundMs = 10000;
    // The longest opening a client of the folder makes (a door's 2.00 s).
    static constexpr int kOpeningMs = 2000;
    // How long after an opening's time another client's off still waits: a
    // client's switch-on goes out a moment after its entry is written, and
    // its off a moment after its time.
    static constexpr int kOffMarginMs = 1000;

    // One entry of the file.
    struct Entry
    {
        QString deviceId;
        QString serial;
        int output = 0; // 1-based
        // The client that keeps it; empty for a file of an older client.
        QString owner;
        // Switched on with its off still to come (an opening running).
        bool on = false;
        // When the opening began, on its client's clock (ms since 1970); 0
        // from an older client. Tells one opening of a client from the next.
        qint64 opened = 0;
        bool operator==(const Entry &other) const;
    };
    // The file's entries; false when the bytes are not such a file (what
    // could be read is still given). Entries without a device or a positive
    // output are skipped.
    static bool parse(const QByteArray &bytes, QList<Entry> *entries);
    static QByteArray format(const QList<Entry> &entries);

    // Reads what earlier runs left on: all of it is owed an off. A relative
    // name is taken in the current folder (the data folder); empty keeps nothing.
    explicit SwitchedOnOutputs(const QString &fileName);
    ~SwitchedOnOutputs();
    SwitchedOnOutputs(const SwitchedOnOutputs &) = delete;
    SwitchedOnOutputs &operator=(const SwitchedOnOutputs &) = delete;

    bool contains(const QString &deviceId, int output) const;
    // Switched on, its off not yet posted.
    bool isOn(const QString &deviceId, int output) const;
    // On at the device, its off still to come from this client; on disk
    // before it returns (false when it could not be written).
    bool switchedOn(const QString &deviceId, const QString &serial, int output);
    // Forgotten: its device is gone.
    void remove(const QString &deviceId, int output);
    // Its device was deleted: an off owed to a device of a known serial is
    // kept apart, for that device's login under any id; the rest forgotten.
    void letGo(const QString &deviceId, int output);
    // An off the device may not have heard: sent again at its next login.
    void owe(const QString &deviceId, int output);
    // The off went out on this connection of the device.
    void sent(const QString &deviceId, int output, int connection);
    // An opening taken over from a client that ended before it recorded its
    // off, that off not yet sent by this one.
    bool takenOver(const QString &deviceId, int output) const;
    // When the opening began, on its client's clock (ms since 1970; 0: not known).
    qint64 openedAt(const QString &deviceId, int output) const;
    // The client whose opening this one took over, as the record names it
    // (empty for its own): two clients may open in the same millisecond.
    QString openedBy(const QString &deviceId, int output) const;
    // Whether the output's off may go now, in one transaction of the record.
    // 0: it goes (marked sent on that connection). Otherwise the ms it waits
    // (owed meanwhile): another client's opening there would be cut, until
    // that opening should have ended, by this client's clock from when it
    // first saw it, whatever that client does. A record another hand held
    // past the wait holds the off back once, an opening's time and margin.
    qint64 offTurn(const QString &deviceId, int output, const QString &serial, int connection);
    // A monotonic clock in ms (by default one of its own).
    void setClock(std::function<qint64()> now)
    {
        m_now = std::move(now);
        m_seen.clear();
    }
    // The time a lease renewal is stamped with, for every record of the
    // process; by default none: the file system stamps the write itself. Set
    // (before any record is made) where all clients of a folder share another
    // clock, as a simulated site's, so that their leases age on it alone and
    // a stall of the process ages none of them.
    static void setLeaseClock(std::function<QDateTime()> now);

    // Takes over every other client's opening that should have ended (its
    // time and margin past since this client first saw it) with its off not
    // recorded, whoever opened it, running, stopped or killed: owed by this
    // client from now on. True when any was.
    bool takeOverOverdue();
    // Renews this client's lease (every kLeaseRenewMs).
    void renewLease();
    // Takes over the entries of every client whose lease ran out; true when
    // any was (the file is read under the lock, written only when it changed).
    bool takeOverEnded();
    // takeOverOverdue and takeOverEnded in one transaction of the record
    // (what a lease round does): true when anything was taken over.
    bool takeOverLeftOn();
    // Connections below this number ended: their offs are owed.
    void connectionsEnded(const QString &deviceId, int endsBelow);

    QList<int> outputsOf(const QString &deviceId) const;
    QList<int> owedBy(const QString &deviceId) const;
    // The offs to send now that the device logged in with this serial: this
    // client's owed ones and those it takes over from clients no longer
    // running; not an output another running client has switched on (its
    // opening's off comes from it). Those owed to another device that had
    // this id go to elsewhere, and stay owed: an address mistyped and put
    // right brings the device they are owed to back under this id.
    // serialShared: another device logged in under another id gave the same
    // serial; what was kept apart for that serial goes to both, and stays owed.
    QList<int> owedAtLogin(const QString &deviceId, const QString &serial, QList<int> *elsewhere = nullptr,
                           bool serialShared = false);
    // The output's off may go to the device that logged in with this serial
    // (true too when nothing of it is kept or either serial is unknown).
    bool heldBy(const QString &deviceId, int output, const QString &serial) const;
    QString serialOf(const QString &deviceId, int output) const;
    QStringList devices() const { return m_outputs.keys(); }

    // False while the record could not be written (the file, its folder or
    // its lock).
    bool kept() const { return m_kept; }
    // Where an unreadable file was last set aside (its entries are lost);
    // empty when none was.
    QString setAside() const { return m_setAside; }
    // Told when kept() or setAside() changes.
    void setChanged(std::function<void()> changed) { m_changed = std::move(changed); }

private:
    // Where the output's off stands.
    enum State
    {
        On = -2,   // no off posted since the switch-on
        Owed = -1, // to be sent at the next login
        // Any other value: sent on that connection.
    };
    struct Own
    {
        int state = On;
        QString serial;
        bool takenOver = false;
        qint64 opened = 0;
        QString openedBy;
        // Its off waited once for openings the record could not tell.
        bool waitedUnread = false;
    };
    // takeOverOverdue's decision on the other clients' entries read.
    bool takeOverdue(QList<Entry> *others);
    // Removes the marks of clients that ended, their entries taken over.
    void removeEndedMarks();

    // The other clients' entries as the file holds them now, and all of them;
    // false (told) when it could not be read. Called under the write lock.
    bool readOthers(QList<Entry> *others, QList<Entry> *all);
    // Every decision on the record: locked, the file itself read, decide
    // given the other clients' entries (it may change this client's and take
    // others'), the file written when that changed it, unlocked.
    bool transact(const std::function<void(QList<Entry> &)> &decide);
    // The other clients' openings in the record, each with when this client
    // first saw it.
    void noteOpenings(const QList<Entry> &others);
    static QString openingKey(const Entry &entry);
    // When an opening of another client should have ended, margin included,
    // on this client's clock.
    qint64 endOfOpening(const Entry &entry) const;
    // Takes over the entries of clients no longer running (of one device, or
    // all when empty) from those read; true when any was.
    bool adoptEnded(QList<Entry> *others, const QString &deviceId);
    // Another client's entry owed by this client from now on; with leftOn,
    // an opening its client never recorded shut (taken over, its desk told).
    void takeOverEntry(const Entry &entry, bool leftOn);
    bool ownerRunning(const QString &owner) const;
    // This client's mark stamped with the lease clock, when one is set.
    void stampLease() const;
    // Keeps what is owed to the device of own.serial, which no longer
    // answers at this id, apart.
    void park(const QString &deviceId, int output, Own own);
    QString ownerLockName(const QString &owner) const;
    // This client's entries written in; with adopt, those of clients that
    // ended (of one device, or all when empty) taken over.
    bool save(const QString &adoptDevice = QString(), bool adopt = false);
    void setKept(bool kept);
    void told();

    QString m_fileName;
    QString m_owner;
    std::unique_ptr<QLockFile> m_running;
    // This client's renewal before its latest (the file system's time).
    QDateTime m_renewedBefore;
    bool m_kept = true;
    std::function<void()> m_changed;
    QString m_setAside;
    QElapsedTimer m_clock;
    std::function<qint64()> m_now;
    // Other clients' openings -> when this client first saw them.
    QHash<QString, qint64> m_seen;
    // Other clients' openings this client took over as overdue (kept: their
    // client, running on, may write them again; one a rare event).
    QSet<QString> m_overdueTaken;
    qint64 m_lastOpened = 0;
    // The last transaction found the record's lock held past its wait.
    bool m_lockHeldElsewhere = false;
    // Device id -> output (1-based) -> its state and the device's serial.
    QMap<QString, QMap<int, Own>> m_outputs;
};
