// What becomes of a recorder and its connection reaches the playback page's
// windows: a saved or renamed device and a reply to its information leave
// windows and searches as they are; its deletion, and a connection that ended
// (lost, logged out, its address or account changed), empty the windows whose
// records came over that connection, and they say so. A search sent on a new
// connection outlives the old one's end; an offline recorder's window says it
// is offline, and a part of an answer says it is a part.

#include "playback/DeviceVideoWidget.h"
#include "playback/PlaybackSearchRules.h"
#include "playback/SearchBusyOverlay.h"
#include "playback/YKTimeLineWidget.h"
#include "playback_page_fixture.h"
#include "resource/AddDevicePage.h"
#include "resource/DeviceDeletion.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/SingleScreen.h"

#include "widgets/GroupPosTree.h"
#include "TickBoxClick.h"

#include "VellixSim.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <memory>

using namespace PlaybackPage;

namespace {

// The recorder records every hour of its channels, and channel 2 moves at
// 10:15 for two minutes each day.
bool recordMotionAtQuarterPastTen()
{
    QJsonArray devices = BridgeFixture::siteDevices();
    QJsonObject recorder = devices.at(0).toObject();
    const QJsonObject motion{{"type", "motion"}, {"at", "10:15:00"}, {"seconds", 120}, {"channels", QJsonArray{2}}};
    recorder.insert("recording", QJsonObject{{"days", 7}, {"continuous", true}, {"chunkMinutes", 60},
                                             {"events", QJsonArray{motion}}});
    devices.replace(0, recorder);
    return VellixSim_configure(BridgeFixture::siteJson(devices).constData()) == 0;
}

// The recorder takes another password from now on, as when its owner changed it on the device.
bool recorderTakesPassword(const QString &password)
{
    QJsonArray devices = BridgeFixture::siteDevices();
    QJsonObject recorder = devices.at(0).toObject();
    recorder.insert("password", password);
    devices.replace(0, recorder);
    return VellixSim_configure(BridgeFixture::siteJson(devices).constData()) == 0;
}

const QString kConnectionEnded = QStringLiteral("The connection to the device ended: search again!");
const QString kIncomplete = QStringLiteral("Incomplete: the search ended before the device's whole answer!");
const QString kOffline = QStringLiteral("The device is offline!");

// Four whole days before today: 96 hourly records, answered in a batch of 64 and one of 32.
struct FourDays
{
    const QDateTime begin{simulatedNow().date().addDays(-4), QTime(0, 0)};
    const QDateTime end{simulatedNow().date().addDays(-1), QTime(23, 59, 59)};
};

} // namespace

class TestPlaybackPageDeviceChange : public PlaybackPageCase
{
    Q_OBJECT

private slots:
    void init() { initPage(); }
    void cleanup() { cleanupPage(); }
    void deviceChangedMidAnswerKeepsItsSearches_data();
    void deviceChangedMidAnswerKeepsItsSearches();
    void windowsKeepWhatStaysTrue_data();
    void windowsKeepWhatStaysTrue();
    void searchSentWhileALoginReplyIsPendingOutlivesTheOldConnection();
    void offlineRecorderSearchedSaysItIsOffline();
    void partOfAnAnswerSaysItIsIncomplete_data();
    void partOfAnAnswerSaysItIsIncomplete();
    void renamedDeviceKeepsTheTicks();

private:
    // The device dialog on the recorder, opened as the device list opens it.
    std::unique_ptr<AddDevicePage> openRecorderForm();
    // The dialog's line edit of that name takes the text, typed.
    static void typeInto(AddDevicePage &form, const char *edit, const QString &text);
    static void save(AddDevicePage &form);
    // What the operator or the recorder does on that road.
    void takeRoad(const QString &road);
    SingleScreen *firstWindow() const { return m_page->monitor()->singleScreen(1); }
    bool firstWindowSays(const QString &text) const
    {
        return firstWindow()->noticeLabel()->isVisible() && firstWindow()->noticeLabel()->text() == text;
    }
};

std::unique_ptr<AddDevicePage> TestPlaybackPageDeviceChange::openRecorderForm()
{
    auto form = std::make_unique<AddDevicePage>();
    form->setDeviceStyle(1);
    form->setMode(AddDevicePage::Modifying);
    form->setModifyDeviceId(1);
    form->loadDevice(1);
    form->show();
    return form;
}

void TestPlaybackPageDeviceChange::typeInto(AddDevicePage &form, const char *edit, const QString &text)
{
    auto *line = form.findChild<QLineEdit *>(QLatin1String(edit));
    QVERIFY(line);
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, text);
}

void TestPlaybackPageDeviceChange::save(AddDevicePage &form)
{
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("saveButton")), Qt::LeftButton);
}

void TestPlaybackPageDeviceChange::deviceChangedMidAnswerKeepsItsSearches_data()
{
    QTest::addColumn<bool>("rename");
    QTest::newRow("saved under a new name") << true;
    QTest::newRow("its information asked") << false;
}

// The recorder is slow to begin and answers a cancelled search on; meanwhile
// the operator saves the device under a new name, or asks for its
// information. The next search of the channel goes out behind an order
// marker and shows its own records only.
void TestPlaybackPageDeviceChange::deviceChangedMidAnswerKeepsItsSearches()
{
    QFETCH(bool, rename);
    QVERIFY(recordMotionAtQuarterPastTen());
    QVERIFY(m_fixture->storeRecorder());
    listChannelsInPanel();
    ModalCloser boxes;

    const QDate day = simulatedNow().date().addDays(-2);
    const QDateTime begin(day, QTime(0, 0));
    const QDateTime end(day, QTime(23, 59, 59));
    // Channel 2 over the day, all types; the recorder begins 40 s late and
    // answers on after the Cancel 2 s later.
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 40000, 1);
    searchInPanel({2}, begin, end);
    runUntil([] { return false; }, 2000);
    QVERIFY(m_page->isSearching());
    QTest::mouseClick(m_page->busyOverlay()->cancelButton(), Qt::LeftButton);

    const std::unique_ptr<AddDevicePage> dialog = openRecorderForm();
    if (rename) {
        typeInto(*dialog, "nameEdit", QStringLiteral("NVR-A"));
        save(*dialog);
        QVERIFY(!dialog->isVisible());
        DEVICE saved;
        QVERIFY(m_fixture->bridge()->getDevice(&saved, 1));
        QCOMPARE(saved.name, QStringLiteral("NVR-A"));
    } else {
        // Its reply comes after what the recorder still sends of the cancelled answer.
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("getInfoButton")), Qt::LeftButton);
        QVERIFY(dialog->isWaitingForReply());
    }

    // Channel 2 again, motion only, the same day, as the panel asks for it.
    BridgeFixture::clearLog();
    constexpr int kMotion = 3;
    m_page->onSlotSearchRecord(channelSearch({{1, 2}}, begin, end, kMotion));
    // The cancelled query of the channel searched the same day: an order
    // marker goes out ahead of it, to tell the cancelled answer from its own.
    QCOMPARE(searchRequests(), (QList<int>{501, 501}));
    QVERIFY(m_page->busyOverlay()->isVisible());
    QVERIFY(runUntil([this] { return !m_page->isSearching(); }, 60000, 500));
    QVERIFY(!dialog->isWaitingForReply());
    runUntil([] { return false; }, 1000);

    // Its own answer alone: the two minutes of motion.
    QCOMPARE(searchRequests(), (QList<int>{501, 501, 502}));
    QCOMPARE(m_page->wndRecordCount(1), 1);
    QVERIFY(recordsWithin(m_page->records(), QDateTime(day, QTime(10, 15)), QDateTime(day, QTime(10, 17))));
}

void TestPlaybackPageDeviceChange::takeRoad(const QString &road)
{
    const SimDevice &site = kSimDevices[0];
    if (road == QLatin1String("deleted")) {
        QVERIFY(DeviceDeletion::deleteDevices({1}));
    } else if (road == QLatin1String("lost")) {
        QCOMPARE(VellixSim_setOnline(site.address, site.port, 0), 0);
    } else if (road == QLatin1String("logged out")) {
        int style = site.style;
        int port = site.port;
        m_fixture->bridge()->logoutDevice(&style, &port, QString::fromLatin1(site.address), QStringLiteral("1"));
    } else {
        const std::unique_ptr<AddDevicePage> form = openRecorderForm();
        if (road == QLatin1String("information asked")) {
            QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("getInfoButton")), Qt::LeftButton);
            QVERIFY(runUntil([&form] { return !form->isWaitingForReply(); }, 5000));
            return;
        }
        if (road == QLatin1String("renamed")) {
            typeInto(*form, "nameEdit", QStringLiteral("NVR-A"));
        } else if (road == QLatin1String("saved, its connection kept")) {
            typeInto(*form, "alarmOutEdit", QStringLiteral("3"));
        } else if (road == QLatin1String("address changed")) {
            typeInto(*form, "addressEdit", QStringLiteral("192.168.1.99"));
        } else if (road == QLatin1String("account changed")) {
            QVERIFY(recorderTakesPassword(QStringLiteral("changed-907")));
            typeInto(*form, "passwordEdit", QStringLiteral("changed-907"));
        }
        save(*form);
        // A changed connection is asked of the device before it is saved.
        QVERIFY(runUntil([&form] { return !form->isVisible(); }, 5000));
        // The login loop's next pass logs the device in with what it now holds.
        m_fixture->bridge()->reloginDevices();
    }
}

void TestPlaybackPageDeviceChange::windowsKeepWhatStaysTrue_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("midAnswer");
    QTest::addColumn<bool>("kept");
    const QList<QPair<const char *, bool>> roads{
        {"renamed", true},     {"saved, its connection kept", true}, {"information asked", true},
        {"deleted", false},    {"lost", false},                      {"logged out", false},
        {"address changed", false}, {"account changed", false}};
    for (const auto &road : roads) {
        QTest::addRow("%s, mid-answer", road.first) << QString::fromLatin1(road.first) << true << road.second;
        QTest::addRow("%s, after the answer", road.first) << QString::fromLatin1(road.first) << false << road.second;
    }
}

// Channel 2 searched over four days, the recorder pausing after its first
// batch; the road taken while "Searching..." shows, or once the answer is
// whole. A window is emptied only where what it shows stopped being true.
void TestPlaybackPageDeviceChange::windowsKeepWhatStaysTrue()
{
    QFETCH(QString, road);
    QFETCH(bool, midAnswer);
    QFETCH(bool, kept);
    QVERIFY(m_fixture->storeRecorder());
    listChannelsInPanel();
    ModalCloser boxes;
    const FourDays span;
    const int whole = hoursIn(span.begin, span.end);
    QCOMPARE(whole, 96);
    VellixSim_shapeSearches(0, 5000, 0, 1);
    searchInPanel({2}, span.begin, span.end);
    if (midAnswer) {
        QVERIFY(runUntil([this] { return m_page->wndRecordCount(1) == 64; }, 3000));
        QVERIFY(m_page->isSearching());
    } else {
        QVERIFY(runUntil([this] { return !m_page->isSearching(); }, 10000, 500));
        QCOMPARE(m_page->wndRecordCount(1), whole);
    }

    takeRoad(road);

    if (kept) {
        QVERIFY(runUntil([this] { return !m_page->isSearching(); }, 10000, 500));
        runUntil([] { return false; }, 2000, 500);
        QCOMPARE(m_page->wndRecordCount(1), whole);
        QVERIFY(m_page->records().binding(1).searchDone);
        QVERIFY(recordsWithin(m_page->records(), span.begin, span.end));
        // The first day shown, with its records, and no word over them.
        QCOMPARE(m_page->currentDay().date(), span.begin.date());
        QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, span.begin.addSecs(1800)));
        QVERIFY(!firstWindow()->noticeLabel()->isVisible());
    } else {
        QVERIFY(runUntil([this] { return firstWindowSays(kConnectionEnded); }, 10000, 500));
        runUntil([] { return false; }, 2000, 500);
        QVERIFY(!m_page->isSearching());
        QCOMPARE(m_page->wndRecordCount(1), 0);
        QVERIFY(firstWindowSays(kConnectionEnded));
        QTRY_VERIFY(!m_page->timeLine()->hasRecordAt(1, span.begin.addSecs(1800)));
    }
}

// The recorder was lost and is back; its login's reply is slow to come, and
// the operator searches meanwhile. The login replaced the lost connection
// before the search went out: its reply ends nothing the search sent.
void TestPlaybackPageDeviceChange::searchSentWhileALoginReplyIsPendingOutlivesTheOldConnection()
{
    listChannelsInPanel();
    const SimDevice &site = kSimDevices[0];
    QCOMPARE(VellixSim_setOnline(site.address, site.port, 0), 0);
    m_fixture->advance(500);
    QVERIFY(m_fixture->bridge()->getDeviceStatus(1) != 1);
    QCOMPARE(VellixSim_setOnline(site.address, site.port, 1), 0);
    VellixSim_override(401, VELLIX_SIM_KEEP_RESULT, 12000, 1);
    m_fixture->bridge()->reloginDevices();
    m_fixture->advance(500);
    QVERIFY(m_fixture->bridge()->getDeviceStatus(1) != 1);

    const FourDays span;
    searchInPanel({2}, span.begin, span.end);
    QVERIFY(runUntil([this] { return m_fixture->bridge()->getDeviceStatus(1) == 1; }, 15000, 500));
    QVERIFY(runUntil([this] { return !m_page->isSearching(); }, 10000, 500));
    QCOMPARE(m_page->wndRecordCount(1), hoursIn(span.begin, span.end));
    QVERIFY(m_page->records().binding(1).searchDone);
    QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, span.begin.addSecs(1800)));
    QVERIFY(!firstWindow()->noticeLabel()->isVisible());
}

// A recorded day of a recorder the library holds offline: its empty answer
// says nothing of the recordings. Once the recorder is back, the same search
// finds them.
void TestPlaybackPageDeviceChange::offlineRecorderSearchedSaysItIsOffline()
{
    listChannelsInPanel();
    const SimDevice &site = kSimDevices[0];
    QCOMPARE(VellixSim_setOnline(site.address, site.port, 0), 0);
    m_fixture->advance(500);
    const FourDays span;
    searchInPanel({2}, span.begin, span.end);
    QVERIFY(runUntil([this] { return !m_page->isSearching(); }, 5000));
    QCOMPARE(m_page->wndRecordCount(1), 0);
    QTRY_VERIFY(firstWindowSays(kOffline));
    // Nothing to play, at its start nor at a picked time: the window keeps saying why.
    m_page->onSlotStartPlayback();
    QVERIFY(firstWindowSays(kOffline));
    m_page->onSlotSelectedTime(span.begin.addSecs(1800));
    QVERIFY(firstWindowSays(kOffline));

    QCOMPARE(VellixSim_setOnline(site.address, site.port, 1), 0);
    m_fixture->bridge()->reloginDevices();
    m_fixture->advance(500);
    QCOMPARE(m_fixture->bridge()->getDeviceStatus(1), 1);
    searchInPanel({2}, span.begin, span.end);
    QVERIFY(runUntil([this] { return !m_page->isSearching(); }, 5000));
    QCOMPARE(m_page->wndRecordCount(1), hoursIn(span.begin, span.end));
    QTRY_VERIFY(!firstWindow()->noticeLabel()->isVisible());
}

void TestPlaybackPageDeviceChange::partOfAnAnswerSaysItIsIncomplete_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("given up after its first batch") << "nothing more";
    QTest::newRow("cancelled after its first batch") << "cancel";
    QTest::newRow("given up, the rest late") << "the rest late";
}

// The first batch came, then the recorder fell silent: the window shows what
// came, and says it is not the whole answer, on every day paged to, until
// the rest and its end come late.
void TestPlaybackPageDeviceChange::partOfAnAnswerSaysItIsIncomplete()
{
    QFETCH(QString, then);
    listChannelsInPanel();
    m_page->setSearchGiveUpSeconds(5);
    const FourDays span;
    const bool restLate = then == QLatin1String("the rest late");
    // A pause past the give-up; the end lost unless the rest comes late.
    VellixSim_shapeSearches(0, restLate ? 8000 : 60000, restLate ? 0 : 1, 1);
    searchInPanel({2}, span.begin, span.end);
    QVERIFY(runUntil([this] { return m_page->wndRecordCount(1) == 64; }, 3000));
    // The first batch is on the time line before the recorder falls silent.
    QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, span.begin.addSecs(1800)));
    if (then == QLatin1String("cancel"))
        QTest::mouseClick(m_page->busyOverlay()->cancelButton(), Qt::LeftButton);
    QVERIFY(runUntil([this] { return !m_page->isSearching(); }, 10000, 500));
    QCOMPARE(m_page->wndRecordCount(1), 64);
    QTRY_VERIFY(firstWindowSays(kIncomplete));
    QVERIFY(m_page->timeLine()->hasRecordAt(1, span.begin.addSecs(1800)));
    m_page->onSlotPageNextDay();
    QVERIFY(firstWindowSays(kIncomplete));
    m_page->onSlotPageNextDay();
    m_page->onSlotPageNextDay();
    // The fourth day holds none of the first batch.
    QVERIFY(!m_page->timeLine()->hasRecordAt(1, span.end.addSecs(-1800)));
    QVERIFY(firstWindowSays(kIncomplete));
    if (!restLate)
        return;
    QVERIFY(runUntil([this] { return m_page->records().binding(1).searchDone; }, 10000, 500));
    QCOMPARE(m_page->wndRecordCount(1), hoursIn(span.begin, span.end));
    QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, span.end.addSecs(-1800)));
    QVERIFY(!firstWindow()->noticeLabel()->isVisible());
}

// The operator ticks two channels of the recorder in the search panel, then
// renames the recorder in its dialog: the panel's tree is made anew with the
// new name, and the two channels stay ticked for the next search.
void TestPlaybackPageDeviceChange::renamedDeviceKeepsTheTicks()
{
    QVERIFY(m_fixture->storeRecorder());
    listChannelsInPanel();
    GroupPosTree *tree = m_page->deviceSearch()->orgTree();
    QVERIFY(tree->isVisible());
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const int channel = (*it)->text(0).section(QLatin1Char(' '), -1).toInt();
        if ((*it)->type() != GroupPosTree::ChannelItem || (channel != 2 && channel != 3))
            continue;
        clickTickBox(tree, *it);
    }
    const QList<QString> ticked = tree->checkedKeys();
    QCOMPARE(tree->getCheckedChannelCount(), 2);
    addStaleMark(tree);

    const std::unique_ptr<AddDevicePage> form = openRecorderForm();
    typeInto(*form, "nameEdit", QStringLiteral("NVR-A"));
    save(*form);
    QVERIFY(runUntil([&form] { return !form->isVisible(); }, 5000));
    // The tree was made anew, and shows what the operator ticked.
    QTRY_VERIFY(!hasStaleMark(tree));
    QCOMPARE(tree->checkedKeys(), ticked);
    QList<QPair<int, int>> channels;
    tree->getCheckedChannels(channels);
    QCOMPARE(channels, (QList<QPair<int, int>>{{1, 2}, {1, 3}}));
}

QTEST_MAIN(TestPlaybackPageDeviceChange)
#include "tst_playback_page_device_change.moc"
