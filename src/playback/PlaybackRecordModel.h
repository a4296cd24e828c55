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
// device) may never be answered to its end: the next query of its channel
// takes its place instead of waiting behind it.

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
#include <memory>

class PlaybackRecordModel
{
public:
    struct Binding
    {
        int wndIndex = 0;
        int deviceId = 0;
        int channel = 0;
        int bitstream = 0;
        int hwnd = 0;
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

    // Drops every binding and record; queries still outstanding become stale.
    void reset();
    // Drops one window's records (its binding stays).
    void resetWindow(int wndIndex);
    // Binds a window and queues its query on the channel.
    void addQuery(const Binding &binding);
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
    // The page gave the current search up. Its queries still waiting keep
    // taking a late answer, but the next query of their channel no longer
    // waits behind them: it takes their place, so that a device that never
    // answered one search still answers the next.
    void giveUpPendingQueries();
    // The operator ended the current search: its queries still waiting are
    // answered into nothing. Gives the (device, channel) of each, whose query
    // objects are to be released. A device may honour that release and never
    // end those answers, so the next query of such a channel takes the place
    // of every query queued on it so far.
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
        // The page stopped waiting for its end, or released its channel: the
        // next query of the channel does not wait behind it.
        bool givenUp = false;
    };

    WindowRecords &recordsOf(int wndIndex);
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
    QHash<QPair<int, int>, std::deque<Query>> m_queries;
    QSet<int> m_changed;
};
