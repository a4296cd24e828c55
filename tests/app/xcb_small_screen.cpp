// On a real X server of 1024 x 768 (run under xvfb-run with the xcb platform):
// the client set to its wide layout, as an operator with the smallest screen
// it allows meets it. The main window lies on the screen, the home page shows
// every word whole, and the playback area dragged off the title bar opens as
// a window whose time line, Cut and Down are all on the screen.

#include "app_fixture.h"
#include "text_fit_fixture.h"
#include "xcb_pointer_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "playback/DeviceVideoWidget.h"
#include "playback/PlaybackWidget.h"
#include "playback/QueryRecordWidget.h"
#include "playback/YKTimeLineWidget.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "shell/SkinButtonWidget.h"
#include "shell/TitleWidget.h"
#include "shell/ToolButton.h"
#include "widgets/PushButton.h"
#include "widgets/WidgetSetup.h"

#include <QScreen>
#include <QSettings>
#include <QtTest>

namespace {

QString placeOf(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3 x %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QRect onScreen(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

class SmallScreenTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void wideLayoutFitsTheScreen();
};

void SmallScreenTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the xcb platform (run under xvfb-run)");
}

void SmallScreenTest::wideLayoutFitsTheScreen()
{
    XcbPointer pointer;
    QVERIFY2(pointer.isReady(), "the display offers no XTEST");
    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(configureSimulatedNvr());
    QVERIFY(storeSimulatedNvr());
    {
        QSettings config(QStringLiteral("config.ini"), QSettings::IniFormat);
        config.setValue("system/syslayout", 1);
    }
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("small-screen").toUtf8());
    initWidgetResources();

    ClientSession session;
    QVERIFY(logInAsAdminOnScreen(session));
    MainWindow *window = session.mainWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect screen = window->screen()->availableGeometry();
    QCOMPARE(screen.size(), QSize(1024, 768));
    QTRY_VERIFY2(screen.contains(window->frameGeometry()), qPrintable(placeOf(window->frameGeometry())));
    const QStringList cut = TextFit::cutTexts(window->homePage());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));

    // The playback area, opened from its tile and dragged off the title bar.
    QWidget *tile = window->homePage()->dashboard()->businessTile(ContentWidget::PlaybackTile)->pictureButton();
    QVERIFY(pointer.click(tile, tile->rect().center()));
    auto *frame = qobject_cast<QueryRecordWidget *>(window->workArea(TitleWidget::PlayBack).widget);
    QVERIFY(frame);
    QTRY_VERIFY(frame->isVisible());
    ToolButton *button = window->titleBar()->navigationButton(TitleWidget::PlayBack);
    QVERIFY(button && button->isVisible());
    const QPoint from = button->rect().center();
    QVERIFY(pointer.hover(button, from));
    pointer.press();
    for (int step = 1; step <= 8; ++step) {
        pointer.moveTo(button->mapToGlobal(from) + QPoint(0, 30 * step));
        QTest::qWait(20);
    }
    pointer.release();
    QTRY_VERIFY(window->isDraggedOut(TitleWidget::PlayBack));
    QVERIFY(frame->isWindow());
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    QTRY_VERIFY2(screen.contains(frame->frameGeometry()), qPrintable(placeOf(frame->frameGeometry())));
    PlaybackWidget *page = frame->playbackWidget();
    const QList<QWidget *> parts{page->timeLine(), page->deviceSearch()->cutButton(),
                                 page->deviceSearch()->downButton()};
    for (QWidget *part : parts) {
        QVERIFY2(part->isVisible() && screen.contains(onScreen(part)),
                 qPrintable(QStringLiteral("%1 at %2").arg(QLatin1String(part->metaObject()->className()),
                                                           placeOf(onScreen(part)))));
    }
    tearDownSession(session);
}

QTEST_MAIN(SmallScreenTest)
#include "xcb_small_screen.moc"
