#include "Benchmark.h"
#include "CameraSite.h"
#include "StallMeter.h"

#include "db/SourceDatabase.h"
#include "db/SqlDeviceDatabase.h"
#include "db/SqlEventDatabase.h"
#include "event/EventExport.h"
#include "event/EventMessages.h"
#include "event/EventTableTexts.h"
#include "event/ExportProgressDialog.h"
#include "event/LeftEventListWidget.h"
#include "event/ExportWorker.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QSqlQuery>
#include <QTimer>
#include <QWidget>
#include <QXmlStreamReader>

#include <sqlite3.h>
#include <unzip.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace bench::eventexport {

const int kEvents = bench::sized(100000, 2000);

bool storeEvents()
{
    SqlEventDatabase *store = SqlEventDatabase::instance();
    if (!store->createTable())
        return false;
    const QDateTime first(QDate(2026, 1, 1), QTime(0, 0));
    for (int start = 0; start < kEvents; start += 10000) {
        const int count = std::min(10000, kEvents - start);
        std::vector<EventDBInfo> events(static_cast<size_t>(count));
        QList<EventDBInfo *> batch;
        for (int i = 0; i < count; ++i) {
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

// The device store the export names channels from: every channel and device the
// events name, so both sides write every channel cell.
bool storeDevices()
{
    QSqlDatabase devices = SqlDeviceDatabase::instance()->database();
    devices.transaction();
    QSqlQuery query(devices);
    bool ok = true;
    for (int device = 1; device <= 10; ++device) {
        ok = query.exec(QStringLiteral("insert into DeviceTable (id, deviceId, name) values (%1, %1, 'NVR %1')")
                            .arg(device))
             && ok;
        for (int channel = 1; channel <= 16; ++channel) {
            ok = query.exec(QStringLiteral("insert into ChannelTable (channelId, waynum, name, myDevice) values "
                                           "(%1, %2, 'NVR %3 camera %2', %3)")
                                .arg(device * 100 + channel)
                                .arg(channel)
                                .arg(device))
                 && ok;
        }
    }
    return devices.commit() && ok;
}

// The names of the device store read plainly, as the bare writer needs them.
struct BareNames
{
    QHash<QPair<int, int>, QByteArray> channels;
    QHash<int, QByteArray> devices;

    explicit BareNames(const QString &deviceFile)
    {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(deviceFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *rows = nullptr;
        sqlite3_prepare_v2(db, "select myDevice, waynum, name from ChannelTable", -1, &rows, nullptr);
        while (sqlite3_step(rows) == SQLITE_ROW)
            channels.insert({sqlite3_column_int(rows, 0), sqlite3_column_int(rows, 1)},
                            reinterpret_cast<const char *>(sqlite3_column_text(rows, 2)));
        sqlite3_finalize(rows);
        sqlite3_prepare_v2(db, "select deviceId, name from DeviceTable", -1, &rows, nullptr);
        while (sqlite3_step(rows) == SQLITE_ROW)
            devices.insert(sqlite3_column_int(rows, 0), reinterpret_cast<const char *>(sqlite3_column_text(rows, 1)));
        sqlite3_finalize(rows);
        sqlite3_close(db);
    }
};

// Data rows and filled channel cells of every sheet of a written workbook,
// read back from the file itself.
struct WrittenRows
{
    int rows = 0;
    int channelCells = 0;
};

WrittenRows readBack(const QString &path)
{
    WrittenRows written;
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return written;
    for (int sheet = 1;; ++sheet) {
        const QByteArray entry = QByteArrayLiteral("xl/worksheets/sheet") + QByteArray::number(sheet) + ".xml";
        if (unzLocateFile(zip, entry.constData(), 0) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK)
            break;
        QByteArray xml;
        char block[1 << 16];
        int got;
        while ((got = unzReadCurrentFile(zip, block, sizeof block)) > 0)
            xml.append(block, got);
        unzCloseCurrentFile(zip);
        QXmlStreamReader reader(xml);
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (reader.name() == QLatin1String("row")) {
                if (reader.attributes().value(QLatin1String("r")) != QLatin1String("1"))
                    ++written.rows;
            } else if (reader.name() == QLatin1String("c")) {
                const QStringRef cell = reader.attributes().value(QLatin1String("r"));
                if (cell.startsWith(QLatin1Char('E')) && cell != QLatin1String("E1"))
                    ++written.channelCells;
            }
        }
    }
    unzClose(zip);
    return written;
}

// A bare workbook: libxlsxwriter in constant memory, its scratch files where
// the client's go, with the export's header and column widths.
class BareSheet
{
public:
    BareSheet(const QString &target, const BareNames &names)
        : m_names(names), m_scratchFolder(QFile::encodeName(QDir::tempPath()))
    {
        lxw_workbook_options options = {};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = const_cast<char *>(m_scratchFolder.constData());
        m_book = workbook_new_opt(target.toUtf8().constData(), &options);
        m_sheet = workbook_add_worksheet(m_book, nullptr);
        worksheet_set_column(m_sheet, 1, 1, 20, nullptr);
        worksheet_set_column(m_sheet, 4, 4, 20, nullptr);
        const char *headers[6] = {"Order", "Time", "Event", "Level", "Channel", "Status"};
        for (int c = 0; c < 6; ++c)
            worksheet_write_string(m_sheet, 0, lxw_col_t(c), headers[c], nullptr);
    }
    ~BareSheet() { workbook_close(m_book); }

    // Writes every row of `sql`, a statement whose first columns are alarmtime,
    // alarmtype, alarmlevel, dev, chan, dealresult and dealview.
    void writeRows(sqlite3 *db, const QByteArray &sql)
    {
        sqlite3_stmt *rows = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &rows, nullptr);
        while (sqlite3_step(rows) == SQLITE_ROW) {
            worksheet_write_number(m_sheet, m_row, 0, m_row, nullptr);
            worksheet_write_string(m_sheet, m_row, 1, reinterpret_cast<const char *>(sqlite3_column_text(rows, 0)),
                                   nullptr);
            const QByteArray typeName = EventTableTexts::typeText(sqlite3_column_int(rows, 1)).toUtf8();
            const QByteArray level = EventTableTexts::levelText(sqlite3_column_int(rows, 2)).toUtf8();
            const QByteArray status = EventTableTexts::statusText(sqlite3_column_int(rows, 5)).toUtf8();
            worksheet_write_string(m_sheet, m_row, 2, typeName.constData(), nullptr);
            worksheet_write_string(m_sheet, m_row, 3, level.constData(), nullptr);
            // The device for its own events (types 4 to 6), else the channel: the
            // store counts channels from 0, the device store's way numbers from 1.
            const int type = sqlite3_column_int(rows, 1);
            const int device = sqlite3_column_int(rows, 3);
            const QByteArray channel = type >= 4 && type <= 6
                                           ? m_names.devices.value(device)
                                           : m_names.channels.value({device, sqlite3_column_int(rows, 4) + 1});
            if (!channel.isEmpty())
                worksheet_write_string(m_sheet, m_row, 4, channel.constData(), nullptr);
            worksheet_write_string(m_sheet, m_row, 5, status.constData(), nullptr);
            worksheet_write_string(m_sheet, m_row, 6, reinterpret_cast<const char *>(sqlite3_column_text(rows, 6)),
                                   nullptr);
            ++m_row;
        }
        sqlite3_finalize(rows);
    }

private:
    const BareNames &m_names;
    QByteArray m_scratchFolder;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_row_t m_row = 1;
};

// The same cells straight from SQLite into libxlsxwriter (constant memory), no client code between.
void bareExport(const QString &storeFile, const QString &deviceFile, const QString &target)
{
    const BareNames names(deviceFile);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(storeFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    {
        BareSheet sheet(target, names);
        sheet.writeRows(db, "select alarmtime, alarmtype, alarmlevel, dev, chan, dealresult, dealview, alarmsubtype "
                            "from table_alarm where marked=1 order by alarmtime desc, id desc");
    }
    sqlite3_close(db);
}

// The figures of one export beside its bare writer.
struct Comparison
{
    QString failure;
    WrittenRows written, bareWritten;
    double exportMs = 0;
    double bareMs = 0;
    double ratio = 0;
    double rssGrowth = 0;
    double bareRssGrowth = 0;
    double maxStallMs = 0;
    double bareMaxStallMs = 0;
};

// Export All through `product` beside the bare writer `bare` writing the same
// cells, on a thread of its own as the export runs, under the same memory
// sampler and stall meter. After a warm-up round each, the two sides alternate
// `rounds` rounds; times are medians, memory and stalls the worst.
Comparison compare(const std::function<bool(const QString &file)> &product,
                   const std::function<void(const QString &file)> &bare, int rounds)
{
    Comparison result;
    double peakRss = 0;
    // Resident memory sampled every millisecond while either side writes.
    QTimer rssSampler;
    rssSampler.setTimerType(Qt::PreciseTimer);
    rssSampler.setInterval(1);
    QObject::connect(&rssSampler, &QTimer::timeout, [&] { peakRss = std::max(peakRss, rssMb()); });
    bench::StallMeter stallMeter;
    QCoreApplication::processEvents();

    // One round of either side: its file written afresh under the memory sampler and the stall meter.
    auto meteredRound = [&](const QString &file, const std::function<void()> &write, double &maxStall,
                            double &growth) {
        QFile::remove(file);
        const double before = rssMb();
        peakRss = before;
        rssSampler.start();
        stallMeter.start();
        const double ms = bench::timeMs(write);
        maxStall = std::max(maxStall, stallMeter.stop());
        rssSampler.stop();
        peakRss = std::max(peakRss, rssMb());
        growth = std::max(growth, peakRss - before);
        return ms;
    };
    auto productRound = [&] {
        const QString file = QStringLiteral("all.xlsx");
        bool exported = false;
        const double ms = meteredRound(file, [&] { exported = product(file); }, result.maxStallMs, result.rssGrowth);
        if (!exported)
            result.failure = QStringLiteral("Export All failed");
        result.written = readBack(file);
        return ms;
    };
    auto bareRound = [&] {
        const QString file = QStringLiteral("bare.xlsx");
        const double ms = meteredRound(
            file, [&] { ExportWorker::run([&] { bare(file); }); }, result.bareMaxStallMs, result.bareRssGrowth);
        result.bareWritten = readBack(file);
        return ms;
    };
    // The machine's pace drifts over a run (other load on the same cores), and
    // both sides spend most of their time on the CPU: the sides swap their order
    // each round and the ratio is the median of each round's own ratio, so a
    // drift slower than a round shifts both sides of a round alike.
    // One untimed round each first, so both read a warm store and library.
    productRound();
    bareRound();
    std::vector<double> exportMs, bareMs, roundRatios;
    for (int round = 0; round < rounds; ++round) {
        double productMs = 0;
        double bareMsOfRound = 0;
        if (round % 2 == 0) {
            productMs = productRound();
            bareMsOfRound = bareRound();
        } else {
            bareMsOfRound = bareRound();
            productMs = productRound();
        }
        exportMs.push_back(productMs);
        bareMs.push_back(bareMsOfRound);
        roundRatios.push_back(bareMsOfRound > 0 ? productMs / bareMsOfRound : 0);
    }
    result.exportMs = bench::median(exportMs);
    result.bareMs = bench::median(bareMs);
    result.ratio = bench::median(roundRatios);
    return result;
}

// Why the two workbooks of a comparison differ from `expected` rows or from
// each other; empty when they agree.
QString disagreement(const Comparison &comparison, qint64 expected)
{
    if (!comparison.failure.isEmpty())
        return comparison.failure;
    if (comparison.written.rows != expected || comparison.bareWritten.rows != expected)
        return QStringLiteral("rows read back: export %1, bare %2, stored %3")
            .arg(comparison.written.rows)
            .arg(comparison.bareWritten.rows)
            .arg(expected);
    if (comparison.written.channelCells != comparison.bareWritten.channelCells || comparison.written.channelCells == 0)
        return QStringLiteral("channel cells read back: export %1, bare %2")
            .arg(comparison.written.channelCells)
            .arg(comparison.bareWritten.channelCells);
    return QString();
}

namespace camera {

// The camera a camera search picks (its channel as stored, from 0) on a site of
// ten devices of 16 channels; see CameraSite.
constexpr int kDevice = 7;
constexpr int kChannel = 2;
constexpr const char *kFrom = "2000-01-01 00:00:00";
constexpr const char *kTo = "2099-12-31 23:59:59";

// `rows` alarms of a year written straight into the store's file: one in a
// thousand marked, one in a hundred a favourite (some of them the camera's).
bool fillStore(const QString &file, int rows)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    sqlite3_exec(db, "pragma synchronous=off; pragma journal_mode=memory; begin", nullptr, nullptr, nullptr);
    sqlite3_stmt *alarm = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into table_alarm (id, alarmtime, alarmtype, alarmsubtype, alarmlevel, dev, chan, "
                       "dealstate, dealresult, dealview, favorate, marked) "
                       "values (?,?,?,?,?,?,?,0,?,'checked on site',?,?)",
                       -1, &alarm, nullptr);
    const CameraSite site{kDevice, kChannel, 10, 16};
    for (int i = 1; i <= rows; ++i) {
        const QByteArray time = CameraSite::time(i, rows);
        const auto [type, device, channel] = site.alarm(i);
        const bool marked = i % 1000 == 0;
        sqlite3_bind_int(alarm, 1, i);
        sqlite3_bind_text(alarm, 2, time.constData(), time.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int(alarm, 3, type);
        sqlite3_bind_int(alarm, 4, type);
        sqlite3_bind_int(alarm, 5, 1 + i % 4);
        sqlite3_bind_int(alarm, 6, device);
        sqlite3_bind_int(alarm, 7, channel);
        sqlite3_bind_int(alarm, 8, i % 3 == 0 ? 1001 : 0);
        sqlite3_bind_int(alarm, 9, !marked && i % 100 == 1 ? 1 : 0);
        sqlite3_bind_int(alarm, 10, marked ? 1 : 0);
        sqlite3_step(alarm);
        sqlite3_reset(alarm);
    }
    sqlite3_finalize(alarm);
    const bool ok = sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The rows Export All writes for the camera search, by bare SQLite in the form
// the client used to build (the camera's rows and its device's own events
// joined by a union). Slow, and read once: it checks both workbooks.
qint64 rowsOfOldForm(const QString &file)
{
    qint64 rows = 0;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (int favourite : {-1, 1, 0}) {
        const QByteArray group = QStringLiteral("alarmtime>='%1' and alarmtime<='%2' and favorate=%3 and marked=0")
                                     .arg(QLatin1String(kFrom), QLatin1String(kTo))
                                     .arg(favourite)
                                     .toLatin1();
        const QByteArray sql =
            favourite < 0 ? QByteArray("select count(*) from table_alarm where marked=1")
                          : "select count(*) from (select * from table_alarm where dev=" + QByteArray::number(kDevice)
                                + " and chan=" + QByteArray::number(kChannel) + " and " + group
                                + " union select * from table_alarm where dev=" + QByteArray::number(kDevice)
                                + " and ( alarmtype=6 or alarmtype=5 or alarmtype=4 ) and " + group + ")";
        sqlite3_stmt *count = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &count, nullptr);
        rows += sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1000000000;
        sqlite3_finalize(count);
    }
    sqlite3_close(db);
    return rows;
}

// The same cells straight from SQLite into libxlsxwriter (constant memory), as
// a client writes them: the marked rows, then the camera's favourites and its
// other rows, each group the camera's rows beside its device's own events of
// each type that are not the camera's, newest first.
void bareExport(const QString &storeFile, const QString &deviceFile, const QString &target)
{
    const BareNames names(deviceFile);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(storeFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray columns = "select alarmtime, alarmtype, alarmlevel, dev, chan, dealresult, dealview, id from "
                               "table_alarm where ";
    std::vector<QByteArray> groups{columns + "marked=1 order by alarmtime desc, id desc"};
    for (int favourite : {1, 0}) {
        const QByteArray group = QStringLiteral("alarmtime>='%1' and alarmtime<='%2' and favorate=%3 and marked=0")
                                     .arg(QLatin1String(kFrom), QLatin1String(kTo))
                                     .arg(favourite)
                                     .toLatin1();
        QByteArray sql = columns + "dev=" + QByteArray::number(kDevice) + " and chan=" + QByteArray::number(kChannel)
                         + " and " + group;
        // The device's own events along their index, as the client names it.
        const QByteArray deviceColumns = QByteArray(columns).replace(
            "table_alarm where", "table_alarm indexed by idx_table_alarm_dev_type_group where");
        for (int type : {6, 5, 4})
            sql += " union all " + deviceColumns + "dev=" + QByteArray::number(kDevice) + " and alarmtype="
                   + QByteArray::number(type) + " and " + group + " and chan<>" + QByteArray::number(kChannel);
        groups.push_back(sql + " order by alarmtime desc, id desc");
    }
    {
        BareSheet sheet(target, names);
        for (const QByteArray &group : groups)
            sheet.writeRows(db, group);
    }
    sqlite3_close(db);
}

// Export All of a camera search with every type over a store of `rows` alarms,
// in a folder of its own, beside the bare writer.
Comparison exportOf(int rows, int rounds, qint64 &expected)
{
    Comparison failed;
    const QString folder = QDir::current().absoluteFilePath(QStringLiteral("camera_%1").arg(rows));
    const QString home = QDir::currentPath();
    QDir().mkpath(folder);
    QDir::setCurrent(folder);
    auto leave = [&](const QString &why) {
        SqlDeviceDatabase::release();
        SqlEventDatabase::release();
        QDir::setCurrent(home);
        failed.failure = why;
        return failed;
    };
    if (!SqlEventDatabase::instance()->createTable())
        return leave(QStringLiteral("the alarm store could not be made"));
    const QString storeFile = QDir::current().filePath(SqlEventDatabase::instance()->database().databaseName());
    SqlEventDatabase::release();
    if (!fillStore(storeFile, rows))
        return leave(QStringLiteral("the store of %1 alarms could not be filled").arg(rows));
    {
        SourceDatabase devices;
        devices.connectSqlite();
        devices.createTable();
        devices.disconnectSqlite();
    }
    if (!storeDevices())
        return leave(QStringLiteral("the device store could not be filled"));
    SqlEventDatabase::instance()->createTable();
    const QString deviceFile = SqlDeviceDatabase::instance()->database().databaseName();
    expected = rowsOfOldForm(storeFile);
    Comparison result;
    {
        LeftEventListWidget table;
        SearchEventInfo search;
        search.begintime = QLatin1String(kFrom);
        search.endtime = QLatin1String(kTo);
        search.dev = kDevice;
        search.chan = kChannel + 1;
        search.dealresult = -1;
        table.onClickedSearchLog(search);
        result = compare([&](const QString &file) { return table.exportAll(file); },
                         [&](const QString &file) { bareExport(storeFile, deviceFile, file); }, rounds);
    }
    SqlDeviceDatabase::release();
    SqlEventDatabase::release();
    QDir::setCurrent(home);
    return result;
}

} // namespace camera

// Export All of 100,000 stored events from the event table, beside libxlsxwriter
// writing the same cells straight from SQLite in the same run (see compare);
// then Export All of a camera search with every type over 100,000 and over
// 1,000,000 alarms, a camera holding three in ten of them, each beside its
// bare writer, so that the ratio shows whether the export grows in step with
// its rows.
static int eventExport(QTextStream &out)
{
    if (!storeEvents())
        return bench::fail(out, QStringLiteral("the events could not be stored"));
    {
        SourceDatabase devices;
        devices.connectSqlite();
        devices.createTable();
        devices.disconnectSqlite();
    }
    if (!storeDevices())
        return bench::fail(out, QStringLiteral("the device store could not be filled"));
    EventMessages::setShower([](QWidget *, const QString &, const QString &) {});
    Comparison marked;
    {
        LeftEventListWidget table;
        table.TopFixedMarkedAlarm();
        const QString storeFile = SqlEventDatabase::instance()->database().databaseName();
        const QString deviceFile = SqlDeviceDatabase::instance()->database().databaseName();
        const int kExportRounds = bench::sized(7, 1);
        marked = compare([&](const QString &file) { return table.exportAll(file); },
                         [&](const QString &file) { bareExport(storeFile, deviceFile, file); }, kExportRounds);
    }
    SqlDeviceDatabase::release();
    SqlEventDatabase::release();
    QString failure = disagreement(marked, kEvents);
    struct Size
    {
        int rows;
        int rounds;
        const char *label;
    };
    const Size sizes[] = {{bench::sized(100000, 3000), bench::sized(7, 1), "camera_100k"},
                          {bench::sized(1000000, 9000), bench::sized(3, 1), "camera_1m"}};
    std::vector<Comparison> cameras;
    for (const Size &size : sizes) {
        if (!failure.isEmpty())
            break;
        qint64 expected = 0;
        cameras.push_back(camera::exportOf(size.rows, size.rounds, expected));
        failure = disagreement(cameras.back(), expected);
    }
    EventMessages::setShower(nullptr);
    if (!failure.isEmpty())
        return bench::fail(out, failure);

    bench::print(out, "rows", marked.written.rows);
    bench::print(out, "channel_cells", marked.written.channelCells);
    bench::print(out, "export_ms", marked.exportMs);
    bench::print(out, "bare_ms", marked.bareMs);
    bench::print(out, "ratio", marked.ratio);
    bench::print(out, "rss_growth_mb", marked.rssGrowth);
    bench::print(out, "bare_rss_growth_mb", marked.bareRssGrowth);
    bench::print(out, "max_stall_ms", marked.maxStallMs);
    bench::print(out, "bare_max_stall_ms", marked.bareMaxStallMs);
    for (size_t i = 0; i < cameras.size(); ++i) {
        const auto print = [&](const char *key, double value) {
            bench::print(out, (QByteArray(sizes[i].label) + key).constData(), value);
        };
        print("_rows", cameras[i].written.rows);
        print("_export_ms", cameras[i].exportMs);
        print("_bare_ms", cameras[i].bareMs);
        print("_ratio", cameras[i].ratio);
        print("_rss_growth_mb", cameras[i].rssGrowth);
        print("_max_stall_ms", cameras[i].maxStallMs);
    }
    return 0;
}
TALVEX_BENCHMARK("eventexport",
                 "Export All of 100,000 events, and of a camera over 100,000 and 1,000,000 alarms, beside "
                 "libxlsxwriter writing the same cells",
                 eventExport);

// Milliseconds from making a progress window to the event loop showing it,
// -1 when it did not show within 10 s.
double msUntilShown(QWidget &parent, const std::function<void()> &make)
{
    QElapsedTimer timer;
    timer.start();
    make();
    auto *window = parent.findChild<QProgressDialog *>();
    while (window && !window->isVisible() && timer.elapsed() < 10000)
        bench::awaitEvents();
    return window && window->isVisible() ? timer.nsecsElapsed() / 1e6 : -1;
}

int exportProgress(QTextStream &out)
{
    QWidget events;
    events.show();
    double shownMs = -1;
    {
        std::unique_ptr<ExportProgressDialog> progress;
        shownMs = msUntilShown(events, [&] {
            progress = std::make_unique<ExportProgressDialog>(&events, QStringLiteral("Exporting events..."),
                                                              QStringLiteral("Cancel"), 0);
        });
    }
    // Baseline: Qt's own progress window with the same delay and a started bar.
    double bareMs = -1;
    {
        std::unique_ptr<QProgressDialog> bare;
        bareMs = msUntilShown(events, [&] {
            bare = std::make_unique<QProgressDialog>(QStringLiteral("Exporting events..."), QStringLiteral("Cancel"),
                                                     0, 0, &events);
            bare->setMinimumDuration(300);
            bare->setValue(0);
        });
    }
    if (shownMs < 0 || bareMs < 0)
        return bench::fail(out, QStringLiteral("a progress window did not show within 10 s"));
    bench::print(out, "shown_ms", shownMs);
    bench::print(out, "bare_shown_ms", bareMs);
    return 0;
}
TALVEX_BENCHMARK("exportprogress",
                 "Time until an export's progress window shows, beside Qt's progress window with the same "
                 "300 ms delay",
                 exportProgress);

} // namespace bench::eventexport
