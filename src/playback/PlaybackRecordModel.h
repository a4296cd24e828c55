#pragma once
// The records a device search found, per playback window, without widgets.
// Each window's records stay in the blocks they arrived in (the answer's own
// copy, held as long as the window keeps them), so they keep their address
// (the time line reads them by pointer) and are never copied again. They are
// listed under every local day they touch (a month at most) as they arrive, so
// a day's list is handed out whole, without a scan or a copy.
//
// Which answer belongs to which window is the rule of RecorderSearchSession,
// one per recorder: the model binds each window to its query there and posts
// nothing itself; it says what the page is to post (Requests). Whatever that
// rule decides, a window keeps only the records that meet its query's span:
// any other is an older query's answer. A batch that may be a later query's
// of the same record types also fills that query's window with the records
// that meet its span. A recorder lists each record once in one answer: a
// window takes its own answer as listed, and drops only the records another
// answer carried to it already.

#include "playback/RecorderSearchSession.h"
#include "records/SharedRecords.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>

#include <map>
#include <functional>
#include <memory>

class PlaybackRecordModel
{
public:
    using Clock = std::function<qint64()>;
    // The connection of a recorder that a request posted now goes out on.
    using ConnectionOf = std::function<int(int deviceId)>;

    struct Binding
    {
        int wndIndex = 0;
        int deviceId = 0;
        int channel = 0;
        int bitstream = 0;
        int hwnd = 0;
        // The record class the query asks the device for.
        int recordClass = 0;
        bool searchDone = false;
        QDateTime beginTime;
        QDateTime endTime;
        // The card number asked for, empty for none.
        QString cardNumber;
        QString searchKey;
        // The connection its query went out on; -1 while it waits to go out.
        int connection = -1;
    };

    // What the page is to post now, in this order: the releases (502) of
    // these (device, channel), then the searches (501) of these bindings.
    // And the windows whose queries were given up now.
    struct Requests
    {
        QList<QPair<int, int>> releases;
        QList<Binding> searches;
        QList<int> givenUpWindows;
        // Those of givenUpWindows whose end may have been taken for a
        // cancelled search's: their answer may have been whole.
        QList<int> endTakenWindows;
        bool isEmpty() const { return releases.isEmpty() && searches.isEmpty() && givenUpWindows.isEmpty(); }
        void append(const Requests &later)
        {
            releases.append(later.releases);
            searches.append(later.searches);
            givenUpWindows.append(later.givenUpWindows);
            endTakenWindows.append(later.endTakenWindows);
        }
    };

    // Where an answer went: the window (0 for an answer of a replaced or
    // cancelled search, or of no query), and whether it ended that window's
    // query; and what is to be posted after it.
    struct Delivery
    {
        int wndIndex = 0;
        bool ended = false;
        int records = 0;
        // An end whose window may lack records that came carried by an
        // earlier search of other record types: it can't be told whole.
        bool untold = false;
        // Later searches' windows that kept records of this batch.
        QList<int> alsoFilled;
        // Later searches' windows this piece leaves whole: an end, whoever's
        // it was, or an order marker's record.
        QList<int> alsoWhole;
        // Later searches' windows this piece leaves complete but maybe
        // lacking records.
        QList<int> alsoUntold;
        Requests requests;
    };

    PlaybackRecordModel();
    ~PlaybackRecordModel();

    // "<device>,<channel>,<window>".
    static QString searchKey(int deviceId, int channel, int wndIndex);

    // Milliseconds of a steady clock: how long a query went without an
    // answer is read on it.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setConnectionOf(ConnectionOf connectionOf) { m_connectionOf = std::move(connectionOf); }
    // How long a query may wait for an answer before it is given up.
    void setGiveUpMs(qint64 giveUpMs);

    // Drops every binding and record (a new search, the tab switched, the
    // page closed): the queries still to end are released, their late
    // answers dropped; queries not sent yet are dropped.
    Requests reset();
    // Drops one window's records (its binding stays).
    void resetWindow(int wndIndex);
    // Binds a window and asks its query. It goes out at once (in the
    // requests), or is held behind a released query of its channel whose
    // span meets its own.
    Requests addQuery(const Binding &binding);
    // The window's query is held: not to be sent yet.
    bool queryWaits(int wndIndex) const;
    bool hasWaitingQueries() const;
    // A query of the current search is answered, but its end can't yet be
    // told from that of a released query of its channel still answering.
    bool hasUncertainEnds() const;
    // Time passed: the queries past their give-up time, and what follows.
    Requests advance();
    // Something is left to watch over time: a held query, or a query that is
    // still to end or to be released.
    bool needsTime() const;
    // The recorder's connections numbered below endedBelow ended (a login
    // that replaced them, a logout, its loss): the queries sent on them fill
    // no window and are released no more; their late answers, in no order
    // with a newer connection's, are told from a later search's by their
    // kind and span. Queries sent since, on a newer connection, stay; held
    // ones may go out now. The windows whose records came, or were to come,
    // over an ended connection are emptied; their bindings stay.
    struct Ended
    {
        Requests requests;
        QList<int> emptiedWindows;
    };
    Ended connectionEnded(int deviceId, int endedBelow);
    // The device is gone: its queries end, held ones too, with no release;
    // its windows are emptied (their bindings stay) and returned.
    QList<int> deviceRemoved(int deviceId);
    // A window's binding; an empty key when it has none.
    Binding binding(int wndIndex) const;
    bool hasBinding(int wndIndex) const;
    QList<int> boundWindows() const;

    // One batch of answers (count records; none taken when records is null,
    // and the window its query belongs to is told untold) or,
    // for count 0 or below, the end. The records that meet the window's span
    // are kept where they are, with the block that holds them.
    Delivery deliver(int deviceId, int channel, std::shared_ptr<const RecordAttribute> records, int count);
    // The same with records that are copied first.
    Delivery deliver(int deviceId, int channel, const RecordAttribute *records, int count);
    // Queries of the current search still waiting for their end (held or sent).
    int pendingQueries() const;
    // The operator ended the current search: its queries are released, their
    // late answers dropped; those held are dropped.
    Requests cancelPendingQueries();
    // A release of the channel asked from elsewhere (a playback or a save of
    // it ended): true when it may be posted now, false while a search of the
    // channel is being answered, whose own release covers it. Changes nothing.
    bool mayReleaseChannel(int deviceId, int channel) const;
    // That release went out: it covers the channel's queries sent so far.
    void channelReleased(int deviceId, int channel);

    // Records of the window's query may have come in an earlier search's
    // answer of other record types, and were not kept: its answer can't be
    // told whole.
    bool mayLackRecords(int wndIndex) const;
    int recordCount(int wndIndex) const;
    // The window's records that overlap the local day, in arrival order. A
    // later answer only appends to the list of its day.
    QList<RecordAttribute *> recordsOfDay(int wndIndex, const QDate &day) const;
    bool hasRecordsOn(const QDate &day) const;
    // The first day from `from` to `to` on which any window has a record; invalid when none.
    QDate firstDayWithRecords(const QDate &from, const QDate &to) const;
    // The windows whose records changed since the last call.
    QList<int> takeChangedWindows();

private:
    struct WindowRecords;
    using QueryKey = QPair<int, RecorderSearchSession::QueryId>;

    WindowRecords &recordsOf(int wndIndex);
    // Whether a batch is of the window's own answer, or carried by another
    // query's answer (records of the same types meeting its span).
    enum class Source { OwnAnswer, Carried };
    // Keeps the records of the block that meet the window's span, each once
    // across answers: the number kept. A carried record over the window's
    // edge only where it is listed as the window's own answer lists it.
    int keep(int wndIndex, const std::shared_ptr<const RecordAttribute> &records, int count, Source source,
             bool edgesAsOwn);
    // Queries that ask the same record types share a number.
    int kindOf(const Binding &binding);
    // The search the page posts for an order marker the session added.
    Binding markerBinding(int deviceId, const RecorderSearchSession::Posts::Marker &marker, int connection) const;
    RecorderSearchSession &sessionOf(int deviceId);
    // The (device, channel) releases and bound searches of one session's
    // posts; the searches among them go out now, on the recorder's current
    // connection.
    Requests requestsOf(int deviceId, const RecorderSearchSession::Posts &posts);
    // Empties those of the device's windows `which` picks.
    QList<int> emptyWindows(int deviceId, const std::function<bool(const Binding &)> &which);
    // The local day of a moment; the last day's bounds are kept, since the
    // answers of a search arrive in time order and a local-time conversion
    // costs a time-zone lookup.
    QDate localDay(int64_t seconds);

    QDate m_cachedDay;
    int64_t m_cachedDayStart = 0;
    int64_t m_cachedDayEnd = 0;

    QMap<int, Binding> m_bindings;
    QMap<int, std::shared_ptr<WindowRecords>> m_records;
    // One per recorder connection, by the id the recorder is logged in under.
    std::map<int, RecorderSearchSession> m_sessions;
    // The windows of the current search's queries (given-up ones included).
    QHash<QueryKey, int> m_windowOfQuery;
    // The connection each sent query went out on (replaced and given-up
    // ones included), as long as its session holds it.
    QHash<QueryKey, int> m_connectionOfQuery;
    QSet<int> m_changed;
    QHash<QPair<int, QString>, int> m_kinds;
    Clock m_clock;
    ConnectionOf m_connectionOf;
    qint64 m_giveUpMs = RecorderSearchSession::kGiveUpMs;
};
