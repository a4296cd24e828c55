/*
 * Measures three jobs on a library of generated persons: posting all of them to a simulated device
 * and taking in the replies, looking persons up by id, and turning pages of the person table. The
 * last two run in turns with bare SQLite on a read-only connection to the same file. One fill
 * serves the refill and the lookups; a second, in an organisation of its own, is added for the
 * page turns. Both sides leave a sum or a name behind, and these are compared after the teardown,
 * before a figure is printed.
 */
#include "Benchmark.h"
#include "StallMeter.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/GlobalDataCenter.h"
#include "core/LogicBuffer.h"
#include "visitor/FaceLibrarySync.h"
#include "visitor/GuestTable.h"
#include "visitor/SqlVistorDatabase.h"

#include "VellixSim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace bench::persons {

const int kPersons = bench::sized(10000, 600);
const int kLookups = bench::sized(2000, 100);
// Each run turns pages through less than the whole organisation.
const int kPageTurns = bench::sized(500, 20);
// The organisation that holds a whole library of its own, for the page turns.
constexpr int kLargeOrg = 9999;

const char *site()
{
    return R"({"seed": 7, "clock": {"mode": "manual"},
               "devices": [{"address": "192.168.1.20", "port": 8000, "user": "admin", "password": "907385",
                            "serial": "SIM-IPC-0020", "typeText": "IPC-FACE", "channels": 1}]})";
}

// Adds kPersons rows with consecutive ids from firstId on. An org of 0 spreads them over
// organisations 1 to 50, 200 persons each in the full run; another value puts them all in that
// one.
void fillStore(SqlVistorDatabase &store, int featureCount, int firstId = 1, int org = 0)
{
    // Fetches the store's own connection, and false keeps this call from opening it. The
    // transaction has to be on that connection to cover the inserts of addPersonInfo(), which
    // would otherwise be committed one by one.
    QSqlDatabase database = QSqlDatabase::database(store.connectionName(), false);
    database.transaction();
    perinfo person;
    for (int i = 0; i < kPersons; ++i) {
        person = perinfo();
        person.personId = firstId + i;
        VisitorText::write(person.name, QStringLiteral("Person %1").arg(i + 1));
        person.sex = i % 2;
        person.org = org != 0 ? org : i % 50 + 1;
        person.type = 1;
        VisitorText::write(person.certificate, QStringLiteral("ID%1").arg(i * 7919));
        VisitorText::write(person.company, QStringLiteral("Unit %1").arg(i % 300));
        VisitorText::write(person.picturePath, QStringLiteral("/data/facedb/%1.jpg").arg(i + 1));
        for (int value = 0; value < featureCount; ++value) {
            // Each person gets a different feature, so a lookup that returns a wrong row can show
            // in the sums: value 1 of index 2 is 2 * 131 + 1 = 263, written to bytes 4 to 7.
            // characterCode must have room for featureCount * 4 bytes.
            const uint32_t word = uint32_t(i * 131 + value);
            std::memcpy(person.characterCode + value * 4, &word, 4);
        }
        store.addPersonInfo(person, featureCount);
    }
    database.commit();
}

int personIdOf(int lookup)
{
    // 7919 shares no factor with 10,000 or 600, so the lookups jump about the table and none
    // repeats within a pass: lookup 2 gives 15,838 % 10,000 + 1 = 5,839. The result stays within 1
    // to kPersons, the ids of the first fill.
    return (lookup * 7919) % kPersons + 1;
}

// The person library's start-up refill with 10,000 persons against the
// simulated library: the time to post every 903, the GUI thread's longest stall
// while the replies come back and free their blocks; then one person looked up
// by id through the store beside a bare indexed SQLite select of the same row.
static int personLibrary(QTextStream &out)
{
    VellixSim_configure(site());
    CCommon *bridge = CCommon::Instance();
    bridge->setTeardownPause([](int) {});
    const int featureCount = int(bridge->getFaceFeatureLength());
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    fillStore(*store, featureCount);

    int replies = 0;
    QObject::connect(bridge, &CCommon::signalDeviceNotice, [&](void *pointer) {
        if (static_cast<DEVICENOTICE *>(pointer)->type == CMD_FACE_ADD)
            ++replies;
    });
    // The refill runs in steps on the event loop: the stall counts every one of
    // them, and sync_ms runs until the last 903 is posted.
    FaceLibrarySync sync;
    // Taken before the first post, so the later difference counts only blocks that the refill left
    // behind.
    const int blocksBefore = LogicBuffer::liveBlocks();
    // -1 means that synced has not come yet; 0 would be a report of no persons.
    int postedPersons = -1;
    double syncMs = 0;
    QElapsedTimer limit;
    QObject::connect(&sync, &FaceLibrarySync::synced, [&](int persons) {
        postedPersons = persons;
        syncMs = limit.nsecsElapsed() / 1e6;
    });
    bench::StallMeter stalls;
    bridge->startNoticeTimer(20);
    stalls.start();
    // Started before syncAll(), because the synced handler reads this clock and must find it
    // running even if the signal comes within the first step.
    limit.start();
    double firstStepMs = bench::timeMs([&] { sync.syncAll(store); });
    // The last reply and the synced signal are awaited together, whichever comes first. After 30 s
    // the loop gives up, and the counts are judged at the end.
    while ((replies < kPersons || postedPersons < 0) && limit.elapsed() < 30000)
        bench::awaitEvents();
    stalls.stop();
    const int posted = postedPersons;
    const double repliesMs = limit.elapsed();
    const int leftBlocks = LogicBuffer::liveBlocks() - blocksBefore;

    // Lookups by id, both sides warmed first.
    qint64 storeSum = 0;
    // Each pass starts the sum at 0, so what remains is the value of the last pass alone. A person
    // not found adds nothing, which shows as a difference if only one side misses it.
    auto storePass = [&] {
        storeSum = 0;
        for (int lookup = 0; lookup < kLookups; ++lookup) {
            perinfo person;
            if (store->getPersonInfoById(person, personIdOf(lookup)))
                storeSum += person.personId + person.characterCode[4];
        }
    };

    qint64 bareSum = 0;
    sqlite3 *handle = nullptr;
    if (sqlite3_open_v2(SqlVistorDatabase::kFileName, &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return bench::fail(out, QStringLiteral("the bare side cannot open %1").arg(SqlVistorDatabase::kFileName));
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(handle, "SELECT * FROM table_person WHERE personId=? ORDER BY id LIMIT 1", -1, &statement,
                       nullptr);
    // The bare side copies the columns into a record as well, so its time covers decoding the row
    // and not just finding it.
    struct Row
    {
        int personId = 0, sex = 0, org = 0, type = 0;
        std::string name, certificate, company, picturePath;
        std::vector<unsigned char> feature;
    };
    auto text = [&](int column) {
        // A NULL column comes back as a null pointer, which std::string must not be built from.
        const unsigned char *value = sqlite3_column_text(statement, column);
        return value ? std::string(reinterpret_cast<const char *>(value)) : std::string();
    };
    auto barePass = [&] {
        bareSum = 0;
        for (int lookup = 0; lookup < kLookups; ++lookup) {
            sqlite3_bind_int(statement, 1, personIdOf(lookup));
            if (sqlite3_step(statement) == SQLITE_ROW) {
                Row row;
                row.personId = sqlite3_column_int(statement, 1);
                row.name = text(2);
                row.sex = sqlite3_column_int(statement, 3);
                row.org = sqlite3_column_int(statement, 4);
                row.type = sqlite3_column_int(statement, 5);
                row.certificate = text(6);
                row.company = text(7);
                const auto *blob = static_cast<const unsigned char *>(sqlite3_column_blob(statement, 8));
                // The columns are numbered as in the table, with the row's own id at 0. The byte
                // count is asked for after the blob, the order SQLite advises, so that it
                // describes the pointer just fetched.
                row.feature.assign(blob, blob + sqlite3_column_bytes(statement, 8));
                row.picturePath = text(9);
                bareSum += row.personId + (row.feature.size() > 4 ? row.feature[4] : 0);
            }
            // Runs after a miss too: SQLite refuses new bindings on a statement that was stepped
            // and not reset.
            sqlite3_reset(statement);
        }
    };
    storePass();
    barePass();
    const bench::Pair lookups = bench::alternate(
        bench::kRounds, [&] { return bench::timeMs(storePass) / kLookups; },
        [&] { return bench::timeMs(barePass) / kLookups; });
    const double lookupMs = lookups.measured;
    const double bareMs = lookups.bare;
    // Leaves no read open on this connection while the store writes its second library.
    sqlite3_finalize(statement);
    statement = nullptr;

    // Page turns through an organisation of 10,000 persons, as the person table
    // does them, beside a bare indexed select of one page of the same columns
    // written into a plain table of the same size.
    fillStore(*store, featureCount, kPersons + 1, kLargeOrg);
    GuestTable table;
    table.resize(700, 435);
    table.showOrg(kLargeOrg);
    const int pageRows = table.rowsPerPage();
    QString lastShown;
    auto productPages = [&] {
        // Back to the start outside the timing, so each round makes the same turns and ends on the
        // same page.
        table.showOrg(kLargeOrg);
        const double ms = bench::timeMs([&] {
            for (int turn = 0; turn < kPageTurns; ++turn)
                table.nextPage();
        }) / kPageTurns;
        lastShown = table.item(0, 1) ? table.item(0, 1)->text() : QString();
        return ms;
    };
    sqlite3_prepare_v2(handle,
                       "SELECT id, personId, name, sex, org, type, certificate, company FROM table_person "
                       "WHERE org=? ORDER BY id LIMIT ? OFFSET ?",
                       -1, &statement, nullptr);
    QTableWidget bareTable(pageRows, table.columnCount());
    bareTable.resize(table.size());
    std::string bareLastShown;
    auto barePages = [&] {
        return bench::timeMs([&] {
            // Starts at 1 because the product side already stands on page 0 before its first
            // nextPage(); both sides then end on page kPageTurns.
            for (int turn = 1; turn <= kPageTurns; ++turn) {
                sqlite3_bind_int(statement, 1, kLargeOrg);
                sqlite3_bind_int(statement, 2, pageRows);
                // The last offset must stay inside the organisation: 500 turns over 10,000 persons
                // allow fewer than 20 rows a page, 20 turns over 600 fewer than 30. Past the end
                // no row would come back, and bareLastShown would keep an earlier name.
                sqlite3_bind_int(statement, 3, turn * pageRows);
                int row = 0;
                while (sqlite3_step(statement) == SQLITE_ROW) {
                    const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 2)));
                    if (row == 0)
                        bareLastShown = name.toStdString();
                    auto cell = [](const QString &text) {
                        auto *item = new QTableWidgetItem(text);
                        item->setTextAlignment(Qt::AlignCenter);
                        return item;
                    };
                    auto column = [&](int source) {
                        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, source)));
                    };
                    // The number runs on across pages: with 15 rows a page, the first row of turn
                    // 2 shows 2 * 15 + 0 + 1 = 31. setItem() takes ownership and deletes the cell
                    // it replaces, so each turn pays for new items and for removing the old ones.
                    bareTable.setItem(row, 0, cell(QString::number(turn * pageRows + row + 1)));
                    QTableWidgetItem *shown = cell(name);
                    shown->setData(Qt::UserRole, sqlite3_column_int(statement, 1));
                    bareTable.setItem(row, 1, shown);
                    bareTable.setItem(row, 2, cell(sqlite3_column_int(statement, 3) != 0 ? QStringLiteral("Female")
                                                                                          : QStringLiteral("Male")));
                    bareTable.setItem(row, 3, cell(column(6)));
                    bareTable.setItem(row, 4, cell(column(7)));
                    bareTable.setItem(row, 5, cell(QString()));
                    ++row;
                }
                sqlite3_reset(statement);
            }
        }) / kPageTurns;
    };
    const bench::Pair pages = bench::alternate(bench::kRounds, productPages, barePages);
    const double pageMs = pages.measured;
    const double barePageMs = pages.bare;
    sqlite3_finalize(statement);
    sqlite3_close(handle);

    // Torn down before the checks, so each return below, failed or not, leaves the shared
    // instances released.
    SqlVistorDatabase::release();
    CCommon::destroyInstance();
    GlobalDataCenter::release();

    // posted is still -1 here if synced never came before the time limit.
    if (posted != kPersons || replies != kPersons || leftBlocks != 0)
        return bench::fail(out, QStringLiteral("%1 persons posted, %2 replies, %3 feature blocks not freed")
                                    .arg(posted)
                                    .arg(replies)
                                    .arg(leftBlocks));
    // Compares the name in the first row of the last page turned to, which shows that both sides
    // stepped equally far and in the same order.
    if (lastShown.toStdString() != bareLastShown)
        return bench::fail(out, QStringLiteral("the person table showed another page than the bare query"));
    if (storeSum != bareSum)
        return bench::fail(out, QStringLiteral("the store read other rows than the bare query"));
    bench::print(out, "persons", kPersons);
    bench::print(out, "feature_values", featureCount);
    bench::print(out, "posted_903", posted);
    bench::print(out, "sync_ms", syncMs);
    bench::print(out, "sync_first_step_ms", firstStepMs);
    bench::print(out, "replies", replies);
    bench::print(out, "replies_ms", repliesMs);
    bench::print(out, "max_stall_ms", stalls.longestMs());
    bench::print(out, "lookup_ms", lookupMs);
    bench::print(out, "bare_lookup_ms", bareMs);
    // A bare time of 0 gives a ratio of 0 instead of a division by zero.
    bench::print(out, "lookup_ratio", bareMs > 0 ? lookupMs / bareMs : 0);
    bench::print(out, "page_rows", pageRows);
    bench::print(out, "page_ms", pageMs);
    bench::print(out, "bare_page_ms", barePageMs);
    bench::print(out, "page_ratio", barePageMs > 0 ? pageMs / barePageMs : 0);
    return 0;
}
TALVEX_BENCHMARK("persons",
                 "start-up refill of 10,000 persons, a lookup by id and a page turn through a 10,000-person "
                 "organisation, each against a bare indexed SQLite select",
                 personLibrary);

} // namespace bench::persons
