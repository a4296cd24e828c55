// On a real X server (run under xvfb-run with the xcb platform), the group
// page and its dialog with the X server's own pointer, drags run to their
// drops by QDrag's own loop (the offscreen platform ends a drag at once):
// - a channel and then a whole device dragged from the dialog's device tree
//   onto its channel table, and the group stored with those channels;
// - a group of the page's tree: a click that trembles is no drag; dragged onto
//   a video window, the window plays the group; dragged over the page's
//   channel table, it changes neither the table nor the stores.

#include "resource/ChannelTableManageWidget.h"
#include "resource/DeviceTreeManageWidget.h"
#include "resource/GroupManage.h"
#include "resource/GroupManageTable.h"
#include "resource/GroupManageTree.h"
#include "resource/GroupSetWidget.h"
#include "resource/GroupView.h"
#include "resource/ResourceInGroup.h"
#include "resource_fixture.h"
#include "xcb_pointer_fixture.h"

#include "core/CCommon.h"
#include "core/TreeItemKey.h"
#include "videogrid/SingleScreen.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

QList<int> tableIds(ChannelTableManageWidget *table)
{
    QList<int> ids;
    table->channelIds(ids);
    return ids;
}

// Where the tree shows the item of that key: its parents expanded, the row scrolled in.
QPoint rowOf(QTreeWidget *tree, const QString &key)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, TreeItemKey::Role).toString() != key)
            continue;
        for (QTreeWidgetItem *parent = (*it)->parent(); parent; parent = parent->parent())
            parent->setExpanded(true);
        tree->scrollToItem(*it);
        return tree->visualItemRect(*it).center();
    }
    return QPoint(-1, -1);
}

// How many drags have entered a widget.
class DragWatch : public QObject
{
public:
    explicit DragWatch(QWidget *widget) { widget->installEventFilter(this); }
    int entered = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::DragEnter)
            ++entered;
        return false;
    }
};

} // namespace

class GroupDragTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void channelsDraggedIntoANewGroup();
    void groupDraggedFromThePage();
};

void GroupDragTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the xcb platform (run under xvfb-run)");
}

void GroupDragTest::channelsDraggedIntoANewGroup()
{
    XcbPointer pointer;
    QVERIFY2(pointer.isReady(), "the display offers no XTEST");
    // Devices 1 "Hall" (channels 1-4) and 2 "Gate" (channels 11-12), no groups.
    ResourceSite site;
    DEVICE hall = BridgeFixture::device(1, kSimDevices[0]);
    hall.name = QStringLiteral("Hall");
    hall.ip = QStringLiteral("10.0.0.1");
    hall.vedioInNum = 4;
    site.seedDevice(hall, 1, 0);
    DEVICE gate = BridgeFixture::device(2, kSimDevices[0]);
    gate.name = QStringLiteral("Gate");
    gate.ip = QStringLiteral("10.0.0.2");
    gate.vedioInNum = 2;
    site.seedDevice(gate, 11, 0);
    GroupManage page;
    page.resize(1000, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    QPushButton *add = page.groupView()->addButton();
    QVERIFY(pointer.click(add, add->rect().center()));
    GroupSetWidget *dialog = page.groupView()->groupDialog();
    QTRY_VERIFY(dialog->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(dialog->window()));
    DeviceTreeManageWidget *tree = dialog->deviceTree();
    ChannelTableManageWidget *table = dialog->channelTable();
    QTRY_VERIFY(rowOf(tree, TreeItemKey::channel(1, 3)).y() >= 0);

    // Hall's channel 3, then all of Gate: the table lists 3, 11, 12.
    const QPoint into = table->viewport()->rect().center();
    QVERIFY(pointer.drag(tree->viewport(), rowOf(tree, TreeItemKey::channel(1, 3)), table->viewport(), into));
    QTRY_COMPARE(tableIds(table), QList<int>{3});
    QVERIFY(pointer.drag(tree->viewport(), rowOf(tree, TreeItemKey::device(0, 2)), table->viewport(), into));
    QTRY_COMPARE(tableIds(table), (QList<int>{3, 11, 12}));

    dialog->nameEdit()->setText(QStringLiteral("Entrance"));
    QVERIFY(dialog->okSlot());
    QCOMPARE(ResourceSite::select("Source.db", "select channelId from ChanBindGroupTable where myGroup="
                                               "(select groupId from GroupTable where name='Entrance')"
                                               " order by chanBindId"),
             (QList<QVariantList>{{3}, {11}, {12}}));
}

void GroupDragTest::groupDraggedFromThePage()
{
    XcbPointer pointer;
    QVERIFY2(pointer.isReady(), "the display offers no XTEST");
    // Device 1 "Hall" (channels 1-4); group 5 "Lobby" holds channel 1, group 6 "Dock" channel 2.
    ResourceSite site;
    site.seedGroup(5, QStringLiteral("Lobby"));
    site.seedGroup(6, QStringLiteral("Dock"));
    DEVICE hall = BridgeFixture::device(1, kSimDevices[0]);
    hall.name = QStringLiteral("Hall");
    hall.ip = QStringLiteral("10.0.0.1");
    hall.vedioInNum = 4;
    site.seedDevice(hall, 1, 0);
    site.seedBinding(1, 1, 5);
    site.seedBinding(2, 2, 6);
    GroupManage page;
    page.setGeometry(20, 20, 700, 400);
    page.show();
    // A video window beside the page, as a live area dragged out of the main window.
    SingleScreen screen(nullptr, 3);
    screen.setGeometry(760, 20, 320, 240);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    GroupManageTree *tree = page.groupView()->tree();
    GroupManageTable *table = page.resources()->table();
    QTRY_COMPARE(tree->topLevelItemCount(), 2);
    const QPoint dock = tree->visualItemRect(tree->topLevelItem(1)).center();
    DragWatch onTree(tree->viewport());
    DragWatch onTable(table->viewport());
    QSignalSpy plays(&screen, &SingleScreen::playGroupVideo);

    // Short of the start-drag distance the press is a click: Dock is shown, nothing is dragged.
    const int distance = QApplication::startDragDistance();
    QVERIFY(pointer.shakyClick(tree->viewport(), dock, QPoint(distance / 2, distance - distance / 2 - 1)));
    QTRY_COMPARE(table->shownGroup(), 6);
    // The server hands out its events in order: once the client sees the
    // pointer that moved on after the click, a drag the click started would
    // have entered the tree already.
    QVERIFY(pointer.moveAndSync(table->viewport(), table->viewport()->rect().center()));
    QCOMPARE(onTree.entered, 0);

    // Dragged onto the video window: the window plays the group.
    QVERIFY(pointer.drag(tree->viewport(), dock, &screen, screen.rect().center()));
    QTRY_COMPARE(plays.count(), 1);
    QCOMPARE(plays.first(), (QVariantList{3, 6}));

    // Over the page's table: it lets the drag in and changes nothing.
    const QPoint lobby = tree->visualItemRect(tree->topLevelItem(0)).center();
    QVERIFY(pointer.drag(tree->viewport(), lobby, table->viewport(), table->viewport()->rect().center()));
    QTRY_VERIFY(onTable.entered > 0);
    // Likewise the drop came before the motion onto the tree after it.
    QVERIFY(pointer.moveAndSync(tree->viewport(), dock));
    QCOMPARE(table->shownGroup(), 5);
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("Hall-1"));
    QCOMPARE(ResourceSite::select("Source.db", "select channelId, myGroup from ChanBindGroupTable order by chanBindId"),
             (QList<QVariantList>{{1, 5}, {2, 6}}));
    QCOMPARE(plays.count(), 1);
}

QTEST_MAIN(GroupDragTest)
#include "xcb_group_drag.moc"
