// The client as main runs it, with the simulated recorder in real time: the
// operator opens Playback from its home tile, ticks two channels, searches,
// picks a time on a recording and sees both windows play it, cuts a span into
// a finished download and sets a mark that the next search reads back.

#include "app_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "core/TreeItemKey.h"
#include "db/SourceDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "live/RealTimeMonitor.h"
#include "playback/DeviceVideoWidget.h"
#include "playback/DownloadFolder.h"
#include "playback/DownloadTaskList.h"
#include "playback/PlaybackWidget.h"
#include "playback/QueryRecordWidget.h"
#include "playback/VideoDownloadWidget.h"
#include "playback/YKTimeLineWidget.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "shell/PushButton.h"
#include "shell/SkinButtonWidget.h"
#include "widgets/GroupPosTree.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QDateTimeEdit>
#include <QFile>
#include <QSignalSpy>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

namespace {

void configureSite()
{
    const QByteArray site =
        "{\"seed\":7,\"clock\":{\"mode\":\"realtime\"},\"devices\":[{\"address\":\"192.168.1.10\",\"port\":8000,"
        "\"user\":\"admin\",\"password\":\"907385\",\"serial\":\"SIM-NVR-0001\",\"style\":1,\"channels\":4,"
        "\"online\":true}]}";
    QCOMPARE(VellixSim_configure(site.constData()), 0);
}

void storeSiteDevice()
{
    SourceDatabase store;
    QVERIFY(store.connectSqlite());
    QVERIFY(store.createTable());
    DEVICE device;
    device.deviceId = 1;
    device.name = QStringLiteral("NVR");
    device.ip = QStringLiteral("192.168.1.10");
    device.port = 8000;
    device.user = QStringLiteral("admin");
    device.passwd = QStringLiteral("907385");
    device.addingMode = QStringLiteral("1");
    device.style = QStringLiteral("1");
    device.manufactory = 1;
    QVERIFY(store.addDevice(device));
    GROUP group;
    group.groupId = 7;
    group.name = QStringLiteral("Gate");
    QVERIFY(store.addGroup(group));
    for (int waynum = 1; waynum <= 2; ++waynum) {
        CHANNEL channel;
        channel.channelId = 100 + waynum;
        channel.waynum = waynum;
        channel.myDevice = 1;
        channel.name = QStringLiteral("camera %1").arg(waynum);
        channel.myGroup = group.groupId;
        QVERIFY(store.addChannel(channel));
        QVERIFY(store.addChanBindGroup(channel));
    }
    store.disconnectSqlite();
}

// The first login has completed the device, and every channel item of the tree
// names a channel the model has: the tree shows the channels that login gave
// the device, not the ones it replaced.
bool showsModelChannels(GroupPosTree *tree)
{
    DEVICE device;
    if (!CCommon::Instance()->getDevice(&device, 1) || device.vedioInNum == 0)
        return false;
    int shown = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->type() != GroupPosTree::ChannelItem)
            continue;
        CHANNEL channel;
        if (!CCommon::Instance()->getChannel(&channel,
                                             TreeItemKey::secondNumber((*it)->data(0, TreeItemKey::Role).toString())))
            return false;
        ++shown;
    }
    return shown > 0;
}

int tickChannels(GroupPosTree *tree)
{
    int ticked = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->type() == GroupPosTree::ChannelItem) {
            (*it)->setCheckState(0, Qt::Checked);
            ++ticked;
        }
    }
    return ticked;
}

} // namespace

class PlaybackEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void searchedChannelsPlayFromAPickedTime();
};

void PlaybackEndToEndTest::searchedChannelsPlayFromAPickedTime()
{
    TestDataFolder folder;
    seedDataFolder();
    configureSite();
    storeSiteDevice();
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("playback-end-to-end").toUtf8());
    initWidgetResources();

    ClientSession session;
    session.setRestartLauncher([] { return true; });
    ClientSession::prepareApplication(*qApp);
    QVERIFY(session.claimInstance());
    LoginTyper typer(QStringLiteral("admin"), QStringLiteral("first-secret"));
    QVERIFY(session.login());
    MainWindow *window = session.mainWindow();
    QVERIFY(window);
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getDeviceStatus(1) == 1, 20000);

    SkinButtonWidget *tile = window->homePage()->dashboard()->businessTile(ContentWidget::PlaybackTile);
    QVERIFY(tile->isEnabled());
    tile->pictureButton()->click();
    auto *frame = qobject_cast<QueryRecordWidget *>(window->workArea(TitleWidget::PlayBack).widget);
    QVERIFY(frame);
    QTRY_VERIFY(frame->isVisible());
    QCOMPARE(window->stackedPages()->currentWidget(), frame);
    PlaybackWidget *page = frame->playbackWidget();

    // Two channels ticked in the organisation tree, searched over the last hours.
    DeviceVideoWidget *panel = page->deviceSearch();
    QTRY_VERIFY(showsModelChannels(panel->orgTree()));
    QTRY_COMPARE(tickChannels(panel->orgTree()), 2);
    const QDateTime now = QDateTime::fromSecsSinceEpoch(VellixSim_now() / 1000);
    panel->beginEdit()->setDateTime(now.addSecs(-2 * 3600));
    panel->endEdit()->setDateTime(now);
    panel->searchButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(page->wndRecordCount(1) > 0 && page->wndRecordCount(2) > 0, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!page->isSearching(), 10000);

    // A time picked on a recording starts both windows there.
    const QDateTime picked = now.addSecs(-3600);
    QTRY_VERIFY(page->timeLine()->hasRecordAt(1, picked));
    emit page->timeLine()->timeSelected(picked);
    for (int wnd = 1; wnd <= 2; ++wnd) {
        const int handle = page->monitor()->wndHwnd(wnd);
        QTRY_VERIFY_WITH_TIMEOUT(
            [handle] {
                VellixSimWindowInfo info;
                return VellixSim_windowInfo(handle, &info) == 1 && info.kind == VELLIX_SIM_WINDOW_PLAYBACK;
            }(),
            10000);
    }

    // A cut span of window 1 becomes a download that ends as a finished file.
    VideoDownloadWidget *downloads = panel->downloadWidget();
    QSignalSpy finished(downloads, &VideoDownloadWidget::onSignalFinishedTask);
    page->monitor()->setSelectedWnd(1);
    page->onSlotCutTimeLine(picked, picked.addSecs(20));
    QCOMPARE(downloads->tasks().count(), 1);
    const TaskDownInfo task = downloads->tasks().entries().first().task;
    downloads->onSlotStartAll();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    const QString file =
        DownloadFolder::current() + QLatin1Char('/') + DownloadTaskList::baseName(task) + QLatin1String(".dav");
    QVERIFY2(QFile::exists(file), qPrintable(file));

    // A mark on window 2 is stored and comes back with the next search.
    page->onSlotNewMarkTime(2, picked, true);
    QSignalSpy marks(page, &PlaybackWidget::signalRefreshMarkInfo);
    panel->searchButton()->click();
    QTRY_VERIFY(!marks.isEmpty());
    bool reloaded = false;
    for (const QList<QVariant> &arguments : marks) {
        if (arguments.at(0).toInt() == 2)
            reloaded = arguments.at(1).value<QList<QDateTime>>().contains(picked);
    }
    QVERIFY(reloaded);
    QTRY_VERIFY_WITH_TIMEOUT(!page->isSearching(), 10000);

    // Closing the area stops both and resets the page.
    window->closePlayBack_widget();
    QCOMPARE(page->wndRecordCount(1), 0);

    CCommon::Instance()->setTeardownPause([](int) {});
    session.tearDown();
    QVERIFY(!CCommon::hasInstance());
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
}

QTEST_MAIN(PlaybackEndToEndTest)
#include "tst_playback_end_to_end.moc"
