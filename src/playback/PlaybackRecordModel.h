#pragma once
// The records a device search found, per playback window, without widgets.
// Each window's records stay in the blocks they arrived in (the answer's own
// copy, held as long as the window keeps them), so they keep their address
// (the time line reads them by pointer) and are never copied again. They are
// listed under every local day they touch (a month at most) as they arrive, so
// a day's list is handed out whole, without a scan or a copy.
//
// Answers of one device channel arrive in the order of its queries: the model
// keeps per channel the queue of outstanding queries and hands each answer to
// the oldest. Queries of a replaced search stay in the queue, so their late
// answers are consumed and dropped instead of filling a new window. A query
// whose channel was released (given up, or cancelled with a stop sent to the
// device) may or may not be answered to its end, depending on the device: a
// new query of its channel waits unsent until it has ended, or until the
// channel has been quiet for a while, so that it never takes those answers.

#include "records/SharedRecords.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

class PlaybackRecordModel
{
public:
    using Clock = std::function<qint64()>;
    // How long a released channel must stay quiet before a query waiting
    // behind it goes out (milliseconds). A device that honoured the release
    // sends nothing more; one that did not is answering still within it.
    static constexpr qint64 kQuietMs = 1000;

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
        QString searchKey;
    };

    // Where an answer went: the window (0 for an answer of a replaced search
    // or of no query), and whether it ended that window's query.
    struct Delivery
    {
        int wndIndex = 0;
        bool ended = false;
        int records = 0;
    };

    PlaybackRecordModel();
    ~PlaybackRecordModel();

    // "<device>,<channel>,<window>".
    static QString searchKey(int deviceId, int channel, int wndIndex);

    // Milliseconds of a steady clock; the quiet of a released channel is read on it.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Drops every binding and record; queries still outstanding become stale,
    // queries still waiting to go out are dropped.
    void reset();
    // Drops one window's records (its binding stays).
    void resetWindow(int wndIndex);
    // Binds a window and queues its query on the channel. Behind a released
    // query of the channel it waits to be sent (queryWaits).
    void addQuery(const Binding &binding);
    // The window's query is queued but not to be sent yet.
    bool queryWaits(int wndIndex) const;
    bool hasWaitingQueries() const;
    // The bindings whose queries may go out now: every released query ahead
    // of them has ended, or their channel has been quiet for kQuietMs (its
    // released queries are then dropped). They count as sent from here on.
    QList<Binding> releaseWaitingQueries();
    // Drops the window's query if it still waits (its device went away).
    void withdrawWaitingQuery(int wndIndex);
    // The device went away: its queries sent and unended are answered no more
    // than a given-up search's, and those not sent yet are dropped.
    void giveUpDeviceQueries(int deviceId);
    // A window's binding; an empty key when it has none.
    Binding binding(int wndIndex) const;
    bool hasBinding(int wndIndex) const;
    QList<int> boundWindows() const;
    // Forgets a window's binding and records (a device gone).
    void removeWindow(int wndIndex);

    // One batch of answers (count records; none taken when records is null) or,
    // for count 0 or below, the end. The records are kept where they are,
    // with the block that holds them.
    Delivery deliver(int deviceId, int channel, std::shared_ptr<const RecordAttribute> records, int count);
    // The same with records that are copied first.
    Delivery deliver(int deviceId, int channel, const RecordAttribute *records, int count);
    // Queries of the current search still waiting for their end.
    int pendingQueries() const;
    // A query of the channel has gone out and is still to end, and was not
    // released: a release of the channel's query object now would end its
    // answer too.
    bool channelAnswering(int deviceId, int channel) const;
    // The page gave the current search up. Its sent queries still unended
    // keep taking a late answer; the next query of their channel waits until
    // they end or the channel is quiet. Queries not sent yet are dropped.
    void giveUpPendingQueries();
    // The operator ended the current search: its sent queries still unended
    // are answered into nothing, its queries not sent yet are dropped. Gives
    // the (device, channel) of each, whose query objects are to be released.
    // The release covers every query queued on such a channel so far.
    QList<QPair<int, int>> cancelPendingQueries();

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
    struct Query
    {
        quint64 generation;
        int wndIndex;
        // The page stopped waiting for its end, or released its channel: it
        // may never end, and the next query of the channel waits behind it
        // only while the channel still answers.
        bool givenUp = false;
        // Not sent yet: it takes no answer.
        bool waiting = false;
    };
    using ChannelKey = QPair<int, int>;

    WindowRecords &recordsOf(int wndIndex);
    // Drops the queries that match, and the channels left without any.
    void dropQueries(const std::function<bool(const Query &)> &matches);
    // The local day of a moment; the last day's bounds are kept, since the
    // answers of a search arrive in time order and a local-time conversion
    // costs a time-zone lookup.
    QDate localDay(int64_t seconds);

    QDate m_cachedDay;
    int64_t m_cachedDayStart = 0;
    int64_t m_cachedDayEnd = 0;

    quint64 m_generation = 1;
    QMap<int, Binding> m_bindings;
    QMap<int, std::shared_ptr<WindowRecords>> m_records;
    QHash<ChannelKey, std::deque<Query>> m_queries;
    // Per channel the last time it answered, or was released.
    QHash<ChannelKey, qint64> m_lastHeard;
    QSet<int> m_changed;
    Clock m_clock;
};
