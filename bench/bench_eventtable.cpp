#include "Benchmark.h"
#include "CameraSite.h"

#include "db/SourceDatabase.h"
#include "db/SqlDeviceDatabase.h"
#include "db/SqlEventDatabase.h"
#include "event/EventPageSlices.h"
#include "event/LeftEventListWidget.h"
#include "widgets/LayoutPushButton.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTableWidget>

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace bench::eventtable {

const int kRows = bench::sized(1000000, 30000);
constexpr int kDevices = 1000;
constexpr int kChannels = 16;
const int kMarked = bench::sized(1000, 100);
const int kFavourites = bench::sized(10000, 1000);
// The camera a camera search picks (its channel as stored, from 0); see CameraSite.
constexpr int kCameraDevice = 7;
constexpr int kCameraChannel = 2;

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
    const CameraSite site{kCameraDevice, kCameraChannel, kDevices, kChannels};
    for (int i = 1; i <= kRows; ++i) {
        const QByteArray time = CameraSite::time(i, kRows);
        const auto [type, device, channel] = site.alarm(i);
        const bool marked = i % (kRows / kMarked) == 0;
        const bool favourite = !marked && i % (kRows / kFavourites) == 7;
        sqlite3_bind_int(alarm, 1, i);
        sqlite3_bind_text(alarm, 2, time.constData(), time.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int(alarm, 3, type);
        sqlite3_bind_int(alarm, 4, type);
        sqlite3_bind_int(alarm, 5, 1 + i % 4);
        sqlite3_bind_int(alarm, 6, device);
        sqlite3_bind_int(alarm, 7, channel);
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

// The first column of a one-row answer, by bare SQLite; -1 without an answer.
qint64 bareValue(const QString &file, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    const qint64 value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

// Bare pages each read beside the last one as the table flips: newer to older
// from the top (older=true) or older to newer from the bottom, through one
// statement whose first value is the id beside which the page lies.
class BarePager
{
public:
    BarePager(const QString &file, bool older, const QByteArray &sql) : m_older(older)
    {
        sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(m_db, sql.constData(), -1, &m_page, nullptr);
        m_anchor = older ? std::numeric_limits<int>::max() : 0;
    }
    ~BarePager()
    {
        sqlite3_finalize(m_page);
        sqlite3_close(m_db);
    }
    // Pages from beside this id on.
    void setAnchor(int id) { m_anchor = id; }
    // One page; its rows' count.
    int next()
    {
        sqlite3_bind_int(m_page, 1, m_anchor);
        int rows = 0;
        while (sqlite3_step(m_page) == SQLITE_ROW) {
            m_anchor = sqlite3_column_int(m_page, 0);
            if (rows == 0)
                m_first = m_anchor;
            ++rows;
        }
        sqlite3_reset(m_page);
        return rows;
    }
    // The newest id of the last page read, the table's first row.
    int newestId() const { return m_older ? m_first : m_anchor; }

private:
    bool m_older;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_page = nullptr;
    int m_anchor = 0;
    int m_first = 0;
};

// Pages of the unmarked group, with the first media path as the table shows
// it. Nearly every row is unmarked, so the page is read along the ids (not
// through the mark index, which would sort all 989,000 rows for each page), as
// the table reads it.
QByteArray unmarkedPageSql(bool older)
{
    return older ? "select a.*, m.picture from table_alarm a not indexed left join table_alarm_media m on "
                   "m.alarmid = a.id where a.marked=0 and a.favorate=0 and a.id < ? "
                   "order by a.id desc limit 50"
                 : "select a.*, m.picture from table_alarm a not indexed left join table_alarm_media m on "
                   "m.alarmid = a.id where a.marked=0 and a.favorate=0 and a.id > ? "
                   "order by a.id asc limit 50";
}

// The camera search's time range, as the search bar sends it.
constexpr const char *kFrom = "2000-01-01 00:00:00";
constexpr const char *kTo = "2099-12-31 23:59:59";

// The rows of the camera search's unmarked group by bare SQLite in the form the
// client used to build: the channel's rows and its device's own events joined
// by a union. Slow, and read once: it checks what the table counts.
qint64 cameraGroupOfOldForm(const QString &file)
{
    const QByteArray sql = QStringLiteral(
                               "select count(*) from (select * from table_alarm where dev=%1 and chan=%2 and "
                               "alarmtime>='%3' and alarmtime<='%4' and favorate=0 and marked=0 union select * from "
                               "table_alarm where dev=%1 and ( alarmtype=6 or alarmtype=5 or alarmtype=4 ) and "
                               "alarmtime>='%3' and alarmtime<='%4' and favorate=0 and marked=0)")
                               .arg(kCameraDevice)
                               .arg(kCameraChannel)
                               .arg(QLatin1String(kFrom), QLatin1String(kTo))
                               .toLatin1();
    return bareValue(file, sql.constData());
}

// The terms of the camera's unmarked rows, and of its device's own events of
// one type that are not the camera's, for bare statements.
QByteArray cameraTerms()
{
    return QStringLiteral("dev=%1 and chan=%2 and alarmtime>='%3' and alarmtime<='%4' and favorate=0 and marked=0")
        .arg(kCameraDevice)
        .arg(kCameraChannel)
        .arg(QLatin1String(kFrom), QLatin1String(kTo))
        .toLatin1();
}

QByteArray deviceTerms(int type)
{
    return QStringLiteral("dev=%1 and alarmtype=%2 and alarmtime>='%3' and alarmtime<='%4' and favorate=0 and "
                          "marked=0 and chan<>%5")
        .arg(kCameraDevice)
        .arg(type)
        .arg(QLatin1String(kFrom), QLatin1String(kTo))
        .arg(kCameraChannel)
        .toLatin1();
}

// Bare pages of the camera's unmarked group as a client needs them: each of
// its selects (the camera's rows along the ids, its device's own events of each
// type from their index) reads its own page beside the last id shown, and the
// pages merge, with the first media path.
QByteArray cameraPageSql(bool older)
{
    const QByteArray beside = older ? "id < ?1 order by id desc limit 50" : "id > ?1 order by id asc limit 50";
    QByteArray ids = "select id from (select id from table_alarm not indexed where " + cameraTerms() + " and "
                     + beside + ")";
    for (int type : {6, 5, 4})
        ids += " union all select id from (select id from table_alarm where " + deviceTerms(type) + " and "
               + beside + ")";
    ids += older ? " order by id desc limit 50" : " order by id asc limit 50";
    return "select a.*, m.picture from table_alarm a left join table_alarm_media m on m.alarmid = a.id "
           "where a.id in ("
           + ids + ") order by a.id " + (older ? "desc" : "asc");
}

// The camera search with every type: its device's own events join the camera's
// rows. The search, then page flips inside its unmarked group from the top and
// from the end, each beside the bare page of the same place; the bare count of
// the group beside.
using Figures = std::vector<std::pair<const char *, double>>;

int cameraSearch(QTextStream &out, LeftEventListWidget &table, const QString &file, Figures &figures)
{
    SearchEventInfo camera;
    camera.begintime = QLatin1String(kFrom);
    camera.endtime = QLatin1String(kTo);
    camera.dev = kCameraDevice;
    camera.chan = kCameraChannel + 1;
    camera.dealresult = -1;
    const double searchMs = bench::timeMs([&] { table.onClickedSearchLog(camera); });
    const qint64 marked = bareValue(file, "select count(*) from table_alarm where marked=1");
    const qint64 favourites = bareValue(file, "select count(*) from table_alarm where marked=0 and favorate=1 and dev="
                                                  + QByteArray::number(kCameraDevice));
    const qint64 group = cameraGroupOfOldForm(file);
    if (favourites != 0 || group < kRows / 10 * 3 || table.total() != marked + group)
        return bench::fail(out, QStringLiteral("the camera search counts %1 alarms; the store holds %2 marked, %3 "
                                               "favourite and %4 other alarms of the camera")
                                    .arg(table.total())
                                    .arg(marked)
                                    .arg(favourites)
                                    .arg(group));
    const int firstPage = int(marked / EventPageSlices::kPageRows) + 1;
    LayoutPushButton *next = table.pageButton(LeftEventListWidget::Next);
    LayoutPushButton *previous = table.pageButton(LeftEventListWidget::Previous);
    while (table.currentPage() < firstPage && table.currentPage() < table.pages()) {
        next->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (table.currentPage() != firstPage)
        return bench::fail(out, QStringLiteral("Next stopped at page %1 of the camera").arg(table.currentPage()));
    const int kFlips = bench::sized(20, 5);
    auto flip = [&](LayoutPushButton *button) {
        return bench::timeMs([&] {
            button->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
    };
    // Each page shown is checked against the bare page of the same place.
    auto sameRows = [&](int bareRows, int bareNewestId) {
        const EventDBInfo *shown = table.table()->rowCount() > 0 ? table.rowEvent(0) : nullptr;
        return table.table()->rowCount() == EventPageSlices::kPageRows && bareRows == EventPageSlices::kPageRows
               && shown && shown->id == bareNewestId;
    };
    auto shownId = [&](int row) {
        const EventDBInfo *shown = table.rowEvent(row);
        return shown ? shown->id : 0;
    };
    std::vector<double> flips, endFlips, bareFlips, bareEndFlips;
    BarePager top(file, true, cameraPageSql(true));
    top.setAnchor(shownId(table.table()->rowCount() - 1));
    for (int i = 0; i < kFlips; ++i) {
        flips.push_back(flip(next));
        int rows = 0;
        bareFlips.push_back(bench::timeMs([&] { rows = top.next(); }));
        if (!sameRows(rows, top.newestId()))
            return bench::fail(out, QStringLiteral("camera page %1 differs from its bare page").arg(table.currentPage()));
    }
    const double lastMs = flip(table.pageButton(LeftEventListWidget::Last));
    if (table.currentPage() != table.pages() || table.pages() != EventPageSlices::pageCount(table.total()))
        return bench::fail(out, QStringLiteral("Last showed camera page %1 of %2").arg(table.currentPage()).arg(table.pages()));
    BarePager bottom(file, false, cameraPageSql(false));
    bottom.setAnchor(shownId(0));
    for (int i = 0; i < kFlips; ++i) {
        endFlips.push_back(flip(previous));
        int rows = 0;
        bareEndFlips.push_back(bench::timeMs([&] { rows = bottom.next(); }));
        if (!sameRows(rows, bottom.newestId()))
            return bench::fail(out, QStringLiteral("camera page %1 differs from its bare page").arg(table.currentPage()));
    }
    int counted = 0;
    const QByteArray count = "select (select count(*) from table_alarm where " + cameraTerms()
                             + ") + (select count(*) from table_alarm where " + deviceTerms(6)
                             + ") + (select count(*) from table_alarm where " + deviceTerms(5)
                             + ") + (select count(*) from table_alarm where " + deviceTerms(4) + ")";
    const double bareCountMs = bareMs(file, count.constData(), counted);
    if (bareValue(file, count.constData()) != group)
        return bench::fail(out, QStringLiteral("the bare count of the camera's group is %1, not %2")
                                    .arg(bareValue(file, count.constData()))
                                    .arg(group));

    figures = {{"camera_total", double(table.total())},
               {"camera_search_ms", searchMs},
               {"camera_page_next_ms", bench::median(flips)},
               {"bare_camera_page_ms", bench::median(bareFlips)},
               {"camera_page_end_ms", bench::median(endFlips)},
               {"bare_camera_page_end_ms", bench::median(bareEndFlips)},
               {"camera_page_last_ms", lastMs},
               {"bare_camera_count_ms", bareCountMs}};
    return 0;
}

// The event table on a million alarms: the pinned view, a channel's day, the
// broad search and page flips, beside bare SQLite reading a page and counting.
static int eventTable(QTextStream &out)
{
    if (!SqlEventDatabase::instance()->createTable())
        return bench::fail(out, QStringLiteral("the alarm store could not be made"));
    const QString file = QDir::current().filePath(SqlEventDatabase::instance()->database().databaseName());
    SqlEventDatabase::release();
    if (!fillStore(file))
        return bench::fail(out, QStringLiteral("the store could not be filled"));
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
    channelDay.dev = 505;
    channelDay.chan = 3;
    channelDay.dealresult = -1;
    const double searchMs = bench::timeMs([&] { table.onClickedSearchLog(channelDay); });

    SearchEventInfo everything;
    everything.begintime = QStringLiteral("2000-01-01 00:00:00");
    everything.endtime = QStringLiteral("2099-12-31 23:59:59");
    everything.dealresult = -1;
    const double searchAllMs = bench::timeMs([&] { table.onClickedSearchLog(everything); });
    const qint64 total = table.total();
    if (total != kRows)
        return bench::fail(out, QStringLiteral("the broad search found %1 of %2 alarms").arg(total).arg(kRows));

    // The marked and the favourite rows fill the first pages; the flips timed are
    // those inside the unmarked group: its first pages, flipped on with Next, and
    // its last ones, flipped back with Previous after Last.
    const int unmarkedFirstPage = (kMarked + kFavourites) / EventPageSlices::kPageRows + 1;
    LayoutPushButton *next = table.pageButton(LeftEventListWidget::Next);
    LayoutPushButton *previous = table.pageButton(LeftEventListWidget::Previous);
    while (table.currentPage() < unmarkedFirstPage && table.currentPage() < table.pages()) {
        next->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (table.currentPage() != unmarkedFirstPage)
        return bench::fail(out, QStringLiteral("Next stopped at page %1").arg(table.currentPage()));
    // Each flip runs until the widgets of the page it replaced are deleted, as the
    // event loop does it after a click; the bare page of the same place is read
    // right after each flip, so the two sides alternate.
    const int kFlips = bench::sized(20, 5);
    auto flip = [&](LayoutPushButton *button) {
        return bench::timeMs([&] {
            button->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
    };
    std::vector<double> flips, endFlips, bareFlips, bareEndFlips;
    BarePager top(file, true, unmarkedPageSql(true));
    top.next(); // the group's first page, as the table shows it before the flips
    for (int i = 0; i < kFlips; ++i) {
        flips.push_back(flip(next));
        if (table.table()->rowCount() != EventPageSlices::kPageRows)
            return bench::fail(out, QStringLiteral("page %1 shows %2 rows").arg(table.currentPage()).arg(table.table()->rowCount()));
        int rows = 0;
        bareFlips.push_back(bench::timeMs([&] { rows = top.next(); }));
        if (rows != EventPageSlices::kPageRows)
            return bench::fail(out, QStringLiteral("a bare page read %1 rows").arg(rows));
    }
    const double lastMs = flip(table.pageButton(LeftEventListWidget::Last));
    const int lastRows = table.table()->rowCount();
    // Last lands on the last page: every row counted, ending at the oldest unmarked alarm.
    const int pages = int((total + EventPageSlices::kPageRows - 1) / EventPageSlices::kPageRows);
    const int expectedLastRows = int(total - qint64(pages - 1) * EventPageSlices::kPageRows);
    const EventDBInfo *lastEvent = lastRows > 0 ? table.rowEvent(lastRows - 1) : nullptr;
    const qint64 oldest = bareValue(file, "select min(id) from table_alarm where marked=0 and favorate=0");
    if (table.pages() != pages || table.currentPage() != pages || lastRows != expectedLastRows || !lastEvent
        || lastEvent->id != oldest)
        return bench::fail(out, QStringLiteral("Last showed page %1 of %2 with %3 rows ending at alarm %4; "
                                               "expected page %5 with %6 rows ending at alarm %7")
                                    .arg(table.currentPage())
                                    .arg(table.pages())
                                    .arg(lastRows)
                                    .arg(lastEvent ? lastEvent->id : 0)
                                    .arg(pages)
                                    .arg(expectedLastRows)
                                    .arg(oldest));
    BarePager bottom(file, false, unmarkedPageSql(false));
    bottom.next(); // the last page
    for (int i = 0; i < kFlips; ++i) {
        endFlips.push_back(flip(previous));
        if (table.table()->rowCount() != EventPageSlices::kPageRows)
            return bench::fail(out, QStringLiteral("page %1 shows %2 rows").arg(table.currentPage()).arg(table.table()->rowCount()));
        int rows = 0;
        bareEndFlips.push_back(bench::timeMs([&] { rows = bottom.next(); }));
        if (rows != EventPageSlices::kPageRows)
            return bench::fail(out, QStringLiteral("a bare page read %1 rows").arg(rows));
    }

    int bareRows = 0;
    const double bareFirstPageMs = bareMs(file,
                                          "select a.*, m.picture from table_alarm a not indexed left join table_alarm_media m on "
                                          "m.alarmid = a.id where a.marked=0 and a.favorate=0 order by a.id desc limit 50",
                                          bareRows);
    int counted = 0;
    const double bareCountMs = bareMs(file, "select count(*) from table_alarm", counted);
    if (pinnedRows != EventPageSlices::kPageRows || bareRows != EventPageSlices::kPageRows)
        return bench::fail(out, QStringLiteral("pinned view %1 rows, bare first page %2 rows").arg(pinnedRows).arg(bareRows));
    const qint64 stored = bareValue(file, "select count(*) from table_alarm");
    if (total != stored)
        return bench::fail(out, QStringLiteral("the table counts %1 alarms, the store holds %2").arg(total).arg(stored));

    Figures camera;
    if (cameraSearch(out, table, file, camera) != 0)
        return 1;

    bench::print(out, "rows", kRows);
    bench::print(out, "total", total);
    bench::print(out, "pinned_ms", pinnedMs);
    bench::print(out, "pinned_rows", pinnedRows);
    bench::print(out, "search_ms", searchMs);
    bench::print(out, "search_all_ms", searchAllMs);
    bench::print(out, "page_next_ms", bench::median(flips));
    bench::print(out, "bare_page_ms", bench::median(bareFlips));
    bench::print(out, "page_end_ms", bench::median(endFlips));
    bench::print(out, "bare_page_end_ms", bench::median(bareEndFlips));
    bench::print(out, "page_last_ms", lastMs);
    bench::print(out, "last_page_rows", lastRows);
    bench::print(out, "bare_first_page_ms", bareFirstPageMs);
    bench::print(out, "bare_count_ms", bareCountMs);
    for (const auto &figure : camera)
        bench::print(out, figure.first, figure.second);
    SqlDeviceDatabase::release();
    SqlEventDatabase::release();
    return 0;
}
TALVEX_BENCHMARK("eventtable", "the event table on a million alarms: pinned view, searches and page flips beside bare SQLite",
                 eventTable);

} // namespace bench::eventtable
