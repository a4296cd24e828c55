/*
 * Fills a preset table in one transaction, then times the same series of channel reads through the
 * store and through a prepared statement on a second, read-only connection to the database file.
 * The table must exist before the fill, and the fill must be committed before the bare side reads.
 * Both passes take their channels from one function and count the rows they get, so unequal counts
 * show that the two sides did not do the same reading.
 */
#include "Benchmark.h"

#include "db/PresetPointDatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <sqlite3.h>

#include <vector>

// Reading the presets of one channel out of 500,000 stored presets, through
// the store, beside a bare query on the same index with SQLite's own API.
static int presetReads(QTextStream &out)
{
    const int presets = bench::sized(500000, 20000);
    const int devices = bench::sized(2000, 100);
    const int channelsPerDevice = 16;
    const int reads = bench::sized(2000, 200);

    PresetPointDatabase store;
    store.connectSqlite();
    if (!store.createTable())
        return bench::fail(out, QStringLiteral("cannot create the preset tables"));
    const double fillMs = bench::timeMs([&] {
        // With false the connection is taken as it stands, without an attempt to open it, so it
        // must already be open here.
        QSqlDatabase database = QSqlDatabase::database(QStringLiteral("connect_3"), false);
        // Without the surrounding transaction each insert would commit on its own, which would
        // make the fill far slower.
        database.transaction();
        QSqlQuery insert(database);
        insert.prepare(QStringLiteral("INSERT INTO PresetPointTable (presetPointId, name, myDevice, waynum, demo) VALUES (?, ?, ?, ?, '')"));
        // Presets are added over time, so one channel's rows lie scattered through the table.
        for (int i = 0; i < presets; ++i) {
            insert.addBindValue(i + 1);
            insert.addBindValue(QStringLiteral("preset %1").arg(i + 1));
            insert.addBindValue(i % devices + 1);
            // The device changes with each row, the channel after each full pass over the devices.
            // With 2,000 devices, row 0 is device 1 channel 1, row 2,000 is device 1 channel 2,
            // and row 32,000 is device 1 channel 1 again, so 500,000 presets give each channel 15
            // or 16 rows.
            insert.addBindValue(i / devices % channelsPerDevice + 1);
            insert.exec();
        }
        database.commit();
    });

    // Spreads the reads over the devices in a fixed order, the same for both sides. 7919 shares no
    // factor with 2,000 or 100, so no device repeats until all have had a turn; of 2,000 devices,
    // read 1 picks device 1920 and channel 2.
    auto channelOf = [&](int read) {
        const int device = (read * 7919) % devices + 1;
        const int waynum = read % channelsPerDevice + 1;
        return std::make_pair(device, waynum);
    };

    // Each side reads every channel once before it is timed, so both start
    // from a warm page cache.
    qint64 storeRows = 0;
    auto storePass = [&] {
        // Starts anew with each pass, so the final count is that of one pass and not the sum of
        // all rounds.
        storeRows = 0;
        for (int read = 0; read < reads; ++read) {
            const auto channel = channelOf(read);
            QList<PRESETPOINT> list;
            store.getPresetPoints(list, channel.first, channel.second);
            storeRows += list.size();
        }
    };
    sqlite3 *handle = nullptr;
    if (sqlite3_open_v2("PresetPoint.db", &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed as
        // well.
        sqlite3_close(handle);
        return bench::fail(out, QStringLiteral("the bare side cannot open PresetPoint.db"));
    }
    sqlite3_stmt *statement = nullptr;
    // Prepared once, so parsing stays out of the timed passes. The reads below pick columns by
    // position and rely on the table's column order.
    sqlite3_prepare_v2(handle, "SELECT * FROM PresetPointTable WHERE myDevice=? AND waynum=? ORDER BY id", -1,
                       &statement, nullptr);
    struct Row
    {
        int id, presetPointId, myDevice, waynum;
        std::string name, demo;
    };
    qint64 bareRows = 0;
    auto barePass = [&] {
        bareRows = 0;
        for (int read = 0; read < reads; ++read) {
            const auto channel = channelOf(read);
            std::vector<Row> rows;
            sqlite3_bind_int(statement, 1, channel.first);
            sqlite3_bind_int(statement, 2, channel.second);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                Row row;
                row.id = sqlite3_column_int(statement, 0);
                row.presetPointId = sqlite3_column_int(statement, 1);
                // The text belongs to SQLite and is valid only until the next step or reset, so it
                // is copied into the row.
                row.name = reinterpret_cast<const char *>(sqlite3_column_text(statement, 2));
                row.myDevice = sqlite3_column_int(statement, 3);
                row.waynum = sqlite3_column_int(statement, 4);
                const unsigned char *demo = sqlite3_column_text(statement, 5);
                // An SQL NULL comes back as a null pointer, which a std::string cannot be built
                // from.
                row.demo = demo ? reinterpret_cast<const char *>(demo) : "";
                rows.push_back(std::move(row));
            }
            // A statement that has been stepped must be reset before new values can be bound for
            // the next read.
            sqlite3_reset(statement);
            bareRows += qint64(rows.size());
        }
    };
    storePass();
    barePass();
    // The two sides take turns, five rounds each; the figures are medians.
    const bench::Pair times = bench::alternate(
        bench::kRounds, [&] { return bench::timeMs(storePass); }, [&] { return bench::timeMs(barePass); });
    const double storeMs = times.measured;
    const double bareMs = times.bare;
    // The statement goes first, since sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    store.disconnectSqlite();
    // Equal counts of zero fail too, as the times would then measure reads that found nothing.
    if (storeRows != bareRows || storeRows == 0)
        return bench::fail(out, QStringLiteral("the store read %1 rows, the bare query %2").arg(storeRows).arg(bareRows));

    bench::print(out, "presets", presets);
    bench::print(out, "reads", reads);
    bench::print(out, "rows_per_read", double(storeRows) / reads);
    bench::print(out, "fill_ms", fillMs);
    bench::print(out, "store_ms", storeMs);
    bench::print(out, "baseline_ms", bareMs);
    bench::print(out, "read_ratio", times.ratio());
    return 0;
}
TALVEX_BENCHMARK("presets", "presets of one channel out of 500,000 through the store against a bare indexed SQLite query", presetReads);
