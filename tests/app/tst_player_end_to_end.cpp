// The client as main runs it, with the simulated site in real time: once the
// NVR is online, the simulator writes a recording of one of its channels and
// the player dialog, opened on that file as the download lists open it, shows
// the recording's frames until it is closed.

#include "app_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "db/SourceDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "playback/PlayFileVideoWidget.h"
#include "playback/PlayerVideoArea.h"
#include "playback/VideoDisplayWidget.h"
#include "shell/MainWindow.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QtTest>

namespace {

QString completeFileIn(const QString &folder)
{
    const int size = VellixSim_files(nullptr, 0);
    QByteArray text(size + 1, '\0');
    VellixSim_files(text.data(), text.size());
    text.truncate(size);
    for (const QJsonValue &file : QJsonDocument::fromJson(text).array()) {
        const QJsonObject entry = file.toObject();
        if (entry.value("complete").toBool() && entry.value("path").toString().startsWith(folder))
            return entry.value("path").toString();
    }
    return QString();
}

} // namespace

class PlayerEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void playerShowsARecordingOfTheSite();
};

void PlayerEndToEndTest::playerShowsARecordingOfTheSite()
{
    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(configureSimulatedNvr());
    QVERIFY(storeSite({{addedDevice(1, QStringLiteral("NVR"), QStringLiteral("192.168.1.10"))}}));

    ClientSession session;
    MainWindow *window = openWithDeviceOnline(session, uniqueInstanceKey("player-end-to-end"));
    QVERIFY(window);

    // The simulator writes twenty seconds of channel 3 that ended a minute ago.
    const QString downloads = QDir::current().filePath(QStringLiteral("downfile"));
    const qint64 end = VellixSim_now() / 1000 - 60;
    CCommon::Instance()->downloadRecord(QStringLiteral("1"), 3, RecordAttribute::forRange(end - 20, end), downloads);
    QString recording;
    QTRY_VERIFY_WITH_TIMEOUT(!(recording = completeFileIn(downloads)).isEmpty(), 20000);

    VideoDisplayWidget player;
    player.setPlayMode(2);
    player.playLocalFile(recording);
    player.move(window->geometry().center() - player.rect().center());
    player.show();
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    PlayerVideoArea *area = player.filePlayer()->videoArea();
    VellixSimWindowInfo info;
    QCOMPARE(VellixSim_windowInfo(area->handle(), &info), 1);
    QCOMPARE(info.kind, int(VELLIX_SIM_WINDOW_FILE));
    QCOMPARE(info.channel, 3);

    // Frames are drawn into the player's area: the channel's mark, a picture that moves on.
    QTRY_COMPARE_WITH_TIMEOUT(area->grab().toImage().pixel(8, 8), QRgb(VellixSim_channelColour(3)), 10000);
    const QImage first = area->grab().toImage();
    QTRY_VERIFY_WITH_TIMEOUT(area->grab().toImage() != first, 10000);
    QVERIFY(VellixSim_windowInfo(area->handle(), &info) == 1 && info.frames > 1);
    const QString shots = qEnvironmentVariable("TALVEX_SCREENSHOTS");
    if (!shots.isEmpty() && QDir().mkpath(shots))
        player.grab().save(shots + QStringLiteral("/player_file.png"));

    player.closeButton()->click();
    QVERIFY(!player.isVisible());
    QCOMPARE(VellixSim_windowInfo(area->handle(), &info), 0);

    CCommon::Instance()->setTeardownPause([](int) {});
    session.tearDown();
    QVERIFY(!CCommon::hasInstance());
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
}

QTEST_MAIN(PlayerEndToEndTest)
#include "tst_player_end_to_end.moc"
