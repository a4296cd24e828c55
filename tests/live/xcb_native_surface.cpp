// On a real X server (run under xvfb-run with the xcb platform): the simulated
// library's picture reaches the surface's own native window, and the zoom
// selection's outline shows above that picture.

#include "live_fixture.h"

#include "live/PlayVideoWidget.h"

#include <QScreen>
#include <QtTest>

namespace {

QImage onScreen(QWidget *widget)
{
    QScreen *screen = widget->screen();
    return screen->grabWindow(widget->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestNativeSurface : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void patternShowsInTheNativeSurface();
    void selectionOutlineShowsAboveThePicture();
};

void TestNativeSurface::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the xcb platform (run under xvfb-run)");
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

QTEST_MAIN(TestNativeSurface)
#include "xcb_native_surface.moc"
