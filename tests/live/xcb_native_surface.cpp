// On a real X server (run under xvfb-run with the xcb platform): the simulated
// library's picture reaches the surface's own native window, the zoom
// selection's outline shows above that picture, and a grid whose layout changes
// leaves none of the old windows' pixels behind on the display.

#include "live_fixture.h"

#include "videogrid/PlayVideoWidget.h"
#include "videogrid/RealTimeScreen.h"

#include <QScreen>
#include <QtTest>

namespace {

QImage onScreen(QWidget *widget)
{
    QScreen *screen = widget->screen();
    return screen->grabWindow(widget->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// A part of the widget as the display shows it: the root window's pixels, as
// the server composes every window there.
QImage shownOnDisplay(QWidget *widget, const QRect &part)
{
    const QPoint at = widget->mapToGlobal(part.topLeft());
    return widget->screen()
        ->grabWindow(0, at.x(), at.y(), part.width(), part.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestNativeSurface : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void patternShowsInTheNativeSurface();
    void selectionOutlineShowsAboveThePicture();
    void layoutSwitchLeavesNoStalePixels();
};

void TestNativeSurface::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the xcb platform (run under xvfb-run)");
    // As the client runs: a native window leaves its siblings alien.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
}

void TestNativeSurface::patternShowsInTheNativeSurface()
{
    LiveFixture live;
    QVERIFY(live.play(3));
    PlayVideoWidget *surface = live.screen().videoWidget();
    QVERIFY(surface->testAttribute(Qt::WA_NativeWindow));
    QVERIFY(!surface->testAttribute(Qt::WA_PaintOnScreen));
    QVERIFY(surface->winId() != live.top().winId());
    QTRY_COMPARE(onScreen(surface).pixel(8, 8), QRgb(VellixSim_channelColour(3)));
    // And it moves on screen.
    const QImage first = onScreen(surface);
    QTRY_VERIFY(onScreen(surface) != first);
}

void TestNativeSurface::selectionOutlineShowsAboveThePicture()
{
    LiveFixture live;
    QVERIFY(live.play(3));
    SingleScreen &screen = live.screen();
    PlayVideoWidget *surface = screen.videoWidget();
    screen.magnifySlot(true, 1);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 40), QPointF(surface->mapToGlobal(QPoint(40, 40))),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 160), QPointF(surface->mapToGlobal(QPoint(200, 160))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &move);

    const QRgb green = qRgb(0, 255, 0);
    QTRY_COMPARE(onScreen(surface).pixel(40, 100), green);
    const QImage shown = onScreen(surface);
    QCOMPARE(shown.pixel(120, 40), green);
    // Inside the outline the library's picture goes on.
    QVERIFY(shown.pixel(120, 100) != green);
    QCOMPARE(shown.pixel(8, 8), QRgb(VellixSim_channelColour(3)));
}

void TestNativeSurface::layoutSwitchLeavesNoStalePixels()
{
    LiveFixture live;
    live.top().resize(640, 480);
    RealTimeScreen grid(&live.top());
    grid.setStyleSheet(QStringLiteral("RealTimeScreen{ background-color:#ff00ff; }"));
    grid.setGeometry(0, 0, 400, 300);
    grid.splitScreen(4);
    grid.raise();
    live.top().show();
    QVERIFY(QTest::qWaitForWindowExposed(&live.top()));
    // Window 1 plays: it has a native window of its own, over the grid's corner.
    PLAYDATA play = LiveFixture::channel(3);
    play.wndIndex = 1;
    grid.playDataSlot(play);
    live.simulator().settle();
    QTRY_VERIFY(grid.singleScreen(1)->isLive());
    QVERIFY(grid.singleScreen(1)->testAttribute(Qt::WA_NativeWindow));
    QTRY_VERIFY(onScreen(&grid).pixel(0, 0) != qRgb(255, 0, 255));

    // The other three play too, each its channel's colour in its own native window.
    for (int index = 2; index <= 4; ++index) {
        PLAYDATA other = LiveFixture::channel(index == 4 ? 1 : index);
        other.wndIndex = index;
        grid.playDataSlot(other);
    }
    live.simulator().settle();
    for (int index = 1; index <= 4; ++index) {
        PlayVideoWidget *surface = grid.singleScreen(index)->videoWidget();
        const QRgb colour = VellixSim_channelColour(index == 4 ? 1 : (index == 1 ? 3 : index));
        QTRY_COMPARE(shownOnDisplay(surface, QRect(8, 8, 1, 1)).pixel(0, 0), colour);
    }

    // One window leaves a frame of the grid around it: the grid's colour shows there.
    grid.splitScreen(1);
    QTRY_COMPARE(onScreen(&grid).pixel(0, 0), qRgb(255, 0, 255));
    // All of that frame, as the display composes it: no pixel of a window
    // that moved, shrank or went away is left there.
    SingleScreen *only = grid.singleScreen(1);
    QTRY_VERIFY(only->geometry() != grid.rect() && only->isVisible());
    auto staleInFrame = [&grid, only] {
        const QImage shown = shownOnDisplay(&grid, grid.rect());
        int stale = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (!only->geometry().contains(x, y) && shown.pixel(x, y) != qRgb(255, 0, 255))
                    ++stale;
            }
        }
        return stale;
    };
    QTRY_COMPARE(staleInFrame(), 0);
}

QTEST_MAIN(TestNativeSurface)
#include "xcb_native_surface.moc"
