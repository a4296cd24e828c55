/*
 * Logs a simulated camera in, enrols persons, and then measures the visitor desk in stages that
 * share one database and one register page. A capture storm comes from a second thread while the
 * GUI thread runs the event loop, then the export alternates with a bare writer, then one
 * admission is stored during an export, and last all three run together. The stages depend on
 * their order, since later ones add visits and captures to the counts of earlier ones. Totals are
 * copied and the singletons released before the checks, which print figures only if nothing was
 * lost.
 */
#include "Benchmark.h"
#include "SimulatedRecorder.h"
#include "StallMeter.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/GlobalDataCenter.h"
#include "core/MessageCenter.h"
#include "visitor/FaceLibrarySync.h"
#include "visitor/SqlVistorDatabase.h"
#include "visitor/VisitExport.h"
#include "visitor/VisitorMatchRules.h"
#include "visitor/VisitorRegisterWidget.h"

#include "VellixSim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace bench::visitors {

const int kPersons = bench::sized(10000, 1000);
constexpr int kCapturesPerSecond = 100;
const int kStormSeconds = bench::sized(10, 2);
// Enough for an export to outlast a few desk admissions 100 ms apart.
const int kVisits = bench::sized(100000, 20000);
// Must equal the address in site(), because captures are injected and the device is added by this
// address. The port in injectCapture has to match that text as well.
const char *const kCamera = "192.168.1.20";

const char *site()
{
    return R"({"seed": 7, "clock": {"mode": "realtime"},
               "devices": [{"address": "192.168.1.20", "port": 8000, "user": "admin", "password": "907385",
                            "serial": "SIM-IPC-0020", "typeText": "IPC-FACE", "channels": 1, "online": true,
                            "faceCapture": true}]})";
}

// One face capture of the storm's camera, its person picked by the index.
bool injectCapture(int index)
{
    VellixSimSmart smart = {};
    // Seeds run from 1 to 500 and then repeat, so at 100 captures a second the same persons return
    // after five seconds.
    smart.personSeed = index % 500 + 1;
    smart.raw = 1;
    smart.noSnapshot = 1;
    // The callers count only captures the simulator accepted, so a refused one is not later
    // reported as lost.
    return VellixSim_injectSmart(kCamera, 8000, 1, 151, &smart) > 0;
}

// Keeps events running until done() holds or the limit passes. It does not report a timeout, so
// callers have to test the outcome themselves. The limit is checked only between calls of
// awaitEvents.
void waitFor(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < limitMs)
        bench::awaitEvents();
}

void fillPersons(SqlVistorDatabase &store, int featureCount)
{
    // Passing false fetches the store's connection without opening it, so the store must have
    // opened it already. One transaction spans the whole loop, because SQLite would otherwise
    // commit every insert separately.
    QSqlDatabase database = QSqlDatabase::database(store.connectionName(), false);
    database.transaction();
    perinfo person;
    for (int i = 0; i < kPersons; ++i) {
        person = perinfo();
        person.personId = i + 1;
        VisitorText::write(person.name, QStringLiteral("Person %1").arg(i + 1));
        person.org = i % 50 + 1;
        for (int value = 0; value < featureCount; ++value) {
            // Gives each person different feature values: person 2 (i = 1) has 131 + 2 = 133 at
            // value 2, copied to offset 8. characterCode must have room for featureCount * 4
            // bytes.
            const uint32_t word = uint32_t(i * 131 + value);
            std::memcpy(person.characterCode + value * 4, &word, 4);
        }
        store.addPersonInfo(person, featureCount);
    }
    database.commit();
}

void fillVisits(SqlVistorDatabase &store)
{
    QSqlDatabase database = QSqlDatabase::database(store.connectionName(), false);
    database.transaction();
    const QDateTime first(QDate(2026, 1, 1), QTime(0, 0));
    // Visits are 7 seconds apart, so 100,000 of them cover about eight days from 1 January 2026
    // and no two share a time. Person ids start again at 1 after kPersons visits, and the pass
    // reasons cycle through 1 to 4.
    for (int i = 0; i < kVisits; ++i) {
        vistorinfo visit;
        visit.personId = i % kPersons + 1;
        VisitorText::write(visit.name, QStringLiteral("Person %1").arg(visit.personId));
        visit.passReason = i % 4 + 1;
        VisitorText::write(visit.visitTime, VisitorMatch::visitTimeText(first.addSecs(i * 7)));
        VisitorText::write(visit.visitReason, QStringLiteral("visit number %1 at the main gate").arg(i));
        store.addVistorInfo(visit);
    }
    database.commit();
}

// The same cells through libxlsxwriter alone, rows read with SQLite's own API.
bool bareExport(const char *path)
{
    sqlite3 *handle = nullptr;
    if (sqlite3_open_v2(SqlVistorDatabase::kFileName, &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(handle,
                       "SELECT id, name, passReason, visitReason, visitTime FROM vistorInfoTable "
                       "ORDER BY visitTime DESC, id DESC",
                       -1, &statement, nullptr);
    lxw_workbook_options options = {};
    // In this mode libxlsxwriter writes a row out once a later one begins, which keeps memory flat
    // but requires cells to arrive in row order, as the loop below delivers them.
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(path, &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    const double widths[] = {10, 20, 20, 40, 50};
    for (int column = 0; column < 5; ++column)
        worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column), widths[column], nullptr);
    // Entry 0 is the fallback for codes outside 1 to 5.
    const char *names[] = {"Unknown", "AutoRecog", "ManuRecog", "OutsideVistor", "RejectPass", "Blacklist"};
    lxw_row_t row = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const int code = sqlite3_column_int(statement, 2);
        // The first column is a running number, not the id. Further on the time goes before the
        // reason, so sheet column 3 reads query column 4 and sheet column 4 reads query column 3.
        worksheet_write_number(sheet, row, 0, double(row + 1), nullptr);
        worksheet_write_string(sheet, row, 1, reinterpret_cast<const char *>(sqlite3_column_text(statement, 1)),
                               nullptr);
        worksheet_write_string(sheet, row, 2, names[code >= 1 && code <= 5 ? code : 0], nullptr);
        worksheet_write_string(sheet, row, 3, reinterpret_cast<const char *>(sqlite3_column_text(statement, 4)),
                               nullptr);
        worksheet_write_string(sheet, row, 4, reinterpret_cast<const char *>(sqlite3_column_text(statement, 3)),
                               nullptr);
        ++row;
    }
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    // workbook_close comes first in the condition so that it runs whatever the row count is; it
    // writes the file and frees the book. The count matches only while the table holds just the
    // seeded visits, so this must run before the admissions. If the query could not be prepared,
    // row stays 0 and the result is false.
    return workbook_close(book) == LXW_NO_ERROR && row == lxw_row_t(kVisits);
}

// A storm of face captures (100/s for 10 s) at the desk with 10,000 enrolled
// persons against the simulated library, then an export of 100,000 visits
// beside bare libxlsxwriter writing the same cells.
static int visitorDesk(QTextStream &out)
{
    {
        // The block ends the QSettings object, which writes the values to the file before the
        // bridge is created.
        QSettings config(QStringLiteral("config.ini"), QSettings::IniFormat);
        config.setValue("system/enablesmart", 1);
        config.setValue("system/syslayout", 1);
    }
    VellixSim_configure(site());
    CCommon *bridge = CCommon::Instance();
    bridge->setTeardownPause([](int) {});
    DEVICE camera = bench::simulatedRecorder(1, QStringLiteral("gate"), QString::fromLatin1(kCamera));
    bridge->addDevice(camera);
    bridge->startNoticeTimer(20);
    bridge->reloginDevices();
    waitFor([&] { return bridge->getDeviceStatus(1) == 1; }, 20000);
    // Asked only after the wait for the login. The persons are then stored with exactly this many
    // feature values.
    const int featureCount = int(bridge->getFaceFeatureLength());
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    fillPersons(*store, featureCount);
    int faceReplies = 0;
    int matchReplies = 0;
    // Connected before the sync starts, so that no early reply is missed. The lambda holds
    // references to local counters, so the bridge has to be destroyed before this function
    // returns.
    QObject::connect(bridge, &CCommon::signalDeviceNotice, [&](void *pointer) {
        const int type = static_cast<DEVICENOTICE *>(pointer)->type;
        faceReplies += type == CMD_FACE_ADD;
        matchReplies += type == CMD_FACE_MATCH;
    });
    FaceLibrarySync sync;
    sync.syncAll(store);
    // Waits for one add reply per person, so that the storm meets a filled library. After 30
    // seconds it goes on regardless.
    waitFor([&] { return faceReplies >= kPersons; }, 30000);

    MessageCenter *center = MessageCenter::instance();
    center->setSoundPlayer([](const QString &) {});
    center->startDispatch();
    VisitorRegisterWidget page;
    page.resize(1200, 650);
    page.show();

    // Written by the storm thread and read by the GUI thread, hence atomic.
    std::atomic<int> injected{0};
    std::atomic<bool> stormDone{false};
    bench::StallMeter stalls;
    stalls.start();
    std::thread storm([&] {
        const auto start = std::chrono::steady_clock::now();
        for (int index = 0; index < kCapturesPerSecond * kStormSeconds; ++index) {
            // Due times are counted from the start, not from the previous capture, so delays do
            // not add up: capture 250 is due at 2,500 ms however late capture 249 was.
            std::this_thread::sleep_until(start + std::chrono::milliseconds(index * 1000 / kCapturesPerSecond));
            if (injectCapture(index))
                ++injected;
        }
        // Set after the last increment, so whoever sees it true also sees the final injected
        // count.
        stormDone = true;
    });
    // stormDone is needed because the page can catch up with the count while the storm is still
    // running. Joining before this wait would block the GUI thread for the whole storm and spoil
    // the stall figure.
    waitFor([&] { return stormDone.load() && page.captureCount() >= injected.load(); },
            (kStormSeconds + 20) * 1000);
    storm.join();
    waitFor([&] { return !page.isMatching(); }, 6000);
    stalls.stop();
    // Copied now because the second storm raises the page's count further.
    const int captures = injected.load();
    const int taken = page.captureCount();

    // The export of 100,000 visits, alternating with the bare writer; the first
    // round gives the memory figure.
    fillVisits(*store);
    // Starts as Saved and keeps a failure from any round, while exportedRows keeps the lowest
    // count, so a good round cannot hide a bad one.
    VisitExport::Result result = VisitExport::Result::Saved;
    int exportedRows = kVisits;
    double exportRssMb = -1;
    bool bareOk = true;
    const bench::Pair exports = bench::alternate(
        bench::kRounds,
        [&] {
            VisitExport::Progress progress;
            const double rssBefore = rssMb();
            resetPeakRss();
            VisitExport::Result round = VisitExport::Result::Failed;
            const double ms = bench::timeMs(
                [&] { round = VisitExport::writeAll(QStringLiteral("visits.xlsx"), VistorDBInfo(), progress); });
            // Only the first round sets the figure, since later rounds could reuse memory the
            // process already holds and would show too little growth.
            if (exportRssMb < 0)
                exportRssMb = peakRssMb() - rssBefore;
            if (round != VisitExport::Result::Saved)
                result = round;
            exportedRows = std::min(exportedRows, progress.written.load());
            return ms;
        },
        [&] {
            bool ok = false;
            const double ms = bench::timeMs([&] { ok = bareExport("bare.xlsx"); });
            bareOk = bareOk && ok;
            return ms;
        });

    // A desk admission while a second export streams the log on its own thread:
    // how long the GUI thread waits for the visit to be stored.
    VisitExport::Progress running;
    std::thread exporting([&] { VisitExport::writeAll(QStringLiteral("visits2.xlsx"), VistorDBInfo(), running); });
    // Waits until 1% of the rows, 1,000 of 100,000, are written, so that the admission falls
    // inside a running export and not before its start.
    while (running.written.load() < kVisits / 100)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    vistorinfo admission;
    VisitorText::write(admission.name, QStringLiteral("Admitted"));
    admission.passReason = VisitorMatch::ManualRelease;
    VisitorText::write(admission.visitTime, QStringLiteral("2099-01-01 00:00:00"));
    bool admitted = false;
    const double admitMs = bench::timeMs([&] { admitted = store->addVistorInfo(admission); });
    // Read straight after the admission: a count below kVisits means the export still had rows to
    // write. It is only reported and does not decide success.
    const bool duringExport = running.written.load() < kVisits;
    exporting.join();

    // ---- the storm and an Export all together: captures at 100/s and a desk
    // admission every 100 ms on the GUI thread while the export streams the
    // log on its own thread; every capture taken, every admission stored.
    VisitExport::Progress together;
    // Not atomic, because the exporter thread writes it and this thread reads it only after the
    // join.
    VisitExport::Result togetherResult = VisitExport::Result::Failed;
    std::atomic<bool> exportDone{false};
    std::atomic<bool> stopStorm{false};
    std::atomic<int> togetherInjected{0};
    // The page counts captures from both storms, so this one is measured as a difference.
    const int takenBefore = page.captureCount();
    int admissions = 0;
    int admissionsStored = 0;
    QTimer desk;
    desk.setInterval(100);
    // Runs on the GUI thread, and only while waitFor handles events. The name prefix lets the
    // query below find these rows, and the time comes from the counter: admission 75 is stored at
    // 00:01:15.
    QObject::connect(&desk, &QTimer::timeout, [&] {
        vistorinfo visit;
        VisitorText::write(visit.name, QStringLiteral("Desk %1").arg(admissions));
        visit.passReason = VisitorMatch::ManualRelease;
        VisitorText::write(visit.visitTime, QStringLiteral("2099-01-02 00:%1:%2")
                                                .arg(admissions / 60, 2, 10, QLatin1Char('0'))
                                                .arg(admissions % 60, 2, 10, QLatin1Char('0')));
        ++admissions;
        admissionsStored += store->addVistorInfo(visit) ? 1 : 0;
    });
    bench::StallMeter togetherStalls;
    togetherStalls.start();
    desk.start();
    std::thread exporter([&] {
        togetherResult = VisitExport::writeAll(QStringLiteral("visits3.xlsx"), VistorDBInfo(), together);
        exportDone = true;
    });
    std::thread storm2([&] {
        const auto start = std::chrono::steady_clock::now();
        // Runs as long as the export does instead of a fixed time, so captures arrive during all
        // of it.
        for (int index = 0; !stopStorm.load(); ++index) {
            std::this_thread::sleep_until(start + std::chrono::milliseconds(index * 1000 / kCapturesPerSecond));
            if (injectCapture(index))
                ++togetherInjected;
        }
    });
    waitFor([&] { return exportDone.load(); }, 120000);
    // Admissions stop first, then the storm. After the join togetherInjected is final, so the wait
    // for the page can compare with it without a done flag.
    desk.stop();
    stopStorm = true;
    storm2.join();
    exporter.join();
    waitFor([&] { return page.captureCount() - takenBefore >= togetherInjected.load(); }, 20000);
    waitFor([&] { return !page.isMatching(); }, 6000);
    const double togetherStall = togetherStalls.longestMs();
    togetherStalls.stop();
    // Stays -1 if the query fails, which can never equal the number of admissions. The block ends
    // the query and its connection handle before the store is released.
    int deskRows = -1;
    {
        QSqlQuery count(store->database());
        if (count.exec(QStringLiteral("select count(*) from vistorInfoTable where name like 'Desk %'")) && count.next())
            deskRows = count.value(0).toInt();
    }
    const int togetherCaptures = togetherInjected.load();
    const int togetherTaken = page.captureCount() - takenBefore;

    // Released ahead of the checks, so that the early returns leave no singleton behind.
    MessageCenter::release();
    SqlVistorDatabase::release();
    CCommon::destroyInstance();
    GlobalDataCenter::release();

    if (result != VisitExport::Result::Saved || !bareOk || exportedRows != kVisits)
        return bench::fail(out, QStringLiteral("the export or its baseline did not write every visit"));
    if (!admitted)
        return bench::fail(out, QStringLiteral("the admission during the export was not stored"));
    if (captures != taken)
        return bench::fail(out, QStringLiteral("%1 captures lost").arg(captures - taken));
    // At least kVisits and not exactly, because the table already holds the earlier admission and
    // desk rows may be added while the export reads.
    if (togetherResult != VisitExport::Result::Saved || together.written.load() < kVisits)
        return bench::fail(out, QStringLiteral("the export beside the storm wrote %1 rows").arg(together.written.load()));
    // No admission at all is a failure too: an export that ended before the first 100 ms tick
    // would prove nothing.
    if (admissions == 0 || deskRows != admissions || admissionsStored != admissions)
        return bench::fail(out, QStringLiteral("%1 desk admissions during the export, %2 stored")
                                    .arg(admissions)
                                    .arg(deskRows));
    if (togetherCaptures != togetherTaken)
        return bench::fail(out, QStringLiteral("%1 captures lost beside the export").arg(togetherCaptures - togetherTaken));
    bench::print(out, "persons", kPersons);
    bench::print(out, "captures", captures);
    bench::print(out, "taken", taken);
    // Counts match replies up to the teardown, those of the second storm included, so it can
    // exceed captures, which covers the first storm only.
    bench::print(out, "matched", matchReplies);
    bench::print(out, "lost", captures - taken);
    bench::print(out, "max_stall_ms", stalls.longestMs());
    bench::print(out, "visits", kVisits);
    bench::print(out, "export_rows", exportedRows);
    bench::print(out, "export_ms", exports.measured);
    bench::print(out, "bare_export_ms", exports.bare);
    bench::print(out, "export_ratio", exports.ratio());
    bench::print(out, "export_rss_mb", exportRssMb);
    bench::print(out, "admit_during_export_ms", admitMs);
    bench::print(out, "admitted", admitted ? 1 : 0);
    bench::print(out, "admitted_during_export", duringExport ? 1 : 0);
    bench::print(out, "together_captures", togetherCaptures);
    bench::print(out, "together_lost", togetherCaptures - togetherTaken);
    bench::print(out, "together_admissions", admissions);
    bench::print(out, "together_admissions_stored", deskRows);
    bench::print(out, "together_lost_visits", admissions - deskRows);
    bench::print(out, "together_max_stall_ms", togetherStall);
    return 0;
}
TALVEX_BENCHMARK("visitors", "a storm of face captures at the desk with 10,000 persons, an export of 100,000 visits against bare libxlsxwriter, a desk admission stored while such an export runs, and the storm, an export and an admission every 100 ms together", visitorDesk);

} // namespace bench::visitors
