// The running client with a video wall: a wall stored over the simulated
// decoder is offered on the live view's wall page; picking it shows the
// decoder's windows, and a channel dropped on a window plays there.

#include "app_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "core/TreeItemKey.h"
#include "db/SourceDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "live/RealMonitorWidget.h"
#include "resource/ResourceManageCtrlBar.h"
#include "resource/ResourceManege.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "shell/SkinButtonWidget.h"
#include "shell/TitleWidget.h"
#include "shell/ToolButton.h"
#include "tvwall/DecoderBlocks.h"
#include "tvwall/DecodingTree.h"
#include "tvwall/PoorCtrBar.h"
#include "tvwall/RichScreen.h"
#include "tvwall/Screen.h"
#include "tvwall/SmallScreen.h"
#include "tvwall/SplitViewWidget.h"
#include "tvwall/TvWallCfg.h"
#include "tvwall/TvWallManage.h"
#include "tvwall/TvWallNavigationWidget.h"
#include "tvwall/TvWallSteps.h"
#include "tvwall/TvWallWizard.h"
#include "tvwall/Window.h"
#include "tvwall/tvwall.h"
#include "videogrid/RealCtrlBar.h"
#include "videogrid/RealTimeMonitor.h"
#include "widgets/PushButton.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

namespace {

// Sends the enter and the drop straight to the widget, without a real drag of the mouse. The drop
// follows only an accepted enter, as in a real drag. A failed check here leaves just this helper,
// so the caller carries on and its own next check has to notice. The mime data stays the caller's.
void dropMime(QWidget *target, QMimeData *mime, const QPoint &pos)
{
    QDragEnterEvent enter(pos, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(pos, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

} // namespace

class TvWallEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void storedWallDrivesTheSimulatedDecoder();
};

// One long walk in which each stage builds on the one before: the channel dropped on the first
// wall is what the second wall must show at the end, so the stages cannot be reordered or split
// without carrying that state over.
void TvWallEndToEndTest::storedWallDrivesTheSimulatedDecoder()
{
    TestDataFolder folder;
    seedDataFolder();
    // The site and its wall are stored before the login, because the login's build-up reads them.
    QVERIFY(configureWallSite());
    QVERIFY(storeWallSite());
    QVERIFY(storeLobbyWall());
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("tvwall-end-to-end").toUtf8());
    initWidgetResources();

    ClientSession session;
    QVERIFY(logInAsAdmin(session));
    // The build-up made the store and read the wall.
    QVERIFY(TvWallManage::hasInstance());
    QCOMPARE(TvWallManage::Instance()->GetTvWallCount(), 1);
    // Devices 1 and 2 come online some time after the login, so their status is polled. Device 2
    // is the decoder that the walls are bound to.
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getDeviceStatus(1) == 1 && CCommon::Instance()->getDeviceStatus(2) == 1,
                             20000);
    CHANNEL channel;
    // The polled call also fills channel, which the drop and the later name checks use.
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getChannelByWaynum(&channel, 1, 2), 10000);

    // Monitor 1 from the home page, its grid page switched to its wall page.
    MainWindow *window = session.mainWindow();
    QTest::mouseClick(window->homePage()->dashboard()->businessTile(ContentWidget::MonitorTile)->pictureButton(),
                      Qt::LeftButton);
    auto *monitor1 = dynamic_cast<RealMonitorWidget *>(window->monitor(1));
    QVERIFY(monitor1);
    // The cast gives both sides the same type, which QCOMPARE needs.
    QTRY_COMPARE(window->stackedPages()->currentWidget(), static_cast<QWidget *>(monitor1));
    RealTimeMonitor *page = monitor1->grid();
    QTRY_VERIFY(page->isVisible());
    QVERIFY(page->videoWallPage());
    page->ctrlBar()->areaBox()->setCurrentIndex(1);
    auto *view = qobject_cast<RichScreen *>(page->videoWallPage()->widget());
    QVERIFY(view);
    QCOMPARE(page->stack()->currentWidget(), view);
    QCOMPARE(view->ctrlBar()->selector()->currentText(), QStringLiteral("Lobby"));

    SmallScreen *screen = view->screen(1);
    // The drop below needs window 2 to exist and the screen to be idle, so both are awaited
    // together.
    QTRY_VERIFY_WITH_TIMEOUT(screen->decoderScreen()->windowCount() == 4 && !screen->isBusy(), 10000);
    QVERIFY(screen->decoderScreen()->isVisible());

    // A channel dropped on window 2 plays there on the decoder.
    Screen *decoder = screen->decoderScreen();
    // The window's geometry is in the decoder screen's coordinates, but the drop goes to the
    // enclosing SmallScreen, so the point is mapped up to it.
    const QPoint at = decoder->mapTo(screen, decoder->window(2)->geometry().center());
    dropChannelKey(screen, TreeItemKey::channel(1, channel.channelId), at);
    // The wall names the channel at once, while the decoder is polled below because the command
    // takes time to reach it.
    QCOMPARE(decoder->window(2)->text(), channel.name + QLatin1Char('\n'));
    QByteArray block(DecoderBlocks::kWindowBlockSize, '\0');
    QTRY_VERIFY_WITH_TIMEOUT(VellixSim_decoderWindow("2", 1, block.data()) == 1, 10000);
    // The channel looked up above by number 2 appears as 1 in the decoder's block. The block is
    // read only after the poll reported success, and value(0) gives a default entry if the list is
    // empty.
    QCOMPARE(DecoderBlocks::entries(block.constData()).value(0).channel, 1);

    // Pressing that window names its channel to the grid page's PTZ side.
    QSignalSpy picked(page, &RealTimeMonitor::presetPointMsg);
    QTest::mouseClick(decoder, Qt::LeftButton, Qt::NoModifier, decoder->window(2)->geometry().center());
    QTRY_COMPARE(picked.size(), 1);
    // The id is padded with zeros to six digits: an id of 102 would be sent as "000102".
    QCOMPARE(picked.first().at(0).toString(), QStringLiteral("%1").arg(channel.channelId, 6, 10, QLatin1Char('0')));

    // Back to the live grid.
    view->ctrlBar()->backButton()->click();
    QCOMPARE(page->stack()->currentWidget() == view, false);

    // The resource window's "TV Wall" tab: a second wall made in the wizard over the same decoder.
    window->showResourceManage();
    auto *resources = window->findChild<ResourceManege *>();
    QVERIFY(resources);
    QTRY_VERIFY(resources->isVisible());
    QTest::mouseClick(resources->tabBar()->button(ResourceManageCtrlBar::TvWallTab), Qt::LeftButton);
    auto *walls = qobject_cast<TvWallCfg *>(resources->tvWallPage());
    QVERIFY(walls);
    QTRY_VERIFY(walls->isVisible());
    QCOMPARE(walls->tilesPage()->tiles().size(), 1);
    QTest::mouseClick(walls->tilesPage()->addTile(), Qt::LeftButton, Qt::NoModifier, QPoint(80, 80));
    TvWallWizard *wizard = walls->wizard();
    QVERIFY(wizard);
    TvWallSteps *steps = wizard->navigation()->steps();
    // Four screens are needed, since the decoder is dropped on screen 3 and the client's wall page
    // must later count four.
    steps->wallView()->ctrlBar()->splitButton(4)->click();
    steps->button(TvWallSteps::Next)->click();
    DecodingTree *decoders = steps->decoderList();
    QCOMPARE(decoders->topLevelItemCount(), 1);
    QCOMPARE(decoders->topLevelItem(0)->text(0), QStringLiteral("wall decoder"));
    // The caller owns the drag data. It has to outlive the drop, which is delivered before
    // dropMime returns.
    std::unique_ptr<QMimeData> decoderDrag(decoders->dragData(decoders->topLevelItem(0)));
    dropMime(steps->wallView()->screen(3), decoderDrag.get(), QPoint(10, 10));
    QCOMPARE(steps->wallView()->screen(3)->labelText(), QStringLiteral("wall decoder"));
    steps->button(TvWallSteps::Next)->click();
    wizard->nameField()->setText(QStringLiteral("Hall"));
    wizard->activeBox()->setChecked(true);
    steps->button(TvWallSteps::Finish)->click();
    // Finishing closes the wizard, so wizard, steps and decoders must not be used past this point.
    QTRY_VERIFY(!walls->wizard());
    QCOMPARE(walls->tilesPage()->tiles().size(), 2);
    QCOMPARE(walls->tilesPage()->tiles().last()->nameLabel()->text(), QStringLiteral("Hall"));

    // Monitor 1's wall page (back through its title tab) lists the new wall; picking it drives the decoder.
    QTest::mouseClick(window->titleBar()->navigationButton(TitleWidget::Real1), Qt::LeftButton);
    QTRY_VERIFY(page->isVisible());
    page->ctrlBar()->areaBox()->setCurrentIndex(1);
    QComboBox *selector = view->ctrlBar()->selector();
    // The same view object as before now lists both walls, without a new login.
    QCOMPARE(selector->count(), 2);
    selector->setCurrentIndex(selector->findText(QStringLiteral("Hall")));
    QCOMPARE(view->screenCount(), 4);
    SmallScreen *bound = view->screen(3);
    QCOMPARE(bound->binding().deviceid, 2);
    QTRY_VERIFY_WITH_TIMEOUT(bound->decoderScreen()->windowCount() == 4 && !bound->isBusy(), 10000);
    // Nothing was dropped on this wall. The name comes from the channel that the first wall put on
    // window 2 of the same decoder, so it shows that the decoder's state was read back.
    QCOMPARE(bound->decoderScreen()->window(2)->text(), channel.name + QLatin1Char('\n'));

    // Replaces the pause in the teardown with one that returns at once, so it must be set before
    // tearDown runs.
    CCommon::Instance()->setTeardownPause([](int) {});
    session.tearDown();
    // The store went with the main window.
    QVERIFY(!TvWallManage::hasInstance());
    // Released after the teardown, when the session and its windows no longer need them.
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
}

QTEST_MAIN(TvWallEndToEndTest)
#include "tst_tvwall_end_to_end.moc"
