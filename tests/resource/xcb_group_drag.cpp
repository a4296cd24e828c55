// On a real X server (run under xvfb-run with the xcb platform), the group
// dialog with the X server's own pointer: a channel and then a whole device
// dragged from the dialog's device tree onto its channel table, run to their
// drops by QDrag's own loop (the offscreen platform ends a drag at once), and
// the group stored with those channels.

#include "resource/ChannelTableManageWidget.h"
#include "resource/DeviceTreeManageWidget.h"
#include "resource/GroupManage.h"
#include "resource/GroupSetWidget.h"
#include "resource/GroupView.h"
#include "resource_fixture.h"
#include "xcb_pointer_fixture.h"

#include "core/CCommon.h"
#include "core/TreeItemKey.h"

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

} // namespace

class GroupDragTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void channelsDraggedIntoANewGroup();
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

QTEST_MAIN(GroupDragTest)
#include "xcb_group_drag.moc"
