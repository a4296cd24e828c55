#include "Benchmark.h"

#include "core/CCommon.h"
#include "core/TreeItemKey.h"
#include "db/SourceDatabase.h"
#include "resource/ChannelTableManageWidget.h"
#include "resource/GroupManage.h"
#include "resource/GroupManageTable.h"
#include "resource/GroupManageTree.h"
#include "resource/GroupSetWidget.h"
#include "resource/GroupView.h"
#include "resource/ResourceInGroup.h"
#include "widgets/WidgetSetup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

// The group page and the group dialog on the trees benchmark's site (1,000
// devices of 16 channels in 1,000 groups), each beside bare Qt widgets (and
// bare SQLite) doing the same work in the same run.
namespace {

const int kDevices = 1000;
const int kChannels = 16;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void buildSite()
{
    CCommon *bridge = CCommon::Instance();
    for (int d = 1; d <= kDevices; ++d) {
        GROUP group;
        group.groupId = d;
        group.name = QStringLiteral("Group %1").arg(d);
        bridge->addGroup(group);
        DEVICE device;
        device.deviceId = d;
        device.name = QStringLiteral("Device %1").arg(d);
        device.myGroup = d;
        device.style = QStringLiteral("1");
        bridge->addDevice(device);
        for (int c = 1; c <= kChannels; ++c) {
            CHANNEL channel;
            channel.channelId = (d - 1) * kChannels + c;
            channel.chanBindId = channel.channelId;
            channel.waynum = c;
            channel.myDevice = d;
            channel.myGroup = d;
            channel.name = QStringLiteral("Device %1 channel %2").arg(d).arg(c);
            bridge->addChannel(channel);
            bridge->addChanBindGroup(channel);
        }
    }
}

} // namespace

static int groupPages(QTextStream &out)
{
    initWidgetResources();
    SourceDatabase store;
    store.connectSqlite();
    store.createTable();
    store.disconnectSqlite();
    buildSite();
    CCommon *bridge = CCommon::Instance();
    bridge->setTeardownPause([](int) {});

    // ---- the page after one device change
    GroupManage page;
    page.show();
    GroupManageTree *tree = page.groupView()->tree();
    GroupManageTable *table = page.resources()->table();
    std::vector<double> refills, bares;
    for (int round = 0; round < 5; ++round) {
        refills.push_back(bench::timeMs([&] {
            emit bridge->deviceTableChanged();
            QCoreApplication::processEvents();
        }));
        QTreeWidget bareTree;
        QTableWidget bareTable(0, 3);
        bares.push_back(bench::timeMs([&] {
            QList<QTreeWidgetItem *> items;
            const QIcon icon(QStringLiteral(":/deviceTree/group"));
            for (int d = 1; d <= kDevices; ++d) {
                auto *item = new QTreeWidgetItem;
                item->setText(0, QStringLiteral("Group %1").arg(d));
                item->setToolTip(0, item->text(0));
                item->setIcon(0, icon);
                item->setData(0, TreeItemKey::Role, TreeItemKey::group(0, d));
                items.append(item);
            }
            bareTree.addTopLevelItems(items);
            for (int c = 1; c <= kChannels; ++c) {
                bareTable.insertRow(c - 1);
                bareTable.setItem(c - 1, 0, new QTableWidgetItem(QString::number(c)));
                bareTable.setItem(c - 1, 1, new QTableWidgetItem(QStringLiteral("Device 1")));
                bareTable.setItem(c - 1, 2, new QTableWidgetItem(QStringLiteral("Device 1 channel %1").arg(c)));
            }
        }));
    }
    if (tree->topLevelItemCount() != kDevices || table->rowCount() != kChannels) {
        out << "error=the page shows " << tree->topLevelItemCount() << " groups and " << table->rowCount()
            << " channels\n";
        return 1;
    }
    bench::print(out, "page_refill_ms", median(refills));
    bench::print(out, "bare_page_ms", median(bares));

    // ---- a burst of device changes with the page open
    double maxStall = 0;
    QElapsedTimer burst;
    burst.start();
    for (int change = 0; change < kDevices; ++change) {
        emit bridge->signalChangedDevice(change + 1);
        emit bridge->deviceTableChanged();
        if (change % 10 == 9)
            maxStall = std::max(maxStall, bench::timeMs([] { QCoreApplication::processEvents(); }));
    }
    maxStall = std::max(maxStall, bench::timeMs([] { QCoreApplication::processEvents(); }));
    bench::print(out, "burst_max_stall_ms", maxStall);

    // ---- the dialog: 125 devices dropped one by one, then OK
    GroupSetWidget *dialog = page.groupView()->groupDialog();
    const double dialogMs = bench::timeMs([&] {
        page.groupView()->addGroup();
        dialog->nameEdit()->setText(QStringLiteral("Benchmark"));
        for (int d = 1; d <= 125; ++d) {
            QMimeData dragged;
            dragged.setData(QStringLiteral("Drag-text"), TreeItemKey::device(d, d).toUtf8());
            dialog->channelTable()->dropData(&dragged);
        }
        dialog->okSlot();
    });
    GROUP made;
    QList<CHANNEL> bound;
    if (!bridge->getGroupByName(&made, QStringLiteral("Benchmark"))
        || (bridge->getChannelsOfGroup(bound, made.groupId), bound.size() != 125 * kChannels)) {
        out << "error=the dialog stored " << bound.size() << " channels\n";
        return 1;
    }
    sqlite3 *handle = nullptr;
    sqlite3_open("Bare.db", &handle);
    sqlite3_exec(handle, "CREATE TABLE GroupTable (groupId INTEGER, name TEXT, myGroup INTEGER)", nullptr, nullptr,
                 nullptr);
    sqlite3_exec(handle, "CREATE TABLE ChanBindGroupTable (chanBindId INTEGER, channelId INTEGER, myGroup INTEGER,"
                         " waynum INTEGER, name TEXT, myDevice INTEGER, style TEXT)",
                 nullptr, nullptr, nullptr);
    const double bareDialogMs = bench::timeMs([&] {
        QTreeWidget bareTree;
        QList<QTreeWidgetItem *> devices;
        for (int d = 1; d <= kDevices; ++d) {
            auto *device = new QTreeWidgetItem;
            device->setText(0, QStringLiteral("Device %1").arg(d));
            device->setData(0, TreeItemKey::Role, TreeItemKey::device(d, d));
            for (int c = 1; c <= kChannels; ++c) {
                auto *channel = new QTreeWidgetItem(device);
                channel->setText(0, QStringLiteral("Device %1 channel %2").arg(d).arg(c));
                channel->setData(0, TreeItemKey::Role, TreeItemKey::channel(d, (d - 1) * kChannels + c));
            }
            devices.append(device);
        }
        bareTree.addTopLevelItems(devices);
        QTableWidget bareTable(0, 3);
        for (int row = 0; row < 125 * kChannels; ++row) {
            bareTable.insertRow(row);
            const QString name = QStringLiteral("Device %1 channel %2").arg(row / kChannels + 1).arg(row % kChannels + 1);
            bareTable.setItem(row, 0, new QTableWidgetItem(name + QStringLiteral("/channel")));
            bareTable.setItem(row, 1, new QTableWidgetItem(name));
            bareTable.setItem(row, 2, new QTableWidgetItem);
            bareTable.setCellWidget(row, 2, new QPushButton);
        }
        sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(handle, "INSERT INTO GroupTable VALUES (2000, 'Benchmark', 0)", nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(handle, "INSERT INTO ChanBindGroupTable VALUES (?, ?, 2000, ?, ?, ?, '1')", -1, &insert,
                           nullptr);
        for (int row = 0; row < 125 * kChannels; ++row) {
            const QByteArray name = QStringLiteral("channel %1").arg(row).toUtf8();
            sqlite3_bind_int(insert, 1, 20000 + row);
            sqlite3_bind_int(insert, 2, row + 1);
            sqlite3_bind_int(insert, 3, row % kChannels + 1);
            sqlite3_bind_text(insert, 4, name.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 5, row / kChannels + 1);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    });
    sqlite3_close(handle);
    bench::print(out, "dialog_ms", dialogMs);
    bench::print(out, "bare_dialog_ms", bareDialogMs);
    CCommon::destroyInstance();
    return 0;
}

TALVEX_BENCHMARK("groups", "the group page and the group dialog on 1,000 devices of 16 channels in 1,000 groups, "
                           "against bare Qt widgets and SQLite",
                 groupPages);
