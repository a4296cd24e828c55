// The keyboard on the device management page and in the device dialog: the
// search's spinner gives the keyboard back to the page, where Tab shows its
// frame from the first press and the added devices' keys act; Ctrl+A and
// Ctrl+Shift+A tick and clear every row of both tables; Return and
// Enter in the dialog press the button that has the keyboard, elsewhere "save";
// the dialog opens on its first field and Escape closes it.

#include "resource/AddDevicePage.h"
#include "resource/DeviceManage.h"
#include "resource/DeviceManageLeftWidget.h"
#include "resource/Encoder.h"
#include "resource/HasManageDeviceWidget.h"
#include "resource/ManageDeviceTable.h"
#include "resource/OnlineDeviceTable.h"
#include "resource/OnlineDeviceWidget.h"
#include "resource/ResourceManege.h"
#include "resource_fixture.h"
#include "widgets/KeyboardFocusRing.h"
#include "widgets/SwitchCtrlBar.h"
#include "widgets/WidgetSetup.h"
#include "widgets/YHeaderView.h"

#include "VellixSim.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

const char *const kNetwork = R"({"seed": 7, "clock": {"mode": "manual", "start": 1700000000}, "devices": [
 {"address": "192.168.1.10", "port": 8000, "user": "admin", "password": "907385", "serial": "SN-10",
  "typeText": "NVR-4", "channels": 4, "discover": {"pass": 1, "mac": "M-10"}},
 {"address": "192.168.1.20", "port": 8000, "user": "admin", "password": "907385", "serial": "SN-20",
  "typeText": "IPC", "channels": 1, "discover": {"pass": 2, "mac": "M-20"}}]})";

// The window's picture around the widget, as far as a focus frame reaches.
QImage around(QWidget *window, QWidget *widget)
{
    const int reach = KeyboardFocusRing::Width;
    const QRect rect = QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()).adjusted(-reach, -reach, reach, reach)
                       & window->rect();
    return window->grab(rect).toImage();
}

int storedDevices(const QString &name)
{
    return ResourceSite::count("Source.db", QStringLiteral("select count(*) from DeviceTable where name='%1'").arg(name));
}

} // namespace

class TestDeviceManageKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keyboardComesBackAfterTheSearch();
    void foundDevicesAddedByKeyboard();
    void keyboardStaysOnRefreshThroughItsSearch();
    void everyRowTickedByKeyboard_data();
    void everyRowTickedByKeyboard();
    void returnInTheSearchFieldFindsTheDevice();
    void returnPressesTheFormsButton_data();
    void returnPressesTheFormsButton();
    void formOpensOnTheFirstField_data();
    void formOpensOnTheFirstField();
    void escapeClosesTheForm_data();
    void escapeClosesTheForm();

private:
    std::unique_ptr<ResourceSite> m_site;
};

void TestDeviceManageKeys::initTestCase()
{
    KeyboardFocusRing::install();
}

void TestDeviceManageKeys::init()
{
    m_site.reset(new ResourceSite);
    QCOMPARE(VellixSim_configure(kNetwork), 0);
}

void TestDeviceManageKeys::cleanup()
{
    qApp->setStyleSheet(QString());
    m_site.reset();
}

// The page as the operator opens it, the keyboard on "Encoder": the search
// runs under its spinner, which holds the keyboard while it spins. When it
// ends, the page has the keyboard again where it was; the first Tab moves it
// and its frame shows; Tab reaches the added devices, where Down picks the
// next device and Left, Space tick it.
void TestDeviceManageKeys::keyboardComesBackAfterTheSearch()
{
    for (int id = 1; id <= 3; ++id) {
        DEVICE device = BridgeFixture::device(id, kSimDevices[0]);
        device.name = QStringLiteral("Hall %1").arg(id);
        device.ip = QStringLiteral("10.0.0.%1").arg(id);
        m_site->seedDevice(device, id * 10, 0);
    }
    qApp->setStyleSheet(loadStyleSheet());
    ResourceManege window;
    window.resize(1024, 768);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    DeviceManage *page = window.deviceManage();
    QWidget *encoder = page->leftBar()->findChild<QWidget *>(QStringLiteral("encoderButton"));
    QVERIFY(encoder);
    encoder->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), encoder);

    OnlineDeviceTable *search = page->encoderPage()->onlineDevices()->table();
    page->startSearchDevice();
    QVERIFY(search->isSearching());
    QTRY_VERIFY(QApplication::activeWindow() && QApplication::activeWindow() != &window);
    for (int round = 0; round < 20 && search->isSearching(); ++round)
        m_site->simulator().settle();
    QVERIFY(!search->isSearching());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&window));
    QCOMPARE(QApplication::focusWidget(), encoder);

    const QImage before = around(&window, encoder);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget *first = QApplication::focusWidget();
    QVERIFY(first && first != encoder && first->window() == &window);
    QVERIFY2(around(&window, encoder) != before, "the first Tab changed no pixel around where the keyboard was");
    const QImage framed = around(&window, first);
    first->clearFocus();
    QVERIFY2(around(&window, first) != framed, "no frame around the control the first Tab reached");
    first->setFocus(Qt::TabFocusReason);

    ManageDeviceTable *table = page->encoderPage()->managedDevices()->table();
    for (int press = 0; press < 20 && QApplication::focusWidget() != table; ++press)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(table));
    QCOMPARE(table->currentIndex().row(), 0);
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(table->currentIndex().row(), 1);
    QTest::keyClick(table, Qt::Key_Left);
    QTest::keyClick(table, Qt::Key_Space);
    QVERIFY(table->isTicked(1));
    QVERIFY(!table->isTicked(0));
}

// Tab walks the page: past "Refresh" and "Add Selected" into the found
// devices' tick boxes, then on to the added devices. Ticked with Space, the
// devices go in with "Add Selected", which Shift+Tab reaches from the rows
// before "Refresh", pressed by Space.
void TestDeviceManageKeys::foundDevicesAddedByKeyboard()
{
    qApp->setStyleSheet(loadStyleSheet());
    ResourceManege window;
    window.resize(1024, 768);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    DeviceManage *page = window.deviceManage();
    OnlineDeviceWidget *online = page->encoderPage()->onlineDevices();
    OnlineDeviceTable *search = online->table();
    page->startSearchDevice();
    for (int round = 0; round < 20 && search->isSearching(); ++round)
        m_site->simulator().settle();
    QTRY_VERIFY(online->addSelectedButton()->isEnabled());
    QCOMPARE(search->rowCount(), 2);
    QApplication::setActiveWindow(&window);
    QWidget *encoder = page->leftBar()->findChild<QWidget *>(QStringLiteral("encoderButton"));
    encoder->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), encoder);

    const auto tick = [search](int row) { return search->cellWidget(row, 0)->findChild<QCheckBox *>(); };
    QList<QWidget *> expected;
    expected << page->leftBar()->findChild<QWidget *>(QStringLiteral("decoderButton")) << online->refreshButton()
             << online->addSelectedButton() << tick(0) << tick(1) << page->encoderPage()->switchBar();
    QList<QWidget *> walked;
    for (int press = 0; press < expected.size(); ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QApplication::focusWidget();
    }
    QCOMPARE(walked, expected);

    // Back to the second found device, tick it, and back up to "Add Selected".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tick(1)));
    QTest::keyClick(tick(1), Qt::Key_Space);
    QCOMPARE(search->selectedDevices().size(), 1);
    for (int press = 0; press < 2; ++press)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(online->addSelectedButton()));
    QTest::keyClick(online->addSelectedButton(), Qt::Key_Space);
    QTRY_COMPARE(storedDevices(QStringLiteral("192.168.1.20")), 1);
    QCOMPARE(storedDevices(QStringLiteral("192.168.1.10")), 0);
    QTRY_COMPARE(page->encoderPage()->managedDevices()->table()->rowCount(), 1);
}

// The operator presses "Refresh" with Space. While the search runs its
// controls are off; when it ends, the keyboard is on "Refresh" again, Tab goes
// on to "Add Selected" and the devices found, Space ticks one, and Shift+Tab
// comes back to "Add Selected", whose Space adds it: nothing searches again.
void TestDeviceManageKeys::keyboardStaysOnRefreshThroughItsSearch()
{
    qApp->setStyleSheet(loadStyleSheet());
    ResourceManege window;
    window.resize(1024, 768);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    DeviceManage *page = window.deviceManage();
    OnlineDeviceWidget *online = page->encoderPage()->onlineDevices();
    OnlineDeviceTable *search = online->table();
    QPushButton *refresh = online->refreshButton();
    refresh->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(refresh));

    QTest::keyClick(refresh, Qt::Key_Space);
    QTRY_VERIFY(search->isSearching());
    QVERIFY(!refresh->isEnabled());
    for (int round = 0; round < 20 && search->isSearching(); ++round)
        m_site->simulator().settle();
    QVERIFY(!search->isSearching());
    QTRY_VERIFY(refresh->isEnabled());
    QCOMPARE(search->rowCount(), 2);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&window));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(refresh));

    const auto tick = [search](int row) { return search->cellWidget(row, 0)->findChild<QCheckBox *>(); };
    QTest::keyClick(refresh, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(online->addSelectedButton()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tick(0)));
    QTest::keyClick(tick(0), Qt::Key_Space);
    QCOMPARE(search->selectedDevices().size(), 1);
    QTest::keyClick(tick(0), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(online->addSelectedButton()));
    QTest::keyClick(online->addSelectedButton(), Qt::Key_Space);
    QTRY_COMPARE(storedDevices(QStringLiteral("192.168.1.10")), 1);
    QVERIFY(!search->isSearching());
    QCOMPARE(storedDevices(QStringLiteral("192.168.1.20")), 0);
}

void TestDeviceManageKeys::everyRowTickedByKeyboard_data()
{
    QTest::addColumn<bool>("found");
    QTest::newRow("added devices, keyboard on the rows") << false;
    QTest::newRow("found devices, keyboard on a tick box") << true;
}

// The box in the header of either table answers the keyboard as it answers a
// click: Ctrl+A ticks every device, Ctrl+Shift+A clears them, and "Add
// Selected" then adds every found device.
void TestDeviceManageKeys::everyRowTickedByKeyboard()
{
    QFETCH(bool, found);
    for (int id = 1; id <= 3; ++id) {
        DEVICE device = BridgeFixture::device(id, kSimDevices[0]);
        device.name = QStringLiteral("Hall %1").arg(id);
        device.ip = QStringLiteral("10.0.0.%1").arg(id);
        m_site->seedDevice(device, id * 10, 0);
    }
    ResourceManege window;
    window.resize(1024, 768);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    DeviceManage *page = window.deviceManage();
    ManageDeviceTable *added = page->encoderPage()->managedDevices()->table();
    OnlineDeviceWidget *online = page->encoderPage()->onlineDevices();
    OnlineDeviceTable *search = online->table();
    if (found) {
        page->startSearchDevice();
        for (int round = 0; round < 20 && search->isSearching(); ++round)
            m_site->simulator().settle();
        QTRY_VERIFY(online->addSelectedButton()->isEnabled());
        QCOMPARE(search->rowCount(), 2);
    }
    QApplication::setActiveWindow(&window);
    QWidget *keyboard = found ? static_cast<QWidget *>(search->cellWidget(0, 0)->findChild<QCheckBox *>()) : added;
    keyboard->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), keyboard);
    YHeaderView *header = found ? search->checkHeader() : added->checkHeader();
    const auto ticked = [&] { return found ? search->selectedDevices().size() : added->selectedCount(); };

    QTest::keyClick(keyboard, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(ticked(), found ? 2 : 3);
    QCOMPARE(header->checkState(0), int(Qt::Checked));
    if (!found) {
        for (int row = 0; row < 3; ++row)
            QVERIFY(added->isTicked(row));
    }
    QTest::keyClick(keyboard, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(ticked(), 0);
    QCOMPARE(header->checkState(0), int(Qt::Unchecked));
    if (!found)
        return;
    QTest::keyClick(keyboard, Qt::Key_A, Qt::ControlModifier);
    online->addSelectedButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(online->addSelectedButton(), Qt::Key_Space);
    QTRY_COMPARE(storedDevices(QStringLiteral("192.168.1.10")), 1);
    QCOMPARE(storedDevices(QStringLiteral("192.168.1.20")), 1);
}

// Return in the device search's field searches; Tab reaches the magnifier
// beside it, whose Space searches again for the next match.
void TestDeviceManageKeys::returnInTheSearchFieldFindsTheDevice()
{
    for (int id = 1; id <= 3; ++id) {
        DEVICE device = BridgeFixture::device(id, kSimDevices[0]);
        device.name = QStringLiteral("Hall %1").arg(id);
        device.ip = QStringLiteral("10.0.0.%1").arg(id);
        m_site->seedDevice(device, id * 10, 0);
    }
    ResourceManege window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    HasManageDeviceWidget *panel = window.deviceManage()->encoderPage()->managedDevices();
    auto *field = panel->findChild<QLineEdit *>(QStringLiteral("search_edit"));
    field->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(field));
    field->clear();
    QTest::keyClicks(field, QStringLiteral("Hall 2"));
    QTest::keyClick(field, Qt::Key_Return);
    ManageDeviceTable *table = panel->table();
    QTRY_COMPARE(table->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(table->item(table->selectionModel()->selectedRows().first().row(), 2)->text(), QStringLiteral("Hall 2"));
    const auto selectedName = [table] {
        const QModelIndexList rows = table->selectionModel()->selectedRows();
        return rows.size() == 1 ? table->item(rows.first().row(), 2)->text() : QString();
    };

    field->clear();
    QTest::keyClicks(field, QStringLiteral("Hall"));
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(selectedName(), QStringLiteral("Hall 1"));
    QTest::keyClick(field, Qt::Key_Tab);
    auto *magnifier = qobject_cast<QPushButton *>(QApplication::focusWidget());
    QVERIFY(magnifier && field->isAncestorOf(magnifier));
    QCOMPARE(magnifier->accessibleName(), QStringLiteral("Search"));
    QCOMPARE(magnifier->toolTip(), QStringLiteral("Search"));
    QTest::keyClick(magnifier, Qt::Key_Space);
    QTRY_COMPARE(selectedName(), QStringLiteral("Hall 2"));
}

void TestDeviceManageKeys::returnPressesTheFormsButton_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Return in the name field: save") << "name" << true;
    QTest::newRow("Enter on the keypad in the password field: save") << "password keypad" << true;
    QTest::newRow("Return on cancel: cancel") << "cancel" << false;
    QTest::newRow("Return on Get Device Info, Tab to save, Return: save") << "query" << true;
}

// The operator fills the dialog for adding a device and ends it with Return
// or Enter: on a button it presses that button, in a field it saves.
void TestDeviceManageKeys::returnPressesTheFormsButton()
{
    QFETCH(QString, road);
    QFETCH(bool, saved);
    AddDevicePage dialog;
    openForAdding(dialog);
    fillForm(dialog, "Hall", kSimDevices[0].address, kSimDevices[0].port, kSimDevices[0].password);
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QApplication::setActiveWindow(&dialog);
    QSignalSpy added(&dialog, &AddDevicePage::signalAddDevice);
    const auto keyboardOn = [&dialog](const char *name) {
        auto *widget = dialog.findChild<QWidget *>(QLatin1String(name));
        widget->setFocus(Qt::TabFocusReason);
        return QTest::qWaitFor([widget] { return QApplication::focusWidget() == widget; });
    };

    if (road == QLatin1String("name")) {
        QVERIFY(keyboardOn("nameEdit"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else if (road == QLatin1String("password keypad")) {
        QVERIFY(keyboardOn("passwordEdit"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    } else if (road == QLatin1String("cancel")) {
        QVERIFY(keyboardOn("cancelButton"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else {
        QVERIFY(keyboardOn("getInfoButton"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(dialog.isWaitingForReply());
        // The spinner holds the keyboard while the device answers.
        QTRY_VERIFY(QApplication::activeWindow() && QApplication::activeWindow() != &dialog);
        m_site->simulator().settle();
        QTRY_VERIFY(!dialog.isWaitingForReply());
        QCOMPARE(formEdit(dialog, "serialEdit")->text(), QStringLiteral("SN-10"));
        // The spinner gave the keyboard back to the dialog.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&dialog));
        QVERIFY(dialog.isAncestorOf(QApplication::focusWidget()));
        QWidget *save = dialog.findChild<QWidget *>(QStringLiteral("saveButton"));
        for (int press = 0; press < 20 && QApplication::focusWidget() != save; ++press)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), save);
        QTest::keyClick(save, Qt::Key_Return);
    }
    m_site->simulator().settle();
    QTRY_COMPARE(added.size(), saved ? 1 : 0);
    QCOMPARE(storedDevices(QStringLiteral("Hall")), saved ? 1 : 0);
    QVERIFY(!dialog.isVisible());
}

void TestDeviceManageKeys::formOpensOnTheFirstField_data()
{
    QTest::addColumn<QString>("closedWith");
    QTest::newRow("first opening") << "";
    QTest::newRow("after cancel") << "cancelButton";
    QTest::newRow("after save") << "saveButton";
    QTest::newRow("after save and continue, still open") << "saveAndContinueButton";
}

// The window keeps the button that closed it: the next opening still starts
// on the device name, and Return there asks for the missing fields rather
// than closing the form.
void TestDeviceManageKeys::formOpensOnTheFirstField()
{
    QFETCH(QString, closedWith);
    BoxAnswerer boxes;
    AddDevicePage dialog;
    const auto open = [&dialog] {
        openForAdding(dialog);
        QApplication::setActiveWindow(&dialog);
        return QTest::qWaitForWindowExposed(&dialog);
    };
    if (!closedWith.isEmpty()) {
        QVERIFY(open());
        fillForm(dialog, "Hall", kSimDevices[0].address, kSimDevices[0].port, kSimDevices[0].password);
        auto *button = dialog.findChild<QPushButton *>(closedWith);
        button->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(button));
        QTest::keyClick(button, Qt::Key_Return);
        m_site->simulator().settle();
        QTRY_COMPARE(storedDevices(QStringLiteral("Hall")), closedWith == QLatin1String("cancelButton") ? 0 : 1);
        QTRY_COMPARE(dialog.isVisible(), closedWith == QLatin1String("saveAndContinueButton"));
    }
    if (!dialog.isVisible())
        QVERIFY(open());
    QWidget *name = formEdit(dialog, "nameEdit");
    QCOMPARE(dialog.focusWidget(), name);
    QTRY_COMPARE(QApplication::focusWidget(), name);
    QTest::keyClick(name, Qt::Key_Return);
    QTRY_COMPARE(boxes.texts, QStringList{QStringLiteral("Please complete the options with * !")});
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.mode(), int(AddDevicePage::Adding));
}

void TestDeviceManageKeys::escapeClosesTheForm_data()
{
    QTest::addColumn<bool>("modifying");
    QTest::newRow("adding") << false;
    QTest::newRow("modifying") << true;
}

// Escape closes the frameless form as "cancel" does: whatever was typed is
// dropped and the stored device stays as it was.
void TestDeviceManageKeys::escapeClosesTheForm()
{
    QFETCH(bool, modifying);
    DEVICE stored = BridgeFixture::device(1, kSimDevices[0]);
    stored.name = QStringLiteral("Hall");
    m_site->seedDevice(stored, 10, 0);
    AddDevicePage dialog;
    if (modifying)
        openForModifying(dialog, 1);
    else
        openForAdding(dialog);
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit *name = formEdit(dialog, "nameEdit");
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(name));
    name->setText(QStringLiteral("Lobby"));
    BridgeFixture::clearLog();
    QTest::keyClick(name, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.mode(), int(AddDevicePage::Idle));
    QVERIFY(name->text().isEmpty());
    m_site->simulator().settle();
    QCOMPARE(storedDevices(QStringLiteral("Hall")), 1);
    QCOMPARE(storedDevices(QStringLiteral("Lobby")), 0);
    QVERIFY(BridgeFixture::requests(401).isEmpty());
    QVERIFY(BridgeFixture::requests(402).isEmpty());
}

QTEST_MAIN(TestDeviceManageKeys)
#include "tst_device_manage_keys.moc"
