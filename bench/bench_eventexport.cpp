#include "Benchmark.h"

#include "db/SourceDatabase.h"
#include "db/SqlDeviceDatabase.h"
#include "db/SqlEventDatabase.h"
#include "event/EventExport.h"
#include "event/EventMessages.h"
#include "event/LeftEventListWidget.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTimer>

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kEvents = 100000;

double rssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

bool storeEvents()
{
    SqlEventDatabase *store = SqlEventDatabase::instance();
    if (!store->createTable())
        return false;
    const QDateTime first(QDate(2026, 1, 1), QTime(0, 0));
    for (int start = 0; start < kEvents; start += 10000) {
        std::vector<EventDBInfo> events(10000);
        QList<EventDBInfo *> batch;
        for (int i = 0; i < 10000; ++i) {
            EventDBInfo &event = events[size_t(i)];
            const int n = start + i;
            event.alarmtype = event.alarmsubtype = 1 + n % 7;
            event.alarmlevel = 1 + n % 4;
            event.dev = 1 + n % 10;
            event.chan = n % 16;
            event.dealresult = n % 3 == 0 ? 1001 : 0;
            copyFixedText(event.alarmtime, first.addSecs(n * 30).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
            batch.append(&event);
        }
        if (!store->batAddAlarmEvent(batch))
            return false;
    }
    QSqlQuery query(store->database());
    return query.exec(QStringLiteral("update table_alarm set marked=1, dealview='checked on site'"));
}

// The same cells straight from SQLite into libxlsxwriter (constant memory), no client code between.
double bareExportMs(const QString &storeFile, const QString &target, double &peakRss)
{
    return bench::timeMs([&] {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(storeFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        lxw_workbook_options options = {};
        options.constant_memory = LXW_TRUE;
        lxw_workbook *book = workbook_new_opt(target.toUtf8().constData(), &options);
        lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
        worksheet_set_column(sheet, 1, 1, 20, nullptr);
        worksheet_set_column(sheet, 4, 4, 20, nullptr);
        const char *headers[6] = {"Order", "Time", "Event", "Level", "Channel", "Status"};
        for (int c = 0; c < 6; ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), headers[c], nullptr);
        sqlite3_stmt *rows = nullptr;
        sqlite3_prepare_v2(db,
                           "select alarmtime, alarmtype, alarmlevel, dev, chan, dealresult, dealview from table_alarm "
                           "where marked=1 order by alarmtime desc, id desc",
                           -1, &rows, nullptr);
        lxw_row_t row = 1;
        while (sqlite3_step(rows) == SQLITE_ROW) {
            worksheet_write_number(sheet, row, 0, row, nullptr);
            worksheet_write_string(sheet, row, 1, reinterpret_cast<const char *>(sqlite3_column_text(rows, 0)), nullptr);
            const QByteArray type = EventExport::typeText(sqlite3_column_int(rows, 1)).toUtf8();
            const QByteArray level = EventExport::levelText(sqlite3_column_int(rows, 2)).toUtf8();
            const QByteArray status = EventExport::statusText(sqlite3_column_int(rows, 5)).toUtf8();
            worksheet_write_string(sheet, row, 2, type.constData(), nullptr);
            worksheet_write_string(sheet, row, 3, level.constData(), nullptr);
            worksheet_write_string(sheet, row, 4, "channel", nullptr);
            worksheet_write_string(sheet, row, 5, status.constData(), nullptr);
            worksheet_write_string(sheet, row, 6, reinterpret_cast<const char *>(sqlite3_column_text(rows, 6)), nullptr);
            ++row;
            if (row % 10000 == 0)
                peakRss = std::max(peakRss, rssMb());
        }
        sqlite3_finalize(rows);
        sqlite3_close(db);
        workbook_close(book);
        peakRss = std::max(peakRss, rssMb());
    });
}

} // namespace

// Export All of 100,000 stored events from the event table, beside libxlsxwriter
// writing the same cells straight from SQLite in the same run.
static int eventExport(QTextStream &out)
{
    if (!storeEvents()) {
        out << "error=the events could not be stored\n";
        return 1;
    }
    {
        SourceDatabase devices;
        devices.connectSqlite();
        devices.createTable();
        devices.disconnectSqlite();
    }
    EventMessages::setShower([](QWidget *, const QString &, const QString &) {});
    LeftEventListWidget table;
    table.TopFixedMarkedAlarm();
    const QString storeFile = SqlEventDatabase::instance()->database().databaseName();

    QElapsedTimer clock;
    clock.start();
    qint64 longestGapNs = 0;
    qint64 lastTickNs = 0;
    double peakRss = 0;
    QTimer stallMeter;
    stallMeter.setTimerType(Qt::PreciseTimer);
    stallMeter.setInterval(1);
    QObject::connect(&stallMeter, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestGapNs = std::max(longestGapNs, now - lastTickNs);
        lastTickNs = now;
        peakRss = std::max(peakRss, rssMb());
    });
    QCoreApplication::processEvents();
    const double rssBefore = rssMb();
    peakRss = rssBefore;
    bool exported = false;
    lastTickNs = clock.nsecsElapsed();
    stallMeter.start();
    const double exportMs = bench::timeMs([&] { exported = table.exportAll(QStringLiteral("all.xlsx")); });
    stallMeter.stop();

    const double bareBefore = rssMb();
    double barePeak = bareBefore;
    const double bareMs = bareExportMs(storeFile, QStringLiteral("bare.xlsx"), barePeak);

    QSqlQuery count(SqlEventDatabase::instance()->database());
    count.exec(QStringLiteral("select count(*) from table_alarm where marked=1"));
    count.next();
    bench::print(out, "rows", count.value(0).toInt());
    bench::print(out, "export_ms", exportMs);
    bench::print(out, "bare_ms", bareMs);
    bench::print(out, "ratio", bareMs > 0 ? exportMs / bareMs : 0);
    bench::print(out, "rss_growth_mb", peakRss - rssBefore);
    bench::print(out, "bare_rss_growth_mb", barePeak - bareBefore);
    bench::print(out, "max_stall_ms", longestGapNs / 1e6);
    EventMessages::setShower(nullptr);
    SqlDeviceDatabase::release();
    SqlEventDatabase::release();
    return exported ? 0 : 1;
}
TALVEX_BENCHMARK("eventexport", "Export All of 100,000 events beside libxlsxwriter writing the same cells", eventExport);
