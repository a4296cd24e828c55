// On a real X server (run under xvfb-run with the xcb platform): a video window
// shows its grey background and its one current frame wherever its native
// surface does not cover it, as the display composes it, and nothing of what
// was shown there before: not the frame of an earlier selection, not the strips
// of a picture stretched before an aspect was chosen, not another page's
// picture behind a window whose playback has stopped.

#include "live_fixture.h"
#include "xcb_pointer_fixture.h"

#include "videogrid/PlayVideoWidget.h"
#include "videogrid/RealCtrlBar.h"
#include "videogrid/RealTimeScreen.h"

#include <QComboBox>
#include <QScreen>
#include <QtTest>

namespace {

const QRgb kBackground = qRgb(0x60, 0x60, 0x60);
const QRgb kSelectedFrame = qRgb(0x26, 0xC4, 0xEA);

// A part of the widget as the display shows it: the root window's pixels.
QImage displayed(QWidget *widget, const QRect &part)
{
    const QPoint at = widget->mapToGlobal(part.topLeft());
    return widget->screen()
        ->grabWindow(0, at.x(), at.y(), part.width(), part.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

int pixelsOf(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    }
    return count;
}

// Pixels of the window inside its frame (two pixels in) that the surface does
// not cover and that are not the background.
int staleAroundTheSurface(SingleScreen *window)
{
    const QImage shown = displayed(window, window->rect());
    const QWidget *surface = window->videoWidget();
    const QRect covered = surface->isVisible() ? surface->geometry() : QRect();
    int stale = 0;
    for (int y = 2; y < shown.height() - 2; ++y) {
        for (int x = 2; x < shown.width() - 2; ++x) {
            if (!covered.contains(x, y) && shown.pixel(x, y) != kBackground)
                ++stale;
        }
    }
    return stale;
}

PLAYDATA channelIn(int window, int waynum)
{
    PLAYDATA play = LiveFixture::channel(waynum);
    play.wndIndex = window;
    return play;
}

} // namespace

class TestVideoWindowBackground : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void onlyTheSelectedWindowShowsTheFrame();
    void aspectStripsShowTheBackground();
    void stoppedWindowShowsNoPictureOfAnotherPage();
};

void TestVideoWindowBackground::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the xcb platform (run under xvfb-run)");
    // As the client runs: a native window leaves its siblings alien.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
}

void TestVideoWindowBackground::onlyTheSelectedWindowShowsTheFrame()
{
    LiveFixture live;
    live.top().resize(640, 480);
    RealTimeScreen grid(&live.top());
    grid.setGeometry(0, 0, 600, 450);
    grid.splitScreen(9);
    grid.raise();
    live.top().show();
    QVERIFY(QTest::qWaitForWindowExposed(&live.top()));
    XcbPointer pointer;
    QVERIFY(pointer.isReady());

    // The operator clicks window 1, then window 5.
    for (int index : {1, 5}) {
        SingleScreen *window = grid.singleScreen(index);
        QVERIFY(pointer.click(window, QPoint(30, 30)));
        QTRY_VERIFY(window->isSelected());
    }
    // Neighbouring windows share their edge pixels; the selected one lies on top.
    SingleScreen *selected = grid.singleScreen(5);
    QTRY_VERIFY(pixelsOf(displayed(selected, selected->rect()), kSelectedFrame) > 0);
    auto cyanOutsideTheSelected = [&grid, selected] {
        const QImage shown = displayed(&grid, grid.rect());
        int count = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                count += !selected->geometry().contains(x, y) && shown.pixel(x, y) == kSelectedFrame;
        }
        return count;
    };
    QTRY_COMPARE(cyanOutsideTheSelected(), 0);
    for (int index = 1; index <= 9; ++index)
        QCOMPARE(staleAroundTheSurface(grid.singleScreen(index)), 0);
}

void TestVideoWindowBackground::aspectStripsShowTheBackground()
{
    LiveFixture live;
    live.top().resize(820, 620);
    RealTimeScreen grid(&live.top());
    grid.setGeometry(0, 0, 800, 560);
    grid.splitScreen(1);
    grid.raise();
    // The grid page's control bar and its aspect box, wired as the page wires them.
    RealCtrlBar bar(&live.top());
    bar.setGeometry(0, 570, 800, 40);
    QObject::connect(&bar, &RealCtrlBar::changeImgScal, &grid, &RealTimeScreen::changeImgScalSlot);
    live.top().show();
    QVERIFY(QTest::qWaitForWindowExposed(&live.top()));
    SingleScreen *window = grid.singleScreen(1);
    grid.playDataSlot(channelIn(1, 3));
    live.simulator().settle();
    QTRY_VERIFY(window->isLive());
    PlayVideoWidget *surface = window->videoWidget();
    QTRY_COMPARE(displayed(surface, QRect(8, 8, 1, 1)).pixel(0, 0), QRgb(VellixSim_channelColour(3)));
    // The picture fills the window, stretched.
    QCOMPARE(surface->width(), window->width() - 4);
    const QPoint stripPoint(12, window->height() / 2);
    QTRY_VERIFY(displayed(window, QRect(stripPoint, QSize(1, 1))).pixel(0, 0) != kBackground);

    // "4:3" from the aspect box: the surface narrows and leaves strips at its sides.
    QComboBox *aspect = bar.aspectBox();
    aspect->setFocus();
    while (aspect->currentIndex() < 3)
        QTest::keyClick(aspect, Qt::Key_Down);
    QCOMPARE(aspect->currentText(), QStringLiteral(" 4:3"));
    QTRY_VERIFY(surface->x() > stripPoint.x());
    QTRY_COMPARE(staleAroundTheSurface(window), 0);
    QCOMPARE(displayed(window, QRect(stripPoint, QSize(1, 1))).pixel(0, 0), kBackground);
}

void TestVideoWindowBackground::stoppedWindowShowsNoPictureOfAnotherPage()
{
    LiveFixture live;
    live.top().resize(640, 480);
    // Two pages in the same place, as the main window stacks its work areas.
    RealTimeScreen monitor(&live.top());
    RealTimeScreen playback(&live.top());
    for (RealTimeScreen *page : {&monitor, &playback}) {
        page->setGeometry(0, 0, 600, 450);
        page->splitScreen(1);
    }
    playback.setPlaybackMode(true);
    live.top().show();
    QVERIFY(QTest::qWaitForWindowExposed(&live.top()));

    // Playback's window 1 has been stopped: its surface is hidden.
    SingleScreen *stopped = playback.singleScreen(1);
    stopped->hidePlaybackVideo();
    QVERIFY(!stopped->videoWidget()->isVisible());

    // The monitor page plays live in the same place.
    playback.hide();
    monitor.raise();
    monitor.playDataSlot(channelIn(1, 3));
    live.simulator().settle();
    SingleScreen *playing = monitor.singleScreen(1);
    QTRY_VERIFY(playing->isLive());
    QTRY_COMPARE(displayed(playing->videoWidget(), QRect(8, 8, 1, 1)).pixel(0, 0),
                 QRgb(VellixSim_channelColour(3)));

    // Back on playback: its window shows nothing of that picture.
    monitor.hide();
    playback.show();
    playback.raise();
    QTRY_VERIFY(stopped->isVisible());
    QTRY_COMPARE(staleAroundTheSurface(stopped), 0);
}

QTEST_MAIN(TestVideoWindowBackground)
#include "xcb_video_window_background.moc"
