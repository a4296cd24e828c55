#pragma once
// The history of alarm events in "zozarudaz.db": one table_alarm row per alarm
// and one table_alarm_media row with its picture, video and history picture.
// A process-wide singleton on the connection "sqlite_event", GUI thread only;
// the batch writes also run on a writer thread's own connection.

#include "db/SqliteStore.h"
#include "records/SharedRecords.h"

#include <QList>
#include <QMap>
#include <QString>

#include <vector>

// Where a streamed read stopped: the last row handed out, in the export order
// (alarm time, then id, newest first).
struct AlarmEventAnchor
{
    bool started = false;
    QString alarmtime;
    int id = 0;
};

class SqlEventDatabase : public SingleSqliteStore<SqlEventDatabase>
{
public:
    // Creates both tables when missing, and the indexes the readers rely on
    // (files made before them gain them here).
    bool createTable();

    // One alarm and its media row; refused when the same device already has an
    // alarm with that time, type, level and channel. Sets the record's id.
    bool addAlarmEvent(EventDBInfo &event);
    // All records in one transaction; each record gets the id SQLite gave its
    // row. Nothing is written and no id is handed out when any row fails.
    bool batAddAlarmEvent(QList<EventDBInfo *> &events);
    // One media row per record that holds an id from batAddAlarmEvent, in one
    // transaction; nothing is written when any row fails.
    bool batAddAlarmMedia(QList<EventDBInfo *> &events);
    // The same two batch writes on another connection to the alarm file (a
    // writer thread's own, used on the thread that opened it).
    static bool insertAlarmBatch(QSqlDatabase database, QList<EventDBInfo *> &events);
    static bool insertMediaBatch(QSqlDatabase database, QList<EventDBInfo *> &events);

    // Number of matching alarms (also in count) and the newest matching id, the
    // anchor of the page queries that follow.
    int getAlarmCount(EventDBInfo &filter, int &count, long &largestId);
    // The newest id in the store, 0 when it is empty (-1 on failure): every
    // alarm stored later lies above it.
    int newestAlarmId();
    // The matching alarms of each filter (as getAlarmCount counts them), all
    // taken at one moment: newestId is the newest id of that moment, the
    // anchor under which the pages select exactly the rows counted. False on
    // failure.
    bool countAlarmGroups(const std::vector<EventDBInfo> &filters, std::vector<qint64> &counts, int &newestId);
    // One page, oldest first in the array. With maxid and limit set: `limit`
    // rows from `offset` below the anchor (total = rows of the page); otherwise
    // the `limit` newest rows (total = all matching rows; limit 0 reads none).
    int getAlarmEvent(EventDBInfo &filter, EventDBInfo **events, int &count, int &total, int offset, int limit);
    // Every matching alarm, newest alarm time first.
    int getAlarmEvent(EventDBInfo &filter, EventDBInfo **events, int &count);
    // One page beside an id instead of at an offset, so that a page far down
    // costs what the first does: `limit` rows with ids below anchorId (newer
    // side first) or, with older false, above it (older side first); an anchor
    // of 0 starts at the newest or the oldest matching row. The filter's id
    // ceiling applies. The array is oldest first, as the paged read's.
    // matching, when known, is how many rows the filter selects: it tells a
    // filter most rows pass (its page is read along the ids) from a narrow one
    // (its ids are picked from an index first).
    int getAlarmEventBeside(EventDBInfo &filter, EventDBInfo **events, int &count, int anchorId, bool older, int limit,
                            qint64 matching = -1);
    // Streams the rows of the unpaged query: up to pageSize rows after the
    // anchor, which moves on; an empty page ends the stream. Returns the rows
    // read, -1 on failure.
    int getAlarmEventPage(const EventDBInfo &filter, AlarmEventAnchor &anchor, int pageSize,
                          std::vector<EventDBInfo> &rows);

    int getAlarmMedia(EventDBInfo &filter, EventDBInfo &result);
    // Alarms of one stored type (106: the intelligent types 100 to 105) in a
    // time range; a bound without a yyyy-MM-dd date is ignored.
    int getAlarmHistogram(int type, const QString &start, const QString &end);
    // The counts of every stored type code (1 to 7, 100 to 105) in one grouped
    // query, with 106 as the sum of 100 to 105.
    QMap<int, int> getAlarmHistogramByType(const QString &start, const QString &end);

    bool updateAlarmEvent(EventDBInfo &event);
    // count >= 1: an array from a get operation; count < 1: a single record.
    bool freeBuffer(EventDBInfo *events, int count);

    bool isExistsEvent(EventDBInfo &event);
    bool isExistsEventMedia(EventDBInfo &event);
    bool addAlarmMedia(EventDBInfo &event);

private:
    friend class SingleSqliteStore<SqlEventDatabase>;
    // How a use outside the session's life names it.
    static constexpr const char *kSingletonName = "SqlEventDatabase";
    SqlEventDatabase();
    ~SqlEventDatabase() = default;

    // The single number a counting statement reads; false (logged) on failure.
    bool readNumber(const SqlStatement &statement, qint64 &number);
};
