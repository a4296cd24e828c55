/*
 * Builds a large alarm database, then times the store's opening, count, page, month chart and
 * batch insert on it. The generator has to finish and drop its own connection before the store is
 * first asked for, since that first call opens the file and is itself timed. The reads come before
 * the inserts, so both sides of a reading pair see the same rows. Page row counts and chart totals
 * are kept during the timing and compared before any figure is printed, so a side that did less
 * work fails the run instead of looking fast.
 */
#include "Benchmark.h"

#include "db/SqlEventDatabase.h"
#include "db/SqliteFile.h"
#include "records/SharedRecords.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <vector>

// The alarm store on a year of generated alarms (one every 31 s, 100 devices of
// 16 channels, every alarm with its media row), each figure beside a bare
// SQLite statement over the same rows in the same run.

namespace bench::eventstore {

const int kRows = bench::sized(1000000, 20000);
// Times are stored as text, year first and zero-padded, so comparing strings compares times; both
// bounds are inclusive. June is 2,592,000 s: about 83,600 alarms when they lie 31 s apart (a
// million rows), about 1,670 when they lie 1,550 s apart (20,000 rows).
const char kMonthStart[] = "2023-06-01 00:00:00";
const char kMonthEnd[] = "2023-06-30 23:59:59";

// Written straight into a file of the stored format without indexes, the way
// an older client left it; the store adds its indexes when it opens the file.
// The rows span the same year at any count (31 s apart for a million).
bool generate(int rows)
{
    QSqlDatabase raw = SqliteFile::open(QStringLiteral("bench_raw"), QStringLiteral("zozarudaz.db"));
    bool ok = raw.isOpen();
    {
        // The query lives in this block because Qt wants every query and handle of a connection
        // gone before removeDatabase() is called on it.
        QSqlQuery query(raw);
        const char *statements[] = {
            "create table if not exists table_alarm (id integer primary key autoincrement,alarmtime varchar(20) not "
            "null,alarmtype integer not null,alarmsubtype integer not null,alarmlevel integer not null,dev integer "
            "not null default 0,chan integer not null default 0,dealstate integer not null default 0,dealresult "
            "integer not null default 0,deal_man varchar(32),link_info varchar(32),dealview varchar(512),favorate "
            "integer default 0,marked integer default 0)",
            "create table if not exists table_alarm_media (id integer primary key autoincrement,alarmid integer not "
            "null,alarmtime varchar(20) not null,picture varchar(512),video varchar(512),hispicture varchar(512))",
        };
        // Each step runs only while ok holds, so after a failure the query is not used again and
        // lastError() still describes the statement that failed.
        for (const char *statement : statements)
            ok = ok && query.exec(QLatin1String(statement));
        ok = ok && raw.transaction();
        // Types: mostly motion, then video loss, blocking, external input, the
        // device's own events (4, 5, 6) and the six intelligent families.
        ok = ok && query.prepare(QStringLiteral(
                       "with recursive n(i) as (select 0 union all select i + 1 from n where i + 1 < ?) "
                       "insert into table_alarm (alarmtime, alarmtype, alarmsubtype, alarmlevel, dev, chan, dealstate, "
                       "dealresult, deal_man, link_info, dealview, favorate, marked) "
                       "select strftime('%Y-%m-%d %H:%M:%S', 1672531200 + i * ?, 'unixepoch'), t, "
                       "case when t >= 100 then 150 + i % 20 else t end, 1 + i % 4, 1 + (i / 7) % 100, (i / 3) % 16, "
                       "case when i % 5 = 0 then 100 else 0 end, case when i % 5 = 0 then 1002 else 0 end, "
                       "case when i % 5 = 0 then 'admin' else '' end, '', '', "
                       "case when i % 11 = 0 then 1 else 0 end, case when i % 97 = 0 then 1 else 0 end "
                       "from (select i, case when i % 20 < 6 then 3 when i % 20 < 9 then 1 when i % 20 < 11 then 2 "
                       "when i % 20 < 13 then 7 when i % 20 = 13 then 4 + (i / 20) % 3 else 86 + i % 20 end as t "
                       "from n)"));
        // Binds go by position: the row count ends the recursion, so i runs from 0 to rows - 1,
        // and the step spaces the times. Trace i = 33 at 31 s: 1,023 s gives 00:17:03 on 1 January
        // 2023; 33 % 20 = 13 makes it a device event of type 4 + 1 % 3 = 5; the device is 1 + 4 =
        // 5 and the channel 11.
        query.addBindValue(rows);
        // Integer division keeps whole seconds: 31 for a million rows, 1,550 for 20,000. The count
        // must not be 0, and above 31,000,000 the step would become 0 and put all alarms at one
        // moment.
        query.addBindValue(31000000 / rows);
        ok = ok && query.exec();
        // Reads back the alarms just written to learn their ids, one media row for each. It takes
        // the whole table, so the file is expected to start without alarms; any already there
        // would get another media row.
        ok = ok && query.exec(QStringLiteral(
                       "insert into table_alarm_media (alarmid, alarmtime, picture, video, hispicture) "
                       "select id, alarmtime, '/data/alarm/picture/' || id || '.jpg', '/data/alarm/video/' || id || "
                       "'.dav', '/data/alarm/picture/pre_' || id || '.jpg' from table_alarm"));
        if (!ok)
            qWarning() << "generation failed:" << query.lastError().text();
        // The commit comes first in the expression so that it runs after a failed step too and
        // closes the transaction; the result is still false then.
        ok = raw.commit() && ok;
    }
    raw.close();
    // The handle itself counts as a use of the connection, so it is emptied before the connection
    // is removed by name.
    raw = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench_raw"));
    return ok;
}

// A filter to narrow down from. The three fields get -1 because 0 is a real stored value in each
// column: channel 0, an alarm not dealt with, an alarm that is no favourite.
EventDBInfo openFilter()
{
    EventDBInfo filter;
    filter.dealresult = -1;
    filter.chan = -1;
    filter.favorate = -1;
    return filter;
}

// Alarms as the event centre queues them.
std::vector<EventDBInfo> newAlarms(int count, int round)
{
    // Sized once and never grown afterwards: the caller collects pointers to the elements, which a
    // reallocation would leave dangling.
    std::vector<EventDBInfo> alarms(count);
    for (int i = 0; i < count; ++i) {
        EventDBInfo &alarm = alarms[i];
        // Each round gets its own day of January 2024, after the last generated alarm, so round
        // must stay below 31. For i = 117 in round 0 the alarm is at 00:01:57 on device 18,
        // channel 5.
        const QString time = QDateTime(QDate(2024, 1, 1 + round), QTime(0, 0)).addSecs(i).toString(
            QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        copyFixedText(alarm.alarmtime, time);
        alarm.alarmtype = alarm.alarmsubtype = 3;
        alarm.alarmlevel = 2;
        alarm.dev = 1 + i % 100;
        alarm.chan = i % 16;
        copyFixedText(alarm.picture, QStringLiteral("/data/alarm/picture/new_%1.jpg").arg(i));
        copyFixedText(alarm.video, QStringLiteral("/data/alarm/video/new_%1.dav").arg(i));
        copyFixedText(alarm.hispicture, QStringLiteral("/data/alarm/picture/pre_new_%1.jpg").arg(i));
    }
    return alarms;
}

// Prepares both statements once and binds them anew for each alarm, all in one transaction. A
// failed insert ends the loop, but the commit still runs: rows written before it stay and the
// result is false. The database argument is a copied handle on the same connection, not a second
// connection.
bool bareInsert(QSqlDatabase database, const std::vector<EventDBInfo> &alarms)
{
    bool ok = database.transaction();
    {
        QSqlQuery alarm(database);
        QSqlQuery media(database);
        ok = ok
             && alarm.prepare(QStringLiteral(
                 "insert into table_alarm (alarmtime, alarmtype, alarmsubtype, alarmlevel, dev, chan, dealstate, "
                 "dealresult) values (?, ?, ?, ?, ?, ?, ?, ?)"))
             && media.prepare(QStringLiteral("insert into table_alarm_media (alarmid, alarmtime, picture, video, "
                                             "hispicture) values (?,?,?,?,?)"));
        for (const EventDBInfo &row : alarms) {
            if (!ok)
                break;
            alarm.bindValue(0, QString::fromUtf8(row.alarmtime));
            alarm.bindValue(1, row.alarmtype);
            alarm.bindValue(2, row.alarmsubtype);
            alarm.bindValue(3, row.alarmlevel);
            alarm.bindValue(4, row.dev);
            alarm.bindValue(5, row.chan);
            alarm.bindValue(6, row.dealstate);
            alarm.bindValue(7, row.dealresult);
            ok = alarm.exec();
            // SQLite keeps one last row id per connection, so it has to be read before the media
            // insert replaces it.
            media.bindValue(0, alarm.lastInsertId());
            media.bindValue(1, QString::fromUtf8(row.alarmtime));
            media.bindValue(2, QString::fromUtf8(row.picture));
            media.bindValue(3, QString::fromUtf8(row.video));
            media.bindValue(4, QString::fromUtf8(row.hispicture));
            ok = ok && media.exec();
        }
    }
    return database.commit() && ok;
}

int eventStore(QTextStream &out)
{
    double generateMs = 0;
    bool generated = false;
    generateMs = bench::timeMs([&] { generated = generate(kRows); });
    if (!generated)
        return bench::fail(out, QStringLiteral("the million alarms could not be generated"));
    SqlEventDatabase *store = nullptr;
    // Has to be the first request for the instance, or the time would miss the opening and the
    // building of indexes over the generated rows.
    const double openMs = bench::timeMs([&] { store = SqlEventDatabase::instance(); });
    QSqlDatabase database = store->database();

    // The event list's first step: the total with its anchor.
    int rows = 0;
    long largestId = 0;
    EventDBInfo all = openFilter();
    // Each pair below runs its two sides in turn, five rounds each; figures are medians.
    const bench::Pair counts = bench::alternate(
        bench::kRounds, [&] { return bench::timeMs([&] { store->getAlarmCount(all, rows, largestId); }); },
        [&] {
            return bench::timeMs([&] {
                // This constructor already executes the statement; next() only steps to the single
                // result row.
                QSqlQuery query(QStringLiteral("select count(*) from table_alarm"), database);
                query.next();
            });
        });
    const double countMs = counts.measured;
    const double countBaselineMs = counts.bare;

    // A page of 50 for one channel of one device in one month.
    EventDBInfo channel = openFilter();
    channel.dev = 17;
    channel.chan = 5;
    copyFixedText(channel.begintime, kMonthStart);
    copyFixedText(channel.endtime, kMonthEnd);
    int matching = 0;
    long anchor = 0;
    store->getAlarmCount(channel, matching, anchor);
    // The largest id found with the count becomes the page's upper bound, the same value the bare
    // statement binds to id<=?.
    channel.maxid = int(anchor);
    int pageRows = 0;
    auto storePage = [&] {
        EventDBInfo *page = nullptr;
        int count = 0;
        int total = 0;
        pageRows = store->getAlarmEvent(channel, &page, count, total, 0, 50);
        // The store allocates the page, so it goes back to the store with the count it reported.
        // This happens inside the timed call and is part of the figure.
        store->freeBuffer(page, count);
    };
    // The same page by hand: the statement the store runs for this filter (the
    // channel's alarms and its device's own events, with each row's first media
    // row), every column read from every row.
    int pageBaselineRows = 0;
    // The union must drop duplicates, as an alarm can match both halves: i = 113 falls on device
    // 17 (1 + 16), channel 5 (37 % 16) and type 6 (4 + 5 % 3). With "union all" it would take two
    // places on the page.
    auto barePage = [&] {
        QSqlQuery query(database);
        query.setForwardOnly(true);
        query.prepare(QStringLiteral(
            "select a.id, a.alarmtime, a.alarmtype, a.alarmsubtype, a.alarmlevel, a.dev, a.chan, a.dealstate, "
            "a.dealresult, a.deal_man, a.link_info, a.dealview, a.favorate, a.marked, m.picture, m.video, "
            "m.hispicture from (select * from ( select * from table_alarm where id<=? and dev=? and chan=? and "
            "alarmtime>=? and alarmtime<=? union select * from table_alarm where dev=? and ( alarmtype=6 or "
            "alarmtype=5 or alarmtype=4 ) and alarmtime>=? and alarmtime<=? ) order by id desc limit ? offset ?) a "
            "left join table_alarm_media m on m.id = (select min(id) from table_alarm_media where alarmid = a.id) "
            "order by a.id desc"));
        // Ten values in placeholder order: id bound, device, channel, month, then device and month
        // again for the device's own events, then limit and offset. The 17 and 5 must match the
        // filter given to the store.
        for (const QVariant &value : QVariantList{int(anchor), 17, 5, QLatin1String(kMonthStart),
                                                  QLatin1String(kMonthEnd), 17, QLatin1String(kMonthStart),
                                                  QLatin1String(kMonthEnd), 50, 0})
            query.addBindValue(value);
        query.exec();
        std::vector<QVariantList> read;
        while (query.next()) {
            QVariantList row;
            row.reserve(17);
            // Here 17 is the number of selected columns, 14 of the alarm and 3 of its media row,
            // and has nothing to do with the device number.
            for (int column = 0; column < 17; ++column)
                row.append(query.value(column));
            read.push_back(std::move(row));
        }
        pageBaselineRows = int(read.size());
    };
    const bench::Pair pages = bench::alternate(
        bench::kRounds, [&] { return bench::timeMs(storePage); }, [&] { return bench::timeMs(barePage); });
    const double pageMs = pages.measured;
    const double pageBaselineMs = pages.bare;

    // The home chart: five counts for a month in one grouped query, beside the
    // five single counts and the month's rows grouped by type in plain SQL.
    QMap<int, int> histogram;
    QMap<int, int> bareHistogram;
    const bench::Pair histograms = bench::alternate(
        bench::kRounds,
        [&] {
            return bench::timeMs([&] {
                histogram = store->getAlarmHistogramByType(QLatin1String(kMonthStart), QLatin1String(kMonthEnd));
            });
        },
        [&] {
            return bench::timeMs([&] {
                QSqlQuery query(database);
                query.setForwardOnly(true);
                query.prepare(QStringLiteral("select alarmtype, count(*) from table_alarm "
                                             "where alarmtime>=? and alarmtime<=? group by alarmtype"));
                query.addBindValue(QLatin1String(kMonthStart));
                query.addBindValue(QLatin1String(kMonthEnd));
                query.exec();
                QMap<int, int> counts;
                int intelligent = 0;
                while (query.next()) {
                    const int type = query.value(0).toInt();
                    const int number = query.value(1).toInt();
                    counts.insert(type, number);
                    if (type >= 100 && type <= 105)
                        intelligent += number;
                }
                // Types 100 to 105 keep their own entries and are also summed under 106, which is
                // inserted even when the sum is 0. The whole map is later compared with the
                // store's, so keys have to agree as well as counts.
                counts.insert(106, intelligent);
                bareHistogram = counts;
            });
        });
    const double histogramMs = histograms.measured;
    const double histogramBaselineMs = histograms.bare;
    // Timed on its own, not in turn with another side; the results are dropped because only the
    // cost of five separate queries is wanted.
    const double histogramCallsMs = medianMs(5, [&] {
        for (int type : {3, 1, 2, 7, 106})
            store->getAlarmHistogram(type, QLatin1String(kMonthStart), QLatin1String(kMonthEnd));
    });

    // A second of alarms in a storm: 1,000 alarms with media, as the event
    // centre writes them, beside the same rows through two bare prepared inserts.
    std::vector<double> batchTimes;
    std::vector<double> baselineTimes;
    bool batchOk = true;
    for (int round = 0; round < bench::kRounds; ++round) {
        // Even numbers go to the store and odd ones to the bare insert, so no two batches share a
        // day. Building the alarms stays outside the timer.
        std::vector<EventDBInfo> alarms = newAlarms(1000, round * 2);
        QList<EventDBInfo *> list;
        for (EventDBInfo &alarm : alarms)
            list.append(&alarm);
        batchTimes.push_back(bench::timeMs([&] {
            // The old batchOk stands last so that an earlier failure is remembered without
            // skipping this round's writes, which would make the round look fast.
            batchOk = store->batAddAlarmEvent(list) && store->batAddAlarmMedia(list) && batchOk;
        }));
        const std::vector<EventDBInfo> same = newAlarms(1000, round * 2 + 1);
        baselineTimes.push_back(bench::timeMs([&] { batchOk = bareInsert(database, same) && batchOk; }));
    }
    std::sort(batchTimes.begin(), batchTimes.end());
    std::sort(baselineTimes.begin(), baselineTimes.end());
    // The middle of the sorted times: index 2 of five.
    const double batchMs = batchTimes[batchTimes.size() / 2];
    const double batchBaselineMs = baselineTimes[baselineTimes.size() / 2];

    if (pageRows != pageBaselineRows) {
        // The local handle is dropped before release(), since a copy still held would keep the
        // connection in use.
        database = QSqlDatabase();
        SqlEventDatabase::release();
        return bench::fail(out, QStringLiteral("the store read %1 rows of the page, the bare statement %2")
                                    .arg(pageRows)
                                    .arg(pageBaselineRows));
    }
    // Two empty maps would be equal too, so the check also asks for intelligent alarms: 6 in every
    // 20 generated rows are of these types, about 25,000 in June at a million rows.
    if (histogram != bareHistogram || histogram.value(106) == 0) {
        database = QSqlDatabase();
        SqlEventDatabase::release();
        return bench::fail(out, QStringLiteral("the chart counted %1 types, the bare grouping %2")
                                    .arg(histogram.size())
                                    .arg(bareHistogram.size()));
    }
    if (!batchOk) {
        database = QSqlDatabase();
        SqlEventDatabase::release();
        return bench::fail(out, QStringLiteral("the batch insert failed"));
    }
    bench::print(out, "rows", rows);
    bench::print(out, "generate_ms", generateMs);
    bench::print(out, "open_with_indexes_ms", openMs);
    bench::print(out, "count_ms", countMs);
    bench::print(out, "count_baseline_ms", countBaselineMs);
    bench::print(out, "page_rows", pageRows);
    bench::print(out, "page_matching", matching);
    bench::print(out, "page_ms", pageMs);
    bench::print(out, "page_baseline_ms", pageBaselineMs);
    // Above 1 the store is slower than the bare statement: 12 ms beside 8 ms prints 1.5. A
    // baseline of 0 prints 0 instead of dividing by it.
    bench::print(out, "page_ratio", pageBaselineMs > 0 ? pageMs / pageBaselineMs : 0);
    bench::print(out, "histogram_ms", histogramMs);
    bench::print(out, "histogram_five_calls_ms", histogramCallsMs);
    bench::print(out, "histogram_baseline_ms", histogramBaselineMs);
    // Adds the five chart bars only: types 4 to 6 are left out, and 100 to 105 come in through
    // 106, so they are not counted twice. That makes 19 of every 20 generated alarms.
    bench::print(out, "histogram_month_total", histogram.value(3) + histogram.value(1) + histogram.value(2)
                                                   + histogram.value(7) + histogram.value(106));
    bench::print(out, "batch_ms", batchMs);
    bench::print(out, "batch_baseline_ms", batchBaselineMs);
    bench::print(out, "batch_ratio", batchBaselineMs > 0 ? batchMs / batchBaselineMs : 0);
    database = QSqlDatabase();
    SqlEventDatabase::release();
    return 0;
}

TALVEX_BENCHMARK("eventstore", "alarm store on a million alarms: count, page, home chart, batch insert", eventStore);

} // namespace bench::eventstore
