// The online search against a simulated network: five passes, rows filtered
// by page and by repeated identities, one search at a time, a pass that gets
// no answer, and "Add Selected" storing the chosen devices in one piece with
// the password of the pass that found them.

#include "resource/DeviceManage.h"
#include "resource/Encoder.h"
#include "resource/HasManageDeviceWidget.h"
#include "resource/ManageDeviceTable.h"
#include "resource/OnlineDeviceTable.h"
#include "resource/OnlineDeviceWidget.h"
#include "resource_fixture.h"

#include "Vellix.h"
#include "VellixSim.h"

#include <QPushButton>
#include <QtTest>

namespace {

const char *const kOnlineSearchNetwork = R"({"seed": 7, "clock": {"mode": "manual", "start": 1700000000}, "devices": [
 {"address": "192.168.1.10", "port": 8000, "user": "admin", "password": "907385", "serial": "SN-10",
  "typeText": "NVR-4", "channels": 4, "discover": {"pass": 1, "mac": "M-10"}},
 {"address": "192.168.1.11", "port": 8000, "user": "admin", "password": "907385", "serial": "SN-11",
  "typeText": "NVR-4", "channels": 4, "discover": {"pass": 1, "mac": "M-10"}},
 {"address": "192.168.1.20", "port": 8000, "user": "admin", "password": "zelka", "serial": "SN-20",
  "typeText": "IPC", "channels": 1, "discover": {"pass": 2, "mac": "M-20"}},
 {"address": "192.168.1.50", "port": 8000, "user": "admin", "password": "907385", "serial": "SN-50",
  "typeText": "box-nvd", "style": 2, "channels": 4, "decoder": {"split": 4}, "discover": {"pass": 1, "mac": "M-50"}},
 {"address": "192.168.1.60", "port": 8000, "user": "admin", "password": "80716", "serial": "SN-60",
  "typeText": "IPC", "channels": 1, "discover": {"pass": 3, "mac": "M-60", "reverse": true}}]})";

// Collects one column's texts from top to bottom, so a comparison covers the number and order of
// rows as well. Each row must have an item in that column.
QStringList column(QTableWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << table->item(row, column)->text();
    return texts;
}

} // namespace

// Each test gets a fresh site, simulated network and page from init(), so ids in the database
// start at 1 again and request counts begin at zero.
class TestOnlineSearch : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fivePassesListThePagesDevices();
    void oneSearchAtATime();
    void addSelectedStoresTheChosen();
    void deviceFoundInTwoPassesIsAddedOnce();
    void unansweredPassEndsTheSearch();

private:
    // Runs one whole search on the given panel. A failed check inside it returns from this helper
    // only; the calling test is marked as failed but runs on.
    void search(OnlineDeviceWidget *panel);
    OnlineDeviceWidget *encoderSearch() const { return m_page->encoderPage()->onlineDevices(); }
    OnlineDeviceWidget *decoderSearch() const { return m_page->decoderPage()->onlineDevices(); }

    // Declared before the page, so that the page would also be destroyed first if cleanup() had
    // not reset both.
    std::unique_ptr<ResourceSite> m_site;
    std::unique_ptr<DeviceManage> m_page;
};

void TestOnlineSearch::init()
{
    m_site.reset(new ResourceSite);
    // The network is set up before the page is built. The log is cleared last, so requests sent
    // while building do not count in the tests.
    QCOMPARE(VellixSim_configure(kOnlineSearchNetwork), 0);
    m_page.reset(new DeviceManage);
    BridgeFixture::clearLog();
}

void TestOnlineSearch::cleanup()
{
    // The page goes before the site it works on.
    m_page.reset();
    m_site.reset();
}

void TestOnlineSearch::search(OnlineDeviceWidget *panel)
{
    panel->refreshSlot();
    // Checked without a wait: the button has to be off by the time refreshSlot returns, or a
    // second press could slip in.
    QVERIFY(!panel->refreshButton()->isEnabled());
    // Each round lets the simulator deliver what is pending. The limit of 20 leaves ample room for
    // five passes and keeps a search that never ends from hanging the test.
    for (int round = 0; round < 20 && panel->table()->isSearching(); ++round)
        m_site->simulator().settle();
    QVERIFY(!panel->table()->isSearching());
    QTRY_VERIFY(panel->refreshButton()->isEnabled());
}

void TestOnlineSearch::fivePassesListThePagesDevices()
{
    search(encoderSearch());
    // The log holds only this search's requests, and their p1 values must run from 1 to 5 in
    // order.
    const QList<QJsonObject> passes = BridgeFixture::requests(CMD_SEARCH_DEVICES);
    QCOMPARE(passes.size(), 5);
    for (int pass = 0; pass < 5; ++pass)
        QCOMPARE(passes[pass].value("p1").toInt(), pass + 1);
    OnlineDeviceTable *table = encoderSearch()->table();
    QCOMPARE(column(table, 1), (QStringList{"192.168.1.10", "192.168.1.20", "192.168.1.60"}));
    QCOMPARE(column(table, 4), (QStringList{"SN-10", "SN-20", ""}));
    // Row 1 is .20, found in pass 2, and its first cell carries 2 as user data. Row 2 is the
    // "reverse" device: its serial cell shows no text but carries 3.
    QCOMPARE(table->item(1, 0)->data(Qt::UserRole).toInt(), 2);
    QCOMPARE(table->item(2, 4)->data(Qt::UserRole).toInt(), 3);

    search(decoderSearch());
    QCOMPARE(column(decoderSearch()->table(), 1), QStringList{"192.168.1.50"});
    // The encoder page kept its rows: the decoder page's replies were not its own.
    QCOMPARE(table->rowCount(), 3);
}

// A search on one page must block the other page's without disturbing the one that runs.
void TestOnlineSearch::oneSearchAtATime()
{
    // Created before the click, as it answers the message box and records its text.
    BoxAnswerer boxes;
    encoderSearch()->refreshSlot();
    QVERIFY(encoderSearch()->table()->isSearching());
    // Pressed on the other page: nothing starts, and the operator is told why.
    decoderSearch()->refreshButton()->click();
    QTRY_COMPARE(boxes.texts, QStringList{"A device search is running, please try again later!"});
    QVERIFY(!decoderSearch()->table()->isSearching());
    QVERIFY(decoderSearch()->refreshButton()->isEnabled());
    // The first search is carried to its end by hand. Five requests in total then show that the
    // refused press sent none, and the decoder table stays empty.
    for (int round = 0; round < 20 && encoderSearch()->table()->isSearching(); ++round)
        m_site->simulator().settle();
    QCOMPARE(BridgeFixture::requests(CMD_SEARCH_DEVICES).size(), 5);
    QCOMPARE(decoderSearch()->table()->rowCount(), 0);
    QCOMPARE(encoderSearch()->table()->rowCount(), 3);
}

// Follows the three listed devices from the selection to the database, the logins and the managed
// table, then tries to add them again.
void TestOnlineSearch::addSelectedStoresTheChosen()
{
    search(encoderSearch());
    OnlineDeviceTable *table = encoderSearch()->table();
    table->selectAllItem(0, true);
    QCOMPARE(table->selectedDevices().size(), 3);
    table->addSelectedDeviceSlot();

    // The expected rows trace back to the network: each device has the password of its own entry,
    // manufactory follows the pass that found it (1, 2, 3), and addingMode is "3" only for the
    // "reverse" device. Each gets a group of its own, named after its address.
    QCOMPARE(ResourceSite::select("Source.db", "select deviceId, name, passwd, manufactory, addingMode, style, myGroup"
                                               " from DeviceTable order by deviceId"),
             (QList<QVariantList>{{1, "192.168.1.10", "907385", 1, "1", "1", 1},
                                  {2, "192.168.1.20", "zelka", 2, "1", "1", 2},
                                  {3, "192.168.1.60", "80716", 3, "3", "1", 3}}));
    QCOMPARE(ResourceSite::select("Source.db", "select groupId, name from GroupTable order by groupId"),
             (QList<QVariantList>{{1, "192.168.1.10"}, {2, "192.168.1.20"}, {3, "192.168.1.60"}}));
    // One login for each stored device, and the selection is emptied, so pressing again cannot add
    // the same choice twice.
    QCOMPARE(BridgeFixture::requests(CMD_LOGIN).size(), 3);
    QCOMPARE(table->selectedDevices().size(), 0);
    ManageDeviceTable *managed = m_page->encoderPage()->managedDevices()->table();
    QTRY_COMPARE(managed->rowCount(), 3);

    // Their first logins give them their channels.
    m_site->simulator().settle();
    // Channels exist only after the login replies, hence the settle first. Device 1 has 4
    // channels, so it gets the names ending in -1 to -4, all in group 1.
    QCOMPARE(ResourceSite::select("Source.db", "select name, myGroup from ChannelTable where myDevice=1 order by waynum"),
             (QList<QVariantList>{{"192.168.1.10-1", 1}, {"192.168.1.10-2", 1}, {"192.168.1.10-3", 1},
                                  {"192.168.1.10-4", 1}}));

    // All three are selected again although they are stored already: the operator is told so and
    // the count stays at 3.
    BoxAnswerer boxes;
    table->selectAllItem(0, true);
    table->addSelectedDeviceSlot();
    QCOMPARE(boxes.texts, QStringList{"There has a same device has been added, please select again !"});
    QCOMPARE(ResourceSite::count("Source.db", "select count(*) from DeviceTable"), 3);

    // Nothing is selected anew here, so the second message shows that the refused attempt also
    // cleared the selection.
    boxes.texts.clear();
    table->addSelectedDeviceSlot();
    QCOMPARE(boxes.texts, QStringList{"No device is selected,please select again !"});
}

void TestOnlineSearch::deviceFoundInTwoPassesIsAddedOnce()
{
    // One camera answering two passes (under two interfaces).
    QCOMPARE(VellixSim_configure(R"({"seed": 7, "clock": {"mode": "manual", "start": 1700000000}, "devices": [
 {"address": "192.168.1.30", "port": 8000, "user": "admin", "password": "907385", "serial": "SN-30",
  "typeText": "IPC", "channels": 1, "discover": {"pass": 1, "mac": "M-30"}},
 {"address": "192.168.1.30", "port": 8000, "user": "admin", "password": "zelka", "serial": "SN-31",
  "typeText": "IPC", "channels": 1, "discover": {"pass": 2, "mac": "M-31"}}]})"),
             0);
    // Searches the network configured just above, which has taken the place of the one from
    // init().
    search(encoderSearch());
    OnlineDeviceTable *table = encoderSearch()->table();
    // The two entries differ in MAC and serial number, so the list keeps both rows. It is the
    // adding that must see that address and port are the same.
    QCOMPARE(column(table, 1), (QStringList{"192.168.1.30", "192.168.1.30"}));
    table->selectAllItem(0, true);

    table->addSelectedDeviceSlot();

    // Two selected rows give one stored device, one login and one managed row.
    QCOMPARE(ResourceSite::select("Source.db", "select deviceId, ip, port from DeviceTable"),
             (QList<QVariantList>{{1, "192.168.1.30", 8000}}));
    QCOMPARE(BridgeFixture::requests(CMD_LOGIN).size(), 1);
    QTRY_COMPARE(m_page->encoderPage()->managedDevices()->table()->rowCount(), 1);
}

void TestOnlineSearch::unansweredPassEndsTheSearch()
{
    BoxAnswerer boxes;
    VellixSim_override(CMD_SEARCH_DEVICES, VELLIX_SIM_KEEP_RESULT, -1, 1);
    // Shortened so that the test need not sit out the normal wait, and set before the search
    // starts so that it holds for the first pass.
    encoderSearch()->table()->setReplyTimeoutMs(10);
    encoderSearch()->refreshSlot();
    m_site->simulator().settle();
    QTRY_VERIFY(!encoderSearch()->table()->isSearching());
    QTRY_COMPARE(boxes.texts, QStringList{"The device search got no answer!"});
    QTRY_VERIFY(encoderSearch()->refreshButton()->isEnabled());
    // Still pass 1: the search ended there instead of moving on to pass 2. Table and button are
    // usable again, so the operator can retry.
    QCOMPARE(encoderSearch()->table()->searchPass(), 1);
    QVERIFY(encoderSearch()->table()->isEnabled());
}

QTEST_MAIN(TestOnlineSearch)
#include "tst_online_search.moc"
