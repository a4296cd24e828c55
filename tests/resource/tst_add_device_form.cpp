// The device dialog as a form: what the login styles do to it, which forms the
// checks refuse (and that a refusal keeps what was typed), and a stored device
// loaded into it.

#include "resource/AddDevicePage.h"
#include "resource_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

// Each test starts with a fresh site and a dialog already opened for adding, sets the editors by
// object name, calls the dialog's slots directly and compares what the editors then show. An
// accepted form is told from a refused one by isWaitingForReply(), as only the accepted one sends
// a request. Such a request has to finish in settle() before the next step or the teardown. The
// _data functions feed the test of the same name, and init() and cleanup() run around each row, so
// no row sees what another typed or stored.
class TestAddDeviceForm : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loginStyles_data();
    void loginStyles();
    void backToCommonLoginRestoresThePort();
    void portRange_data();
    void portRange();
    void requiredFields_data();
    void requiredFields();
    void loadKeepsStoredP2PPortAndUser();
    void decoderPageGrouping();

private:
    // Declared before the dialog, so that implicit destruction also takes the dialog down first.
    std::unique_ptr<ResourceSite> m_site;
    std::unique_ptr<AddDevicePage> m_page;
};

void TestAddDeviceForm::init()
{
    // The site must stand before the dialog that works on its bridge. cleanup() has emptied both
    // pointers by now; otherwise reset() would build the new site while the old one still existed.
    m_site.reset(new ResourceSite);
    m_page.reset(new AddDevicePage);
    openForAdding(*m_page);
}

void TestAddDeviceForm::cleanup()
{
    m_page.reset();
    m_site.reset();
}

void TestAddDeviceForm::loginStyles_data()
{
    // "row" is the index in the login style box, the other columns what the dialog must show after
    // switching to it.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("portEnabled");
    QTest::addColumn<bool>("userEnabled");
    QTest::addColumn<QString>("addressLabel");
    QTest::newRow("common") << 0 << "8000" << true << true << "IP/Domain Name:";
    QTest::newRow("p2p") << 1 << "1" << false << false << "P2PAccount:";
    QTest::newRow("reverse") << 2 << "0" << false << true << "IP/Domain Name:";
}

void TestAddDeviceForm::loginStyles()
{
    QFETCH(int, row);
    QFETCH(QString, port);
    QFETCH(bool, portEnabled);
    QFETCH(bool, userEnabled);
    QFETCH(QString, addressLabel);
    // Neither "operator" nor "1234" is expected by any row, so a match below proves that the
    // switch overwrote them.
    formEdit(*m_page, "userEdit")->setText("operator");
    formEdit(*m_page, "portEdit")->setText("1234");
    // Start from another style so that every row is a change.
    formBox(*m_page, "loginStyleBox")->setCurrentIndex(row == 1 ? 2 : 1);
    // The rows go 1 to 0, 2 to 1 and 1 to 2; QComboBox emits no change signal for an index it
    // already has.
    formBox(*m_page, "loginStyleBox")->setCurrentIndex(row);
    QCOMPARE(formEdit(*m_page, "portEdit")->text(), port);
    QCOMPARE(formEdit(*m_page, "portEdit")->isEnabled(), portEnabled);
    QCOMPARE(formEdit(*m_page, "userEdit")->text(), QStringLiteral("admin"));
    QCOMPARE(formEdit(*m_page, "userEdit")->isEnabled(), userEnabled);
    const QList<QLabel *> labels = m_page->findChildren<QLabel *>();
    const bool labelShown = std::any_of(labels.begin(), labels.end(),
                                        [&](QLabel *label) { return label->text() == addressLabel; });
    QVERIFY(labelShown);
}

void TestAddDeviceForm::backToCommonLoginRestoresThePort()
{
    // Style 1 leaves "1" in a disabled port editor, so the way back has to undo both the text and
    // the lock.
    formBox(*m_page, "loginStyleBox")->setCurrentIndex(1);
    formBox(*m_page, "loginStyleBox")->setCurrentIndex(0);
    QCOMPARE(formEdit(*m_page, "portEdit")->text(), QStringLiteral("8000"));
    QVERIFY(formEdit(*m_page, "portEdit")->isEnabled());
}

void TestAddDeviceForm::portRange_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("refused");
    // The common style is tried on both sides of each limit. The P2P style has no range check, so
    // 1 and 65536 both pass there.
    QTest::newRow("common 1") << 0 << "1" << true;
    QTest::newRow("common 2") << 0 << "2" << false;
    QTest::newRow("common 65535") << 0 << "65535" << false;
    QTest::newRow("common 65536") << 0 << "65536" << true;
    QTest::newRow("p2p 1") << 1 << "1" << false;
    QTest::newRow("p2p 65536") << 1 << "65536" << false;
}

// The query, "save" and "save and continue" all check the range.
void TestAddDeviceForm::portRange()
{
    QFETCH(int, style);
    QFETCH(QString, port);
    QFETCH(bool, refused);
    const QList<void (AddDevicePage::*)()> actions = {&AddDevicePage::getDeviceMsgSlot, &AddDevicePage::saveSlot,
                                                       &AddDevicePage::saveAndAddContinueSlot};
    int attempt = 0;
    for (auto action : actions) {
        BoxAnswerer boxes;
        // An accepted save can leave a stored device, so each attempt uses its own name and
        // address to stay clear of the duplicate checks.
        const QString name = QStringLiteral("Lobby %1").arg(++attempt);
        // Ends whatever the previous action left open before the form is started again.
        m_page->cancelSlot();
        openForAdding(*m_page);
        formBox(*m_page, "loginStyleBox")->setCurrentIndex(style);
        fillForm(*m_page, name, QStringLiteral("10.1.1.%1").arg(attempt), 8000, "907385");
        // The tested port goes in last, because the style change puts in its own port and
        // fillForm() writes 8000.
        formEdit(*m_page, "portEdit")->setText(port);
        (m_page.get()->*action)();
        QCOMPARE(m_page->isWaitingForReply(), !refused);
        QCOMPARE(boxes.texts, refused ? QStringList{"The port number must be in the range of 2 to 65535 !"}
                                      : QStringList());
        QCOMPARE(formEdit(*m_page, "portEdit")->text(), port);
        QCOMPARE(formEdit(*m_page, "nameEdit")->text(), name);
        // Lets an accepted request finish, so that its reply can't reach the next action's form.
        m_site->simulator().settle();
    }
}

void TestAddDeviceForm::requiredFields_data()
{
    QTest::addColumn<QString>("emptied");
    QTest::addColumn<bool>("refused");
    QTest::newRow("name") << "nameEdit" << true;
    QTest::newRow("address") << "addressEdit" << true;
    QTest::newRow("port") << "portEdit" << true;
    QTest::newRow("user") << "userEdit" << true;
    QTest::newRow("password") << "passwordEdit" << false;
    QTest::newRow("serial") << "serialEdit" << false;
}

void TestAddDeviceForm::requiredFields()
{
    QFETCH(QString, emptied);
    QFETCH(bool, refused);
    BoxAnswerer boxes;
    // Everything is filled first, the serial number separately as fillForm() doesn't take it, so
    // the cleared editor is the only possible cause of a refusal.
    fillForm(*m_page, "Lobby", "192.168.1.10", 8000, "907385");
    formEdit(*m_page, "serialEdit")->setText("SN-1");
    formEdit(*m_page, emptied.toLatin1().constData())->clear();
    m_page->saveSlot();
    QCOMPARE(m_page->isWaitingForReply(), !refused);
    QCOMPARE(boxes.texts, refused ? QStringList{"Please complete the options with * !"} : QStringList());
    if (emptied != "nameEdit")
        QCOMPARE(formEdit(*m_page, "nameEdit")->text(), QStringLiteral("Lobby"));
    if (emptied != "addressEdit")
        QCOMPARE(formEdit(*m_page, "addressEdit")->text(), QStringLiteral("192.168.1.10"));
    m_site->simulator().settle();
}

void TestAddDeviceForm::loadKeepsStoredP2PPortAndUser()
{
    DEVICE stored = BridgeFixture::device(3, kSimDevices[0]);
    stored.name = "Remote";
    stored.addingMode = "2";
    // Port and user differ from the "1" and "admin" that choosing the P2P style puts in, so
    // loading must not let those defaults win.
    stored.port = 7788;
    stored.user = "keeper";
    stored.manufactory = 9;  // no such row: "RV" stays
    stored.vedioInNum = 4;
    m_site->seedDevice(stored, 1, 0);
    openForModifying(*m_page, 3);
    QCOMPARE(formBox(*m_page, "loginStyleBox")->currentIndex(), 1);
    QCOMPARE(formEdit(*m_page, "portEdit")->text(), QStringLiteral("7788"));
    QCOMPARE(formEdit(*m_page, "userEdit")->text(), QStringLiteral("keeper"));
    QVERIFY(!formEdit(*m_page, "portEdit")->isEnabled());
    QVERIFY(!formEdit(*m_page, "userEdit")->isEnabled());
    QCOMPARE(formBox(*m_page, "manufacturerBox")->currentIndex(), 0);
    QCOMPARE(formEdit(*m_page, "videoInEdit")->text(), QStringLiteral("4"));
    DEVICE read;
    // The way back: box index 1 becomes adding mode "2" again, and the id survives though the
    // dialog was only loaded.
    m_page->fillDevice(&read);
    QCOMPARE(read.deviceId, 3);
    QCOMPARE(read.addingMode, QStringLiteral("2"));
    QCOMPARE(read.port, 7788);
}

void TestAddDeviceForm::decoderPageGrouping()
{
    AddDevicePage decoderPage;
    decoderPage.setDeviceStyle(2);
    auto *grouping = decoderPage.findChild<QCheckBox *>("groupByDevice");
    QVERIFY(grouping->isChecked());
    QVERIFY(!grouping->isEnabled());
    QCOMPARE(formBox(decoderPage, "deviceStyleBox")->currentText(), QStringLiteral("Decoder"));
    // Enabling the form also releases the grouping box that the decoder style had locked.
    decoderPage.setFormEnabled(true);
    QVERIFY(grouping->isEnabled());
}

QTEST_MAIN(TestAddDeviceForm)
#include "tst_add_device_form.moc"
