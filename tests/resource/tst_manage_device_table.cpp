// The device management table as the bridge fills it: one row per device of the
// table's kind, nine columns, status texts from the login status, and the row
// controls wired to the table's slots.

#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "resource/ManageDeviceTable.h"
#include "widgets/WidgetSetup.h"
#include "row_buttons_fixture.h"

#include "TestDataFolder.h"

#include <QHelpEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

namespace {

// Builds a device whose numbers can be read back from the table: the port is 8000 plus the id, so
// device 1 gets 8001, and the 16 video and 4 alarm inputs are the same for each device. The style
// is what sorts a device into a table kind.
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
    // The label is matched by its class name as text, since QTipLabel is private to Qt and cannot
    // be named as a type here.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->inherits("QTipLabel") && top->isVisible())
            top->close();
    }
}

// Returns the tooltip the view gives at a point in viewport coordinates, or an empty string when
// it gives none. Closing before the event keeps a tooltip of the previous point from being read as
// the answer for this one; closing after it leaves none behind for the caller.
QString toolTipAt(QAbstractItemView &view, const QPoint &at)
{
    closeToolTip();
    // A help event carries the point twice: local to the viewport, which the view uses to find the
    // cell, and global, where a tooltip is placed. sendEvent delivers it at once, so the result
    // can be read on the next line.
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
    // Walks the button cell pixel by pixel at its middle height and keeps the first and last x
    // whose tooltip equals the caption. If "Delete" answers from x = 610 to 649, the result is x =
    // 629. This takes the matching pixels to be one unbroken run. Without a match the point is
    // (-1, -1), so callers check x before they click.
    const QRect cell = table.visualRect(table.model()->index(row, ManageDeviceRowDelegate::kButtonColumn));
    int first = -1, last = -1;
    for (int x = cell.left(); x <= cell.right(); ++x) {
        if (toolTipAt(table, QPoint(x, cell.center().y())) != caption)
            continue;
        // Set on the first match only, while last moves on with each further match.
        if (first < 0)
            first = x;
        last = x;
    }
    return first < 0 ? QPoint(-1, -1) : QPoint((first + last) / 2, cell.center().y());
}

} // namespace

// The folder, the bridge and its four devices are made once and shared by the tests, while each
// test builds and fills a table of its own. A test that changed the bridge's devices would change
// what the later ones see.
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
    void keysReachEveryRowWord_data();
    void keysReachEveryRowWord();
    void doubleClickOnDeletePressesOnce_data();
    void doubleClickOnDeletePressesOnce();

private:
    // Has to outlive the bridge: it is created before the bridge is first asked for and deleted
    // after the bridge is destroyed.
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
    // Style "3" is in neither expected list, so this device shows up only if the filter by kind
    // lets a wrong row through.
    m_bridge->addDevice(device(4, "3", "10.0.0.4"));
    // The status call takes pointers, so the two variables are filled again for the second device.
    // Device 1 gets -9930 and device 3 gets -9998; statusAndCells expects these as
    // "Offline/Timeout" and "Offline/Wrong Passwd".
    int id = 1, status = -9930;
    m_bridge->setDeviceStatus(&id, &status);
    id = 3;
    status = -9998;
    m_bridge->setDeviceStatus(&id, &status);
}

void TestManageDeviceTable::cleanupTestCase()
{
    // Teardown runs against the order of setup: first the bridge, then the data center, and the
    // folder last.
    CCommon::destroyInstance();
    GlobalDataCenter::release();
    delete m_folder;
}

void TestManageDeviceTable::rowsOfTheTablesKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("ips");
    // Kind 0 stands for a table whose type was not chosen; filling it must give no rows rather
    // than all four devices.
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
    // If this second fill appended, encoders would read .1, .3, .1, .3 and the comparison below
    // would fail on its length.
    m_bridge->fillDeviceTable(&table);
    QStringList shown;
    for (int row = 0; row < table.rowCount(); ++row)
        shown << table.item(row, 1)->text();
    QCOMPARE(shown, ips);
}

// Checks the cells column by column for the encoder table, where row 0 is device 1 and row 1 is
// device 3. The expected values come from device() and from the statuses set in initTestCase.
void TestManageDeviceTable::statusAndCells()
{
    ManageDeviceTable table;
    table.setDeviceType(1);
    m_bridge->fillDeviceTable(&table);
    QCOMPARE(table.rowCount(), 2);
    // The device id is kept as user data of the first cell, not as its text.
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

// Works on row 1, which holds device 3. Because row and id differ, a signal that carried the row
// number instead of the id would show up as 1 instead of 3.
void TestManageDeviceTable::rowControlsReachTheTable()
{
    ManageDeviceTable table;
    table.setDeviceType(1);
    m_bridge->fillDeviceTable(&table);
    // The click points below come from the laid-out cells, so the table needs a fixed size and
    // must be on screen before they are worked out.
    table.resize(900, 300);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // The box sits in the middle of the row's first cell: where the operator clicks.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(table.model()->index(1, 0)).center());
    QCOMPARE(table.selectedIds(), QList<int>{3});
    QVERIFY(table.isTicked(1));
    // The cell's left edge, well beside the box in its middle, is not on it.
    const QRect firstCell = table.visualRect(table.model()->index(0, ManageDeviceRowDelegate::kTickColumn));
    // A click two pixels from the left edge of row 0 must leave device 1 unticked, so the
    // selection is still only device 3.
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
    // "Operate" was clicked last, so by the time its signal has arrived the other two are expected
    // to be in, and plain comparisons are enough. A count of 1 also rules out a click that fired
    // twice.
    QCOMPARE(modify.count(), 1);
    QCOMPARE(remove.count(), 1);
    // value() yields a default for a missing entry, so an absent signal reads as id 0 and fails
    // the comparison instead of reading past the end of the list.
    QCOMPARE(modify.value(0).value(0).toInt(), 3);
    QCOMPARE(remove.value(0).value(0).toInt(), 3);
    QCOMPARE(operate.value(0).value(0).toInt(), 3);
}

void TestManageDeviceTable::keysReachEveryRowWord_data()
{
    // The last key of each list is the one that presses; those before it only move between words.
    // The rows show the order tick box, Delete, Modify, Operate, with Delete as the starting word.
    QTest::addColumn<QList<int>>("keys"); // after Down onto the second row
    QTest::addColumn<QString>("word");
    QTest::newRow("Space on the first word: Delete") << QList<int>{Qt::Key_Space} << "Delete";
    QTest::newRow("Left, Space: the tick box") << QList<int>{Qt::Key_Left, Qt::Key_Space} << "tick";
    QTest::newRow("Right, Enter: Modify") << QList<int>{Qt::Key_Right, Qt::Key_Return} << "Modify";
    QTest::newRow("Right three times, Space: Operate")
        << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Space} << "Operate";
}

// Tab brings the keyboard into the table on a highlighted row, Down picks the
// next device, Left and Right pick the word, framed so that the operator sees
// it, and Space or Enter presses it for that device only.
void TestManageDeviceTable::keysReachEveryRowWord()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, word);
    // The style sheet holds for the whole application, so the end of the test sets it back to an
    // empty one.
    qApp->setStyleSheet(loadStyleSheet());
    QWidget window;
    // The line edit gives Tab a place to start from, and later takes the focus away from the table
    // for the comparison picture. It is created before the table because the tab order follows
    // creation.
    auto *before = new QLineEdit(&window);
    auto *table = new ManageDeviceTable(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(table);
    table->setDeviceType(1);
    m_bridge->fillDeviceTable(table);
    window.resize(900, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A widget reports focus only while its window is active, so the window is activated before
    // the focus is set and waited for.
    QApplication::setActiveWindow(&window);
    before->setFocus();
    QTRY_VERIFY(before->hasFocus());
    QSignalSpy modify(table, &ManageDeviceTable::modify);
    QSignalSpy remove(table, &ManageDeviceTable::deleteRequested);
    QSignalSpy operate(table, &ManageDeviceTable::operateRequested);

    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(table->hasFocus());
    QCOMPARE(RowButtons::selectedRow(table), 0);
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(RowButtons::selectedRow(table), 1);
    // Sends all keys but the last. Right, Right, Right, Space sends three Rights here and keeps
    // Space for the press below; a list with a single key sends nothing yet.
    for (int i = 0; i + 1 < keys.size(); ++i)
        QTest::keyClick(table, Qt::Key(keys.at(i)));
    const int column = word == QLatin1String("tick") ? ManageDeviceRowDelegate::kTickColumn
                                                     : ManageDeviceRowDelegate::kButtonColumn;
    const QRect cell = table->visualRect(table->model()->index(1, column));
    // The same cell is pictured with and without keyboard focus, so what differs between the two
    // images is the frame around the chosen word. Its contrast must reach 3 to 1.
    const QImage framed = table->viewport()->grab(cell).toImage();
    before->setFocus();
    const QImage plain = table->viewport()->grab(cell).toImage();
    const double frame = RowButtons::changedContrast(framed, plain);
    QVERIFY2(frame >= 3.0, qPrintable(QStringLiteral("word frame %1:1").arg(frame, 0, 'f', 2)));
    // The table must still have the same word chosen after losing and regaining the focus, because
    // the last key presses whatever is chosen now.
    table->setFocus();
    QTest::keyClick(table, Qt::Key(keys.last()));

    // Tick box and buttons answer in different ways, one by state and the others by signal, so the
    // wait ends on whichever comes first and fails if nothing does.
    QVERIFY(QTest::qWaitFor([&] { return modify.size() + remove.size() + operate.size() > 0 || table->isTicked(1); }));
    QCoreApplication::processEvents();
    // The four entries stand in the same order as the words below, each holding the device id or
    // 0. For "Modify" the expected list is {0, 0, 3, 0}, so a press that also set off a neighbour,
    // or hit another device, fails.
    const QList<int> pressed{table->isTicked(1) ? 3 : 0, remove.value(0).value(0).toInt(),
                             modify.value(0).value(0).toInt(), operate.value(0).value(0).toInt()};
    const QStringList words{QStringLiteral("tick"), QStringLiteral("Delete"), QStringLiteral("Modify"),
                            QStringLiteral("Operate")};
    QList<int> expected{0, 0, 0, 0};
    expected[words.indexOf(word)] = 3;
    QCOMPARE(pressed, expected);
    QVERIFY(!table->isTicked(0));
    qApp->setStyleSheet(QString());
}

void TestManageDeviceTable::doubleClickOnDeletePressesOnce_data()
{
    // Tells the fixture whether events are to be handled between the two clicks; the result must
    // be one request either way.
    QTest::addColumn<bool>("settleBetween");
    QTest::newRow("both clicks before the table answers") << false;
    QTest::newRow("the first click answered before the second") << true;
}

void TestManageDeviceTable::doubleClickOnDeletePressesOnce()
{
    QFETCH(bool, settleBetween);
    ManageDeviceTable table;
    table.setDeviceType(1);
    m_bridge->fillDeviceTable(&table);
    table.resize(900, 300);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QSignalSpy remove(&table, &ManageDeviceTable::deleteRequested);
    const QPoint at = buttonNamed(table, 1, QStringLiteral("Delete"));
    QVERIFY(at.x() >= 0);
    RowButtons::doubleClickAt(table.viewport(), at, settleBetween);
    QTRY_COMPARE(remove.size(), 1);
    // The wait above ends as soon as the first request is in. These extra turns give a second one
    // time to arrive, which the repeated count would then catch.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    QCOMPARE(remove.size(), 1);
    QCOMPARE(remove.first().first().toInt(), 3);
    // The next click is a click again.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, at);
    // The total must go from 1 to 2: suppressing the second half of a double click must not
    // swallow later single clicks.
    QTRY_COMPARE(remove.size(), 2);
}

QTEST_MAIN(TestManageDeviceTable)
#include "tst_manage_device_table.moc"
