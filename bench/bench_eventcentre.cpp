#include "Benchmark.h"
#include "StallMeter.h"

#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "core/MessageCenter.h"
#include "db/SqlEventDatabase.h"
#include "event/EventCenterWidget.h"
#include "plan/EventPlanManage.h"
#include "plan/WeekSchedule.h"
#include "planview/PushVideoWindow.h"
#include "planview/PushWindowMaker.h"
#include "shell/BottomWidget.h"

#include "VellixSim.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace {

constexpr int kPerSecond = 1000;
constexpr int kSeconds = 10;
constexpr int kAlarms = kPerSecond * kSeconds;
constexpr int kChannels = 4;

const char *manualSite()
{
    return R"({"seed": 9, "clock": {"mode": "manual"},
               "devices": [{"address": "192.168.1.10", "port": 8000, "user": "admin", "password": "907385",
                            "serial": "SIM-NVR-0001", "typeText": "NVR-4", "channels": 4}]})";
}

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
    DEVICE device;
    device.deviceId = 1;
    device.name = QStringLiteral("storm NVR");
    device.ip = QStringLiteral("192.168.1.10");
    device.port = 8000;
    device.user = QStringLiteral("admin");
    device.passwd = QStringLiteral("907385");
    device.addingMode = QStringLiteral("1");
    device.style = QStringLiteral("1");
    device.manufactory = 1;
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
// transaction for the alarms, then one for their media rows.
double bareInsertMs(const std::vector<StoredRow> &rows, const QStringList &schema, const QString &file)
{
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
    sqlite3 *db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return -1;
    sqlite3_exec(db, "pragma journal_mode=wal", nullptr, nullptr, nullptr);
    for (const QString &statement : schema)
        sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_stmt *alarm = nullptr;
    sqlite3_stmt *media = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into table_alarm (alarmtime, alarmtype, alarmsubtype, alarmlevel, dev, chan, "
                       "dealstate, dealresult) values (?,?,?,?,?,?,0,0)",
                       -1, &alarm, nullptr);
    sqlite3_prepare_v2(db, "insert into table_alarm_media (alarmid, alarmtime, picture, video, hispicture) "
                           "values (?,?,?,?,?)", -1, &media, nullptr);
    const double ms = bench::timeMs([&] {
        for (size_t start = 0; start < rows.size(); start += kPerSecond) {
            sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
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
                sqlite3_step(alarm);
                sqlite3_reset(alarm);
                ids.push_back(sqlite3_last_insert_rowid(db));
            }
            sqlite3_exec(db, "commit; begin", nullptr, nullptr, nullptr);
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
                sqlite3_step(media);
                sqlite3_reset(media);
            }
            sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        }
    });
    sqlite3_finalize(alarm);
    sqlite3_finalize(media);
    sqlite3_close(db);
    return ms;
}

} // namespace

// 1,000 alarms a second for ten seconds through the simulator, the bridge, the
// delivery centre and the event centre with the status bar, the plan engine and
// its push window listening, beside the same rows written through bare SQLite.
static int eventCentreStorm(QTextStream &out)
{
    VellixSim_configure(manualSite());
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
    int committed = 0;
    qint64 maxStoreDelayNs = 0;
    QTimer storeMeter;
    storeMeter.setInterval(50);
    QObject::connect(&storeMeter, &QTimer::timeout, [&] {
        QSqlQuery query(SqlEventDatabase::instance()->database());
        if (!query.exec(QStringLiteral("select count(*) from table_alarm")) || !query.next())
            return;
        const int now = std::min(query.value(0).toInt(), kAlarms);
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
    while ((injected.load() < kAlarms || committed < kAlarms) && limit.elapsed() < (kSeconds + 20) * 1000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    injector->wait();
    delete injector;
    const double maxStallMs = stallMeter.stop();
    storeMeter.stop();

    const std::vector<StoredRow> rows = readRows(SqlEventDatabase::instance()->database());
    const QStringList schema = schemaOf(SqlEventDatabase::instance()->database());
    bool inOrder = int(rows.size()) == kAlarms;
    for (size_t i = 0; inOrder && i < rows.size(); ++i)
        inOrder = rows[i].alarmtime == kFirstAlarm.addSecs(qint64(i)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    QSqlQuery count(SqlEventDatabase::instance()->database());
    count.exec(QStringLiteral("select (select count(*) from table_alarm), (select count(*) from table_alarm_media)"));
    count.next();
    const int stored = count.value(0).toInt();
    const int mediaRows = count.value(1).toInt();
    const double storeMs = centre->storeNanoseconds() / 1e6;
    const double writerMs = centre->writerNanoseconds() / 1e6;
    const int pushReopens = push->reopenCount();
    const int pushOpens = openLiveRequests();

    delete centre;
    delete pushHost;
    delete statusBar;
    MessageCenter::release();
    CCommon::destroyInstance();
    EventPlanManage::Release();
    GlobalDataCenter::release();
    SqlEventDatabase::release();

    if (!siteUp)
        return bench::fail(out, QStringLiteral("the simulated recorder did not log in"));
    if (stored != kAlarms || mediaRows != kAlarms)
        return bench::fail(out, QStringLiteral("%1 alarms and %2 media rows stored of %3").arg(stored).arg(mediaRows).arg(kAlarms));
    if (!inOrder)
        return bench::fail(out, QStringLiteral("the stored alarms are out of order"));
    if (pushPlays == 0)
        return bench::fail(out, QStringLiteral("the push window never played during the storm"));
    // The bare insert five times, each into a fresh file; its median stands beside
    // the writer's time in the one storm.
    std::vector<double> bareRounds;
    for (int round = 0; round < bench::kRounds; ++round) {
        const double ms = bareInsertMs(rows, schema, QStringLiteral("bare.db"));
        if (ms < 0)
            return bench::fail(out, QStringLiteral("the bare store could not be opened"));
        bareRounds.push_back(ms);
    }
    const double bareMs = bench::median(bareRounds);
    bench::print(out, "injected", injected.load());
    bench::print(out, "stored", stored);
    bench::print(out, "media_rows", mediaRows);
    bench::print(out, "lost", injected.load() - stored);
    bench::print(out, "in_order", inOrder ? 1 : 0);
    bench::print(out, "max_stall_ms", maxStallMs);
    bench::print(out, "max_store_delay_ms", maxStoreDelayNs / 1e6);
    bench::print(out, "store_ms", storeMs);
    bench::print(out, "bare_insert_ms", bareMs);
    // Posting a batch to the writer only, beside a whole bare insert: not a cost comparison.
    bench::print(out, "store_ratio", bareMs > 0 ? storeMs / bareMs : 0);
    // The writer thread's own time in the same batch writes, beside the same baseline.
    bench::print(out, "writer_store_ms", writerMs);
    bench::print(out, "writer_store_ratio", bareMs > 0 ? writerMs / bareMs : 0);
    // The push window in the storm: plans shown, channels played, open requests at the device.
    bench::print(out, "site_logged_in", siteUp ? 1 : 0);
    bench::print(out, "push_reopens", pushReopens);
    bench::print(out, "push_plays", pushPlays);
    bench::print(out, "push_open_requests", pushOpens);
    return 0;
}
TALVEX_BENCHMARK("eventcentre",
                 "1,000 alarms a second for ten seconds stored and shown by the event centre, beside bare SQLite "
                 "inserts of the same rows",
                 eventCentreStorm);
