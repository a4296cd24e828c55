// A recorder's searches end only with its connection. The recorder is slow to
// begin and answers a cancelled search on; meanwhile the operator saves the
// device under a new name, or asks for its information, in the device dialog.
// The next search of the channel waits for the cancelled answer's end, as the
// busy box says, and then shows its own records only.

#include "db/SourceDatabase.h"
#include "playback/DeviceVideoWidget.h"
#include "playback/SearchBusyOverlay.h"
#include "playback_page_fixture.h"
#include "resource/AddDevicePage.h"

#include "VellixSim.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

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

} // namespace

class TestPlaybackPageDeviceChange : public PlaybackPageCase
{
    Q_OBJECT

private slots:
    void init() { initPage(); }
    void cleanup() { cleanupPage(); }
    void deviceChangedMidAnswerKeepsItsSearches_data();
    void deviceChangedMidAnswerKeepsItsSearches();
};

void TestPlaybackPageDeviceChange::deviceChangedMidAnswerKeepsItsSearches_data()
{
    QTest::addColumn<bool>("rename");
    QTest::newRow("saved under a new name") << true;
    QTest::newRow("its information asked") << false;
}

void TestPlaybackPageDeviceChange::deviceChangedMidAnswerKeepsItsSearches()
{
    QFETCH(bool, rename);
    QVERIFY(recordMotionAtQuarterPastTen());
    // The device dialog rewrites the stored row.
    SourceDatabase store;
    QVERIFY(store.connectSqlite());
    QVERIFY(store.createTable());
    DEVICE recorder;
    QVERIFY(m_fixture->bridge()->getDevice(&recorder, 1));
    QVERIFY(store.addDevice(recorder));
    store.disconnectSqlite();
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

    // The device dialog, opened as the device list opens it.
    AddDevicePage dialog;
    dialog.setDeviceStyle(1);
    dialog.setMode(AddDevicePage::Modifying);
    dialog.setModifyDeviceId(1);
    dialog.loadDevice(1);
    dialog.show();
    if (rename) {
        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("nameEdit"));
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("NVR-A"));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("saveButton")), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        DEVICE saved;
        QVERIFY(m_fixture->bridge()->getDevice(&saved, 1));
        QCOMPARE(saved.name, QStringLiteral("NVR-A"));
    } else {
        // Its reply comes after what the recorder still sends of the cancelled answer.
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("getInfoButton")), Qt::LeftButton);
        QVERIFY(dialog.isWaitingForReply());
    }

    // Channel 2 again, motion only, the same day, as the panel asks for it.
    BridgeFixture::clearLog();
    constexpr int kMotion = 3;
    m_page->onSlotSearchRecord(channelSearch({{1, 2}}, begin, end, kMotion));
    // Held: the cancelled query of the channel searched the same day.
    QCOMPARE(searchRequests(), QList<int>{});
    QVERIFY(m_page->busyOverlay()->isVisible());
    QCOMPARE(m_page->busyOverlay()->text(),
             QStringLiteral("Waiting for the device to end the cancelled search (at most a minute)..."));
    QVERIFY(runUntil([this] { return !m_page->isSearching(); }, 60000, 500));
    QVERIFY(!dialog.isWaitingForReply());
    runUntil([] { return false; }, 1000);

    // Its own answer alone: the two minutes of motion.
    QCOMPARE(searchRequests(), (QList<int>{501, 502}));
    QCOMPARE(m_page->wndRecordCount(1), 1);
    QVERIFY(recordsWithin(m_page->records(), QDateTime(day, QTime(10, 15)), QDateTime(day, QTime(10, 17))));
}

QTEST_MAIN(TestPlaybackPageDeviceChange)
#include "tst_playback_page_device_change.moc"
