/*
 * Stores alarm events and their media paths in two SQLite tables and reads them back counted,
 * paged, streamed, grouped or exported. For the list reads, AlarmEventFilter turns a filter record
 * into one or more statement parts, SqlParts joins them into one count or page, and withMedia adds
 * the media columns in the order readAlarmRow expects. Inserts bind by position, so the SQL
 * constants and the bind and read helpers must change together. An alarm has to be stored before
 * its media, because the media row carries the id SQLite gave the alarm. Arrays handed out through
 * a pointer belong to the caller and go back through freeBuffer.
 */
#include "db/SqlEventDatabase.h"

#include "db/AlarmEventFilter.h"
#include "db/SqlParts.h"
#include "db/SqliteFile.h"
#include "db/StoreStatements.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <iterator>

namespace {

const QString kConnection = QStringLiteral("sqlite_event");
const QString kDefaultFile = QStringLiteral("zozarudaz.db");

// The stored formats: readers elsewhere take columns by position.
const char kCreateAlarm[] =
    "create table if not exists table_alarm (id integer primary key autoincrement,alarmtime varchar(20) not null,"
    "alarmtype integer not null,alarmsubtype integer not null,alarmlevel integer not null,dev integer not null "
    "default 0,chan integer not null default 0,dealstate integer not null default 0,dealresult integer not null "
    "default 0,deal_man varchar(32),link_info varchar(32),dealview varchar(512),favorate integer default 0,marked "
    "integer default 0)";
// alarmid points at table_alarm.id by convention only: no foreign key or unique constraint is
// declared, so SQLite accepts several media rows for one alarm. The readers settle on the one with
// the lowest id.
const char kCreateMedia[] =
    "create table if not exists table_alarm_media (id integer primary key autoincrement,alarmid integer not null,"
    "alarmtime varchar(20) not null,picture varchar(512),video varchar(512),hispicture varchar(512))";

// What the event lists, the export, the home chart and the media lookup filter
// and order by. Added to older files as they open.
const char *const kIndexes[] = {
    "create index if not exists idx_table_alarm_time on table_alarm (alarmtime)",
    "create index if not exists idx_table_alarm_dev_chan on table_alarm (dev, chan, alarmtime)",
    "create index if not exists idx_table_alarm_type_time on table_alarm (alarmtype, alarmtime)",
    "create index if not exists idx_table_alarm_media_alarmid on table_alarm_media (alarmid)",
    // The pinned view and the favourite and other groups of a search: their
    // counts read this index alone, their pages pick ids from it.
    "create index if not exists idx_table_alarm_mark_fav_time on table_alarm (marked, favorate, alarmtime)",
    // A camera's groups: counted from this index alone, paged and exported along it.
    "create index if not exists idx_table_alarm_dev_chan_group on table_alarm (dev, chan, marked, favorate, alarmtime)",
    // A device's own events (disk full, disk fault, offline) by type: counted
    // and paged from this index alone, exported along it.
    "create index if not exists idx_table_alarm_dev_type_group on table_alarm (dev, alarmtype, marked, favorate, alarmtime, chan)",
};

// A filter that at least one row in this many passes is read along the ids:
// its page lies about this many rows times the page size away.
constexpr qint64 kWalkShare = 20;

// The eight placeholders follow the binding order in bindAlarm. The columns left out start as null
// (deal_man, link_info, dealview) or as 0 (favorate, marked) and are filled later by
// updateAlarmEvent.
const char kInsertAlarm[] = "insert into table_alarm (alarmtime, alarmtype, alarmsubtype, alarmlevel, dev, chan, "
                            "dealstate, dealresult) values (?, ?, ?, ?, ?, ?, ?, ?)";
// Placeholder order is that of bindMedia; the first one takes the id of the stored alarm.
const char kInsertMedia[] =
    "insert into table_alarm_media (alarmid, alarmtime, picture, video, hispicture) values (?,?,?,?,?)";

// The alarm columns in table order, then the three paths of the alarm's first
// media row: one statement reads a page together with its media.
const char kAlarmWithMedia[] =
    "select a.id, a.alarmtime, a.alarmtype, a.alarmsubtype, a.alarmlevel, a.dev, a.chan, a.dealstate, "
    "a.dealresult, a.deal_man, a.link_info, a.dealview, a.favorate, a.marked, m.picture, m.video, m.hispicture "
    "from (";
// The left join keeps alarms without media, whose three paths then come back null. Joining on the
// single lowest media id keeps one output row per alarm: an alarm with two media rows would
// otherwise appear twice and push a page past its limit.
const char kMediaJoin[] = ") a left join table_alarm_media m on m.id = "
                          "(select min(id) from table_alarm_media where alarmid = a.id)";

// The field must be zero-terminated, since the length is found by scanning for the end.
QString text(const char *field)
{
    return QString::fromUtf8(field);
}

// A batch prepares the insert once and calls this for each record, so every position has to be set
// here: one left out would keep the value of the record before.
void bindAlarm(QSqlQuery &query, const EventDBInfo &event)
{
    query.bindValue(0, text(event.alarmtime));
    query.bindValue(1, event.alarmtype);
    query.bindValue(2, event.alarmsubtype);
    query.bindValue(3, event.alarmlevel);
    query.bindValue(4, event.dev);
    query.bindValue(5, event.chan);
    query.bindValue(6, event.dealstate);
    query.bindValue(7, event.dealresult);
}

// The alarmid column is taken from event.id, not from event.alarmid, so the record must already
// hold the id of its stored alarm.
void bindMedia(QSqlQuery &query, const EventDBInfo &event)
{
    query.bindValue(0, event.id);
    query.bindValue(1, text(event.alarmtime));
    query.bindValue(2, text(event.picture));
    query.bindValue(3, text(event.video));
    query.bindValue(4, text(event.hispicture));
}

// One row of kAlarmWithMedia.
void readAlarmRow(const QSqlQuery &query, EventDBInfo &event)
{
    // Positions 0 to 13 are the alarm columns and 14 to 16 the media paths; a column added to
    // kAlarmWithMedia in the middle shifts everything read after it.
    event.id = query.value(0).toInt();
    copyFixedText(event.alarmtime, query.value(1).toString());
    event.alarmtype = query.value(2).toInt();
    event.alarmsubtype = query.value(3).toInt();
    event.alarmlevel = query.value(4).toInt();
    event.dev = query.value(5).toInt();
    event.chan = query.value(6).toInt();
    event.dealstate = query.value(7).toInt();
    event.dealresult = query.value(8).toInt();
    copyFixedText(event.deal_man, query.value(9).toString());
    copyFixedText(event.link_info, query.value(10).toString());
    copyFixedText(event.dealview, query.value(11).toString());
    event.favorate = query.value(12).toInt();
    event.marked = query.value(13).toInt();
    copyFixedText(event.picture, query.value(14).toString());
    copyFixedText(event.video, query.value(15).toString());
    copyFixedText(event.hispicture, query.value(16).toString());
    // The media row's own id is not part of the select, so both id fields name the alarm.
    event.alarmid = event.id;
}

// Every part's rows counted.
SqlStatement countOf(const std::vector<SqlStatement> &parts, const SqlStatement &tail = {})
{
    // Each part is counted by itself and the results are added: parts with 30 and 12 rows give 42.
    // The parts must therefore not share a row, or it would be counted twice.
    return SqlParts::aggregate(parts, QStringLiteral("count(*)"), QStringLiteral("sum"), tail);
}

SqlStatement withMedia(const SqlStatement &rows, const QString &order)
{
    // The order has to be given again out here, because SQL does not promise that the order of the
    // inner select survives the join. It must use the "a." prefix, as both tables have id and
    // alarmtime columns. The wrapping adds no placeholders, so the values of the inner statement
    // still line up.
    return SqlStatement{QLatin1String(kAlarmWithMedia) + rows.text + QLatin1String(kMediaJoin) + order, rows.values};
}

void forgetIds(const QList<EventDBInfo *> &events)
{
    // An id of 0 marks a record as not stored, which makes insertMediaBatch pass over it.
    for (EventDBInfo *event : events) {
        if (event)
            event->id = 0;
    }
}

} // namespace

SqlEventDatabase::SqlEventDatabase() : SingleSqliteStore(kConnection, kDefaultFile) {}

bool SqlEventDatabase::createTable()
{
    if (!isReady()) {
        qCWarning(lcDb) << Q_FUNC_INFO << "database is not prepared ok";
        return false;
    }
    // The event centre commits its batches from a writer thread of its own:
    // with a write-ahead log the GUI's reads never wait for those commits.
    runEach({"pragma journal_mode=wal"});
    // The tables come before the indexes, which refer to them. Both statements do nothing on a
    // file that already has the tables, so this can run at each start. Failure here is final,
    // whereas the result of the journal mode above is not looked at.
    if (!runEach({kCreateAlarm, kCreateMedia}))
        return false;
    // Missing indexes cost speed only: the tables are usable without them.
    runEach(std::begin(kIndexes), std::end(kIndexes));
    return true;
}

// number is written only on success, so a caller's starting value survives a failure. An aggregate
// such as max(id) over no rows still yields a row, holding null, which reads as 0.
bool SqlEventDatabase::readNumber(const SqlStatement &statement, qint64 &number)
{
    QSqlQuery query = newQuery();
    if (!run(query, statement))
        return false;
    if (!query.next()) {
        qCWarning(lcDb) << Q_FUNC_INFO << "no row:" << statement.text;
        return false;
    }
    number = query.value(0).toLongLong();
    return true;
}

// Checks for a duplicate, inserts the alarm, takes its new id and then inserts the media row. The
// id must be set before the media step, because isExistsEventMedia and bindMedia both look at
// event.id. It is set as soon as the alarm row exists, so it stays valid even if the media insert
// then fails.
bool SqlEventDatabase::addAlarmEvent(EventDBInfo &event)
{
    if (isExistsEvent(event))
        return false;
    if (!isReady())
        return false;
    QSqlQuery query(m_database);
    if (!StoreStatements::prepare(query, QLatin1String(kInsertAlarm)))
        return false;
    bindAlarm(query, event);
    if (!StoreStatements::exec(query))
        return false;
    const int id = insertedId(query, QStringLiteral("table_alarm"));
    if (id <= 0)
        return false;
    event.id = id;
    if (isExistsEventMedia(event))
        return false;
    return addAlarmMedia(event);
}

bool SqlEventDatabase::batAddAlarmEvent(QList<EventDBInfo *> &events)
{
    return isReady() && insertAlarmBatch(m_database, events);
}

bool SqlEventDatabase::batAddAlarmMedia(QList<EventDBInfo *> &events)
{
    return isReady() && insertMediaBatch(m_database, events);
}

// Works only on the connection it is given and touches no member, which is what lets a writer
// thread use it with its own connection. QSqlDatabase is a handle, so passing it by value still
// means the same connection.
bool SqlEventDatabase::insertAlarmBatch(QSqlDatabase database, QList<EventDBInfo *> &events)
{
    if (events.isEmpty() || !database.isOpen())
        return false;
    // Each return before the commit leaves the transaction uncommitted, so rows inserted so far
    // are not kept.
    SqlTransaction transaction(database);
    if (!transaction.isActive()) {
        qCWarning(lcDb) << Q_FUNC_INFO << database.lastError().text();
        forgetIds(events);
        return false;
    }
    // Declared after the transaction so that it is destroyed first: on an early return the
    // statement is gone before the transaction object ends.
    QSqlQuery query(database);
    if (!StoreStatements::prepare(query, QLatin1String(kInsertAlarm))) {
        forgetIds(events);
        return false;
    }
    // Ids are handed out only once the whole batch is committed.
    std::vector<int> ids;
    ids.reserve(events.size());
    for (const EventDBInfo *event : events) {
        if (!event) {
            // A null entry still takes a slot, which keeps ids[i] in step with events.at(i). For
            // alarm, null, alarm the list may be 41, 0, 42; without the 0 the third record would
            // read past the end.
            ids.push_back(0);
            continue;
        }
        bindAlarm(query, *event);
        if (!StoreStatements::exec(query)) {
            forgetIds(events);
            return false;
        }
        ids.push_back(query.lastInsertId().toInt());
    }
    // Resets the insert statement so that it is no longer active when the commit runs.
    query.finish();
    if (!transaction.commit()) {
        forgetIds(events);
        return false;
    }
    for (int i = 0; i < events.size(); ++i) {
        if (events.at(i))
            events.at(i)->id = ids[i];
    }
    return true;
}

bool SqlEventDatabase::insertMediaBatch(QSqlDatabase database, QList<EventDBInfo *> &events)
{
    if (events.isEmpty() || !database.isOpen())
        return false;
    // A record without an id has no stored alarm (its batch failed): no media row.
    QList<const EventDBInfo *> stored;
    for (const EventDBInfo *event : events) {
        if (event && event->id > 0)
            stored.append(event);
    }
    // With no stored alarm in the list the answer is false, and no transaction is opened.
    if (stored.isEmpty())
        return false;
    SqlTransaction transaction(database);
    QSqlQuery query(database);
    if (!transaction.isActive()) {
        qCWarning(lcDb) << Q_FUNC_INFO << database.lastError().text();
        return false;
    }
    if (!StoreStatements::prepare(query, QLatin1String(kInsertMedia)))
        return false;
    for (const EventDBInfo *event : stored) {
        bindMedia(query, *event);
        if (!StoreStatements::exec(query))
            return false;
    }
    query.finish();
    return transaction.commit();
}

// Returns the same number as count. A result of 0 stands for no match as well as for a failed
// read; if the second statement fails, count stays 0 even though rows matched.
int SqlEventDatabase::getAlarmCount(EventDBInfo &filter, int &count, long &largestId)
{
    if (!isReady()) {
        qCWarning(lcDb) << Q_FUNC_INFO << "database is not prepared ok";
        return 0;
    }
    count = 0;
    largestId = 0;
    const std::vector<SqlStatement> parts = AlarmEventFilter::parts(filter, AlarmEventFilter::Count);
    // Two statements: SQLite counts a bare table from its smallest index and
    // finds the largest id at once, which one combined pass over the rows cannot.
    qint64 matching = 0;
    if (!readNumber(countOf(parts), matching))
        return 0;
    // With no match there is no id to look for, and largestId keeps its 0.
    if (matching > 0) {
        qint64 newest = 0;
        if (!readNumber(SqlParts::aggregate(parts, QStringLiteral("max(id)"), QStringLiteral("max")), newest))
            return 0;
        largestId = long(newest);
    }
    count = int(matching);
    return count;
}

// ifnull turns the null that max gives on an empty table into an explicit 0, which leaves -1 to
// mean failure alone.
int SqlEventDatabase::newestAlarmId()
{
    if (!isReady())
        return -1;
    qint64 newest = 0;
    if (!readNumber({QStringLiteral("select ifnull(max(id), 0) from table_alarm"), {}}, newest))
        return -1;
    return int(newest);
}

// Say the newest id is 500 at the start. If it is still 500 after the first pass, nothing was
// stored in between and the counts stand. If it is now 501, the second pass counts again with
// id<=500, so the new row is left out and the counts agree with newestId. This relies on
// autoincrement giving each later row a higher id.
bool SqlEventDatabase::countAlarmGroups(const std::vector<EventDBInfo> &filters, std::vector<qint64> &counts,
                                        int &newestId)
{
    // Sized up front so that counts[i] always belongs to filters[i]; the second pass overwrites
    // the numbers of the first.
    counts.assign(filters.size(), 0);
    newestId = newestAlarmId();
    if (newestId < 0)
        return false;
    // Counted without the anchor, which would cost a test per row; a row stored
    // meanwhile moves the newest id, and then the counts are taken again under it.
    for (bool anchored : {false, true}) {
        for (size_t i = 0; i < filters.size(); ++i) {
            const SqlStatement anchor = anchored ? SqlStatement{QStringLiteral(" where id<=?"), {newestId}}
                                                 : SqlStatement{};
            if (!readNumber(countOf(AlarmEventFilter::parts(filters[i], AlarmEventFilter::Count), anchor),
                            counts[i]))
                return false;
        }
        // The anchored pass needs no further check, since rows stored during it lie above the
        // ceiling. A failed read gives -1 here, which differs from newestId and so leads to the
        // anchored pass too.
        if (anchored || newestAlarmId() == newestId)
            return true;
    }
    return true;
}

// *events must be null on entry, so that an array the caller still owns is not lost. It stays null
// whenever 0 is returned, and total can then still be above 0: a limit of 0 asks for the total
// alone.
int SqlEventDatabase::getAlarmEvent(EventDBInfo &filter, EventDBInfo **events, int &count, int &total, int offset,
                                    int limit)
{
    count = 0;
    total = 0;
    if (!events || *events) {
        qCWarning(lcDb) << Q_FUNC_INFO << "buffer is not null";
        return 0;
    }
    if (!isReady()) {
        qCWarning(lcDb) << Q_FUNC_INFO << "database is not prepared ok";
        return 0;
    }
    const SqlStatement rows = AlarmEventFilter::select(filter, AlarmEventFilter::Page);

    // Offsets are only steady under an id ceiling: without one, an alarm stored between two page
    // reads would push each row one place down and repeat the last row of the previous page.
    const bool anchored = filter.maxid > 0 && limit > 0;
    if (!anchored) {
        // Without the anchor the page is the newest rows whatever the offset;
        // the total is every matching row.
        qint64 matching = 0;
        if (!readNumber(countOf(AlarmEventFilter::parts(filter, AlarmEventFilter::Page)), matching))
            return 0;
        total = int(matching);
        if (total == 0 || limit <= 0)
            return 0;
        offset = 0;
    }
    SqlStatement page{rows.text + QStringLiteral(" order by id desc limit ? offset ?"), rows.values};
    // Appended after the filter's own values, and limit before offset, to match the order of the
    // placeholders.
    page.values << limit << offset;
    std::vector<EventDBInfo> read;
    if (!appendRows(withMedia(page, QStringLiteral(" order by a.id desc")), readAlarmRow, read)) {
        total = 0;
        return 0;
    }
    if (anchored)
        total = int(read.size());
    if (read.empty())
        return 0;
    // Oldest first: the newest row goes into the last element.
    const int size = int(read.size());
    // The rows arrive with the highest id first, and the loop fills the array from its end: ids
    // 90, 88, 85 are stored as 85, 88, 90.
    EventDBInfo *array = new EventDBInfo[size];
    for (int i = 0; i < size; ++i)
        array[size - 1 - i] = read[i];
    *events = array;
    count = size;
    return count;
}

// Seeks from an id instead of skipping rows, so nothing has to be read only to be thrown away. A
// negative matching means the number is unknown, and the route stays AsPlanned.
int SqlEventDatabase::getAlarmEventBeside(EventDBInfo &filter, EventDBInfo **events, int &count, int anchorId,
                                           bool older, int limit, qint64 matching)
{
    count = 0;
    if (!events || *events) {
        qCWarning(lcDb) << Q_FUNC_INFO << "buffer is not null";
        return 0;
    }
    if (!isReady() || limit <= 0)
        return 0;
    // A filter most rows pass finds its page a few rows along the ids; a narrow
    // one has its ids picked from an index (with no row read) and sorted, which
    // costs what its matches number, wherever the page lies. The device's own
    // events beside a channel are always picked from their index.
    enum { AsPlanned, AlongIds, IdsFirst } route = AsPlanned;
    if (matching >= 0) {
        // The span is a range of ids, not a number of rows, so gaps in the ids make a filter look
        // narrower.
        const qint64 span = filter.maxid > 0 ? filter.maxid : newestAlarmId();
        // With a span of 10000, a filter matching 500 rows gives 500 * 20 = 10000 and is read
        // along the ids; with 499 rows it gives 9980 and has its ids picked first.
        route = matching * kWalkShare >= span ? AlongIds : IdsFirst;
    }
    const std::vector<SqlStatement> parts = AlarmEventFilter::parts(
        filter, AlarmEventFilter::Page,
        route == AlongIds ? AlarmEventFilter::Access::IdOrder : AlarmEventFilter::Access::Indexed);
    // Parts are merged on their ids alone, so that no part reads a row it does not keep.
    const bool idsFirst = route == IdsFirst || parts.size() > 1;
    // Strict comparison keeps the anchor row itself out, as it was already on the page the caller
    // comes from.
    const SqlStatement after = anchorId > 0 ? SqlStatement{older ? QStringLiteral("id < ?")
                                                                 : QStringLiteral("id > ?"),
                                                           {anchorId}}
                                            : SqlStatement{};
    // The order decides which rows the limit keeps, and it must run away from the anchor. With ids
    // 10 to 20, anchor 15 and limit 3, the older side takes 14, 13, 12 and the newer side 16, 17,
    // 18. Descending order on the newer side would take 20, 19, 18 and jump over the nearest rows.
    SqlStatement page = SqlParts::page(parts, idsFirst ? QStringLiteral("id") : QStringLiteral("*"), after,
                                       older ? QStringLiteral(" order by id desc") : QStringLiteral(" order by id asc"),
                                       limit);
    // Turns the picked ids back into full rows, which withMedia needs. An "in" list carries no
    // order, so the final sort by a.id is what puts them in sequence.
    if (idsFirst)
        page.text = QStringLiteral("select * from table_alarm where id in (") + page.text + QLatin1Char(')');
    std::vector<EventDBInfo> read;
    if (!appendRows(withMedia(page, QStringLiteral(" order by a.id asc")), readAlarmRow, read) || read.empty())
        return 0;
    const int size = int(read.size());
    EventDBInfo *array = new EventDBInfo[size];
    // Copied straight across, unlike in the offset read, because the outer select already sorts
    // ascending for both directions.
    for (int i = 0; i < size; ++i)
        array[i] = read[i];
    *events = array;
    count = size;
    return size;
}

// Counts, then reads the rows straight into the caller's array with no copy in between. The array
// is allocated only after the select has run, so a failed statement leaves nothing to free.
int SqlEventDatabase::getAlarmEvent(EventDBInfo &filter, EventDBInfo **events, int &count)
{
    count = 0;
    if (!events || *events) {
        qCWarning(lcDb) << Q_FUNC_INFO << "buffer is not null";
        return 0;
    }
    if (!isReady()) {
        qCWarning(lcDb) << Q_FUNC_INFO << "database is not prepared ok";
        return 0;
    }
    const SqlStatement rows = AlarmEventFilter::select(filter, AlarmEventFilter::Export);
    // Counted first so that the array is allocated once, at its final size.
    qint64 matching = 0;
    if (!readNumber(countOf(AlarmEventFilter::parts(filter, AlarmEventFilter::Export)), matching))
        return 0;
    const int size = int(matching);
    if (size <= 0)
        return 0;
    QSqlQuery query = newQuery();
    if (!run(query, withMedia(rows, QStringLiteral(" order by a.alarmtime desc, a.id desc"))))
        return 0;
    EventDBInfo *array = new EventDBInfo[size];
    int read = 0;
    // The size bound protects the array if more rows match by now than were counted. If fewer do,
    // the loop ends early and count reports the rows really read.
    while (read < size && query.next())
        readAlarmRow(query, array[read++]);
    if (read == 0) {
        delete[] array;
        return 0;
    }
    *events = array;
    count = read;
    return count;
}

// Each call is a fresh statement that continues after the last row handed out, so no query stays
// open between pages. On failure the anchor is left where it was.
int SqlEventDatabase::getAlarmEventPage(const EventDBInfo &filter, AlarmEventAnchor &anchor, int pageSize,
                                        std::vector<EventDBInfo> &rows)
{
    rows.clear();
    if (!isReady()) {
        qCWarning(lcDb) << Q_FUNC_INFO << "database is not prepared ok";
        return -1;
    }
    // Several alarms can share one time, so the id breaks the tie. If a page ends at id 7 among
    // alarms of the same time, the next one goes on with the lower ids of that time; going by time
    // alone would skip or repeat them. The time is given twice because the condition takes three
    // values.
    const SqlStatement after =
        anchor.started ? SqlStatement{AlarmEventFilter::afterInTime(), {anchor.alarmtime, anchor.alarmtime, anchor.id}}
                       : SqlStatement{};
    // createTable accepts a file whose indexes could not be made, so their presence is checked
    // before the parts are built to rely on them. The result of the read is not tested: on failure
    // the number stays 0, which counts as not present.
    qint64 ownIndexes = 0;
    readNumber({QStringLiteral("select count(*) from sqlite_master where type='index' and name in (?, ?)"),
                {QLatin1String(AlarmEventFilter::kCameraIndex), QLatin1String(AlarmEventFilter::kDeviceIndex)}},
               ownIndexes);
    // A page size of zero or less falls back to 500 rows.
    const SqlStatement page =
        SqlParts::mergedPage(AlarmEventFilter::parts(filter, AlarmEventFilter::Export,
                                                     AlarmEventFilter::Access::Indexed, ownIndexes == 2),
                             after, QStringLiteral(" order by alarmtime desc, id desc"), pageSize > 0 ? pageSize : 500);

    if (!appendRows(withMedia(page, QStringLiteral(" order by a.alarmtime desc, a.id desc")), readAlarmRow, rows))
        return -1;
    // Moves the anchor to the last row, the oldest in export order. An empty page leaves it alone,
    // so asking again after the end continues from the same place.
    if (!rows.empty()) {
        anchor.started = true;
        anchor.alarmtime = text(rows.back().alarmtime);
        anchor.id = rows.back().id;
    }
    return int(rows.size());
}

int SqlEventDatabase::getAlarmMedia(EventDBInfo &filter, EventDBInfo &result)
{
    if (!isReady()) {
        qCWarning(lcDb) << Q_FUNC_INFO << "database is not prepared ok";
        return 0;
    }
    SqlConditions conditions;
    if (filter.id > 0)
        conditions.add(QStringLiteral("id=?"), filter.id);
    if (filter.alarmid > 0)
        conditions.add(QStringLiteral("alarmid=?"), filter.alarmid);
    // The time only narrows a search that already has an id or alarmid; it is not used as a
    // condition by itself.
    if (filter.alarmtime[0] && !conditions.isEmpty())
        conditions.add(QStringLiteral("alarmtime=?"), text(filter.alarmtime));
    SqlStatement statement{
        QStringLiteral("select id, alarmid, alarmtime, picture, video, hispicture from table_alarm_media"), {}};
    conditions.appendTo(statement);
    // The lowest id wins, the same choice kMediaJoin makes, so this lookup and the lists agree on
    // an alarm's media.
    statement.text += QStringLiteral(" order by id limit 1");
    QSqlQuery query = newQuery();
    if (!run(query, statement) || !query.next())
        return 0;
    // Here id is the media row's id and alarmid the alarm's, unlike in the records filled by
    // readAlarmRow. Fields of result that are not set here keep their values.
    result.id = query.value(0).toInt();
    result.alarmid = query.value(1).toInt();
    copyFixedText(result.alarmtime, query.value(2).toString());
    copyFixedText(result.picture, query.value(3).toString());
    copyFixedText(result.video, query.value(4).toString());
    copyFixedText(result.hispicture, query.value(5).toString());
    return 1;
}

namespace {

// A bound applies only when the text holds a date.
void addHistogramRange(SqlConditions &conditions, const QString &start, const QString &end)
{
    // Found anywhere in the text, so a date followed by a time passes too. The bounds are compared
    // with alarmtime as text: they need the stored format, and an end bound holding just a date
    // sorts below any longer value that begins with that date.
    static const QRegularExpression date(QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2}"));
    if (start.contains(date))
        conditions.add(QStringLiteral("alarmtime>=?"), start);
    if (end.contains(date))
        conditions.add(QStringLiteral("alarmtime<=?"), end);
}

// A code for the sum of 100 to 105, handled apart from the single types in both histogram reads.
const int kIntelligentGroup = 106;

} // namespace

// A failed read gives 0, the same as a type with no alarms.
int SqlEventDatabase::getAlarmHistogram(int type, const QString &start, const QString &end)
{
    if (!isReady()) {
        qCWarning(lcDb) << Q_FUNC_INFO << "database is not prepared ok";
        return 0;
    }
    SqlConditions conditions;
    if (type == kIntelligentGroup)
        conditions.add(QStringLiteral("alarmtype in (100, 101, 102, 103, 104, 105)"));
    else
        conditions.add(QStringLiteral("alarmtype=?"), type);
    addHistogramRange(conditions, start, end);
    SqlStatement statement{QStringLiteral("select count(*) from table_alarm"), {}};
    conditions.appendTo(statement);
    qint64 number = 0;
    return readNumber(statement, number) ? int(number) : 0;
}

// A type without alarms in the range has no entry, while 106 is present after any successful
// query, even as 0. A failed query gives an empty map.
QMap<int, int> SqlEventDatabase::getAlarmHistogramByType(const QString &start, const QString &end)
{
    QMap<int, int> counts;
    if (!isReady()) {
        qCWarning(lcDb) << Q_FUNC_INFO << "database is not prepared ok";
        return counts;
    }
    // Naming the stored codes lets SQLite count each one on the type-and-time
    // index alone instead of visiting every row of the range.
    SqlConditions conditions;
    conditions.add(QStringLiteral("alarmtype in (1, 2, 3, 4, 5, 6, 7, 100, 101, 102, 103, 104, 105)"));
    addHistogramRange(conditions, start, end);
    SqlStatement statement{QStringLiteral("select alarmtype, count(*) from table_alarm"), {}};
    conditions.appendTo(statement);
    statement.text += QStringLiteral(" group by alarmtype");
    QSqlQuery query = newQuery();
    if (!run(query, statement))
        return counts;
    int intelligent = 0;
    while (query.next()) {
        const int type = query.value(0).toInt();
        const int number = query.value(1).toInt();
        counts.insert(type, number);
        if (type >= 100 && type <= 105)
            intelligent += number;
    }
    // With 3 alarms of type 100 and 2 of type 104 this stores 5 under 106. Both types keep their
    // own entries, so adding up the whole map would count them twice.
    counts.insert(kIntelligentGroup, intelligent);
    return counts;
}

// Writes the level and the handling fields only; time, type, device and channel stay as stored.
// All eight columns are overwritten, so pass a record that was read first rather than one with a
// few fields set. True means the statement ran, which it also does when no row has that id.
bool SqlEventDatabase::updateAlarmEvent(EventDBInfo &event)
{
    if (!isReady()) {
        qCWarning(lcDb) << Q_FUNC_INFO << m_database.lastError().text();
        return false;
    }
    QSqlQuery query(m_database);
    if (!StoreStatements::prepare(query, QStringLiteral("update table_alarm set alarmlevel=?, dealresult=?, dealstate=?, deal_man=?, "
                                      "link_info=?, dealview=?, favorate=?, marked=? where id=?"))) {
        return false;
    }
    query.bindValue(0, event.alarmlevel);
    query.bindValue(1, event.dealresult);
    query.bindValue(2, event.dealstate);
    query.bindValue(3, text(event.deal_man));
    query.bindValue(4, text(event.link_info));
    query.bindValue(5, text(event.dealview));
    query.bindValue(6, event.favorate);
    query.bindValue(7, event.marked);
    query.bindValue(8, event.id);
    if (!StoreStatements::exec(query))
        return false;
    return true;
}

// Pass the count the read returned, since it decides between freeing an array and freeing a single
// record. A null pointer is accepted, so the result of an empty read can be passed as it is.
bool SqlEventDatabase::freeBuffer(EventDBInfo *events, int count)
{
    if (events)
        deleteRecords(events, count);
    return true;
}

// alarmsubtype is not compared, so two alarms that differ only in it count as the same one. A
// closed store or a failed statement also answers false.
bool SqlEventDatabase::isExistsEvent(EventDBInfo &event)
{
    if (!isReady())
        return false;
    QSqlQuery query = newQuery();
    const SqlStatement statement{QStringLiteral("select 1 from table_alarm where alarmtime=? and alarmtype=? and "
                                                "alarmlevel=? and dev=? and chan=? limit 1"),
                                 {text(event.alarmtime), event.alarmtype, event.alarmlevel, event.dev, event.chan}};
    return run(query, statement) && query.next();
}

// Looks for event.id in the alarmid column, matching what bindMedia writes there.
bool SqlEventDatabase::isExistsEventMedia(EventDBInfo &event)
{
    if (!isReady())
        return false;
    QSqlQuery query = newQuery();
    const SqlStatement statement{QStringLiteral("select 1 from table_alarm_media where alarmid=? limit 1"),
                                 {event.id}};
    return run(query, statement) && query.next();
}

// Does not look for an existing row itself; addAlarmEvent asks isExistsEventMedia first. A second
// call for the same alarm adds another row, and the lists go on showing the first.
bool SqlEventDatabase::addAlarmMedia(EventDBInfo &event)
{
    if (!isReady())
        return false;
    QSqlQuery query(m_database);
    if (!StoreStatements::prepare(query, QLatin1String(kInsertMedia)))
        return false;
    bindMedia(query, event);
    if (!StoreStatements::exec(query))
        return false;
    return true;
}
