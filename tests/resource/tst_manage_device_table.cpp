// The device management table as the bridge fills it: one row per device of the
// table's kind, nine columns, status texts from the login status, and the row
// controls wired to the table's slots.

#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "resource/ManageDeviceTable.h"
#include "widgets/WidgetSetup.h"

#include "TestDataFolder.h"

#include <QHelpEvent>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

namespace {

DEVICE device(int deviceId, const QString &style, const QString &ip)
{
    DEVICE d;
    d.deviceId = deviceId;
    d.name = QStringLiteral("device %1").arg(deviceId);
    d.ip = ip;
    d.port = 8000 + deviceId;
    d.style = style;
    d.vedioInNum = 16;
    d.alarmInNum = 4;
    return d;
}

// Closes the tooltip shown, at once (hiding it through QToolTip leaves it up a
// moment, with its text).
void closeToolTip()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->inherits("QTipLabel") && top->isVisible())
            top->close();
    }
}

QString toolTipAt(QAbstractItemView &view, const QPoint &at)
{
    closeToolTip();
    QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &help);
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    closeToolTip();
    return text;
}

// Where the operator finds a row's button: the pointer rests along the row's
// button cell until the tooltip names it; the middle of where it does.
QPoint buttonNamed(ManageDeviceTable &table, int row, const QString &caption)
{
    const QRect cell = table.visualRect(table.model()->index(row, ManageDeviceRowDelegate::kButtonColumn));
    int first = -1, last = -1;
    for (int x = cell.left(); x <= cell.right(); ++x) {
        if (toolTipAt(table, QPoint(x, cell.center().y())) != caption)
            continue;
        if (first < 0)
            first = x;
        last = x;
    }
    return first < 0 ? QPoint(-1, -1) : QPoint((first + last) / 2, cell.center().y());
}

} // namespace

class TestManageDeviceTable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void rowsOfTheTablesKind_data();
    void rowsOfTheTablesKind();
    void statusAndCells();
    void rowControlsReachTheTable();

private:
    TestDataFolder *m_folder = nullptr;
    CCommon *m_bridge = nullptr;
};

void TestManageDeviceTable::initTestCase()
{
    initWidgetResources();
    m_folder = new TestDataFolder;
    m_bridge = CCommon::Instance();
    // Addresses the built-in simulated site does not have: never online.
    m_bridge->addDevice(device(1, "1", "10.0.0.1"));
    m_bridge->addDevice(device(2, "2", "10.0.0.2"));
    m_bridge->addDevice(device(3, "1", "10.0.0.3"));
    m_bridge->addDevice(device(4, "3", "10.0.0.4"));
    int id = 1, status = -9930;
    m_bridge->setDeviceStatus(&id, &status);
    id = 3;
    status = -9998;
    m_bridge->setDeviceStatus(&id, &status);
}

void TestManageDeviceTable::cleanupTestCase()
{
    CCommon::destroyInstance();
    GlobalDataCenter::release();
    delete m_folder;
}

void TestManageDeviceTable::rowsOfTheTablesKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("ips");
    QTest::newRow("not set yet") << 0 << QStringList();
    QTest::newRow("encoders") << 1 << QStringList{"10.0.0.1", "10.0.0.3"};
    QTest::newRow("decoders") << 2 << QStringList{"10.0.0.2"};
}

void TestManageDeviceTable::rowsOfTheTablesKind()
{
    QFETCH(int, kind);
    QFETCH(QStringList, ips);
    ManageDeviceTable table;
    table.setDeviceType(kind);
    // A refill replaces the rows.
    m_bridge->fillDeviceTable(&table);
    m_bridge->fillDeviceTable(&table);
    QStringList shown;
    for (int row = 0; row < table.rowCount(); ++row)
        shown << table.item(row, 1)->text();
    QCOMPARE(shown, ips);
}

void TestManageDeviceTable::statusAndCells()
{
    ManageDeviceTable table;
    table.setDeviceType(1);
    m_bridge->fillDeviceTable(&table);
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(table.item(0, 0)->data(Qt::UserRole).toInt(), 1);
    QCOMPARE(table.item(0, 2)->text(), QStringLiteral("device 1"));
    QCOMPARE(table.item(0, 2)->toolTip(), QStringLiteral("device 1"));
    QCOMPARE(table.item(0, 3)->text(), QStringLiteral("encoder"));
    QCOMPARE(table.item(0, 4)->text(), QStringLiteral("16"));
    QCOMPARE(table.item(0, 5)->text(), QStringLiteral("4"));
    QCOMPARE(table.item(0, 6)->text(), QStringLiteral("8001"));
    QCOMPARE(table.item(0, 7)->text(), QStringLiteral("Offline/Timeout"));
    QCOMPARE(table.item(0, 7)->toolTip(), QStringLiteral("Offline/Timeout"));
    QCOMPARE(table.item(1, 7)->text(), QStringLiteral("Offline/Wrong Passwd"));
    QCOMPARE(table.item(1, 6)->textAlignment(), int(Qt::AlignCenter));
    QVERIFY(!table.isTicked(0) && !table.isTicked(1));
}

void TestManageDeviceTable::rowControlsReachTheTable()
{
    ManageDeviceTable table;
    table.setDeviceType(1);
    m_bridge->fillDeviceTable(&table);
    table.resize(900, 300);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // The box sits in the middle of the row's first cell: where the operator clicks.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(table.model()->index(1, 0)).center());
    QCOMPARE(table.selectedIds(), QList<int>{3});
    QVERIFY(table.isTicked(1));
    // The cell's left edge, well beside the box in its middle, is not on it.
    const QRect firstCell = table.visualRect(table.model()->index(0, ManageDeviceRowDelegate::kTickColumn));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(firstCell.left() + 2, firstCell.center().y()));
    QCOMPARE(table.selectedIds(), QList<int>{3});

    QSignalSpy modify(&table, &ManageDeviceTable::modify);
    QSignalSpy remove(&table, &ManageDeviceTable::deleteRequested);
    QSignalSpy operate(&table, &ManageDeviceTable::operateRequested);
    for (const QString &caption : {QStringLiteral("Modify"), QStringLiteral("Delete"), QStringLiteral("Operate")}) {
        const QPoint at = buttonNamed(table, 1, caption);
        QVERIFY2(at.x() >= 0, qPrintable(caption));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, at);
    }
    // The buttons report their click through the event loop.
    QTRY_COMPARE(operate.count(), 1);
    QCOMPARE(modify.count(), 1);
    QCOMPARE(remove.count(), 1);
    QCOMPARE(modify.value(0).value(0).toInt(), 3);
    QCOMPARE(remove.value(0).value(0).toInt(), 3);
    QCOMPARE(operate.value(0).value(0).toInt(), 3);
}

QTEST_MAIN(TestManageDeviceTable)
#include "tst_manage_device_table.moc"
