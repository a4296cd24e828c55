#include "Benchmark.h"
#include "StallMeter.h"

#include "db/SourceDatabase.h"
#include "db/SqlDeviceDatabase.h"
#include "db/SqlEventDatabase.h"
#include "event/EventExport.h"
#include "event/EventMessages.h"
#include "event/LeftEventListWidget.h"
#include "event/ExportWorker.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTimer>
#include <QXmlStreamReader>

#include <sqlite3.h>
#include <unzip.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace bench::eventexport {

constexpr int kEvents = 100000;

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

// The same cells straight from SQLite into libxlsxwriter (constant memory), no client code between.
void bareExport(const QString &storeFile, const QString &deviceFile, const QString &target)
{
    const BareNames names(deviceFile);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(storeFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // Its scratch files where the client's go.
    const QByteArray scratchFolder = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char *>(scratchFolder.constData());
    lxw_workbook *book = workbook_new_opt(target.toUtf8().constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    worksheet_set_column(sheet, 1, 1, 20, nullptr);
    worksheet_set_column(sheet, 4, 4, 20, nullptr);
    const char *headers[6] = {"Order", "Time", "Event", "Level", "Channel", "Status"};
    for (int c = 0; c < 6; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), headers[c], nullptr);
    sqlite3_stmt *rows = nullptr;
    sqlite3_prepare_v2(db,
                       "select alarmtime, alarmtype, alarmlevel, dev, chan, dealresult, dealview, alarmsubtype "
                       "from table_alarm "
                       "where marked=1 order by alarmtime desc, id desc",
                       -1, &rows, nullptr);
    lxw_row_t row = 1;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        worksheet_write_number(sheet, row, 0, row, nullptr);
        worksheet_write_string(sheet, row, 1, reinterpret_cast<const char *>(sqlite3_column_text(rows, 0)), nullptr);
        const QByteArray typeName = EventExport::typeText(sqlite3_column_int(rows, 1)).toUtf8();
        const QByteArray level = EventExport::levelText(sqlite3_column_int(rows, 2)).toUtf8();
        const QByteArray status = EventExport::statusText(sqlite3_column_int(rows, 5)).toUtf8();
        worksheet_write_string(sheet, row, 2, typeName.constData(), nullptr);
        worksheet_write_string(sheet, row, 3, level.constData(), nullptr);
        // The device for its own events (types 4 to 6), else the channel: the
        // store counts channels from 0, the device store's way numbers from 1.
        const int type = sqlite3_column_int(rows, 1);
        const int device = sqlite3_column_int(rows, 3);
        const QByteArray channel = type >= 4 && type <= 6 ? names.devices.value(device)
                                                          : names.channels.value({device, sqlite3_column_int(rows, 4) + 1});
        if (!channel.isEmpty())
            worksheet_write_string(sheet, row, 4, channel.constData(), nullptr);
        worksheet_write_string(sheet, row, 5, status.constData(), nullptr);
        worksheet_write_string(sheet, row, 6, reinterpret_cast<const char *>(sqlite3_column_text(rows, 6)), nullptr);
        ++row;
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    workbook_close(book);
}

// Export All of 100,000 stored events from the event table, beside libxlsxwriter
// writing the same cells straight from SQLite in the same run, on a thread of its
// own as the export runs, under the same memory sampler and stall meter. After a
// warm-up round each, the two sides alternate seven rounds; times are medians,
// memory and stalls the worst.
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
    LeftEventListWidget table;
    table.TopFixedMarkedAlarm();
    const QString storeFile = SqlEventDatabase::instance()->database().databaseName();
    const QString deviceFile = SqlDeviceDatabase::instance()->database().databaseName();

    double peakRss = 0;
    // Resident memory sampled every millisecond while either side writes.
    QTimer rssSampler;
    rssSampler.setTimerType(Qt::PreciseTimer);
    rssSampler.setInterval(1);
    QObject::connect(&rssSampler, &QTimer::timeout, [&] { peakRss = std::max(peakRss, rssMb()); });
    bench::StallMeter stallMeter;
    double maxStallMs = 0;
    double bareMaxStallMs = 0;
    QCoreApplication::processEvents();

    QString failure;
    double rssGrowth = 0;
    double bareRssGrowth = 0;
    WrittenRows written, bareWritten;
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
        const double ms = meteredRound(file, [&] { exported = table.exportAll(file); }, maxStallMs, rssGrowth);
        if (!exported)
            failure = QStringLiteral("Export All failed");
        written = readBack(file);
        return ms;
    };
    auto bareRound = [&] {
        const QString file = QStringLiteral("bare.xlsx");
        const double ms = meteredRound(
            file, [&] { ExportWorker::run([&] { bareExport(storeFile, deviceFile, file); }); }, bareMaxStallMs,
            bareRssGrowth);
        bareWritten = readBack(file);
        return ms;
    };
    // The machine's pace drifts over a run (other load on the same cores), and
    // both sides spend most of their time on the CPU: the sides swap their order
    // each round and the ratio is the median of each round's own ratio, so a
    // drift slower than a round shifts both sides of a round alike.
    constexpr int kExportRounds = 7;
    // One untimed round each first, so both read a warm store and library.
    productRound();
    bareRound();
    std::vector<double> exportMs, bareMs, roundRatios;
    for (int round = 0; round < kExportRounds; ++round) {
        double product = 0;
        double bare = 0;
        if (round % 2 == 0) {
            product = productRound();
            bare = bareRound();
        } else {
            bare = bareRound();
            product = productRound();
        }
        exportMs.push_back(product);
        bareMs.push_back(bare);
        roundRatios.push_back(bare > 0 ? product / bare : 0);
    }
    EventMessages::setShower(nullptr);
    SqlDeviceDatabase::release();
    SqlEventDatabase::release();
    if (!failure.isEmpty())
        return bench::fail(out, failure);
    if (written.rows != kEvents || bareWritten.rows != kEvents)
        return bench::fail(out, QStringLiteral("rows read back: export %1, bare %2, stored %3")
                                    .arg(written.rows).arg(bareWritten.rows).arg(kEvents));
    if (written.channelCells != bareWritten.channelCells || written.channelCells == 0)
        return bench::fail(out, QStringLiteral("channel cells read back: export %1, bare %2")
                                    .arg(written.channelCells).arg(bareWritten.channelCells));

    bench::print(out, "rows", written.rows);
    bench::print(out, "channel_cells", written.channelCells);
    bench::print(out, "export_ms", bench::median(exportMs));
    bench::print(out, "bare_ms", bench::median(bareMs));
    bench::print(out, "ratio", bench::median(roundRatios));
    bench::print(out, "rss_growth_mb", rssGrowth);
    bench::print(out, "bare_rss_growth_mb", bareRssGrowth);
    bench::print(out, "max_stall_ms", maxStallMs);
    bench::print(out, "bare_max_stall_ms", bareMaxStallMs);
    return 0;
}
TALVEX_BENCHMARK("eventexport", "Export All of 100,000 events beside libxlsxwriter writing the same cells", eventExport);

} // namespace bench::eventexport
