// The client as main runs it, with the simulated site in real time: the
// operator opens the e-map, builds a map from nothing with a floor plan, places
// a channel of the NVR on it in edit mode, turns it, adds a hot zone and goes
// in and back, opens the camera's live video from the map, and deletes the map.

#include "app_fixture.h"
#include "emap_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "core/TreeItemKey.h"
#include "db/SourceDatabase.h"
#include "db/SqlDeviceDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "emap/EMapEditWidget.h"
#include "emap/EMapGraphicsScene.h"
#include "emap/EMapGraphicsView.h"
#include "emap/EMapMainWidget.h"
#include "emap/EmapDeviceTree.h"
#include "emap/RotateWidget.h"
#include "emap/rkHotZoneItem.h"
#include "emap/rkMoveItem.h"
#include "playback/EventRealvideoWidget.h"
#include "playback/PlayerVideoArea.h"
#include "playback/VideoDisplayWidget.h"
#include "shell/MainWindow.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QtTest>

namespace {

void sendMouse(QGraphicsView *view, QEvent::Type type, const QPointF &scenePos)
{
    const QPoint local = view->mapFromScene(scenePos);
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, view->viewport()->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &event);
}

void doubleClick(QGraphicsView *view, const QPointF &scenePos)
{
    sendMouse(view, QEvent::MouseButtonPress, scenePos);
    sendMouse(view, QEvent::MouseButtonRelease, scenePos);
    sendMouse(view, QEvent::MouseButtonDblClick, scenePos);
    sendMouse(view, QEvent::MouseButtonRelease, scenePos);
}

void dropOn(QGraphicsView *view, QMimeData *mime, const QPointF &scenePos)
{
    const QPoint local = view->mapFromScene(scenePos);
    QDragEnterEvent enter(local, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    QDragMoveEvent over(local, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &over);
    QVERIFY(over.isAccepted());
    QDropEvent drop(local, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &drop);
}

QTreeWidgetItem *findItem(QTreeWidget *tree, const QString &key)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, TreeItemKey::Role).toString() == key)
            return *it;
    }
    return nullptr;
}

} // namespace

class EmapEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void mapFromNothingToLiveVideo();
};

void EmapEndToEndTest::mapFromNothingToLiveVideo()
{
    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(configureSimulatedNvr());
    QVERIFY(storeSimulatedNvr());

    ClientSession session;
    MainWindow *window = openWithDeviceOnline(session, uniqueInstanceKey("emap-end-to-end"));
    QVERIFY(window);

    // The e-map opens as page 1 of the main window, empty but for "Add Map".
    window->showEmap();
    auto *page = window->findChild<EMapMainWidget *>();
    QVERIFY(page);
    QTRY_VERIFY(page->isVisible());
    EMapGraphicsView *view = page->view();
    EMapGraphicsScene *scene = view->mapScene();
    QVERIFY(view->isMapNull());
    QVERIFY(view->addMapButton()->isVisible());

    {
        MapDialogTyper typer(QStringLiteral("Head office"), writeFloorPlan());
        BoxAnswerer noBox;
        view->addMapButton()->click();
        QVERIFY2(noBox.titles.isEmpty(), qPrintable(noBox.titles.join(QLatin1Char('|'))));
        QCOMPARE(typer.saved, 1);
    }
    QVERIFY(!view->isMapNull());
    QCOMPARE(scene->sceneRect(), QRectF(0, 0, 960, 640));
    QVERIFY(QFileInfo(QString::fromUtf8(view->mapInfo().url)).absolutePath().endsWith(QLatin1String("/mapimg")));
    QVERIFY(page->button(EMapMainWidget::EditMode)->isVisible());

    // Edit mode: channel 2 of the NVR dragged from the tree onto the lobby.
    page->button(EMapMainWidget::EditMode)->click();
    QTreeWidgetItem *channel = findItem(page->deviceTree(), TreeItemKey::channel(1, 102));
    QVERIFY(channel);
    std::unique_ptr<QMimeData> drag(page->deviceTree()->mimeData({channel}));
    dropOn(view, drag.get(), QPointF(180, 120));
    QCOMPARE(scene->cameras().size(), 1);
    rkMoveItem *camera = scene->cameras().first();
    QCOMPARE(camera->name(), QStringLiteral("NVR channel 2"));
    QCOMPARE(camera->info().devid, 1);
    QCOMPARE(camera->info().chanid, 2);

    // Turned towards the office and saved.
    RotateWidget *rotate = camera->openRotatePopup(view->mapToGlobal(QPoint(10, 10)));
    rotate->slider()->setValue(90);
    rotate->saveButton()->click();
    MapDevDBInfo *placed = nullptr;
    QCOMPARE(SqlDeviceDatabase::instance()->getMapDevice(view->mapInfo().id, &placed), 1);
    QCOMPARE(placed[0].angle, 90.0);
    // In picture pixels, whatever the fitted view's scale: where the item is.
    QCOMPARE(placed[0].posx, camera->pos().x());
    QVERIFY(qAbs(placed[0].posx - 180) < 1 && qAbs(placed[0].posy - 120) < 1);
    SqlDeviceDatabase::freeBuffer(placed, 1);

    // A hot zone for the server room, then into it and back through the thumbnail.
    const int headOffice = view->mapInfo().id;
    {
        MapDialogTyper typer(QStringLiteral("Server room"), writeFloorPlan());
        BoxAnswerer noBox;
        page->button(EMapMainWidget::AddHotzone)->click();
        QVERIFY2(noBox.titles.isEmpty(), qPrintable(noBox.titles.join(QLatin1Char('|'))));
        QCOMPARE(typer.saved, 1);
    }
    QCOMPARE(scene->hotZones().size(), 1);
    QCOMPARE(scene->hotZones().first()->pos(), QPointF(300, 200));
    doubleClick(view, QPointF(310, 210));
    QVERIFY(view->mapInfo().id != headOffice);
    QCOMPARE(QString::fromUtf8(view->mapInfo().name), QStringLiteral("Server room"));
    QTRY_VERIFY(view->parentThumb()->isVisible());
    QTest::mouseClick(view->parentThumb(), Qt::LeftButton);
    QCOMPARE(view->mapInfo().id, headOffice);
    QCOMPARE(scene->cameras().size(), 1);

    // View mode: a double-click on the camera shows the NVR's live channel 2 in the player.
    page->button(EMapMainWidget::ViewMode)->click();
    QSignalSpy askedVideo(scene, &EMapGraphicsScene::previewChanVideo);
    doubleClick(view, scene->cameras().first()->pos() + QPointF(5, 5));
    QCOMPARE(askedVideo.count(), 1);
    QCOMPARE(askedVideo.first(), (QList<QVariant>{1, 2}));
    VideoDisplayWidget *player = view->player();
    QVERIFY(player->isVisible());
    PlayerVideoArea *area = player->livePane()->videoArea();
    VellixSimWindowInfo info;
    QTRY_COMPARE_WITH_TIMEOUT(VellixSim_windowInfo(area->handle(), &info), 1, 10000);
    QCOMPARE(info.kind, int(VELLIX_SIM_WINDOW_LIVE));
    QCOMPARE(info.channel, 2);
    QTRY_VERIFY_WITH_TIMEOUT(VellixSim_windowInfo(area->handle(), &info) == 1 && info.frames > 1, 10000);
    const QString shots = qEnvironmentVariable("TALVEX_SCREENSHOTS");
    if (!shots.isEmpty() && QDir().mkpath(shots))
        window->grab().save(shots + QStringLiteral("/emap_page.png"));
    doubleClick(view, scene->cameras().first()->pos() + QPointF(5, 5));
    QVERIFY(!player->isVisible());

    // The map goes, with its hot zone and camera; "Add Map" is back.
    page->button(EMapMainWidget::EditMode)->click();
    {
        BoxAnswerer yes(QStringLiteral("Yes"));
        page->button(EMapMainWidget::DeleteMap)->click();
    }
    QVERIFY(view->isMapNull());
    QVERIFY(view->addMapButton()->isVisible());
    QVERIFY(!page->button(EMapMainWidget::EditMode)->isVisible());
    MapDBInfo all;
    MapDBInfo *maps = nullptr;
    int count = 0;
    QCOMPARE(SqlDeviceDatabase::instance()->getMap(all, &maps, count), 0);

    CCommon::Instance()->setTeardownPause([](int) {});
    session.tearDown();
    QVERIFY(!CCommon::hasInstance());
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
}

QTEST_MAIN(EmapEndToEndTest)
#include "tst_emap_end_to_end.moc"
