/*
 * Times three pieces of work on a site of many groups: refilling the group page after a device
 * change, the longest stall during a burst of changes, and making a group of 125 devices in the
 * dialog. The first and third alternate with a baseline of bare Qt widgets, plus SQLite for the
 * dialog. buildSite fills the shared CCommon object, whose signals then drive the page, so the
 * site must exist before the page is created. Each phase also checks that the work was really
 * done, and a failed check ends the run before that phase's figures are printed.
 */
#include "Benchmark.h"
#include "StallMeter.h"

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
#include <QTimer>
#include <QTreeWidget>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

// The group page and the group dialog on the trees benchmark's site (1,000
// devices of 16 channels in 1,000 groups), each beside bare Qt widgets (and
// bare SQLite) doing the same work in the same run.
namespace bench::groups {

// Neither size may fall below 125, because the dialog phase drops devices 1 to 125 whatever the
// site's size.
const int kDevices = bench::sized(1000, 150);
const int kChannels = 16;

// Each device goes into the group of the same number, so group 1 holds exactly device 1's 16
// channels, which the page check and the bare table both count on.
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
            // Ids run on without gaps across devices: device 3, channel 2 is 2 * 16 + 2 = 34. The
            // bind id is the same number, as each channel is bound to one group here.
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

static int groupPages(QTextStream &out)
{
    initWidgetResources();
    SourceDatabase store;
    store.connectSqlite();
    store.createTable();
    store.disconnectSqlite();
    buildSite();
    CCommon *bridge = CCommon::Instance();
    // The pause hook gets a function that returns at once, so no waiting is added through it.
    bridge->setTeardownPause([](int) {});

    // ---- the page after one device change
    GroupManage page;
    page.show();
    GroupManageTree *tree = page.groupView()->tree();
    GroupManageTable *table = page.resources()->table();
    // Every timed round must really run the refill, which ends by selecting the
    // first group again.
    int refillsRun = 0;
    QObject::connect(tree, &GroupManageTree::selectGroupItem, tree, [&refillsRun](int) { ++refillsRun; });
    int roundsWithoutRefill = 0;
    QTreeWidget bareTree;
    QTableWidget bareTable(0, 3);
    bareTree.show();
    bareTable.show();
    // Bare Qt: the same 1,000 top-level groups in place of the last ones, the
    // first group's 16 channels in the table, and the same painting after it.
    auto bareRefill = [&] {
        // clear() deletes the items of the last round, so that cost is part of the figure. The new
        // items are gathered in a list and added in one call, not one by one.
        bareTree.clear();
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
        bareTree.setCurrentItem(items.first());
        // Going through 0 rows drops the old cells first, so each round fills an empty table as
        // the first one did.
        bareTable.setRowCount(0);
        bareTable.setRowCount(kChannels);
        for (int c = 1; c <= kChannels; ++c) {
            bareTable.setItem(c - 1, 0, new QTableWidgetItem(QString::number(c)));
            bareTable.setItem(c - 1, 1, new QTableWidgetItem(QStringLiteral("Device 1")));
            bareTable.setItem(c - 1, 2, new QTableWidgetItem(QStringLiteral("Device 1 channel %1").arg(c)));
        }
        QCoreApplication::processEvents();
    };
    // One untimed run, so the first timed round already has a full tree to clear and does not pay
    // for loading the icon.
    bareRefill();
    const bench::Pair page_ = bench::alternate(
        bench::kRounds,
        [&] {
            const int runsBefore = refillsRun;
            const double ms = bench::timeMs([&] {
                emit bridge->deviceTableChanged();
                // The refill waits for the next turn of the event loop: the round
                // ends when it has run.
                for (int turn = 0; turn < 100 && refillsRun == runsBefore; ++turn)
                    QCoreApplication::processEvents();
                // One more turn lets the paints requested by the refill happen inside the timed
                // part, as the bare side does at its end.
                QCoreApplication::processEvents();
            });
            // The round can only hand back a time, so a missing refill is counted here and
            // reported once all rounds are over.
            if (refillsRun == runsBefore)
                ++roundsWithoutRefill;
            return ms;
        },
        [&] { return bench::timeMs(bareRefill); });
    if (roundsWithoutRefill > 0)
        return bench::fail(out, QStringLiteral("%1 timed rounds ran no refill").arg(roundsWithoutRefill));
    // The first group is selected after a refill, so the table should show that group's 16
    // channels and the tree one row for each device's group.
    if (tree->topLevelItemCount() != kDevices || table->rowCount() != kChannels)
        return bench::fail(out, QStringLiteral("the page shows %1 groups and %2 channels")
                                    .arg(tree->topLevelItemCount())
                                    .arg(table->rowCount()));
    bench::print(out, "page_refill_ms", page_.measured);
    bench::print(out, "bare_page_ms", page_.bare);
    bench::print(out, "page_ratio", page_.ratio());

    // ---- a burst of device changes with the page open: ten changes in each
    // turn of the event loop, the stall counting the changes' own listeners too
    int changes = 0;
    QTimer changer;
    // A zero interval fires once the pending events are handled, so each batch of ten gets its own
    // turn: 1,000 devices take 100 batches.
    changer.setInterval(0);
    QObject::connect(&changer, &QTimer::timeout, [&] {
        for (int i = 0; i < 10 && changes < kDevices; ++i) {
            // Raised before the signals go out, so the device ids sent are 1 to kDevices, and the
            // count ends exactly at kDevices.
            ++changes;
            emit bridge->signalChangedDevice(changes);
            emit bridge->deviceTableChanged();
        }
        if (changes >= kDevices)
            changer.stop();
    });
    bench::StallMeter stalls;
    stalls.start();
    changer.start();
    const bool burstDone = bench::spinUntil([&] { return changes >= kDevices; });
    // The refill is put off to a later turn, so the work caused by the last batch is still to come
    // here. These turns let it run before the meter stops.
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    const double maxStall = stalls.stop();
    if (!burstDone)
        return bench::fail(out, QStringLiteral("the burst made %1 of %2 changes").arg(changes).arg(kDevices));
    bench::print(out, "burst_max_stall_ms", maxStall);

    // ---- the dialog: 125 devices dropped one by one, then OK; the event loop
    // turns after every drop, as it does between a user's drags.
    GroupSetWidget *dialog = page.groupView()->groupDialog();
    ChannelTableManageWidget *channels = dialog->channelTable();
    // Counts the rows that have a widget in column 2; rows that never got a button have none
    // there.
    auto buttonsOf = [](QTableWidget *table) {
        int buttons = 0;
        for (int row = 0; row < table->rowCount(); ++row)
            buttons += table->cellWidget(row, 2) ? 1 : 0;
        return buttons;
    };
    int round = 0;
    int productButtons = 0;
    QString stored;
    auto productDialog = [&] {
        ++round;
        // A new name each round, so the lookup after the clock stops finds the group just made and
        // not one from an earlier round.
        const QString name = QStringLiteral("Benchmark %1").arg(round);
        const double ms = bench::timeMs([&] {
            page.groupView()->addGroup();
            dialog->nameEdit()->setText(name);
            for (int d = 1; d <= 125; ++d) {
                QMimeData dragged;
                dragged.setData(QStringLiteral("Drag-text"), TreeItemKey::device(d, d).toUtf8());
                channels->dropData(&dragged);
                QCoreApplication::processEvents();
            }
            // Taken before OK, so it describes the table as the drops left it.
            productButtons = buttonsOf(channels);
            dialog->okSlot();
            QCoreApplication::processEvents();
        });
        GROUP made;
        QList<CHANNEL> bound;
        if (bridge->getGroupByName(&made, name))
            bridge->getChannelsOfGroup(bound, made.groupId);
        // 125 devices of 16 channels make 2,000. A group that was not found leaves the list empty
        // and fails here too. The message is kept until all rounds are done, as the round itself
        // must return a time.
        if (bound.size() != 125 * kChannels)
            stored = QStringLiteral("the dialog stored %1 channels for %2").arg(bound.size()).arg(name);
        return ms;
    };

    sqlite3 *handle = nullptr;
    sqlite3_open("Bare.db", &handle);
    sqlite3_exec(handle, "CREATE TABLE GroupTable (groupId INTEGER, name TEXT, myGroup INTEGER)", nullptr, nullptr,
                 nullptr);
    sqlite3_exec(handle, "CREATE TABLE ChanBindGroupTable (chanBindId INTEGER, channelId INTEGER, myGroup INTEGER,"
                         " waynum INTEGER, name TEXT, myDevice INTEGER, style TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    // Prepared once and reused for every row and round, so the bare figure holds no repeated
    // parsing of the SQL.
    sqlite3_prepare_v2(handle, "INSERT INTO ChanBindGroupTable VALUES (?, ?, ?, ?, ?, ?, '1')", -1, &insert, nullptr);
    int bareRound = 0;
    int bareButtons = 0;
    // Bare Qt and SQLite: the device tree, the dropped rows with a button only
    // for the rows in view of a table of the dialog's size, then the rows stored.
    auto bareDialog = [&] {
        ++bareRound;
        return bench::timeMs([&] {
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
            bareTree.show();
            QTableWidget bareTable(0, 3);
            // Gives both tables the same size, so that about as many rows are in view and the
            // button counts can be compared.
            bareTable.resize(channels->size());
            bareTable.show();
            for (int d = 1; d <= 125; ++d) {
                const int first = bareTable.rowCount();
                bareTable.setRowCount(first + kChannels);
                for (int row = first; row < first + kChannels; ++row) {
                    // The channel number comes from the offset within this device's block: for the
                    // second device first is 16, so row 17 is channel 2.
                    const QString name = QStringLiteral("Device %1 channel %2").arg(d).arg(row - first + 1);
                    bareTable.setItem(row, 0, new QTableWidgetItem(name + QStringLiteral("/channel")));
                    bareTable.setItem(row, 1, new QTableWidgetItem(name));
                    bareTable.setItem(row, 2, new QTableWidgetItem);
                }
                const int top = std::max(0, bareTable.rowAt(0));
                int bottom = bareTable.rowAt(bareTable.viewport()->height() - 1);
                // rowAt gives -1 below the last row, which happens while the rows do not yet fill
                // the viewport; every row down to the last is then in view.
                if (bottom < 0)
                    bottom = bareTable.rowCount() - 1;
                for (int row = top; row <= bottom; ++row) {
                    // Rows in view after an earlier drop may have their button already, and it is
                    // kept rather than replaced.
                    if (!bareTable.cellWidget(row, 2))
                        bareTable.setCellWidget(row, 2, new QPushButton);
                }
                QCoreApplication::processEvents();
            }
            bareButtons = buttonsOf(&bareTable);
            const int groupId = 2000 + bareRound;
            // All rows go into one transaction. Outside one, SQLite would commit each of the 2,000
            // inserts separately, and those commits would dominate the time.
            sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_exec(handle,
                         QStringLiteral("INSERT INTO GroupTable VALUES (%1, 'Benchmark %2', 0)")
                             .arg(groupId)
                             .arg(bareRound)
                             .toUtf8()
                             .constData(),
                         nullptr, nullptr, nullptr);
            for (int row = 0; row < 125 * kChannels; ++row) {
                const QByteArray name = QStringLiteral("channel %1").arg(row).toUtf8();
                // Rows run from 0 to 1999, so the rounds' ids cannot overlap: round 1 uses 20000
                // to 21999 and round 2 uses 40000 to 41999.
                sqlite3_bind_int(insert, 1, 20000 * bareRound + row);
                sqlite3_bind_int(insert, 2, row + 1);
                sqlite3_bind_int(insert, 3, groupId);
                // Splits the running row back into channel and device: row 35 is channel 35 % 16 +
                // 1 = 4 of device 35 / 16 + 1 = 3.
                sqlite3_bind_int(insert, 4, row % kChannels + 1);
                // SQLITE_TRANSIENT makes SQLite take its own copy, so the binding does not depend
                // on how long the local byte array lives.
                sqlite3_bind_text(insert, 5, name.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(insert, 6, row / kChannels + 1);
                sqlite3_step(insert);
                // A stepped statement must be reset before it can take new values and run again.
                // The old bindings survive the reset but are all overwritten on the next row.
                sqlite3_reset(insert);
            }
            sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
            QCoreApplication::processEvents();
        });
    };
    const bench::Pair dialogTimes = bench::alternate(bench::kRounds, productDialog, bareDialog);
    // The statement has to go first: sqlite3_close refuses to close a connection that still has an
    // unfinalized one.
    sqlite3_finalize(insert);
    sqlite3_close(handle);
    if (!stored.isEmpty())
        return bench::fail(out, stored);
    // Equal counts show that both sides gave buttons to the same number of rows, without which the
    // ratio would compare different work. Zero is refused as well, since two empty tables would
    // also agree.
    if (productButtons != bareButtons || productButtons == 0)
        return bench::fail(out, QStringLiteral("the dialog made %1 row buttons, the baseline %2")
                                    .arg(productButtons)
                                    .arg(bareButtons));
    bench::print(out, "dialog_ms", dialogTimes.measured);
    bench::print(out, "bare_dialog_ms", dialogTimes.bare);
    bench::print(out, "dialog_ratio", dialogTimes.ratio());
    bench::print(out, "dialog_buttons", productButtons);
    bench::print(out, "bare_dialog_buttons", bareButtons);
    CCommon::destroyInstance();
    return 0;
}

TALVEX_BENCHMARK("groups", "the group page and the group dialog on 1,000 devices of 16 channels in 1,000 groups, "
                           "against bare Qt widgets and SQLite",
                 groupPages);

} // namespace bench::groups
