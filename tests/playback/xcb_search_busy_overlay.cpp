// On a real X server (run under xvfb-run with the xcb platform): the playback
// page's search indicator and its Cancel show above the grid's native video
// windows, where the offscreen platform would show any sibling. The simulated
// library paints its picture through the client's own widgets, so the pixels
// show the indicator either way; what a decoder drawing straight into the video
// windows would leave of it is the server's stacking, checked for every window.

#include "players_fixture.h"
#include "xcb_windows_fixture.h"

#include "videogrid/PlayVideoWidget.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/SingleScreen.h"
#include "playback/PlaybackWidget.h"
#include "playback/RecordSearchCond.h"
#include "playback/SearchBusyOverlay.h"
#include "videogrid/RealTimeMonitor.h"

#include <QPushButton>
#include <QScreen>
#include <QtTest>

namespace {

// What the display shows at a point of the widget: the root window's pixel,
// as the server composes its windows.
QRgb shownAt(QWidget *widget, const QPoint &point)
{
    const QPoint at = widget->mapToGlobal(point);
    return widget->screen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixel(0, 0);
}

bool nearWhite(QRgb colour)
{
    return qRed(colour) > 230 && qGreen(colour) > 230 && qBlue(colour) > 230;
}

} // namespace

class TestSearchBusyOverlay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void indicatorShowsAboveTheVideoWindows();
};

void TestSearchBusyOverlay::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the xcb platform (run under xvfb-run)");
    // As the client runs: a native window leaves its siblings alien.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
}

void TestSearchBusyOverlay::indicatorShowsAboveTheVideoWindows()
{
    PlayersFixture fixture;
    PlaybackWidget page;
    page.resize(1000, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    // The four windows have played back once: each has a native window now.
    RecordSearchCond cond;
    cond.channels = {{1, 1}, {1, 2}, {1, 3}, {1, 4}};
    cond.endTime = uint(PlayersFixture::now());
    cond.beginTime = cond.endTime - 3600;
    cond.fileType = 1;
    cond.searchFlag = 1;
    page.onSlotSearchRecord(QVariant::fromValue(cond));
    fixture.advance(500);
    QTRY_VERIFY(!page.isSearching());
    for (int window = 1; window <= 4; ++window) {
        page.monitor()->setSelectedWnd(window);
        page.onSlotStartPlayback();
        fixture.advance(500);
        QTRY_COMPARE(PlayersFixture::windowInfo(page.monitor()->wndHwnd(window)).kind,
                     int(VELLIX_SIM_WINDOW_PLAYBACK));
    }

    // Where the indicator will stand, the display shows the video windows.
    const QPoint face(6, page.busyOverlay()->height() / 2);
    const QPoint spot = QPoint((page.width() - page.busyOverlay()->width()) / 2,
                               (page.height() - page.busyOverlay()->height()) / 2) + face;
    QTRY_VERIFY2(!nearWhite(shownAt(&page, spot)), qPrintable(QColor(shownAt(&page, spot)).name()));

    // The simulated clock stands still: the next search stays under way.
    page.onSlotSearchRecord(QVariant::fromValue(cond));
    SearchBusyOverlay *overlay = page.busyOverlay();
    QVERIFY(overlay->isVisible());

    // The indicator stands over the grid's windows.
    QWidget *grid = page.monitor();
    QVERIFY(QRect(grid->mapTo(&page, QPoint(0, 0)), grid->size()).contains(overlay->geometry()));

    // The server holds a window of the indicator's own, mapped, and stacks it
    // above each of the video windows (an indicator painted into the page's
    // window would lie under them all).
    const XcbWindows::Window indicator = XcbWindows::Window(overlay->internalWinId());
    QVERIFY2(indicator != 0, "the indicator has no window of its own on the display");
    QTRY_VERIFY(XcbWindows::isViewable(indicator));
    for (int window = 1; window <= 4; ++window) {
        QWidget *surface = page.monitor()->singleScreen(window)->videoWidget();
        const XcbWindows::Window video = XcbWindows::Window(surface->internalWinId());
        QVERIFY(video != 0);
        QVERIFY(XcbWindows::isViewable(video));
        QVERIFY2(XcbWindows::isStackedAbove(indicator, video), qPrintable(QString::number(window)));
        QVERIFY(!XcbWindows::isStackedAbove(video, indicator));
    }

    // Its own white face, not the video window's grey, is what the display shows.
    QTRY_VERIFY2(nearWhite(shownAt(overlay, face)), qPrintable(QColor(shownAt(overlay, face)).name()));
    QTest::mouseClick(overlay->cancelButton(), Qt::LeftButton);
    QVERIFY(!overlay->isVisible());
    QTRY_VERIFY(!nearWhite(shownAt(overlay->parentWidget(), overlay->geometry().topLeft() + face)));
}

QTEST_MAIN(TestSearchBusyOverlay)
#include "xcb_search_busy_overlay.moc"
