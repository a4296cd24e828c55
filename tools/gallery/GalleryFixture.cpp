/*
 * Fills a tree and a table that the caller has already created with fixed sample content. The tree
 * is built top down by two local helpers, each of which hangs a finished item under its parent, so
 * a parent must exist before its children; ticks are applied once the whole tree stands. The table
 * gets its header and columns first, then one pass over a small array creates the cells of each
 * row, and selection, header state and widths come last. Items and cell widgets end up owned by
 * the tree or table, so nothing here is deleted by hand.
 */
#include "GalleryFixture.h"

#include "core/GlobalDataCenter.h"
#include "widgets/CheckBox.h"
#include "widgets/DeleteButton.h"
#include "widgets/GroupCheckRules.h"
#include "widgets/GroupPosTree.h"
#include "widgets/OperatorGroupButton.h"
#include "widgets/SpinBox.h"
#include "widgets/SwitchButton.h"
#include "widgets/ToggleButton.h"
#include "widgets/YHeaderView.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {

// With no parent the item is appended to the tree as a top-level entry; otherwise it is appended
// under the parent. Siblings therefore appear in the order of the calls.
QTreeWidgetItem *group(GroupPosTree *tree, QTreeWidgetItem *parent, int parentId, int id, const QString &name)
{
    auto *item = parent ? new QTreeWidgetItem(parent, GroupPosTree::GroupItem)
                        : new QTreeWidgetItem(tree, GroupPosTree::GroupItem);
    item->setText(0, name);
    item->setToolTip(0, name);
    item->setIcon(0, QIcon(QStringLiteral(":/deviceTree/group")));
    // The key is zero-padded text: parent id, own id, then a closing 0. Parent 1 and id 2 give
    // "0000010020". The widths are minimums, so an id above 999 would lengthen the text and shift
    // its fields.
    item->setData(0, Qt::UserRole, QString::asprintf("%06d%03d%01d", parentId, id, 0));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

// Channels carry a longer key than groups: six digits of device id, six of channel id and a
// closing 2. Device 5 with channel 21 gives "0000050000212", 13 characters against a group's 10.
QTreeWidgetItem *channel(QTreeWidgetItem *parent, int deviceId, int channelId, const QString &name,
                         const QString &icon = QStringLiteral(":/deviceTree/channel"))
{
    auto *item = new QTreeWidgetItem(parent, GroupPosTree::ChannelItem);
    item->setText(0, name);
    item->setToolTip(0, name);
    item->setIcon(0, QIcon(icon));
    item->setData(0, Qt::UserRole, QString::asprintf("%06d%06d%01d", deviceId, channelId, 2));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

} // namespace

void fillSampleTree(GroupPosTree *tree)
{
    tree->initTree(true, 1);
    auto *campus = group(tree, nullptr, 0, 1, QStringLiteral("North campus"));
    auto *gate = group(tree, campus, 1, 2, QStringLiteral("Main gate"));
    channel(gate, 5, 21, QStringLiteral("Gate east"), QStringLiteral(":/deviceTree/play"));
    channel(gate, 5, 22, QStringLiteral("Gate west"));
    auto *building = group(tree, campus, 1, 3, QStringLiteral("Building A"));
    auto *floor = group(tree, building, 3, 4, QStringLiteral("Floor 2"));
    auto *corridor = channel(floor, 6, 41, QStringLiteral("Corridor"));
    channel(floor, 6, 42, QStringLiteral("Server room"), QStringLiteral(":/deviceTree/channel_offline"));
    channel(building, 6, 31, QStringLiteral("Lobby"));
    channel(campus, 7, 11, QStringLiteral("Car park"));
    auto *store = group(tree, nullptr, 0, 5, QStringLiteral("Warehouse 视频"));
    channel(store, 8, 51, QStringLiteral("Loading dock"));
    channel(store, 8, 52, QStringLiteral("Yard"));
    // Expanding comes after the last insertion, as it acts on the items present at the time of the
    // call.
    tree->expandAll();

    // A few ticks, as the operator would make them.
    gate->setCheckState(0, Qt::Checked);
    // The rules are called by hand after each tick, with the item's new state already set. The
    // three ticks run one after another, so each call sees the tree as the earlier ones left it.
    GroupCheckRules::itemToggled(gate);
    corridor->setCheckState(0, Qt::Checked);
    GroupCheckRules::itemToggled(corridor);
    store->setCheckState(0, Qt::Checked);
    GroupCheckRules::itemToggled(store);
    tree->setCurrentItem(corridor);
}

// Returns the header it installs, for callers that want to work with it further; the table owns
// it.
YHeaderView *fillSampleTable(QTableWidget *table)
{
    // The index of an entry matters as well as its content: the loop below picks special widgets
    // for rows 2 and 3, so inserting or reordering entries moves those samples to other devices.
    struct Row
    {
        const char *ip;
        const char *name;
        bool on;
    } rows[] = {{"192.168.1.64", "Gate NVR", true},
                {"192.168.1.65", "Building A", false},
                {"192.168.1.80", "Warehouse", true},
                {"192.168.1.81", "Dock camera", false}};

    auto *header = new YHeaderView(Qt::Horizontal, table);
    table->setHorizontalHeader(header);
    header->setSectionCheckable(0, true);
    // The columns must exist before the labels are set, because QTableWidget ignores labels beyond
    // its column count.
    table->setColumnCount(6);
    table->setHorizontalHeaderLabels({QString(), QStringLiteral("IP"), QStringLiteral("Name"),
                                      QStringLiteral("Armed"), QStringLiteral("Dwell"), QStringLiteral("Operation")});
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setRowCount(int(std::size(rows)));

    int netProfile = 0; // read once for the whole table
    GlobalDataCenter::instance()->getNetProfile(netProfile);
    int row = 0;
    for (const Row &data : rows) {
        auto *box = new CheckBox(QString::number(row + 1));
        // Even rows are ticked: rows 0 and 2 are checked, 1 and 3 are not. This mix is what the
        // partially checked header state set at the end stands for.
        box->setCheckState(row % 2 ? Qt::Unchecked : Qt::Checked);
        // The box was made without a parent; setCellWidget hands it to the table, which deletes
        // it. The same holds for the other cell widgets below.
        table->setCellWidget(row, 0, box);
        auto *ip = new QTableWidgetItem(QString::fromLatin1(data.ip));
        ip->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, 1, ip);
        auto *name = new QTableWidgetItem(QString::fromLatin1(data.name));
        name->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, 2, name);
        auto *armed = new SwitchButton;
        armed->setSwitchStatus(data.on);
        table->setCellWidget(row, 3, armed);
        // The last row shows a toggle button in the dwell column, in place of the spin box of the
        // other rows.
        if (row == 3) {
            auto *favourite = new ToggleButton;
            favourite->setText(QStringLiteral("Favourite"));
            favourite->setChecked(true);
            table->setCellWidget(row, 4, favourite);
        } else {
            auto *dwell = new SpinBox;
            dwell->setRow(row);
            dwell->setMinimum(5);
            // Rows 0, 1 and 2 start at 20, 25 and 30, all above the minimum of 5 set just before,
            // so no value is clamped.
            dwell->setValue(20 + row * 5);
            table->setCellWidget(row, 4, dwell);
        }
        if (row == 2) {
            auto *remove = new DeleteButton;
            remove->setImage(QStringLiteral(":/resourceManage/delete"));
            remove->setLabelText(QString());
            remove->setToolTip(QStringLiteral("Delete"));
            table->setCellWidget(row, 5, remove);
        } else {
            // The buttons take the selected row's colours themselves.
            auto *operations = new OperatorGroupButton(row, netProfile, nullptr);
            table->setCellWidget(row, 5, operations);
        }
        table->setRowHeight(row, 36);
        ++row;
    }
    table->selectRow(1);
    header->setCheckState(Qt::PartiallyChecked, 0);
    // The widths add up to 650, which fits the 660 that the gallery gives the table.
    table->setColumnWidth(0, 60);
    table->setColumnWidth(1, 110);
    table->setColumnWidth(2, 100);
    table->setColumnWidth(3, 60);
    table->setColumnWidth(4, 130);
    table->setColumnWidth(5, 190);
    return header;
}
