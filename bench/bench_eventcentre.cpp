#include "Benchmark.h"
#include "SimulatedRecorder.h"
#include "StallMeter.h"

#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "core/MessageCenter.h"
#include "db/SqlDeviceDatabase.h"
#include "db/SqlEventDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "event/EventCenterWidget.h"
#include "plan/EventPlanManage.h"
#include "plan/WeekSchedule.h"
#include "planview/PushVideoWindow.h"
#include "planview/PushWindowMaker.h"
#include "shell/BottomWidget.h"

#include "VellixSim.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace bench::eventcentre {

constexpr int kPerSecond = 1000;
const int kSeconds = bench::sized(10, 2);
const int kAlarms = kPerSecond * kSeconds;
constexpr int kChannels = 4;

// The alarm time carries the injection order: one second per alarm from a fixed start.
const QDateTime kFirstAlarm(QDate(2026, 1, 1), QTime(0, 0, 0));

LogicMessage alarmBlock(int sequence)
{
    LogicMessage block{};
    block.code = NTF_ALARM;
    block.param1 = 2;
    block.param2 = 1;
    block.param3 = sequence % kChannels;
    qstrcpy(block.text1, "1");
    qstrncpy(block.text2, kFirstAlarm.addSecs(sequence).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toLatin1(),
             sizeof block.text2);
    return block;
}

// Plans on the storm's channels, so the plan engine matches every alarm. The
// plans of even levels link their channel live, so the push window opens video
// during the storm; the others have no links.
void storePlans(EventPlanManage *engine)
{
    for (int level = 0; level < kChannels; ++level) {
        EventPlanManage::ClearCurrentData();
        engine->SetEditMode(EventPlanManage::EditAdd);
        EPDATA plan;
        engine->GetCurrentEPData(plan);
        plan.setName(QStringLiteral("storm %1").arg(level));
        plan.AlarmType = 2;
        plan.Level = level;
        plan.Active = 1;
        // Armed all week: every alarm of the storm finds its plan.
        memset(plan.Time, WeekSchedule::kArmed, kPlanScheduleBytes);
        EventPlanManage::SetCurrentEPData(plan);
        const int planId = engine->GetCurrentPlanId();
        EPCHANNEL channel;
        channel.parentSN = planId;
        channel.DeviceId = 1;
        channel.Num = level + 1;
        channel.ChannelId = 100 + level + 1;
        channel.AlarmType = 2;
        EventPlanManage::SetCurrentChannels({channel});
        if (level % 2 == 0) {
            linkchannel link;
            link.parentSN = planId;
            link.ChannelId = channel.ChannelId;
            link.DeviceId = channel.DeviceId;
            link.Num = channel.Num;
            link.Link = PlanLinkLive;
            EventPlanManage::SetCurrentLinks({link});
        }
        engine->SaveCurrentData();
    }
    EventPlanManage::ClearCurrentData();
}

// The storm's recorder and its four channels in the bridge, logged in, so that
// the push window's open requests reach the simulator.
bool loginSite(CCommon *bridge)
{
    DEVICE device = bench::simulatedRecorder(1, QStringLiteral("storm NVR"), QStringLiteral("192.168.1.10"));
    bridge->addDevice(device);
    for (int waynum = 1; waynum <= kChannels; ++waynum) {
        CHANNEL channel;
        channel.channelId = 100 + waynum;
        channel.waynum = waynum;
        channel.myDevice = 1;
        channel.name = QStringLiteral("storm %1").arg(waynum);
        bridge->addChannel(channel);
    }
    bridge->reloginDevices();
    for (int round = 0; round < 100 && bridge->getDeviceStatus(1) != 1; ++round) {
        VellixSim_waitIdle(100);
        bridge->pumpNotices();
        QCoreApplication::processEvents();
    }
    return bridge->getDeviceStatus(1) == 1;
}

// Open-live requests the simulator received.
int openLiveRequests()
{
    const int size = VellixSim_requestLog(nullptr, 0);
    QByteArray text(size + 1, '\0');
    VellixSim_requestLog(text.data(), text.size());
    text.truncate(size);
    int opens = 0;
    for (const QByteArray &line : text.split('\n')) {
        if (!line.trimmed().isEmpty() && QJsonDocument::fromJson(line).object().value(QLatin1String("code")).toInt() == 201)
            ++opens;
    }
    return opens;
}

struct StoredRow
{
    QString alarmtime;
    int type, subType, level, dev, chan;
    QString picture, video, hispicture;
};

std::vector<StoredRow> readRows(QSqlDatabase database)
{
    std::vector<StoredRow> rows;
    QSqlQuery query(database);
    query.exec(QStringLiteral("select a.alarmtime, a.alarmtype, a.alarmsubtype, a.alarmlevel, a.dev, a.chan, "
                              "m.picture, m.video, m.hispicture from table_alarm a join table_alarm_media m "
                              "on m.alarmid = a.id order by a.id"));
    while (query.next()) {
        rows.push_back({query.value(0).toString(), query.value(1).toInt(), query.value(2).toInt(),
                        query.value(3).toInt(), query.value(4).toInt(), query.value(5).toInt(),
                        query.value(6).toString(), query.value(7).toString(), query.value(8).toString()});
    }
    return rows;
}

// The store's own tables and indexes, so the baseline keeps the same indexes up to date.
QStringList schemaOf(QSqlDatabase database)
{
    QStringList statements;
    QSqlQuery query(database);
    query.exec(QStringLiteral("select sql from sqlite_master where sql is not null and name not like 'sqlite_%' "
                              "order by type desc"));
    while (query.next())
        statements << query.value(0).toString();
    return statements;
}

// The same rows and media through bare SQLite into a fresh file in the store's
// journal mode (a write-ahead log), as the writer does it: per second's batch one
// transaction for the alarms, then one for their media rows. -1 when the file
// cannot be opened or any statement fails: a half-done insert is no baseline.
double bareInsertMs(const std::vector<StoredRow> &rows, const QStringList &schema, const QString &file)
{
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
    sqlite3 *db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    bool ok = sqlite3_exec(db, "pragma journal_mode=wal", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const QString &statement : schema)
        ok = ok && sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt *alarm = nullptr;
    sqlite3_stmt *media = nullptr;
    ok = ok
         && sqlite3_prepare_v2(db,
                               "insert into table_alarm (alarmtime, alarmtype, alarmsubtype, alarmlevel, dev, chan, "
                               "dealstate, dealresult) values (?,?,?,?,?,?,0,0)",
                               -1, &alarm, nullptr) == SQLITE_OK
         && sqlite3_prepare_v2(db, "insert into table_alarm_media (alarmid, alarmtime, picture, video, hispicture) "
                                   "values (?,?,?,?,?)", -1, &media, nullptr) == SQLITE_OK;
    auto exec = [&](const char *sql) { ok = ok && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
    auto step = [&](sqlite3_stmt *statement) {
        ok = ok && sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_reset(statement);
    };
    const double ms = !ok ? 0 : bench::timeMs([&] {
        for (size_t start = 0; ok && start < rows.size(); start += kPerSecond) {
            exec("begin");
            const size_t end = std::min(rows.size(), start + kPerSecond);
            std::vector<sqlite3_int64> ids;
            for (size_t i = start; i < end; ++i) {
                const QByteArray time = rows[i].alarmtime.toUtf8();
                sqlite3_bind_text(alarm, 1, time.constData(), time.size(), SQLITE_TRANSIENT);
                sqlite3_bind_int(alarm, 2, rows[i].type);
                sqlite3_bind_int(alarm, 3, rows[i].subType);
                sqlite3_bind_int(alarm, 4, rows[i].level);
                sqlite3_bind_int(alarm, 5, rows[i].dev);
                sqlite3_bind_int(alarm, 6, rows[i].chan);
                step(alarm);
                ids.push_back(sqlite3_last_insert_rowid(db));
            }
            exec("commit");
            exec("begin");
            for (size_t i = start; i < end; ++i) {
                const QByteArray time = rows[i].alarmtime.toUtf8();
                const QByteArray picture = rows[i].picture.toUtf8();
                const QByteArray video = rows[i].video.toUtf8();
                const QByteArray history = rows[i].hispicture.toUtf8();
                sqlite3_bind_int64(media, 1, ids[i - start]);
                sqlite3_bind_text(media, 2, time.constData(), time.size(), SQLITE_TRANSIENT);
                sqlite3_bind_text(media, 3, picture.constData(), picture.size(), SQLITE_TRANSIENT);
                sqlite3_bind_text(media, 4, video.constData(), video.size(), SQLITE_TRANSIENT);
                sqlite3_bind_text(media, 5, history.constData(), history.size(), SQLITE_TRANSIENT);
                step(media);
            }
            exec("commit");
        }
    });
    sqlite3_finalize(alarm);
    sqlite3_finalize(media);
    sqlite3_close(db);
    return ok ? ms : -1;
}

// What one storm of the product left: its figures, the stored rows (the next
// bare round inserts them) and, when it could not measure, why.
struct StormRound
{
    QString error;
    int injected = 0;
    int stored = 0;
    int mediaRows = 0;
    bool inOrder = false;
    // The first row out of order, what it holds and what it should hold.
    QString disorder;
    double maxStallMs = 0;
    double maxStoreDelayMs = 0;
    double storeMs = 0;
    double writerMs = 0;
    int pushReopens = 0;
    int pushPlays = 0;
    int pushOpens = 0;
    std::vector<StoredRow> rows;
    QStringList schema;
};

// One storm from a cold start, in a data folder of its own so that every round
// begins with the same empty stores: the site logged in, the plans stored, the
// push window, status bar and event centre made, the storm injected and
// stored, then everything released again.
StormRound productStorm()
{
    StormRound round;
    const QString home = QDir::currentPath();
    QTemporaryDir folder(home + QStringLiteral("/round-XXXXXX"));
    if (!folder.isValid() || !QDir::setCurrent(folder.path())) {
        round.error = QStringLiteral("no data folder for a storm round");
        return round;
    }

    VellixSim_configure(oneRecorderSite(9).constData());
    CCommon *bridge = CCommon::Instance();
    bridge->setTeardownPause([](int) {});
    MessageCenter *center = MessageCenter::instance();
    center->setSoundPlayer([](const QString &) {});
    // Pop-ups on, as the client starts: the plan engine hears the storm too.
    center->setPopupStatus(true);
    SqlEventDatabase::instance()->createTable();
    const bool siteUp = loginSite(bridge);
    EventPlanManage *engine = EventPlanManage::Instance();
    storePlans(engine);
    // The push window as the client installs it, under a stand-in for the main window.
    auto *pushHost = new QWidget;
    installAlarmPush(pushHost);
    PushVideoWindow *push = pushHost->findChild<PushVideoWindow *>();
    int pushPlays = 0;
    QObject::connect(push, &PushVideoWindow::signalPvPlay, [&pushPlays] { ++pushPlays; });
    VellixSim_clearLog();

    auto *statusBar = new BottomWidget;
    auto *centre = new EventCenterWidget;
    centre->resize(1024, 720);
    centre->show();

    QElapsedTimer clock;
    std::vector<std::atomic<qint64>> injectedAt(kAlarms);
    bench::StallMeter stallMeter;
    // Committed rows, looked at every 50 ms: the delay of each is measured to then.
    // The writer commits a batch's media rows after its alarms: the storm is
    // stored once both are.
    int committed = 0;
    int committedMedia = 0;
    qint64 maxStoreDelayNs = 0;
    QTimer storeMeter;
    storeMeter.setInterval(50);
    QObject::connect(&storeMeter, &QTimer::timeout, [&] {
        QSqlQuery query(SqlEventDatabase::instance()->database());
        if (!query.exec(QStringLiteral("select (select count(*) from table_alarm), "
                                       "(select count(*) from table_alarm_media)"))
            || !query.next())
            return;
        const int now = std::min(query.value(0).toInt(), kAlarms);
        committedMedia = query.value(1).toInt();
        const qint64 at = clock.nsecsElapsed();
        for (int i = committed; i < now; ++i)
            maxStoreDelayNs = std::max(maxStoreDelayNs, at - injectedAt[i].load());
        committed = std::max(committed, now);
    });

    std::atomic<int> injected{0};
    QThread *injector = QThread::create([&] {
        QElapsedTimer own;
        own.start();
        for (int i = 0; i < kAlarms; ++i) {
            const qint64 due = qint64(i) * 1000000000 / kPerSecond;
            while (own.nsecsElapsed() < due)
                QThread::usleep(200);
            LogicMessage block = alarmBlock(i);
            injectedAt[i] = clock.nsecsElapsed();
            VellixSim_injectRaw(&block);
            ++injected;
        }
    });

    clock.start();
    stallMeter.start();
    storeMeter.start();
    bridge->startNoticeTimer(20);
    center->startDispatch();
    injector->start();
    QElapsedTimer limit;
    limit.start();
    while ((injected.load() < kAlarms || committed < kAlarms || committedMedia < kAlarms)
           && limit.elapsed() < (kSeconds + 20) * 1000)
        bench::awaitEvents();
    injector->wait();
    delete injector;
    round.maxStallMs = stallMeter.stop();
    storeMeter.stop();
    round.maxStoreDelayMs = maxStoreDelayNs / 1e6;

    round.rows = readRows(SqlEventDatabase::instance()->database());
    round.schema = schemaOf(SqlEventDatabase::instance()->database());
    round.inOrder = int(round.rows.size()) == kAlarms;
    if (!round.inOrder)
        round.disorder = QStringLiteral("%1 alarms with their media rows").arg(round.rows.size());
    for (size_t i = 0; round.inOrder && i < round.rows.size(); ++i) {
        const QString expected = kFirstAlarm.addSecs(qint64(i)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        round.inOrder = round.rows[i].alarmtime == expected;
        if (!round.inOrder)
            round.disorder = QStringLiteral("row %1 holds %2, not %3").arg(i).arg(round.rows[i].alarmtime, expected);
    }
    QSqlQuery count(SqlEventDatabase::instance()->database());
    count.exec(QStringLiteral("select (select count(*) from table_alarm), (select count(*) from table_alarm_media)"));
    count.next();
    round.injected = injected.load();
    round.stored = count.value(0).toInt();
    round.mediaRows = count.value(1).toInt();
    round.storeMs = centre->storeNanoseconds() / 1e6;
    round.writerMs = centre->writerNanoseconds() / 1e6;
    round.pushReopens = push->reopenCount();
    round.pushOpens = openLiveRequests();
    round.pushPlays = pushPlays;

    delete centre;
    delete pushHost;
    delete statusBar;
    MessageCenter::release();
    CCommon::destroyInstance();
    EventPlanManage::Release();
    GlobalDataCenter::release();
    SqlEventDatabase::release();
    SqlDeviceDatabase::release();
    SqlNlogDatabase::release();
    // The plan engine goes by deleteLater: gone before the next round starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QDir::setCurrent(home);

    if (!siteUp)
        round.error = QStringLiteral("the simulated recorder did not log in");
    else if (round.injected != kAlarms)
        round.error = QStringLiteral("%1 of %2 alarms injected").arg(round.injected).arg(kAlarms);
    else if (round.stored != kAlarms || round.mediaRows != kAlarms)
        round.error = QStringLiteral("%1 alarms and %2 media rows stored of %3")
                          .arg(round.stored)
                          .arg(round.mediaRows)
                          .arg(kAlarms);
    else if (committed < kAlarms)
        // Stored only after the wait gave up: their delay is not in max_store_delay_ms.
        round.error = QStringLiteral("%1 of %2 alarms committed within the wait").arg(committed).arg(kAlarms);
    else if (!round.inOrder)
        round.error = QStringLiteral("the stored alarms are out of order: ") + round.disorder;
    else if (round.pushPlays == 0)
        round.error = QStringLiteral("the push window never played during the storm");
    else if (round.writerMs <= 0)
        round.error = QStringLiteral("the writer reported no time for its batch writes");
    return round;
}

// 1,000 alarms a second for ten seconds through the simulator, the bridge, the
// delivery centre and the event centre with the status bar, the plan engine and
// its push window listening, beside the same rows written through bare SQLite
// in the same journal mode (WAL), batch by batch as the writer writes them.
// The two alternate, five rounds each, every round from a cold start into
// fresh files. Times and ratios are the medians of the rounds; max_stall_ms and
// max_store_delay_ms are the worst of all rounds (what an operator can meet).
// Five full ten-second storms keep the writer's rhythm (one batch a second)
// unchanged; the run takes about a minute.
static int eventCentreStorm(QTextStream &out)
{
    std::vector<StormRound> storms;
    std::vector<double> bareRounds;
    QString error;
    const bench::Pair store = bench::alternate(
        bench::kRounds,
        [&] {
            if (!error.isEmpty())
                return 0.0;
            storms.push_back(productStorm());
            error = storms.back().error;
            return storms.back().writerMs;
        },
        [&] {
            if (!error.isEmpty())
                return 0.0;
            const double ms = bareInsertMs(storms.back().rows, storms.back().schema, QStringLiteral("bare.db"));
            if (ms < 0)
                error = QStringLiteral("the bare insert failed");
            bareRounds.push_back(ms);
            return ms;
        });
    if (!error.isEmpty())
        return bench::fail(out, QStringLiteral("round %1: %2").arg(storms.size()).arg(error));
    // Each round's own figures on the error stream, to judge how far they spread.
    QTextStream rounds(stderr);
    for (size_t i = 0; i < storms.size(); ++i) {
        rounds << "round " << i + 1 << ": writer_store_ms=" << storms[i].writerMs << " bare_insert_ms=" << bareRounds[i]
               << " max_stall_ms=" << storms[i].maxStallMs << " max_store_delay_ms=" << storms[i].maxStoreDelayMs << '\n';
    }

    auto medianOf = [&storms](double StormRound::*field) {
        std::vector<double> values;
        for (const StormRound &round : storms)
            values.push_back(round.*field);
        return bench::median(values);
    };
    auto worstOf = [&storms](double StormRound::*field) {
        double most = 0;
        for (const StormRound &round : storms)
            most = std::max(most, round.*field);
        return most;
    };
    auto medianCount = [&storms](int StormRound::*field) {
        std::vector<double> values;
        for (const StormRound &round : storms)
            values.push_back(round.*field);
        return bench::median(values);
    };
    const double storeMs = medianOf(&StormRound::storeMs);
    const double writerMs = store.measured;
    const double bareMs = store.bare;
    const StormRound &last = storms.back();
    bench::print(out, "rounds", bench::kRounds);
    bench::print(out, "injected", last.injected);
    bench::print(out, "stored", last.stored);
    bench::print(out, "media_rows", last.mediaRows);
    bench::print(out, "lost", last.injected - last.stored);
    bench::print(out, "in_order", 1);
    bench::print(out, "max_stall_ms", worstOf(&StormRound::maxStallMs));
    bench::print(out, "median_stall_ms", medianOf(&StormRound::maxStallMs));
    bench::print(out, "max_store_delay_ms", worstOf(&StormRound::maxStoreDelayMs));
    bench::print(out, "store_ms", storeMs);
    bench::print(out, "bare_insert_ms", bareMs);
    // Posting a batch to the writer only, beside a whole bare insert: not a cost comparison.
    bench::print(out, "store_ratio", bareMs > 0 ? storeMs / bareMs : 0);
    // The writer thread's own time in the same batch writes, beside the bare insert.
    bench::print(out, "writer_store_ms", writerMs);
    bench::print(out, "writer_store_ratio", store.ratio());
    // The push window in the storm (medians of the rounds; every round played):
    // plans shown, channels played, open requests at the device.
    bench::print(out, "site_logged_in", 1);
    bench::print(out, "push_reopens", medianCount(&StormRound::pushReopens));
    bench::print(out, "push_plays", medianCount(&StormRound::pushPlays));
    bench::print(out, "push_open_requests", medianCount(&StormRound::pushOpens));
    return 0;
}
TALVEX_BENCHMARK("eventcentre",
                 "1,000 alarms a second for ten seconds stored and shown by the event centre, beside bare SQLite "
                 "inserts of the same rows; five alternating rounds each",
                 eventCentreStorm);

} // namespace bench::eventcentre
