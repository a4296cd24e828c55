// A video wall over a decoder that misbehaves: the decoder goes away while
// the wall loads its windows, or never answers (or refuses) a split or a
// channel sent to it. The wall screen ends its busy state by its time-out,
// nothing stays waiting, no message box is left, and the next load or the
// next channel works.

#include "app_fixture.h"
#include "faults_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/GlobalDataCenter.h"
#include "core/TreeItemKey.h"
#include "db/SourceDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "live/RealMonitorWidget.h"
#include "plan/EventPlanManage.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "shell/SkinButtonWidget.h"
#include "tvwall/DecoderBlocks.h"
#include "tvwall/PoorCtrBar.h"
#include "tvwall/RichScreen.h"
#include "tvwall/Screen.h"
#include "tvwall/SmallScreen.h"
#include "tvwall/Window.h"
#include "videogrid/RealCtrlBar.h"
#include "videogrid/RealTimeMonitor.h"
#include "widgets/PushButton.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

namespace {

const char *const kDecoderAddress = "192.168.1.50";
constexpr int kDecoderId = 2;
// Far above the figures (reported in the table): only a wait for the decoder
// on the GUI thread reaches it.
constexpr qint64 kWallStallBoundMs = 1000;

int decoderChannel(int window)
{
    QByteArray block(DecoderBlocks::kWindowBlockSize, '\0');
    if (VellixSim_decoderWindow("2", window, block.data()) != 1)
        return 0;
    const auto entries = DecoderBlocks::entries(block.constData());
    return entries.isEmpty() ? 0 : entries.first().channel + 1;
}

// The client and the decoder have stopped talking. The decoder answers in the
// order it was asked, so once the answer to a split of the same count (tagged,
// and left alone by the wall) has been handled, so has every answer before it.
// An answer may ask again (a login asks for the layout, the layout for each
// window): it is quiet once a round brings no other answer of the decoder.
void settleDecoder(int windowCount)
{
    constexpr int kTag = 0x5e771e;
    CCommon *bridge = CCommon::Instance();
    bool tagged = false;
    int others = 0;
    const QMetaObject::Connection watch = QObject::connect(bridge, &CCommon::signalDeviceNotice, [&](void *pointer) {
        const auto *notice = static_cast<const DEVICENOTICE *>(pointer);
        if (notice->type == CMD_DECODER_SPLIT && notice->value1 == kTag)
            tagged = true;
        else if (notice->deviceId == QString::number(kDecoderId))
            ++others;
    });
    const auto unwatch = qScopeGuard([&] { QObject::disconnect(watch); });
    for (int round = 0; round < 20; ++round) {
        tagged = false;
        others = 0;
        bridge->setDecoderSplit(kTag, windowCount, kDecoderId);
        QTRY_VERIFY_WITH_TIMEOUT(tagged, 5000);
        if (others == 0)
            return;
    }
    QFAIL("the decoder's conversation does not end");
}

} // namespace

class WallDevicesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void decoderDropsMidLoad();
    void channelSentWithoutAnswerOrRefused_data();
    void channelSentWithoutAnswerOrRefused();

private:
    void reloadWall();

    std::unique_ptr<TestDataFolder> m_folder;
    std::unique_ptr<BoxAnswerer> m_boxes;
    std::unique_ptr<ClientSession> m_session;
    std::unique_ptr<StallMeter> m_stalls;
    RealTimeMonitor *m_page = nullptr;
    RichScreen *m_view = nullptr;
    SmallScreen *m_screen = nullptr;
    int m_channelId = 0;
    QStringList m_figures;
};

void WallDevicesTest::initTestCase()
{
    m_folder = std::make_unique<TestDataFolder>();
    seedDataFolder();
    QVERIFY(configureWallSite());
    QVERIFY(storeWallSite());
    QVERIFY(storeLobbyWall());
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("wall-devices").toUtf8());
    initWidgetResources();
    m_boxes = std::make_unique<BoxAnswerer>();
    m_session = std::make_unique<ClientSession>();
    QVERIFY(logInAsAdmin(*m_session));
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getDeviceStatus(1) == 1 && CCommon::Instance()->getDeviceStatus(2) == 1,
                             20000);
    CHANNEL channel;
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getChannelByWaynum(&channel, 1, 2), 10000);
    m_channelId = channel.channelId;

    MainWindow *window = m_session->mainWindow();
    window->homePage()->dashboard()->businessTile(ContentWidget::MonitorTile)->pictureButton()->click();
    auto *monitor = dynamic_cast<RealMonitorWidget *>(window->monitor(1));
    QVERIFY(monitor);
    m_page = monitor->grid();
    QTRY_VERIFY(m_page->isVisible());
    QVERIFY(m_page->videoWallPage());
    m_page->ctrlBar()->areaBox()->setCurrentIndex(1);
    m_view = qobject_cast<RichScreen *>(m_page->videoWallPage()->widget());
    QVERIFY(m_view);
    m_screen = m_view->screen(1);
    QTRY_VERIFY_WITH_TIMEOUT(m_screen->decoderScreen()->windowCount() == 4 && !m_screen->isBusy(), 10000);
    m_stalls = std::make_unique<StallMeter>();
}

void WallDevicesTest::cleanupTestCase()
{
    if (m_session) {
        tearDownSession(*m_session);
        m_session.reset();
    }
    releaseStores();
    if (m_stalls)
        Faults::recordFigures(QStringLiteral("silent and refusing decoders (video wall)"),
                              m_figures.join(QStringLiteral("; ")),
                              QStringLiteral("message boxes left %1").arg(m_boxes ? m_boxes->titles.size() : 0));
}

// The operator leaves the wall and picks it again: the wall loads anew.
void WallDevicesTest::reloadWall()
{
    m_view->ctrlBar()->backButton()->click();
    QTRY_VERIFY(m_page->stack()->currentWidget() != m_view);
    m_page->ctrlBar()->areaBox()->setCurrentIndex(0);
    m_page->ctrlBar()->areaBox()->setCurrentIndex(1);
    QTRY_COMPARE(m_page->stack()->currentWidget(), static_cast<QWidget *>(m_view));
    m_screen = m_view->screen(1);
}

void WallDevicesTest::decoderDropsMidLoad()
{
    // A channel in window 2 that the next load must show again.
    Screen *decoder = m_screen->decoderScreen();
    dropChannelKey(m_screen, TreeItemKey::channel(1, m_channelId), decoder->mapTo(m_screen, decoder->window(2)->geometry().center()));
    QTRY_COMPARE_WITH_TIMEOUT(decoderChannel(1), 2, 10000);
    settleDecoder(m_screen->decoderScreen()->windowCount());
    VellixSim_clearLog();
    m_stalls->reset();

    // The layout is answered; the windows' contents never come: the decoder
    // goes away between the two.
    VellixSim_override(1001, VELLIX_SIM_KEEP_RESULT, 0, 1);
    VellixSim_override(1001, VELLIX_SIM_KEEP_RESULT, -1, 4);
    reloadWall();
    QTRY_VERIFY_WITH_TIMEOUT(Faults::requestCount(1001) >= 5, 10000);
    QVERIFY(m_screen->isBusy());
    QVERIFY(VellixSim_setOnline(kDecoderAddress, 8000, 0) >= 0);
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getDeviceStatus(2) != 1, 10000);

    // The wall gives the load up by its time-out: the decoder's layout stays
    // shown, the label beneath says "timeout", and nothing waits any more.
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen->isBusy(), SmallScreen::kInfoTimeoutMs + 5000);
    QCOMPARE(m_screen->labelText(), QStringLiteral("timeout"));
    QCOMPARE(m_screen->decoderScreen()->windowCount(), 4);
    QVERIFY(m_screen->decoderScreen()->isVisible());
    const qint64 dropStall = m_stalls->longestMs();
    QVERIFY2(dropStall < kWallStallBoundMs, qPrintable(QString::number(dropStall)));

    // Back again: the next load shows the decoder's windows with their channel.
    QVERIFY(VellixSim_setOnline(kDecoderAddress, 8000, 1) >= 0);
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getDeviceStatus(2) == 1, 20000);
    settleDecoder(m_screen->decoderScreen()->windowCount());
    reloadWall();
    QTRY_VERIFY_WITH_TIMEOUT(m_screen->decoderScreen()->windowCount() == 4 && !m_screen->isBusy(), 10000);
    CHANNEL channel;
    QVERIFY(CCommon::Instance()->getChannel(&channel, m_channelId));
    QTRY_COMPARE(m_screen->decoderScreen()->window(2)->text(), channel.name + QLatin1Char('\n'));
    QCOMPARE(m_boxes->titles, QStringList());
    m_figures << QStringLiteral("decoder dropped mid-load: busy ended by time-out, layout kept, next load shows "
                                "the windows (stall %1 ms)")
                     .arg(dropStall);
}

void WallDevicesTest::channelSentWithoutAnswerOrRefused_data()
{
    QTest::addColumn<int>("code");
    // Below 0 the decoder never answers; otherwise it refuses with -1.
    QTest::addColumn<int>("delayMs");
    // The wall window the channel goes to (refused: one no earlier row used).
    QTest::addColumn<int>("window");
    QTest::newRow("split, no answer") << 1002 << -1 << 1;
    QTest::newRow("split, refused") << 1002 << 0 << 1;
    QTest::newRow("window channel, no answer") << 1003 << -1 << 3;
    QTest::newRow("window channel, refused") << 1003 << 0 << 4;
}

// The wall sends a split on every load and a channel on every drop; neither
// waits for its answer. A decoder that keeps silent or refuses leaves the wall
// usable: the next load and the next channel reach the decoder.
void WallDevicesTest::channelSentWithoutAnswerOrRefused()
{
    QFETCH(int, code);
    QFETCH(int, delayMs);
    QFETCH(int, window);
    settleDecoder(m_screen->decoderScreen()->windowCount());
    VellixSim_clearLog();
    m_stalls->reset();
    VellixSim_override(code, delayMs < 0 ? VELLIX_SIM_KEEP_RESULT : -1, delayMs, 1);
    Screen *decoder = m_screen->decoderScreen();
    if (code == 1002) {
        reloadWall();
        QTRY_VERIFY_WITH_TIMEOUT(Faults::requestCount(1002) >= 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(m_screen->decoderScreen()->windowCount() == 4 && !m_screen->isBusy(), 10000);
    } else {
        dropChannelKey(m_screen, TreeItemKey::channel(1, m_channelId),
                    decoder->mapTo(m_screen, decoder->window(window)->geometry().center()));
        QTRY_COMPARE(Faults::requestCount(1003), 1);
        settleDecoder(m_screen->decoderScreen()->windowCount());
        // A refusal changed nothing on the decoder.
        if (delayMs >= 0)
            QCOMPARE(decoderChannel(window - 1), 0);
    }
    QVERIFY(!m_screen->isBusy());

    // The next load answers in full, and the next channel plays on the decoder.
    reloadWall();
    QTRY_VERIFY_WITH_TIMEOUT(m_screen->decoderScreen()->windowCount() == 4 && !m_screen->isBusy(), 10000);
    decoder = m_screen->decoderScreen();
    dropChannelKey(m_screen, TreeItemKey::channel(1, m_channelId),
                decoder->mapTo(m_screen, decoder->window(window)->geometry().center()));
    QTRY_COMPARE_WITH_TIMEOUT(decoderChannel(window - 1), 2, 10000);
    QCOMPARE(m_boxes->titles, QStringList());
    QVERIFY2(m_stalls->longestMs() < kWallStallBoundMs, qPrintable(QString::number(m_stalls->longestMs())));
    m_figures << QStringLiteral("%1 %2: nothing left waiting, next works (stall %3 ms)")
                     .arg(code)
                     .arg(delayMs < 0 ? "silent" : "refused")
                     .arg(m_stalls->longestMs());
}

QTEST_MAIN(WallDevicesTest)
#include "tst_wall_devices.moc"
