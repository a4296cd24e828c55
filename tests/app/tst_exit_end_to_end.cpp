// The client as main runs it: the playback grid's split popup, a window of its
// own above the page, is open when the operator ends the client from the title
// bar, and it goes with the client.

#include "app_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "db/SqlNlogDatabase.h"
#include "playback/PlaybackWidget.h"
#include "playback/QueryRecordWidget.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "shell/SkinButtonWidget.h"
#include "shell/TitleWidget.h"
#include "videogrid/RealCtrlBar.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/WindowSplitWidget.h"
#include "widgets/PushButton.h"
#include "widgets/WidgetSetup.h"

#include <QPushButton>
#include <QtTest>

// Takes one client from seeded stores through login, an open split popup, a close from the title
// bar and an explicit teardown, all in one test slot. The stages are not split up because each
// needs the one before: the session needs the seeded data, the popup needs the playback page, and
// the two releases at the end need a session that is already torn down.
class ExitEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void splitPopupClosesWithTheClient();
};

void ExitEndToEndTest::splitPopupClosesWithTheClient()
{
    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(configureSimulatedNvr());
    QVERIFY(storeSite({{addedDevice(1, QStringLiteral("NVR"), QStringLiteral("192.168.1.10"))}}));
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("exit-end-to-end").toUtf8());
    initWidgetResources();

    ClientSession session;
    QVERIFY(logInAsAdmin(session));
    MainWindow *window = session.mainWindow();
    QVERIFY(window);

    SkinButtonWidget *tile = window->homePage()->dashboard()->businessTile(ContentWidget::PlaybackTile);
    tile->pictureButton()->click();
    auto *frame = qobject_cast<QueryRecordWidget *>(window->workArea(TitleWidget::PlayBack).widget);
    QVERIFY(frame);
    QTRY_VERIFY(frame->isVisible());
    RealCtrlBar *bar = frame->playbackWidget()->monitor()->ctrlBar();
    QTest::mouseClick(bar->playbackSplitButton(), Qt::LeftButton);
    WindowSplitWidget *popup = bar->splitPopup();
    QTRY_VERIFY(popup->isVisible());
    // Hiding a widget does not hide those of its children that are windows, so the check after the
    // close tests more than the main window's own hiding.
    QVERIFY(popup->isWindow());

    {
        // The block ends the answerer's life once the window has gone, before the teardown below.
        BoxAnswerer yes(QStringLiteral("Yes"));
        QTest::mouseClick(window->titleBar()->systemButton(TitleWidget::CloseButton), Qt::LeftButton);
        QTRY_VERIFY(!window->isVisible());
    }
    QVERIFY(!popup->isVisible());

    // Set while the CCommon instance still exists, since tearDown is expected to leave none; the
    // empty function makes the pause do nothing.
    CCommon::Instance()->setTeardownPause([](int) {});
    session.tearDown();
    QVERIFY(!CCommon::hasInstance());
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
}

QTEST_MAIN(ExitEndToEndTest)
#include "tst_exit_end_to_end.moc"
