#include "Benchmark.h"

#include "db/SourceDatabase.h"
#include "db/SqlDeviceDatabase.h"
#include "db/SqlEventDatabase.h"
#include "event/LeftEventListWidget.h"
#include "widgets/LayoutPushButton.h"

#include <QDateTime>
#include <QDir>
#include <QTableWidget>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kRows = 1000000;
constexpr int kDevices = 1000;
constexpr int kChannels = 16;
constexpr int kMarked = 1000;
constexpr int kFavourites = 10000;

// A year of alarms with media rows, written straight into the store's file.
bool fillStore(const QString &file)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    sqlite3_exec(db, "pragma synchronous=off; pragma journal_mode=memory; begin", nullptr, nullptr, nullptr);
    sqlite3_stmt *alarm = nullptr;
    sqlite3_stmt *media = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into table_alarm (id, alarmtime, alarmtype, alarmsubtype, alarmlevel, dev, chan, "
                       "dealstate, dealresult, favorate, marked) values (?,?,?,?,?,?,?,0,0,?,?)",
                       -1, &alarm, nullptr);
    sqlite3_prepare_v2(db, "insert into table_alarm_media (alarmid, alarmtime, picture, video, hispicture) "
                           "values (?,?,'/data/alarm/p.jpg','','')", -1, &media, nullptr);
    const qint64 start = QDateTime(QDate(2025, 1, 1), QTime(0, 0)).toSecsSinceEpoch();
    const qint64 step = 365LL * 86400 / kRows;
    for (int i = 1; i <= kRows; ++i) {
        const QByteArray time =
            QDateTime::fromSecsSinceEpoch(start + qint64(i) * step).toString("yyyy-MM-dd hh:mm:ss").toLatin1();
        const int type = (i % 11 == 0) ? 6 : 1 + i % 4;
        const bool marked = i % (kRows / kMarked) == 0;
        const bool favourite = !marked && i % (kRows / kFavourites) == 7;
        sqlite3_bind_int(alarm, 1, i);
        sqlite3_bind_text(alarm, 2, time.constData(), time.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int(alarm, 3, type);
        sqlite3_bind_int(alarm, 4, type);
        sqlite3_bind_int(alarm, 5, 1 + i % 4);
        sqlite3_bind_int(alarm, 6, 1 + i % kDevices);
        sqlite3_bind_int(alarm, 7, type == 6 ? 0 : (i / kDevices) % kChannels);
        sqlite3_bind_int(alarm, 8, favourite ? 1 : 0);
        sqlite3_bind_int(alarm, 9, marked ? 1 : 0);
        sqlite3_step(alarm);
        sqlite3_reset(alarm);
        sqlite3_bind_int(media, 1, i);
        sqlite3_bind_text(media, 2, time.constData(), time.size(), SQLITE_TRANSIENT);
        sqlite3_step(media);
        sqlite3_reset(media);
    }
    sqlite3_finalize(alarm);
    sqlite3_finalize(media);
    const bool ok = sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

double bareMs(const QString &file, const char *sql, int &rows)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    rows = 0;
    const double ms = bench::timeMs([&] {
        while (sqlite3_step(statement) == SQLITE_ROW)
            ++rows;
    });
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return ms;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

// The event table on a million alarms: the pinned view, a channel's day, the
// broad search and page flips, beside bare SQLite reading a page and counting.
static int eventTable(QTextStream &out)
{
    if (!SqlEventDatabase::instance()->createTable())
        return 1;
    const QString file = QDir::current().filePath(SqlEventDatabase::instance()->database().databaseName());
    SqlEventDatabase::release();
    if (!fillStore(file)) {
        out << "error=the store could not be filled\n";
        return 1;
    }
    {
        SourceDatabase devices;
        devices.connectSqlite();
        devices.createTable();
        devices.disconnectSqlite();
    }
    SqlEventDatabase::instance()->createTable();
    LeftEventListWidget table;
    table.resize(1200, 800);

    const double pinnedMs = bench::timeMs([&] { table.TopFixedMarkedAlarm(); });
    const int pinnedRows = table.table()->rowCount();

    SearchEventInfo channelDay;
    channelDay.begintime = QStringLiteral("2025-06-01 00:00:00");
    channelDay.endtime = QStringLiteral("2025-06-01 23:59:59");
    channelDay.dev = 501;
    channelDay.chan = 3;
    channelDay.dealresult = -1;
    const double searchMs = bench::timeMs([&] { table.onClickedSearchLog(channelDay); });

    SearchEventInfo everything;
    everything.begintime = QStringLiteral("2000-01-01 00:00:00");
    everything.endtime = QStringLiteral("2099-12-31 23:59:59");
    everything.dealresult = -1;
    const double searchAllMs = bench::timeMs([&] { table.onClickedSearchLog(everything); });
    const qint64 total = table.total();
    std::vector<double> flips;
    for (int i = 0; i < 20; ++i)
        flips.push_back(bench::timeMs([&] { table.pageButton(LeftEventListWidget::Next)->click(); }));
    const double lastMs = bench::timeMs([&] { table.pageButton(LeftEventListWidget::Last)->click(); });
    const int lastRows = table.table()->rowCount();

    int bareRows = 0;
    const double barePageMs = bareMs(file,
                                     "select a.*, m.picture from table_alarm a left join table_alarm_media m on "
                                     "m.alarmid = a.id where a.marked=0 and a.favorate=0 order by a.id desc limit 50",
                                     bareRows);
    int counted = 0;
    const double bareCountMs = bareMs(file, "select count(*) from table_alarm", counted);

    bench::print(out, "rows", kRows);
    bench::print(out, "total", total);
    bench::print(out, "pinned_ms", pinnedMs);
    bench::print(out, "pinned_rows", pinnedRows);
    bench::print(out, "search_ms", searchMs);
    bench::print(out, "search_all_ms", searchAllMs);
    bench::print(out, "page_next_ms", median(flips));
    bench::print(out, "page_last_ms", lastMs);
    bench::print(out, "last_page_rows", lastRows);
    bench::print(out, "bare_page_ms", barePageMs);
    bench::print(out, "bare_count_ms", bareCountMs);
    SqlDeviceDatabase::release();
    SqlEventDatabase::release();
    return bareRows == 50 && pinnedRows == 50 ? 0 : 1;
}
TALVEX_BENCHMARK("eventtable", "the event table on a million alarms: pinned view, searches and page flips beside bare SQLite",
                 eventTable);
