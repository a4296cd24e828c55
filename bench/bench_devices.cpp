#include "Benchmark.h"
#include "SimulatedRecorder.h"
#include "StallMeter.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "db/PlanViewDatabase.h"
#include "db/PresetPointDatabase.h"
#include "db/SqlDeviceDatabase.h"
#include "db/SourceDatabase.h"
#include "emap/EMapGraphicsScene.h"
#include "emap/EMapGraphicsView.h"
#include "emap/EmapDeviceTree.h"
#include "event/DeviceChanTree.h"
#include "live/RealVideoWidget.h"
#include "resource/DeviceDeletion.h"
#include "resource/FirstLoginCompletion.h"
#include "resource/GroupManage.h"
#include "resource/ManageDeviceTable.h"
#include "tvwall/TvWallManage.h"
#include "widgets/GroupPosTree.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableWidget>
#include <QTimer>
#include <QtGlobal>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// The added-devices table and its stores with 1,000 simulated devices of 16
// channels that have never logged in: filling the table, the first login pass
// until every row is online with its channels stored, and deleting them all,
// each beside a bare baseline doing the same work in the same run. Every
// listener the client has follows along: the e-map's tree and view (with a
// camera of each device on a map), the wall store, the event and playback trees,
// the four monitors' live trees and the group page.
namespace bench::devices {

const int kDevices = bench::sized(1000, 40);
const int kChannels = 16;

QString address(int device)
{
    return QStringLiteral("10.1.%1.%2").arg(device / 250).arg(device % 250 + 1);
}

QByteArray site()
{
    QJsonArray devices;
    for (int d = 1; d <= 2 * kDevices; ++d)
        devices.append(QJsonObject{{"address", address(d)}, {"port", 8000}, {"user", "admin"},
                                   {"password", "907385"}, {"serial", QStringLiteral("SN-%1").arg(d)},
                                   {"channels", kChannels}, {"online", true}});
    return QJsonDocument(QJsonObject{{"seed", 7}, {"clock", QJsonObject{{"mode", "manual"}, {"start", 1700000000}}},
                                     {"devices", devices}})
        .toJson(QJsonDocument::Compact);
}

DEVICE device(int d)
{
    DEVICE record = bench::simulatedRecorder(d, QStringLiteral("Device %1").arg(d), address(d));
    record.myGroup = d;
    return record;
}

void login(CCommon *bridge, int id, int d)
{
    int style = 1, mode = 1, port = 8000, manufacturer = 1;
    bridge->loginDevice(QString::number(id), &style, &mode, &port, address(d), QStringLiteral("admin"),
                        QStringLiteral("907385"), &manufacturer, 0);
}

bool exec(sqlite3 *handle, const char *statement)
{
    return sqlite3_exec(handle, statement, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Runs one prepared statement with one integer for each device.
void runForEachDevice(sqlite3 *handle, const char *statement)
{
    sqlite3_stmt *prepared = nullptr;
    sqlite3_prepare_v2(handle, statement, -1, &prepared, nullptr);
    for (int d = 1; d <= kDevices; ++d) {
        sqlite3_bind_int(prepared, 1, d);
        sqlite3_step(prepared);
        sqlite3_reset(prepared);
    }
    sqlite3_finalize(prepared);
}

// A few idle turns, so that refills deferred to the next turn have run.
void settle()
{
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
}

static int deviceTable(QTextStream &out)
{
    initWidgetResources();
    for (auto create : {+[] { SourceDatabase s; s.connectSqlite(); s.createTable(); s.disconnectSqlite(); },
                        +[] { PlanViewDatabase s; s.connectSqlite(); s.createTable(); s.disconnectSqlite(); },
                        +[] { PresetPointDatabase s; s.connectSqlite(); s.createTable(); s.disconnectSqlite(); }})
        create();
    if (VellixSim_configure(site().constData()) != 0)
        return bench::fail(out, QStringLiteral("the simulated site was refused"));
    CCommon *bridge = CCommon::Instance();
    bridge->setTeardownPause([](int) {});
    QList<DeviceWrite> writes;
    for (int d = 1; d <= kDevices; ++d) {
        DeviceWrite write;
        write.device = device(d);
        GROUP group;
        group.groupId = d;
        group.name = write.device.name;
        write.newGroups.append(group);
        writes.append(write);
    }
    SourceDatabase source;
    source.connectSqlite();
    source.addDevicesWithChannels(writes);
    source.disconnectSqlite();
    for (const DeviceWrite &write : writes) {
        bridge->addGroup(write.newGroups.first());
        bridge->addDevice(write.device);
    }

    // The map the e-map view shows, with one camera of each device.
    SqlDeviceDatabase *maps = SqlDeviceDatabase::instance();
    maps->createTable();
    MapDBInfo map;
    qstrcpy(map.name, "Site");
    maps->addMap(map);
    maps->database().transaction();
    for (int d = 1; d <= kDevices; ++d) {
        MapDevDBInfo camera;
        qstrcpy(camera.name, QStringLiteral("Device %1-1").arg(d).toUtf8().constData());
        camera.devid = d;
        camera.chanid = 1;
        camera.mapid = map.id;
        camera.posx = d % 40 * 20;
        camera.posy = d / 40 * 20;
        maps->addMapDevice(camera);
    }
    maps->database().commit();

    // Every listener of the device model the client has, made as the client
    // makes its area pages: created up front and not shown, since the operator
    // is on the device page while the devices log in.
    EmapDeviceTree emapTree;
    EMapGraphicsView emapView;
    TvWallManage::Instance();
    DeviceChanTree eventTree;
    GroupPosTree playbackTree;
    playbackTree.initTree(false, 1);
    // The device trees of the four monitors' live areas, and the group page.
    std::vector<std::unique_ptr<RealVideoWidget>> livePanels;
    for (int monitor = 1; monitor <= 4; ++monitor) {
        livePanels.push_back(std::make_unique<RealVideoWidget>());
        livePanels.back()->setTreeType(monitor);
    }
    GroupManage groupPage;

    // ---- table fill, beside a plain fill of the same cells (the product paints
    // its row controls through a delegate, so the plain fill has no cell widgets)
    ManageDeviceTable table;
    table.setDeviceType(1);
    QTableWidget bare;
    bare.setColumnCount(9);
    auto bareFill = [&] {
        bare.setRowCount(0);
        bare.setRowCount(kDevices);
        for (int d = 1; d <= kDevices; ++d) {
            const int row = d - 1;
            auto *first = new QTableWidgetItem;
            first->setData(Qt::UserRole, d);
            first->setCheckState(Qt::Unchecked);
            bare.setItem(row, 0, first);
            const QString texts[8] = {address(d), QStringLiteral("Device %1").arg(d), QStringLiteral("encoder"),
                                      QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("8000"),
                                      QStringLiteral("Offline"), QString()};
            for (int column = 1; column < 9; ++column) {
                auto *item = new QTableWidgetItem(texts[column - 1]);
                item->setToolTip(texts[column - 1]);
                item->setTextAlignment(Qt::AlignCenter);
                bare.setItem(row, column, item);
            }
        }
    };
    const bench::Pair fill = bench::alternate(
        bench::kRounds,
        [&] {
            const double ms = bench::timeMs([&] { table.refill(); });
            // The event loop runs between refills, as it does in the client.
            QCoreApplication::processEvents();
            return ms;
        },
        [&] {
            const double ms = bench::timeMs(bareFill);
            QCoreApplication::processEvents();
            return ms;
        });
    if (table.rowCount() != kDevices || bare.rowCount() != kDevices)
        return bench::fail(out, QStringLiteral("the table lists %1 devices").arg(table.rowCount()));
    bench::print(out, "table_fill_ms", fill.measured);
    bench::print(out, "bare_table_ms", fill.bare);
    bench::print(out, "table_ratio", fill.ratio());

    // ---- first login burst, through the client's notice timer with the event
    // loop running, so every listener's refill falls inside the measured stretch
    FirstLoginCompletion completion;
    auto online = [&] {
        for (int row = 0; row < table.rowCount(); ++row) {
            if (table.item(row, 7)->text() != QLatin1String("Online"))
                return false;
        }
        return true;
    };
    bridge->startNoticeTimer(20);
    bench::StallMeter stalls;
    stalls.start();
    bool burstDone = false;
    const double burstMs = bench::timeMs([&] {
        for (int d = 1; d <= kDevices; ++d)
            login(bridge, d, d);
        burstDone = bench::spinUntil([&] { return online() && bridge->getMaxChannelId() == kDevices * kChannels; }, 300000);
        settle();
    });
    const double maxStall = stalls.stop();
    if (!burstDone || bridge->getMaxChannelId() != kDevices * kChannels)
        return bench::fail(out, QStringLiteral("the first logins stored %1 channels").arg(bridge->getMaxChannelId()));

    // The same logins (under other ids) into a receiver that writes the same rows with bare SQLite.
    sqlite3 *handle = nullptr;
    sqlite3_open("Bare.db", &handle);
    exec(handle, "CREATE TABLE DeviceTable (deviceId INTEGER, vedioInNum INTEGER, seqNum TEXT)");
    exec(handle, "CREATE TABLE ChannelTable (channelId INTEGER, waynum INTEGER, name TEXT, myDevice INTEGER, myGroup INTEGER)");
    exec(handle, "CREATE TABLE ChanBindGroupTable (channelId INTEGER, myGroup INTEGER, name TEXT, myDevice INTEGER)");
    exec(handle, "CREATE TABLE GroupTable (groupId INTEGER, name TEXT)");
    // The indexes the client's store has.
    exec(handle, "CREATE INDEX d ON DeviceTable (deviceId)");
    exec(handle, "CREATE INDEX c ON ChannelTable (myDevice)");
    exec(handle, "CREATE INDEX b ON ChanBindGroupTable (myDevice)");
    exec(handle, "CREATE INDEX bg ON ChanBindGroupTable (myGroup, channelId)");
    exec(handle, "CREATE INDEX g ON GroupTable (groupId)");
    exec(handle, "BEGIN");
    for (int d = 1; d <= kDevices; ++d)
        exec(handle, QStringLiteral("INSERT INTO GroupTable VALUES (%1, 'Device %1')").arg(d).toUtf8());
    exec(handle, "COMMIT");
    QTableWidget bareTable(kDevices, 9);
    for (int row = 0; row < kDevices; ++row)
        bareTable.setItem(row, 7, new QTableWidgetItem);
    int bareDone = 0;
    sqlite3_stmt *channelInsert = nullptr;
    sqlite3_stmt *bindInsert = nullptr;
    sqlite3_prepare_v2(handle, "INSERT INTO ChannelTable VALUES (?, ?, ?, ?, ?)", -1, &channelInsert, nullptr);
    sqlite3_prepare_v2(handle, "INSERT INTO ChanBindGroupTable VALUES (?, ?, ?, ?)", -1, &bindInsert, nullptr);
    // One transaction per pump step: opened by the step's first reply, committed
    // when the step has handed over all of its replies.
    sqlite3_stmt *deviceInsert = nullptr;
    sqlite3_prepare_v2(handle, "INSERT INTO DeviceTable VALUES (?, ?, 'SN')", -1, &deviceInsert, nullptr);
    bool inStep = false;
    auto receiver = QObject::connect(bridge, &CCommon::signalDeviceNotice, [&](void *p) {
        auto *notice = static_cast<DEVICENOTICE *>(p);
        const int id = notice->deviceId.toInt();
        if (notice->type != 401 || notice->result != 1 || id <= kDevices)
            return;
        const int d = id - kDevices;
        if (!inStep) {
            inStep = true;
            exec(handle, "BEGIN");
            QTimer::singleShot(0, [&] {
                exec(handle, "COMMIT");
                inStep = false;
            });
        }
        sqlite3_bind_int(deviceInsert, 1, d);
        sqlite3_bind_int(deviceInsert, 2, notice->channel);
        sqlite3_step(deviceInsert);
        sqlite3_reset(deviceInsert);
        for (int c = 1; c <= notice->channel; ++c) {
            const QByteArray name = QStringLiteral("Device %1-%2").arg(d).arg(c).toUtf8();
            sqlite3_bind_int(channelInsert, 1, (d - 1) * kChannels + c);
            sqlite3_bind_int(channelInsert, 2, c);
            sqlite3_bind_text(channelInsert, 3, name.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(channelInsert, 4, d);
            sqlite3_bind_int(channelInsert, 5, d);
            sqlite3_step(channelInsert);
            sqlite3_reset(channelInsert);
            sqlite3_bind_int(bindInsert, 1, (d - 1) * kChannels + c);
            sqlite3_bind_int(bindInsert, 2, d);
            sqlite3_bind_text(bindInsert, 3, name.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(bindInsert, 4, d);
            sqlite3_step(bindInsert);
            sqlite3_reset(bindInsert);
        }
        bareTable.item(d - 1, 7)->setText(QStringLiteral("Online"));
        ++bareDone;
    });
    bench::StallMeter bareStalls;
    bareStalls.start();
    bool bareBurstDone = false;
    const double bareBurstMs = bench::timeMs([&] {
        for (int d = 1; d <= kDevices; ++d)
            login(bridge, kDevices + d, kDevices + d);
        bareBurstDone = bench::spinUntil([&] { return bareDone >= kDevices && !inStep; }, 300000);
        settle();
    });
    const double bareMaxStall = bareStalls.stop();
    QObject::disconnect(receiver);
    sqlite3_finalize(deviceInsert);
    sqlite3_finalize(channelInsert);
    sqlite3_finalize(bindInsert);
    if (!bareBurstDone)
        return bench::fail(out, QStringLiteral("the baseline saw %1 of %2 logins").arg(bareDone).arg(kDevices));
    bench::print(out, "login_burst_ms", burstMs);
    bench::print(out, "bare_burst_ms", bareBurstMs);
    bench::print(out, "max_stall_ms", maxStall);
    bench::print(out, "bare_max_stall_ms", bareMaxStall);

    // ---- delete all, until every listener has followed
    stalls.start();
    const double deleteMs = bench::timeMs([&] {
        table.selectAllItemSlot(Qt::Checked, 0);
        DeviceDeletion::deleteDevices(table.selectedIds());
        table.refill();
        settle();
    });
    const double deleteStall = stalls.stop();
    if (table.rowCount() != 0 || bridge->getMaxDeviceId() != 0)
        return bench::fail(out, QStringLiteral("%1 devices left after deleting").arg(table.rowCount()));
    // The same statements, prepared once each, one transaction per file, and
    // the plain table emptied.
    const double bareDeleteMs = bench::timeMs([&] {
        exec(handle, "BEGIN");
        runForEachDevice(handle, "DELETE FROM DeviceTable WHERE deviceId=?");
        runForEachDevice(handle, "DELETE FROM ChannelTable WHERE myDevice=?");
        runForEachDevice(handle, "DELETE FROM ChanBindGroupTable WHERE myDevice=?");
        runForEachDevice(handle, "DELETE FROM GroupTable WHERE groupId=?");
        runForEachDevice(handle, "DELETE FROM ChanBindGroupTable WHERE myGroup=?");
        exec(handle, "COMMIT");
        struct FileDeletes
        {
            const char *file;
            std::vector<const char *> statements;
        };
        const FileDeletes others[] = {
            {"PlanView.db", {"DELETE FROM ChannelBindTable WHERE deviceId=?"}},
            {"PresetPoint.db",
             {"DELETE FROM PresetPointTable WHERE myDevice=?", "DELETE FROM PresetPointBindTable WHERE myDevice=?",
              "DELETE FROM CruisePathTable WHERE myDevice=?"}},
            {"Source.db", {"DELETE FROM table_emap_device WHERE devid=?"}},
            {"tvwall.db", {"DELETE FROM decoding WHERE deviceid=?"}}};
        for (const FileDeletes &other : others) {
            sqlite3 *file = nullptr;
            sqlite3_open(other.file, &file);
            exec(file, "BEGIN");
            for (const char *statement : other.statements)
                runForEachDevice(file, statement);
            exec(file, "COMMIT");
            sqlite3_close(file);
        }
        bareTable.setRowCount(0);
        settle();
    });
    sqlite3_close(handle);
    if (!emapView.mapScene()->cameras().isEmpty())
        return bench::fail(out, QStringLiteral("the map kept %1 cameras").arg(emapView.mapScene()->cameras().size()));
    bench::print(out, "delete_all_ms", deleteMs);
    bench::print(out, "bare_delete_ms", bareDeleteMs);
    bench::print(out, "delete_max_stall_ms", deleteStall);
    TvWallManage::release();
    CCommon::destroyInstance();
    return 0;
}

TALVEX_BENCHMARK("devices", "the added-devices table and its stores with 1,000 devices of 16 channels: fill, first "
                            "logins, delete all, against bare Qt and SQLite",
                 deviceTable);

} // namespace bench::devices
