// On a real X server without a window manager (run under xvfb-run with the xcb
// platform): the download window follows the X pointer dragged from the empty
// part of its blue strip, or from a caption of its page, as an operator moves
// it; a drag that starts on one of its controls leaves it where it is. The
// display shows the strip at the new place.

#include "players_fixture.h"
#include "xcb_pointer_fixture.h"

#include "playback/DownloadDetailWidget.h"
#include "playback/VideoDownloadWidget.h"

#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QtTest>

namespace {

QRgb shownAtScreen(QWidget *widget, const QPoint &global)
{
    return widget->screen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage().pixel(0, 0);
}

bool isStripBlue(QRgb colour)
{
    return qBlue(colour) > 220 && qRed(colour) < 100 && qGreen(colour) > 130 && qGreen(colour) < 190;
}

// The X pointer pressed at the window's point, moved by `by` in steps as a
// hand moves, and released there.
bool dragFrom(XcbPointer &pointer, QWidget *window, const QPoint &grip, const QPoint &by)
{
    const QPoint start = window->mapToGlobal(grip);
    if (!pointer.hover(window, grip))
        return false;
    pointer.press();
    QTest::qWait(20);
    for (int step = 1; step <= 6; ++step) {
        pointer.moveTo(start + by * step / 6);
        QTest::qWait(20);
    }
    pointer.release();
    return true;
}

} // namespace

class TestDownloadWindowDrag : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void emptyAreasDragTheWindow();
};

void TestDownloadWindowDrag::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the xcb platform (run under xvfb-run)");
}

void TestDownloadWindowDrag::emptyAreasDragTheWindow()
{
    PlayersFixture fixture;
    VideoDownloadWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    XcbPointer pointer;
    QVERIFY(pointer.isReady());

    // The blue strip left of the close button holds no control.
    const QPoint grip(window.width() / 2, AreaWindowFrame::kDialogStripHeight / 2);
    QVERIFY(!window.childAt(grip));
    const QPoint before = window.pos();
    const QPoint start = window.mapToGlobal(grip);
    const QPoint by(-60, 90);
    QVERIFY(dragFrom(pointer, &window, grip, by));
    QTRY_COMPARE(window.pos(), before + by);
    // The display shows the strip's blue under the pointer's new place.
    QTRY_VERIFY2(isStripBlue(shownAtScreen(&window, start + by)),
                 qPrintable(QColor(shownAtScreen(&window, start + by)).name()));

    // A drag that begins on the tabs moves nothing.
    const QPoint onTabs = window.tabWidget()->geometry().center();
    const QPoint tabsAt = window.mapToGlobal(onTabs);
    QVERIFY(pointer.hover(&window, onTabs));
    pointer.press();
    for (int step = 1; step <= 4; ++step) {
        pointer.moveTo(tabsAt + by * step / 4);
        QTest::qWait(20);
    }
    pointer.release();
    QTest::qWait(100);
    QCOMPARE(window.pos(), before + by);

    // A caption is no control: a drag from it moves the window too.
    QLabel *caption = nullptr;
    for (QLabel *label : window.detailWidget()->findChildren<QLabel *>()) {
        if (label->text() == QLatin1String("download progress:"))
            caption = label;
    }
    QVERIFY(caption && caption->isVisible());
    const QPoint onCaption = caption->mapTo(&window, caption->rect().center());
    const QPoint further(70, -60);
    QVERIFY(dragFrom(pointer, &window, onCaption, further));
    QTRY_COMPARE(window.pos(), before + by + further);
    const QPoint strip = window.mapToGlobal(grip);
    QTRY_VERIFY2(isStripBlue(shownAtScreen(&window, strip)), qPrintable(QColor(shownAtScreen(&window, strip)).name()));
}

QTEST_MAIN(TestDownloadWindowDrag)
#include "xcb_download_window_drag.moc"
