// A video window against the simulated library on the offscreen platform: the
// moving picture in its surface, PTZ and presets in the picture, drops from the
// device tree, the window's tour, its watchdogs, digital zoom and still pictures.

#include "live_fixture.h"
#include "text_fit_fixture.h"

#include "core/GlobalDataCenter.h"
#include "videogrid/MagnifyWidget.h"
#include "videogrid/PlayVideoWidget.h"
#include "videogrid/WindowHandle.h"
#include "widgets/IrRegularButton.h"
#include "widgets/WidgetSetup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Renders the widget into an image even when nothing is on a screen. The fixed RGB32 format
// matters because QImage comparison depends on the format, and its pixels read back with full
// alpha, so they compare directly with opaque QRgb values.
QImage grabOf(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The middle band of the picture: the scene, without the texts, the readout,
// the moving bar and the colour bars.
QImage sceneBand(QWidget *surface)
{
    const QImage picture = grabOf(surface);
    // For a picture 288 pixels high this takes 86 rows starting at row 86. Parts that change by
    // themselves lie outside, so two bands can be compared for equality.
    return picture.copy(0, picture.height() * 3 / 10, picture.width(), picture.height() * 3 / 10);
}

QList<QJsonObject> requestsOf(int code)
{
    return BridgeFixture::requests(code);
}

// The key is stored both under "Drag-text" and as plain text. The caller owns the result; drop()
// below takes it over and deletes it.
QMimeData *treeDrag(const QString &key)
{
    auto *data = new QMimeData;
    data->setData(QStringLiteral("Drag-text"), key.toUtf8());
    data->setText(key);
    return data;
}

void drop(SingleScreen &screen, QMimeData *data)
{
    // The event keeps only a pointer to the data, so the data may be deleted only after the
    // handler has returned.
    QDropEvent event(QPointF(40, 40), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    // Straight to the window's handler, as the drag machinery delivers it.
    static_cast<QObject &>(screen).event(&event);
    delete data;
}

// Builds one tour step for window 1 on device 1. The channel id is 100 + waynum, so waynum 2 gives
// id 102, the same relation the drop test expects.
CHANNELBIND step(int waynum, int playTime, int suspended = 0)
{
    CHANNELBIND bind;
    bind.wndIndex = 1;
    bind.deviceId = 1;
    bind.channelId = 100 + waynum;
    bind.waynum = waynum;
    bind.frameType = 0;
    bind.playTime = playTime;
    bind.suspended = suspended;
    return bind;
}

// "open|close channel" for the live requests since the last clear.
QStringList liveRequests()
{
    // Reading also empties the log, so successive calls in a test each return just what was asked
    // since the previous call.
    QStringList lines;
    for (const QJsonObject &r : BridgeFixture::requestLog()) {
        const int code = r.value("code").toInt();
        // Requests number channels from zero: p2 = 1 becomes "open 2", which matches the waynum
        // used in the tour steps.
        if (code == 201)
            lines << QStringLiteral("open %1").arg(r.value("p2").toInt() + 1);
        else if (code == 203 && !r.value("t1").toString().isEmpty()) // not a window that showed nothing
            lines << QStringLiteral("close %1").arg(r.value("p2").toInt() + 1);
    }
    BridgeFixture::clearLog();
    return lines;
}

} // namespace

// Tests one SingleScreen at a time, inside a LiveFixture that brings the window, the bridge and
// the simulator. Effects are checked at two ends: the request log shows what the window asked for,
// and windowInfo() or a widget grab shows what was drawn. simulator().settle() stands between an
// action and checks that depend on its completion. The tour and watchdog tests call the tick slots
// directly instead of waiting for timers, so a given number of ticks or a given clock value is
// reached exactly.
class TestSingleScreen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void liveChannelShowsMovingPicture();
    void pictureTextsAreWholeUnderTheClientsStyleSheet();
    void noticeReadsUnderTheClientsStyleSheet_data();
    void noticeReadsUnderTheClientsStyleSheet();
    void closingTheStreamRemovesThePicture();
    void panMovesTheSceneAndPresetBringsItBack();
    void pauseFrameHoldsThePicture();
    void capture_data();
    void capture();
    void stillPictureLoadsInItsOwnFormat();

    void drop_data();
    void drop();
    void droppedChannelShowsMovingPicture();

    void tourShowsFirstStepAtFirstTick();
    void tourStepStaysItsOwnDwell();
    void tourKeepsAPlayingStep();
    void tourHoldsASuspendedStep();

    void frozenPlaybackClosesOnceAtFifthTick();
    void silentStreamClosedAtTenthTick();

    void zoomShowsTheRegionEnlarged();
    void zoomPanPostsOneRectanglePerTurn();
    void zoomSmallRectangleOpensNothing();

    void aspectOriginalSizeFillsUntilKnown();
    void hoverTimerRunsOnlyInside();

private:
    // Lives for one test function or data row. Qt Test runs cleanup() after a failed check too, so
    // the fixture is deleted even when a test returns early.
    LiveFixture *m_live = nullptr;
};

void TestSingleScreen::init()
{
    m_live = new LiveFixture;
}

void TestSingleScreen::cleanup()
{
    delete m_live;
    m_live = nullptr;
}

void TestSingleScreen::liveChannelShowsMovingPicture()
{
    SingleScreen &screen = m_live->screen();
    QVERIFY(m_live->play(3));
    PlayVideoWidget *surface = screen.videoWidget();
    const int handle = screen.videoHwnd();
    QVERIFY(handle != 0);

    // The top-left block carries channel 3's colour.
    const QImage first = grabOf(surface);
    // (8, 8) lies within the 16 x 16 block in the corner that carries the channel colour. The
    // comparison with channel 2 below shows that the colours really tell channels apart.
    QCOMPARE(first.pixel(8, 8), QRgb(VellixSim_channelColour(3)));
    QVERIFY(first.pixel(8, 8) != QRgb(VellixSim_channelColour(2)));
    // The window grab holds the surface's picture too, and the picture moves.
    QCOMPARE(grabOf(&screen).pixel(2 + 8, 2 + 8), QRgb(VellixSim_channelColour(3)));
    QTRY_VERIFY(grabOf(surface) != first);

    // Frames are painted at about the main stream's 25 per second.
    const qint64 before = m_live->windowInfo(handle).frames;
    QElapsedTimer clock;
    clock.start();
    // Thirty frames at 25 per second take about 1.2 s. The rate is computed from the real elapsed
    // time, and the wide limits of 12 to 32 leave room for a loaded machine.
    QTRY_VERIFY_WITH_TIMEOUT(m_live->windowInfo(handle).frames - before >= 30, 5000);
    const double rate = (m_live->windowInfo(handle).frames - before) * 1000.0 / clock.elapsed();
    QVERIFY2(rate > 12 && rate < 32, qPrintable(QString::number(rate)));
    QCOMPARE(m_live->windowInfo(handle).kind, int(VELLIX_SIM_WINDOW_LIVE));
}

void TestSingleScreen::pictureTextsAreWholeUnderTheClientsStyleSheet()
{
    // The client's sheet gives every widget its own font family: the picture's
    // text lines must still be drawn whole, as wide as the library draws them.
    installFontSubstitutions();
    qApp->setStyleSheet(loadStyleSheet());
    // The window is made wide before playing so that the text line has room; the check further
    // down needs it to reach past x = 300.
    m_live->top().resize(800, 340);
    SingleScreen &screen = m_live->screen();
    screen.resize(760, 292);
    QVERIFY(m_live->play(1));
    PlayVideoWidget *surface = screen.videoWidget();
    QImage expected(surface->size(), QImage::Format_RGB32);
    // Has the library draw the same window straight into a buffer of the surface's size. This
    // gives a reference that no style sheet can influence.
    QCOMPARE(VellixSim_windowPicture(screen.videoHwnd(), expected.width(), expected.height(),
                                     reinterpret_cast<uint32_t *>(expected.bits())),
             1);
    // The right end of the white top line.
    const auto lineEnd = [](const QImage &picture) {
        // Stays -1 if no near-white pixel is found in the top 24 rows.
        int end = -1;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor colour = picture.pixelColor(x, y);
                if (colour.red() > 220 && colour.green() > 220 && colour.blue() > 220)
                    end = qMax(end, x);
            }
        }
        return end;
    };
    const int drawnEnd = lineEnd(expected);
    // Guards the comparison below: if neither picture had a white line, both ends would be -1 and
    // would agree without proving anything.
    QVERIFY(drawnEnd > 300);
    // The grab is repeated until it fits, as the line may still be changing. Six pixels of
    // difference are allowed.
    QTRY_VERIFY2(qAbs(lineEnd(grabOf(surface)) - drawnEnd) <= 6,
                 qPrintable(QStringLiteral("%1 against %2").arg(lineEnd(grabOf(surface))).arg(drawnEnd)));
    // The sheet belongs to the application object, which outlives the fixture, so it must be taken
    // off here or later tests would run under it.
    qApp->setStyleSheet(QString());
}

void TestSingleScreen::noticeReadsUnderTheClientsStyleSheet_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("gridSheet");
    QTest::newRow("no record found") << 1 << QString();
    QTest::newRow("the device did not answer") << 3 << QString();
    // The push window's grid paints its windows by a sheet of its own.
    QTest::newRow("in a grid with a sheet") << 1 << QStringLiteral("QWidget{background-color:#585858}");
}

// What the operator sees of a notice over an empty window: dark text, 18 px
// high, on its own light grey box, with the client's sheet in force.
void TestSingleScreen::noticeReadsUnderTheClientsStyleSheet()
{
    QFETCH(int, kind);
    QFETCH(QString, gridSheet);
    installFontSubstitutions();
    qApp->setStyleSheet(loadStyleSheet());
    // A sheet on the parent cascades to the window and its label. With the push grid's rule for
    // QWidget in force, the notice must still keep its own colours.
    m_live->top().setStyleSheet(gridSheet);
    SingleScreen &screen = m_live->screen();
    screen.showNoticeText(kind, true);
    auto *notice = screen.findChild<QLabel *>(QStringLiteral("noticeLabel"));
    QVERIFY(notice);
    QTRY_VERIFY(notice->isVisible());
    const QImage shown = grabOf(&screen);
    const QRect box = notice->geometry();
    // The grab is already taken, so the application-wide sheet can go before the remaining checks,
    // any of which may end the function.
    qApp->setStyleSheet(QString());
    QVERIFY(screen.rect().contains(box));

    // The box is the light grey, not the window's dark frame.
    const QVector<QColor> pixels = TextFit::pixelsByLuminance(shown, box);
    QVERIFY(!pixels.isEmpty());
    // The pixels are sorted by luminance and the box is mostly background, so the middle one is
    // the background colour and not ink or an antialiased edge.
    QCOMPARE(pixels.at(pixels.size() / 2), QColor(0xcc, 0xcc, 0xcc));
    const double contrast = TextFit::renderedContrast(shown, box);
    QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast, 'f', 2)));
    // The ink of the text, from its tallest letter to its lowest descender or
    // dot: an 18-pixel font reaches well past 12 pixels, a 12-pixel one does not.
    int top = box.bottom();
    int bottom = box.top();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (qGray(shown.pixel(x, y)) < 0x80) {
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
    }
    QVERIFY2(bottom - top + 1 >= 14, qPrintable(QStringLiteral("%1 px of ink").arg(bottom - top + 1)));
}

void TestSingleScreen::closingTheStreamRemovesThePicture()
{
    SingleScreen &screen = m_live->screen();
    QVERIFY(m_live->play(2));
    screen.closeStream(screen.playData());
    m_live->simulator().settle();
    // The picture is gone when no sink is attached to the surface any more; the request count
    // below also shows that the close was asked exactly once.
    QTRY_VERIFY(LiveFixture::sinkOf(screen.videoWidget()) == nullptr);
    QCOMPARE(requestsOf(203).size(), 1);
    QCOMPARE(m_live->windowInfo(screen.videoHwnd()).kind, int(VELLIX_SIM_WINDOW_NONE));
}

// The home position is stored as preset 3 before anything moves. Pan and zoom then change the
// view, and recalling the preset must bring back the reported position as well as the very same
// scene pixels.
void TestSingleScreen::panMovesTheSceneAndPresetBringsItBack()
{
    SingleScreen &screen = m_live->screen();
    QVERIFY(m_live->play(1));
    CCommon *bridge = m_live->bridge();
    const QString device = QStringLiteral("1");
    int channel = 1, speed = 5, right = 4, setPreset = 22, goPreset = 21, preset = 3;
    const QImage home = sceneBand(screen.videoWidget());

    bridge->presetControl(device, &channel, &setPreset, QStringLiteral("home"), &preset);
    // The last argument is 0 to start the movement and 1 to stop it; the simulator is advanced in
    // between, so the camera has time to move.
    bridge->ptzControl(device, &right, &channel, &speed, 0);
    m_live->simulator().advance(4000);
    bridge->ptzControl(device, &right, &channel, &speed, 1);
    m_live->simulator().settle();
    const VellixSimWindowInfo panned = m_live->windowInfo(screen.videoHwnd());
    QVERIFY2(panned.pan > 100, qPrintable(QString::number(panned.pan)));
    QCOMPARE(panned.tilt, 0);
    QTRY_VERIFY(sceneBand(screen.videoWidget()) != home);

    // The lens enlarges the scene.
    const QImage wide = sceneBand(screen.videoWidget());
    int plus = 1, zoomGroup = 1;
    bridge->ptzLensControl(device, &channel, &plus, &zoomGroup, &speed, 0);
    m_live->simulator().advance(4000);
    bridge->ptzLensControl(device, &channel, &plus, &zoomGroup, &speed, 1);
    m_live->simulator().settle();
    QVERIFY(m_live->windowInfo(screen.videoHwnd()).zoom > 0);
    QTRY_VERIFY(sceneBand(screen.videoWidget()) != wide);

    bridge->presetControl(device, &channel, &goPreset, QStringLiteral("home"), &preset);
    m_live->simulator().settle();
    const VellixSimWindowInfo back = m_live->windowInfo(screen.videoHwnd());
    QCOMPARE(back.pan, 0);
    QCOMPARE(back.tilt, 0);
    QCOMPARE(back.zoom, 0);
    // An exact match is possible because the band leaves out the readout and the moving bar, which
    // differ from frame to frame.
    QTRY_COMPARE(sceneBand(screen.videoWidget()), home);
}

void TestSingleScreen::pauseFrameHoldsThePicture()
{
    SingleScreen &screen = m_live->screen();
    QVERIFY(m_live->play(3));
    QTRY_COMPARE(grabOf(screen.videoWidget()).pixel(8, 8), QRgb(VellixSim_channelColour(3)));
    screen.onSlotPauseScreenShot(true);
    const QImage still = screen.videoWidget()->stillPicture().toImage().convertToFormat(QImage::Format_RGB32);
    // The still picture is held in device pixels: the widget's logical size times the pixel ratio.
    QCOMPARE(still.size(), screen.videoWidget()->size() * screen.videoWidget()->devicePixelRatioF());
    QCOMPARE(still.pixel(8, 8), QRgb(VellixSim_channelColour(3)));
    screen.onSlotPauseScreenShot(false);
    // Ending the pause replaces the still with the plain grey picture, the same one a missing file
    // produces in stillPictureLoadsInItsOwnFormat().
    QCOMPARE(screen.videoWidget()->stillPicture().toImage().pixel(0, 0), qRgb(0x60, 0x60, 0x60));
}

void TestSingleScreen::capture_data()
{
    QTest::addColumn<bool>("playbackGrid");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("code"); // 0: nothing asked
    // The window under test has index 1. It must ignore a capture meant for index 2, and in a
    // playback grid the same button leads to a different request code.
    QTest::newRow("live window") << false << 1 << 208;
    QTest::newRow("another window's button") << false << 2 << 0;
    QTest::newRow("playback grid") << true << 1 << 517;
}

void TestSingleScreen::capture()
{
    QFETCH(bool, playbackGrid);
    QFETCH(int, index);
    QFETCH(int, code);
    SingleScreen &screen = m_live->screen();
    // For playback no stream is opened; the mode, the channel data and the playing state are
    // enough for the capture request to be made.
    if (playbackGrid) {
        screen.setPlaybackMode();
        screen.setPlayData(LiveFixture::channel(2));
        screen.setPlaybackState(true);
    } else {
        QVERIFY(m_live->play(2));
    }
    // Drops the requests made by opening the stream, so that the count below covers the capture
    // alone.
    BridgeFixture::clearLog();
    screen.screenShortSlot(index);
    const QList<QJsonObject> asked = BridgeFixture::requestLog();
    QCOMPARE(asked.size(), code ? 1 : 0);
    // The flash appears only together with a request; a button press for another window must not
    // light this one.
    QCOMPARE(screen.captureFlash()->isVisible(), code != 0);
    if (code) {
        QCOMPARE(asked.first().value("code").toInt(), code);
        // The flash goes by itself.
        QTRY_VERIFY(!screen.captureFlash()->isVisible());
    }
    m_live->simulator().settle();
}

void TestSingleScreen::stillPictureLoadsInItsOwnFormat()
{
    SingleScreen &screen = m_live->screen();
    QImage capture(64, 48, QImage::Format_RGB32);
    capture.fill(QColor(200, 30, 30));
    // Captures are JPEG files whatever their name says.
    const QString path = QDir::current().filePath(QStringLiteral("capture.bmp"));
    // The format is forced to JPEG under a .bmp name, so loading works only if the decoder goes by
    // content and not by the extension.
    QVERIFY(capture.save(path, "JPG"));
    screen.setPicture(path);
    const QColor shown = screen.videoWidget()->stillPicture().toImage().pixelColor(10, 10);
    // JPEG is lossy, so the red of (200, 30, 30) is checked by limits instead of an exact value.
    QVERIFY2(shown.red() > 170 && shown.green() < 70, qPrintable(shown.name()));
    QCOMPARE(grabOf(screen.videoWidget()).pixelColor(100, 100).red() > 170, true);

    screen.setPicture(QDir::current().filePath(QStringLiteral("missing.jpg")));
    QCOMPARE(screen.videoWidget()->stillPicture().toImage().pixel(0, 0), qRgb(0x60, 0x60, 0x60));
}

void TestSingleScreen::drop_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("openState");
    QTest::addColumn<bool>("playbackMode");
    QTest::addColumn<int>("playedWaynum"); // 0: no play request
    QTest::addColumn<int>("group");        // 0: no group request
    // In these keys the last digit goes with the kind of tree node: 2 in the channel rows, 0 in
    // the group rows, 1 in the device row. The six digits before it hold the number, so 000103 is
    // channel id 103, which plays as waynum 3, and 234567 is the group.
    QTest::newRow("channel") << "0000010001032" << 0 << false << 3 << 0;
    // -1 is not the same as 0: a play signal is still expected, but with waynum 0 and channel id
    // 0.
    QTest::newRow("channel of no record") << "0000010009992" << 0 << false << -1 << 0;
    QTest::newRow("group") << "0000012345670" << 0 << false << 0 << 234567;
    QTest::newRow("device") << "0000010000011" << 0 << false << 0 << 0;
    QTest::newRow("ten-character key") << "0000010050" << 0 << false << 0 << 0;
    QTest::newRow("garbage") << "\xff\xfe garbage" << 0 << false << 0 << 0;
    // A window that is waiting for its stream to open refuses another channel, yet the next row
    // shows that it still passes a group on.
    QTest::newRow("channel while opening") << "0000010001032" << 1 << false << 0 << 0;
    QTest::newRow("group while opening") << "0000012345670" << 1 << false << 0 << 234567;
    QTest::newRow("channel in playback mode") << "0000010001032" << 0 << true << 0 << 0;
}

void TestSingleScreen::drop()
{
    QFETCH(QString, key);
    QFETCH(int, openState);
    QFETCH(bool, playbackMode);
    QFETCH(int, playedWaynum);
    QFETCH(int, group);
    SingleScreen &screen = m_live->screen();
    if (openState == GridWindowState::LiveOpenRequested)
        screen.windowState().openPosted(true);
    // Set before the drop because the mode decides whether a valid channel key is accepted; the
    // key in that row is the same one that plays in the first row.
    if (playbackMode)
        screen.setPlaybackMode();
    QSignalSpy plays(&screen, &SingleScreen::playdataSignal);
    QSignalSpy groups(&screen, &SingleScreen::playGroupVideo);
    QSignalSpy selected(&screen, &SingleScreen::wasSelected);

    ::drop(screen, treeDrag(key));

    QCOMPARE(plays.size(), playedWaynum != 0 ? 1 : 0);
    if (playedWaynum != 0) {
        const PLAYDATA play = plays.first().first().value<PLAYDATA>();
        QCOMPARE(play.deviceId, QStringLiteral("1"));
        // Maps the table's -1 to the waynum 0 that the signal carries for a channel without a
        // record.
        QCOMPARE(play.waynum, qMax(0, playedWaynum));
        QCOMPARE(play.channelId, playedWaynum > 0 ? 100 + playedWaynum : 0);
        QCOMPARE(play.hwnd, screen.videoHwnd());
        QCOMPARE(play.wndIndex, 1);
        QCOMPARE(play.stream, 0);
        QCOMPARE(selected.size(), 1);
    }
    QCOMPARE(groups.size(), group != 0 ? 1 : 0);
    if (group != 0)
        QCOMPARE(groups.first().at(1).toInt(), group);
}

void TestSingleScreen::droppedChannelShowsMovingPicture()
{
    // The grid's part, reduced: play what the window asks for.
    SingleScreen &screen = m_live->screen();
    // Both ends live in the same thread, so the lambda runs inside the drop itself and the open
    // request is already made when the drop returns.
    connect(&screen, &SingleScreen::playdataSignal, &screen, [&screen](const PLAYDATA &play) {
        screen.setPlayData(play);
        screen.openStream(play);
        screen.setLiveState(true);
    });
    ::drop(screen, treeDrag(QStringLiteral("0000010001022")));
    m_live->simulator().settle();
    QTRY_VERIFY(LiveFixture::sinkOf(screen.videoWidget()));
    QTRY_COMPARE(grabOf(screen.videoWidget()).pixel(8, 8), QRgb(VellixSim_channelColour(2)));
    const QImage first = grabOf(screen.videoWidget());
    QTRY_VERIFY(grabOf(screen.videoWidget()) != first);
    QCOMPARE(m_live->windowInfo(screen.videoHwnd()).channel, 2);
}

void TestSingleScreen::tourShowsFirstStepAtFirstTick()
{
    SingleScreen &screen = m_live->screen();
    int64_t now = 1000;
    // The tour reads time from this function, so a test lets time pass by adding milliseconds to
    // now instead of waiting.
    screen.setTourClock([&now] { return now; });
    screen.setPlanViewData({step(2, 10), step(3, 10)});
    screen.startPlanView();
    QVERIFY(screen.isPlanViewRunning());
    // The first tick opens step one at once, without waiting for a dwell to run out. The clock has
    // not moved since the tour started.
    screen.RunPlanView();
    m_live->simulator().settle();
    QCOMPARE(liveRequests(), QStringList({"open 2"}));
    QCOMPARE(screen.playData().waynum, 2);
    QCOMPARE(m_live->windowInfo(screen.videoHwnd()).channel, 2);
    screen.stopPlanView();
    QVERIFY(!screen.isPlanViewRunning());
}

// The dwell is in seconds and the clock in milliseconds. Channel 1 opens at 1000, is kept at 5999
// and is replaced at 6000. Channel 2 is kept at 25999 and at 26000 the tour wraps round to channel
// 1. Testing one millisecond on either side catches a dwell taken from the wrong step.
void TestSingleScreen::tourStepStaysItsOwnDwell()
{
    SingleScreen &screen = m_live->screen();
    int64_t now = 1000;
    screen.setTourClock([&now] { return now; });
    screen.setPlanViewData({step(1, 5), step(2, 20)});
    screen.RunPlanView();
    m_live->simulator().settle();
    QCOMPARE(liveRequests(), QStringList({"open 1"}));
    screen.setLiveState(true);

    // Channel 1 stays its own 5 s, not the 20 s of the step after it.
    now += 4999;
    screen.RunPlanView();
    QCOMPARE(liveRequests(), QStringList());
    now += 1;
    screen.RunPlanView();
    m_live->simulator().settle();
    // The close must come before the open, since both concern the same window; the list comparison
    // checks the order too.
    QCOMPARE(liveRequests(), QStringList({"close 1", "open 2"}));
    // Channel 2 stays its own 20 s.
    now += 19999;
    screen.RunPlanView();
    QCOMPARE(liveRequests(), QStringList());
    now += 1;
    screen.RunPlanView();
    m_live->simulator().settle();
    QCOMPARE(liveRequests(), QStringList({"close 2", "open 1"}));
}

// A tour whose only step is the channel already playing has nothing to change. The ticks are 6 s
// apart, longer than the 5 s dwell, and even so the stream must be neither closed nor reopened.
void TestSingleScreen::tourKeepsAPlayingStep()
{
    SingleScreen &screen = m_live->screen();
    int64_t now = 1000;
    screen.setTourClock([&now] { return now; });
    QVERIFY(m_live->play(2));
    BridgeFixture::clearLog();
    screen.setPlanViewData({step(2, 5)});
    for (int tick = 0; tick < 3; ++tick) {
        screen.RunPlanView();
        now += 6000;
    }
    m_live->simulator().settle();
    QCOMPARE(liveRequests(), QStringList());
    QVERIFY(LiveFixture::sinkOf(screen.videoWidget()));
}

void TestSingleScreen::tourHoldsASuspendedStep()
{
    SingleScreen &screen = m_live->screen();
    int64_t now = 1000;
    screen.setTourClock([&now] { return now; });
    // The suspended flag on the first step holds the whole tour: after 60 s neither that step nor
    // the one behind it is opened.
    screen.setPlanViewData({step(2, 5, 1), step(3, 5)});
    screen.RunPlanView();
    now += 60000;
    screen.RunPlanView();
    // A window the operator took over by hand holds as well.
    screen.setPlanViewData({step(2, 5), step(3, 5)});
    // Disabling holds the tour without discarding its steps, so enabling it again below starts
    // with the first one, channel 2.
    screen.setTourEnabled(false);
    screen.RunPlanView();
    m_live->simulator().settle();
    QCOMPARE(liveRequests(), QStringList());
    screen.setTourEnabled(true);
    screen.RunPlanView();
    m_live->simulator().settle();
    QCOMPARE(liveRequests(), QStringList({"open 2"}));
}

void TestSingleScreen::frozenPlaybackClosesOnceAtFifthTick()
{
    SingleScreen &screen = m_live->screen();
    QSignalSpy closed(&screen, &SingleScreen::closePlaybackSignal);
    screen.startPlaybackWatch();
    QVERIFY(screen.isPlaybackWatchRunning());
    // The reported position is set once and then left alone, so the ticks below find it unchanged.
    // Four ticks are tolerated and the fifth closes.
    m_live->bridge()->setDownloadProgress(screen.videoHwnd(), 1700000123);
    for (int tick = 1; tick <= 4; ++tick)
        screen.playbackTimeSlot();
    QCOMPARE(closed.size(), 0);
    screen.playbackTimeSlot();
    QCOMPARE(closed.size(), 1);
    QCOMPARE(closed.first().first().toInt(), 1);
    // The watch stops itself on closing, which keeps later ticks from sending the signal again.
    QVERIFY(!screen.isPlaybackWatchRunning());

    // A playback that moves a little every few seconds is not closed.
    closed.clear();
    screen.startPlaybackWatch();
    for (int tick = 0; tick < 30; ++tick) {
        // Integer division makes the position advance by one on every third tick (200, 200, 200,
        // 201 and so on), so the run of unchanged ticks is broken before it reaches five.
        m_live->bridge()->setDownloadProgress(screen.videoHwnd(), 1700000200 + tick / 3);
        screen.playbackTimeSlot();
    }
    QCOMPARE(closed.size(), 0);
    QVERIFY(screen.isPlaybackWatchRunning());
    screen.stopPlaybackWatch();
}

void TestSingleScreen::silentStreamClosedAtTenthTick()
{
    SingleScreen &screen = m_live->screen();
    QVERIFY(m_live->play(4));
    QVERIFY(screen.isFluxWatchRunning());
    BridgeFixture::clearLog();
    // Channel 4 plays without delivering bytes. Nine ticks must pass without a close request, and
    // the tenth must send exactly one.
    for (int tick = 1; tick <= 9; ++tick)
        screen.fluxTimeSlot();
    QVERIFY(requestsOf(203).isEmpty());
    screen.fluxTimeSlot();
    const QList<QJsonObject> closes = requestsOf(203);
    QCOMPARE(closes.size(), 1);
    // p3 carries the window handle, so this shows that the close is aimed at this window's stream.
    QCOMPARE(closes.first().value("p3").toInt(), screen.videoHwnd());
    QVERIFY(!screen.isFluxWatchRunning());

    // A channel with bytes keeps playing.
    m_live->simulator().settle();
    QVERIFY(m_live->play(1));
    BridgeFixture::clearLog();
    for (int tick = 1; tick <= 10; ++tick)
        screen.fluxTimeSlot();
    QVERIFY(requestsOf(203).isEmpty());
}

void TestSingleScreen::zoomShowsTheRegionEnlarged()
{
    SingleScreen &screen = m_live->screen();
    QVERIFY(m_live->play(3));
    PlayVideoWidget *surface = screen.videoWidget();
    QVERIFY(!screen.magnifier()); // made at the first zoom
    screen.magnifySlot(true, 1);
    QVERIFY(screen.isMagnifying());
    BridgeFixture::clearLog();

    // A drag towards the upper left over the top-left block (QTest takes (0, 0)
    // for the widget's centre, so the drag ends at (1, 1)).
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, QPoint(41, 31));
    QTest::mouseMove(surface, QPoint(20, 15));
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    MagnifyWidget *magnifier = screen.magnifier();
    QVERIFY(magnifier);
    QVERIFY(magnifier->isVisible());
    // The zoom window is twice the size of the chosen 40 x 30 region.
    QCOMPARE(magnifier->size(), QSize(80, 60));
    const std::array<int, 4> chosen{{1, 1, 41, 31}};
    QCOMPARE(screen.zoomRectangle(), chosen);
    m_live->simulator().settle();
    const QList<QJsonObject> opens = requestsOf(219);
    QCOMPARE(opens.size(), 1);
    // For request 219, p2 is 1 to open the zoom and 0 to end it; p3 is the source window and p4
    // the window that receives the enlarged picture.
    QCOMPARE(opens.first().value("p2").toInt(), 1);
    QCOMPARE(opens.first().value("p3").toInt(), screen.videoHwnd());
    QCOMPARE(opens.first().value("p4").toInt(), WindowHandle::of(magnifier));
    QCOMPARE(opens.first().value("rect").toArray(), QJsonArray({1, 1, 41, 31}));

    // The 40 x 30 corner, twice as large: the 16 x 16 block fills (0, 0) to (30, 30).
    QTRY_VERIFY(LiveFixture::sinkOf(magnifier));
    // At double size, (24, 24) shows the source pixel near (13, 13), inside the block. On the
    // surface itself (24, 24) lies outside the block, so the two checks together prove the
    // enlargement.
    QTRY_COMPARE(grabOf(magnifier).pixel(24, 24), QRgb(VellixSim_channelColour(3)));
    QVERIFY(grabOf(surface).pixel(24, 24) != QRgb(VellixSim_channelColour(3)));
    QCOMPARE(m_live->windowInfo(WindowHandle::of(magnifier)).kind, int(VELLIX_SIM_WINDOW_ZOOM));

    // A right press ends the zoom with the current rectangle and leaves zoom mode.
    BridgeFixture::clearLog();
    QTest::mousePress(magnifier, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    m_live->simulator().settle();
    const QList<QJsonObject> ends = requestsOf(219);
    QCOMPARE(ends.size(), 1);
    QCOMPARE(ends.first().value("p2").toInt(), 0);
    QCOMPARE(ends.first().value("rect").toArray(), QJsonArray({1, 1, 41, 31}));
    // Ending the zoom hides the window but does not delete it, so the pointer may still be used in
    // the checks below.
    QVERIFY(!magnifier->isVisible());
    QVERIFY(!screen.isMagnifying());
    QTRY_VERIFY(!LiveFixture::sinkOf(magnifier));
}

void TestSingleScreen::zoomPanPostsOneRectanglePerTurn()
{
    SingleScreen &screen = m_live->screen();
    QVERIFY(m_live->play(1));
    screen.magnifySlot(true, 1);
    PlayVideoWidget *surface = screen.videoWidget();
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, QPoint(140, 130));
    MagnifyWidget *magnifier = screen.magnifier();
    QVERIFY(magnifier && magnifier->isOpen());
    m_live->simulator().settle();
    BridgeFixture::clearLog();

    // The release point in global coordinates is the origin from which the later moves are
    // measured.
    const QPoint anchor = surface->mapToGlobal(QPoint(140, 130));
    for (int step = 1; step <= 3; ++step) {
        // The local position is the same in all three moves and only the global one changes.
        // Offsets count from the anchor and don't add up: the last is (12, 6), turning {100, 100,
        // 140, 130} into {112, 106, 152, 136}.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(anchor + QPoint(step * 4, step * 2)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(magnifier, &move);
    }
    QVERIFY(requestsOf(218).isEmpty()); // posted when the event loop turns
    // Three moves within one turn of the event loop result in a single request carrying the last
    // rectangle. The count is checked again after settling, in case a late one follows.
    QTRY_COMPARE(requestsOf(218).size(), 1);
    m_live->simulator().settle();
    QCOMPARE(requestsOf(218).size(), 1);
    QCOMPARE(requestsOf(218).first().value("rect").toArray(), QJsonArray({112, 106, 152, 136}));
    // The move first stops the zoom output on the rectangle it was opened with.
    QStringList zoomRequests;
    for (const QJsonObject &r : BridgeFixture::requestLog()) {
        const int code = r.value("code").toInt();
        // Request 218 has no open or end state to show, so -1 fills its place in the text.
        if (code == 218 || code == 219)
            zoomRequests << QStringLiteral("%1 %2 %3").arg(code).arg(code == 219 ? r.value("p2").toInt() : -1).arg(
                QString::fromUtf8(QJsonDocument(r.value("rect").toArray()).toJson(QJsonDocument::Compact)));
    }
    QCOMPARE(zoomRequests, (QStringList{"219 0 [100,100,140,130]", "218 -1 [112,106,152,136]"}));
    const std::array<int, 4> latest{{112, 106, 152, 136}};
    QCOMPARE(magnifier->currentRectangle(), latest);
    // The library draws the moved rectangle into the zoom window again.
    QTRY_VERIFY(LiveFixture::sinkOf(magnifier));
    QCOMPARE(m_live->windowInfo(WindowHandle::of(magnifier)).kind, int(VELLIX_SIM_WINDOW_ZOOM));

    // Ending the zoom hands back the rectangle as it is now.
    BridgeFixture::clearLog();
    QTest::mousePress(magnifier, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    // Checked without waiting, so the end request has to be made while the press is being handled.
    QCOMPARE(requestsOf(219).size(), 1);
    QCOMPARE(requestsOf(219).first().value("p2").toInt(), 0);
    QCOMPARE(requestsOf(219).first().value("rect").toArray(), QJsonArray({112, 106, 152, 136}));
    m_live->simulator().settle();
}

void TestSingleScreen::zoomSmallRectangleOpensNothing()
{
    SingleScreen &screen = m_live->screen();
    QVERIFY(m_live->play(1));
    screen.magnifySlot(true, 1);
    BridgeFixture::clearLog();
    // A click gives an empty rectangle. The drag that follows is 30 high but only 3 wide, so one
    // short side is enough to reject it. Zoom mode stays on, and the user can try again.
    QTest::mouseClick(screen.videoWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    QTest::mousePress(screen.videoWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    QTest::mouseRelease(screen.videoWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(63, 90));
    m_live->simulator().settle();
    QVERIFY(requestsOf(219).isEmpty());
    QVERIFY(!screen.magnifier() || !screen.magnifier()->isVisible());
    QVERIFY(screen.isMagnifying());
}

void TestSingleScreen::aspectOriginalSizeFillsUntilKnown()
{
    SingleScreen &screen = m_live->screen();
    // With (0, 0) the picture keeps its own proportions. Before playing no stream size is known,
    // so it fills the area inside the 2-pixel frame.
    screen.setImageScal(0, 0);
    QCOMPARE(screen.videoSize(), QSizeF(348, 288));
    QCOMPARE(screen.videoWidget()->geometry(), QRect(2, 2, 348, 288));
    QVERIFY(m_live->play(1));
    // The main stream is 1920 x 1080 once the library reports it.
    screen.setImageScal(0, 0);
    // The width stays 348 and the height follows the stream: 348 * 1080 / 1920 = 195.75.
    QCOMPARE(screen.videoSize(), QSizeF(348, 348 * 1080.0 / 1920));
    screen.setImageScal(1, 1);
    QCOMPARE(screen.videoSize(), QSizeF(348, 288));
}

void TestSingleScreen::hoverTimerRunsOnlyInside()
{
    SingleScreen &screen = m_live->screen();
    QVERIFY(m_live->play(1));
    QSignalSpy shown(&screen, &SingleScreen::showSingleCtrlBar);
    QSignalSpy hidden(&screen, &SingleScreen::hideSingleCtrlBar);
    QEvent leaveFirst(QEvent::Leave);
    // A leave without an earlier enter must be harmless and must not start the timer.
    QApplication::sendEvent(&screen, &leaveFirst);
    QVERIFY(!screen.isHoverTimerRunning());
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&screen, &enter);
    QVERIFY(screen.isHoverTimerRunning());
    QMouseEvent middle(QEvent::MouseMove, QPointF(100, 100), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&screen, &middle);
    // A move in the middle of the picture asks to hide the bar at once, whereas showing it goes
    // through the hover timer.
    QCOMPARE(hidden.size(), 1);
    QMouseEvent bottom(QEvent::MouseMove, QPointF(100, screen.height() - 10), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
    QApplication::sendEvent(&screen, &bottom);
    // No event loop has run since the move was sent, so this proves that the bar is not requested
    // straight from the mouse handler.
    QCOMPARE(shown.size(), 0);
    // Shown once the pointer rested in the bottom strip.
    QTRY_COMPARE(shown.size(), 1);
    QCOMPARE(shown.first().first().toInt(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&screen, &leave);
    QVERIFY(!screen.isHoverTimerRunning());
}

QTEST_MAIN(TestSingleScreen)
#include "tst_single_screen.moc"
