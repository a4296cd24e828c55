/*
 * Measures the operation log table on a large store: a month's search, the jump to its last page
 * and the memory growth, beside a bare SQLite read of one page. The store class makes the table
 * and is released, a year of rows goes into its file through plain SQLite, and the store is taken
 * up again for the widget. What the widget shows is then checked against facts read from the same
 * file, so times are printed only for a right count and a right last page.
 */
#include "Benchmark.h"

#include "db/SqlNlogDatabase.h"
#include "event/LeftLogListWidget.h"
#include "widgets/LayoutPushButton.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTableWidget>

#include <sqlite3.h>

#include <algorithm>

namespace bench::logtable {

const int kLogRows = bench::sized(1000000, 20000);

// A year of operation log rows, of every type, written straight into the store's file.
bool fillLogs(const QString &file)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    sqlite3_exec(db, "pragma synchronous=off; pragma journal_mode=memory; begin", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into table_log (devid, chanid, type, alarmtime, user, log, favorite) "
                       "values (?,?,?,?,'admin',?,0)",
                       -1, &insert, nullptr);
    const QDateTime start(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
    // Whole seconds, rounded down: 31,536,000 / 1,000,000 gives 31, so the rows end late in
    // December and June holds about 83,600. The check run steps by 1,576 s and still has about
    // 1,640 rows in June, well over one page.
    const qint64 step = 365LL * 86400 / kLogRows;
    for (int i = 1; i <= kLogRows; ++i) {
        // Year first and zero padded, so comparing the text compares the times; the range queries
        // below rely on it.
        const QByteArray time = start.addSecs(qint64(i) * step).toString("yyyy-MM-dd hh:mm:ss").toLatin1();
        const QByteArray text = "operator action " + QByteArray::number(i);
        // Row 1000 gets device 1, channel 8, type 1005 and, at 31 s a row, the time 08:36:40 on
        // the first day.
        sqlite3_bind_int(insert, 1, 1 + i % 1000);
        sqlite3_bind_int(insert, 2, i % 16);
        sqlite3_bind_int(insert, 3, 1001 + i % 6);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, as the bindings outlive the two arrays,
        // which end with each iteration.
        sqlite3_bind_text(insert, 4, time.constData(), time.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, text.constData(), text.size(), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    const bool ok = sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// One 50-row page of the month, newest first, by bare SQLite on its own connection.
double barePageMs(const QString &file, int &rows)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db,
                       "select * from table_log where alarmtime>='2025-06-01 00:00:00' and "
                       "alarmtime<='2025-06-30 23:59:59' order by alarmtime desc, id desc limit 50",
                       -1, &statement, nullptr);
    rows = 0;
    // Only the stepping is timed; opening, preparing and closing stay outside.
    const double ms = bench::timeMs([&] {
        while (sqlite3_step(statement) == SQLITE_ROW)
            ++rows;
    });
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return ms;
}

// What the table must show for the month, read by bare SQLite: its row count
// and the oldest row, which closes the last page.
struct MonthFacts
{
    qint64 rows = 0;
    int oldestId = 0;
};

MonthFacts monthFacts(const QString &file)
{
    MonthFacts facts;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db,
                       "select count(*) from table_log where alarmtime>='2025-06-01 00:00:00' and "
                       "alarmtime<='2025-06-30 23:59:59'",
                       -1, &statement, nullptr);
    if (sqlite3_step(statement) == SQLITE_ROW)
        facts.rows = sqlite3_column_int64(statement, 0);
    // The second query reuses the pointer, so the first statement is finalised before it is
    // overwritten.
    sqlite3_finalize(statement);
    // Both sort keys run opposite to the page order, so the first row here is the one that ends a
    // newest-first list.
    sqlite3_prepare_v2(db,
                       "select id from table_log where alarmtime>='2025-06-01 00:00:00' and "
                       "alarmtime<='2025-06-30 23:59:59' order by alarmtime asc, id asc limit 1",
                       -1, &statement, nullptr);
    if (sqlite3_step(statement) == SQLITE_ROW)
        facts.oldestId = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return facts;
}

// The operation log table on a million rows: one month of every type searched
// (count and first page built), then its last page, beside bare SQLite reading a page.
static int logTable(QTextStream &out)
{
    if (!SqlNlogDatabase::instance()->createTable())
        return bench::fail(out, QStringLiteral("the log store could not be made"));
    // Taken before release(), while the store still has its database. filePath() keeps an absolute
    // name and puts a relative one under the current folder.
    const QString file = QDir::current().filePath(SqlNlogDatabase::instance()->database().databaseName());
    SqlNlogDatabase::release();
    if (!fillLogs(file))
        return bench::fail(out, QStringLiteral("the log store could not be filled"));
    SqlNlogDatabase::instance()->createTable();
    LeftLogListWidget table;
    table.resize(1200, 800);

    SearchEventInfo month;
    month.kind = 1;
    month.begintime = QStringLiteral("2025-06-01 00:00:00");
    month.endtime = QStringLiteral("2025-06-30 23:59:59");
    const double rssBefore = rssMb();
    // The row count is read straight after each timed call, with no turn of the event loop
    // between, so the search and the click must finish their work before they return.
    const double searchMs = bench::timeMs([&] { table.onClickedSearchLog(month); });
    const int firstRows = table.table()->rowCount();
    double peakRss = rssMb();
    const double lastMs = bench::timeMs([&] { table.pageButton(LeftLogListWidget::Last)->click(); });
    const int lastRows = table.table()->rowCount();
    peakRss = std::max(peakRss, rssMb());
    // An empty page gives no record and the id 0; the row check below turns that case away.
    const SysLogDBInfo *lastRecord = lastRows > 0 ? table.rowRecord(lastRows - 1) : nullptr;
    const int lastShownId = lastRecord ? lastRecord->id : 0;
    const bool onLastPage = table.currentPage() == table.pages();

    int bareRows = 0;
    const double bareMs = barePageMs(file, bareRows);

    const qint64 total = table.total();
    SqlNlogDatabase::release();
    if (firstRows != 50 || bareRows != 50 || lastRows <= 0)
        return bench::fail(out, QStringLiteral("first page %1 rows, bare page %2 rows, last page %3 rows")
                                    .arg(firstRows)
                                    .arg(bareRows)
                                    .arg(lastRows));
    const MonthFacts stored = monthFacts(file);
    if (stored.rows == 0 || total != stored.rows)
        return bench::fail(out, QStringLiteral("the table counts %1 rows of the month, the store holds %2")
                                    .arg(total)
                                    .arg(stored.rows));
    // Subtracting 1 first makes a full last page come out as 50 and not 0: 120 rows give 120 - 119
    // / 50 * 50 = 20, while 100 give 100 - 99 / 50 * 50 = 50. A total of 0 has been ruled out
    // above.
    const qint64 expectedLastRows = total - (total - 1) / 50 * 50;
    // Adding 49 rounds the pages up: 120 rows make 169 / 50 = 3, 100 make 149 / 50 = 2. The id is
    // compared as well, so a last page with the right number of wrong rows still fails.
    if (!onLastPage || table.pages() != (total + 49) / 50 || lastRows != expectedLastRows
        || lastShownId != stored.oldestId)
        return bench::fail(out, QStringLiteral("Last showed page %1 of %2 with %3 rows ending at row %4; "
                                               "expected %5 rows ending at row %6")
                                    .arg(table.currentPage())
                                    .arg(table.pages())
                                    .arg(lastRows)
                                    .arg(lastShownId)
                                    .arg(expectedLastRows)
                                    .arg(stored.oldestId));
    bench::print(out, "rows", kLogRows);
    bench::print(out, "total", total);
    bench::print(out, "search_ms", searchMs);
    bench::print(out, "first_page_rows", firstRows);
    bench::print(out, "page_last_ms", lastMs);
    bench::print(out, "last_page_rows", lastRows);
    bench::print(out, "rss_growth_mb", peakRss - rssBefore);
    bench::print(out, "bare_page_ms", bareMs);
    return 0;
}
TALVEX_BENCHMARK("logtable", "the operation log table on a million rows: a month searched and its last page, beside bare SQLite",
                 logTable);

} // namespace bench::logtable
