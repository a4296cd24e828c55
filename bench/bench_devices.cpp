#include "Benchmark.h"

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
#include "resource/DeviceDeletion.h"
#include "resource/FirstLoginCompletion.h"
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
#include <QtGlobal>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

// The added-devices table and its stores with 1,000 simulated devices of 16
// channels that have never logged in: filling the table, the first login pass
// until every row is online with its channels stored, and deleting them all,
// each beside a bare baseline doing the same work in the same run. Every
// listener the client has follows along: the e-map's tree and view (with a
// camera of each device on a map), the wall store, the event and playback trees.
namespace {

const int kDevices = 1000;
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
    DEVICE record;
    record.deviceId = d;
    record.name = QStringLiteral("Device %1").arg(d);
    record.ip = address(d);
    record.port = 8000;
    record.user = QStringLiteral("admin");
    record.passwd = QStringLiteral("907385");
    record.addingMode = QStringLiteral("1");
    record.style = QStringLiteral("1");
    record.manufactory = 1;
    record.myGroup = d;
    return record;
}

void login(CCommon *bridge, int id, int d)
{
    int style = 1, mode = 1, port = 8000, manufacturer = 1;
    bridge->loginDevice(QString::number(id), &style, &mode, &port, address(d), QStringLiteral("admin"),
                        QStringLiteral("907385"), &manufacturer, 0);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool exec(sqlite3 *handle, const char *statement)
{
    return sqlite3_exec(handle, statement, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

static int deviceTable(QTextStream &out)
{
    initWidgetResources();
    for (auto create : {+[] { SourceDatabase s; s.connectSqlite(); s.createTable(); s.disconnectSqlite(); },
                        +[] { PlanViewDatabase s; s.connectSqlite(); s.createTable(); s.disconnectSqlite(); },
                        +[] { PresetPointDatabase s; s.connectSqlite(); s.createTable(); s.disconnectSqlite(); }})
        create();
    if (VellixSim_configure(site().constData()) != 0) {
        out << "error=the simulated site was refused\n";
        return 1;
    }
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

    // Every listener of the device model the client has.
    EmapDeviceTree emapTree;
    EMapGraphicsView emapView;
    TvWallManage::Instance();
    DeviceChanTree eventTree;
    GroupPosTree playbackTree;
    playbackTree.initTree(false, 1);

    // ---- table fill
    ManageDeviceTable table;
    table.setDeviceType(1);
    std::vector<double> fills, bares;
    for (int round = 0; round < 5; ++round) {
        fills.push_back(bench::timeMs([&] { table.refill(); }));
        // The event loop runs between refills, as it does in the client.
        QCoreApplication::processEvents();
        QTableWidget bare;
        bare.setColumnCount(9);
        bares.push_back(bench::timeMs([&] {
            for (int d = 1; d <= kDevices; ++d) {
                const int row = bare.rowCount();
                bare.insertRow(row);
                auto *first = new QTableWidgetItem;
                first->setData(Qt::UserRole, d);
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
                bare.setCellWidget(row, 0, new QWidget);
                bare.setCellWidget(row, 8, new QWidget);
            }
        }));
        QCoreApplication::processEvents();
    }
    if (table.rowCount() != kDevices) {
        out << "error=the table lists " << table.rowCount() << " devices\n";
        return 1;
    }
    bench::print(out, "table_fill_ms", median(fills));
    bench::print(out, "bare_table_ms", median(bares));

    // ---- first login burst, through the pump as the client runs it
    FirstLoginCompletion completion;
    auto online = [&] {
        for (int row = 0; row < table.rowCount(); ++row) {
            if (table.item(row, 7)->text() != QLatin1String("Online"))
                return false;
        }
        return true;
    };
    double maxStall = 0;
    const double burstMs = bench::timeMs([&] {
        for (int d = 1; d <= kDevices; ++d)
            login(bridge, d, d);
        for (int guard = 0; guard < 100000 && !(online() && bridge->getMaxChannelId() == kDevices * kChannels);
             ++guard) {
            VellixSim_waitIdle(5000);
            maxStall = std::max(maxStall, bench::timeMs([&] { bridge->pumpNotices(); }));
        }
    });
    if (bridge->getMaxChannelId() != kDevices * kChannels) {
        out << "error=the first logins stored " << bridge->getMaxChannelId() << " channels\n";
        return 1;
    }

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
    auto receiver = QObject::connect(bridge, &CCommon::signalDeviceNotice, [&](void *p) {
        auto *notice = static_cast<DEVICENOTICE *>(p);
        const int id = notice->deviceId.toInt();
        if (notice->type != 401 || notice->result != 1 || id <= kDevices)
            return;
        const int d = id - kDevices;
        exec(handle, "BEGIN");
        exec(handle, QStringLiteral("INSERT INTO DeviceTable VALUES (%1, %2, 'SN')").arg(d).arg(notice->channel).toUtf8());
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
        exec(handle, "COMMIT");
        bareTable.item(d - 1, 7)->setText(QStringLiteral("Online"));
        ++bareDone;
    });
    const double bareBurstMs = bench::timeMs([&] {
        for (int d = 1; d <= kDevices; ++d)
            login(bridge, kDevices + d, kDevices + d);
        for (int guard = 0; guard < 100000 && bareDone < kDevices; ++guard) {
            VellixSim_waitIdle(5000);
            bridge->pumpNotices();
        }
    });
    QObject::disconnect(receiver);
    sqlite3_finalize(channelInsert);
    sqlite3_finalize(bindInsert);
    bench::print(out, "login_burst_ms", burstMs);
    bench::print(out, "bare_burst_ms", bareBurstMs);
    bench::print(out, "max_stall_ms", maxStall);

    // ---- delete all
    const double deleteMs = bench::timeMs([&] {
        table.selectAllItemSlot(Qt::Checked, 0);
        DeviceDeletion::deleteDevices(table.selectedIds());
        table.refill();
    });
    if (table.rowCount() != 0 || bridge->getMaxDeviceId() != 0) {
        out << "error=" << table.rowCount() << " devices left after deleting\n";
        return 1;
    }
    // The same rows deleted with bare SQLite, one transaction per file.
    const double bareDeleteMs = bench::timeMs([&] {
        exec(handle, "BEGIN");
        for (int d = 1; d <= kDevices; ++d) {
            exec(handle, QStringLiteral("DELETE FROM DeviceTable WHERE deviceId=%1").arg(d).toUtf8());
            exec(handle, QStringLiteral("DELETE FROM ChannelTable WHERE myDevice=%1").arg(d).toUtf8());
            exec(handle, QStringLiteral("DELETE FROM ChanBindGroupTable WHERE myDevice=%1").arg(d).toUtf8());
            exec(handle, QStringLiteral("DELETE FROM GroupTable WHERE groupId=%1").arg(d).toUtf8());
            exec(handle, QStringLiteral("DELETE FROM ChanBindGroupTable WHERE myGroup=%1").arg(d).toUtf8());
        }
        exec(handle, "COMMIT");
        struct FileDeletes
        {
            const char *file;
            QStringList statements;
        };
        const FileDeletes others[2] = {
            {"PlanView.db", {QStringLiteral("DELETE FROM ChannelBindTable WHERE deviceId=%1")}},
            {"PresetPoint.db",
             {QStringLiteral("DELETE FROM PresetPointTable WHERE myDevice=%1"),
              QStringLiteral("DELETE FROM PresetPointBindTable WHERE myDevice=%1"),
              QStringLiteral("DELETE FROM CruisePathTable WHERE myDevice=%1")}}};
        for (const FileDeletes &other : others) {
            sqlite3 *file = nullptr;
            sqlite3_open(other.file, &file);
            exec(file, "BEGIN");
            for (int d = 1; d <= kDevices; ++d) {
                for (const QString &statement : other.statements)
                    exec(file, statement.arg(d).toUtf8());
            }
            exec(file, "COMMIT");
            sqlite3_close(file);
        }
    });
    sqlite3_close(handle);
    bench::print(out, "delete_all_ms", deleteMs);
    bench::print(out, "bare_delete_ms", bareDeleteMs);
    if (!emapView.mapScene()->cameras().isEmpty()) {
        out << "error=the map kept " << emapView.mapScene()->cameras().size() << " cameras\n";
        return 1;
    }
    TvWallManage::release();
    CCommon::destroyInstance();
    return 0;
}

TALVEX_BENCHMARK("devices", "the added-devices table and its stores with 1,000 devices of 16 channels: fill, first "
                            "logins, delete all, against bare Qt and SQLite",
                 deviceTable);
