/*
 * Draws the playback page with four windows playing from device 1, and the search panels and file
 * lists from sample data. The page goes through search, wait, time pick and wait again, and each
 * stage needs the one before it. The panels need no device: their trees, files and kept rows are
 * made here. Each panel lives in its own block, so it is gone before the next is built.
 */
#include "PlaybackShots.h"
#include "ShotSupport.h"

#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "db/ConfigFile.h"
#include "db/NlogRecords.h"
#include "db/SqlNlogDatabase.h"
#include "playback/ContentTitleWidget.h"
#include "playback/DeviceVideoWidget.h"
#include "playback/LocalInfoWidget.h"
#include "playback/LocalVideoWidget.h"
#include "playback/PlaybackWidget.h"
#include "playback/RecordSearchCond.h"
#include "playback/VideoKeepToWidget.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/ViewWidget.h"
#include "widgets/GroupPosTree.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>
#include <QTreeWidgetItem>

namespace {

// A small site drawn without devices: one group with three channels.
void fillTree(GroupPosTree *tree, bool checkable)
{
    // The site of the other pictures, when there is one.
    if (tree->topLevelItemCount() > 0)
        return;
    auto *group = new QTreeWidgetItem(GroupPosTree::GroupItem);
    group->setText(0, QCoreApplication::translate("PlaybackShots", "Head office"));
    tree->addTopLevelItem(group);
    const char *names[] = {"Gate", "Lobby", "Car park"};
    for (int i = 0; i < 3; ++i) {
        auto *channel = new QTreeWidgetItem(GroupPosTree::ChannelItem);
        channel->setText(0, QCoreApplication::translate("PlaybackShots", names[i]));
        if (checkable)
            channel->setCheckState(0, i < 2 ? Qt::Checked : Qt::Unchecked);
        group->addChild(channel);
    }
    // Two of the three channels are checked, so the group gets the in-between mark, set by hand.
    if (checkable)
        group->setCheckState(0, Qt::PartiallyChecked);
    group->setExpanded(true);
}

// Makes a file of the given size out of one repeated letter, with a chosen modification time. The
// flush has to come before the time is set, because bytes still buffered would be written on close
// and move the time to now. A file that can't be opened is skipped, which the row count in
// fillLocalFiles then shows.
void writeFile(const QString &path, int size, const QDateTime &modified)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QByteArray(size, 'v'));
    file.flush();
    file.setFileTime(modified, QFileDevice::FileModificationTime);
}

// Writes five files for one day, points the configured folders at them and runs the list's own
// search over that day. True only when exactly five rows come back, so a stray or missing file
// counts as a failure.
bool fillLocalFiles(LocalInfoWidget &list)
{
    const QString base = QDir::currentPath() + QStringLiteral("/shots-media");
    const QString video = base + QStringLiteral("/video");
    const QString down = base + QStringLiteral("/download");
    QDir().mkpath(video);
    QDir().mkpath(down);
    // The search condition below names no folder, so the paths are written to the configuration
    // before the search starts.
    ConfigFile(GlobalDataCenter::instance()->programFolder())
        .write({{QStringLiteral("FilePath/videofile"), video}, {QStringLiteral("FilePath/downfile"), down}});
    const QDateTime day(QDate(2026, 3, 10), QTime(0, 0));
    // Hour 8 gives 1_0_20260310080000.dav with 11 MiB, modified at 08:00; the size grows with the
    // hour, so the rows differ.
    for (int hour : {8, 9, 13, 17})
        writeFile(QStringLiteral("%1/1_0_%2.dav").arg(video, day.addSecs(hour * 3600).toString("yyyyMMddhhmmss")),
                  (hour + 3) * 1024 * 1024, day.addSecs(hour * 3600));
    // This name carries a begin and an end, 10:15 and 10:45, and the file is dated 11:00.
    writeFile(QStringLiteral("%1/1_0_20260310101500_20260310104500.dav").arg(down), 48 * 1024 * 1024,
              day.addSecs(11 * 3600));
    RecordSearchCond cond;
    cond.deviceId = 1;
    cond.channel = 1;
    cond.fileType = 1;
    cond.beginTime = uint(day.toSecsSinceEpoch());
    // 86399 seconds after midnight is 23:59:59, the last second of the same day.
    cond.endTime = uint(day.addSecs(86399).toSecsSinceEpoch());
    list.onSlotSearchRecord(QVariant::fromValue(cond));
    QElapsedTimer waited;
    waited.start();
    // The search needs the event loop to finish. After five seconds the wait is given up and the
    // row count decides.
    while (list.isSearching() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return list.rowCount() == 5;
}

// Fills a row of fixed-size character arrays; qstrncpy cuts text that is too long and still ends
// it with a zero. The path is only put together from the name, and no file is made there.
void addKept(const QString &name, const char *time)
{
    VideoKeepDBInfo row;
    qstrncpy(row.name, name.toUtf8().constData(), sizeof(row.name));
    qstrncpy(row.time, time, sizeof(row.time));
    qstrncpy(row.path, (QStringLiteral("/data/keep/") + name + QStringLiteral(".dav")).toUtf8().constData(),
             sizeof(row.path));
    SqlNlogDatabase::instance()->addKeepHistory(row);
}

// Only the first value counts; the others are there because getPlayState wants a place for each.
// Starting from zero means a value that is not filled in reads as not playing.
bool windowPlays(CCommon *bridge, int handle)
{
    int playing = 0, paused = 0, step = 0, speed = 0, sound = 0, stream = 0;
    bridge->getPlayState(1, handle, &playing, &paused, &step, &speed, &sound, &stream);
    return playing > 0;
}

} // namespace

bool renderPlaybackPage(const std::function<bool(QWidget *, const QString &)> &save)
{
    CCommon *bridge = CCommon::Instance();
    if (bridge->getDeviceStatus(1) != 1)
        return false;
    PlaybackWidget page;
    page.resize(1280, 800);
    page.show();
    const QDateTime now = QDateTime::currentDateTime();
    RecordSearchCond cond;
    cond.channels = {{1, 1}, {1, 2}, {1, 3}, {1, 4}};
    cond.beginTime = uint(now.addSecs(-3 * 3600).toSecsSinceEpoch());
    cond.endTime = uint(now.toSecsSinceEpoch());
    cond.fileType = 1;
    cond.searchFlag = 1;
    page.onSlotSearchRecord(QVariant::fromValue(cond));
    // Both halves are needed: a search that is over may still have found nothing, and then there
    // is nothing to play.
    if (!waitFor(bridge, [&page] { return !page.isSearching() && page.wndRecordCount(4) > 0; }))
        return false;
    waitFor(bridge, [] { return false; }, 200);
    page.monitor()->setSelectedWnd(2);
    // 90 minutes back is the middle of the three-hour range searched above.
    page.onSlotSelectedTime(now.addSecs(-90 * 60));
    const bool playing = waitFor(bridge, [&page, bridge] {
        for (int window = 1; window <= 4; ++window) {
            if (!windowPlays(bridge, page.monitor()->wndHwnd(window)))
                return false;
        }
        return true;
    });
    // Lets playback run on for a while before the time display is brought up to date by hand.
    waitFor(bridge, [] { return false; }, 1500);
    page.onSlotPlayTimeUpdate();
    waitFor(bridge, [] { return false; }, 200);
    // Saved even when a window did not start, but the result is then still false.
    const bool saved = save(&page, QStringLiteral("playback-page"));
    page.closePlayback(true);
    waitFor(bridge, [] { return false; }, 300);
    return playing && saved;
}

bool renderPlaybackSearch(const std::function<bool(QWidget *, const QString &)> &save)
{
    bool ok = true;
    {
        DeviceVideoWidget panel;
        fillTree(panel.orgTree(), true);
        for (int id : {1, 2}) {
            auto *view = new QTreeWidgetItem(ViewWidget::PlanViewItemType);
            view->setText(0, QCoreApplication::translate("PlaybackShots", "View plan %1").arg(id));
            view->setData(0, Qt::UserRole, id);
            panel.viewTree()->addTopLevelItem(view);
        }
        panel.resize(260, 640);
        panel.advanceTitle()->toggleButtonClicked();
        panel.atmOption()->setChecked(true);
        panel.cardEdit()->setText(QStringLiteral("6222 0210 0112 3456"));
        panel.show();
        ok = save(&panel, QStringLiteral("playback-device-panel")) && ok;
    }
    {
        LocalVideoWidget panel;
        fillTree(panel.orgTree(), false);
        // The tree may hold the site of other pictures instead of the sample, so a first group is
        // not taken for granted.
        if (QTreeWidgetItem *group = panel.orgTree()->topLevelItem(0))
            panel.orgTree()->setCurrentItem(group->child(0));
        panel.resize(260, 640);
        panel.show();
        ok = save(&panel, QStringLiteral("playback-local-panel")) && ok;
    }
    {
        LocalInfoWidget list;
        list.resize(760, 300);
        list.show();
        ok = fillLocalFiles(list) && ok;
        ok = save(&list, QStringLiteral("playback-local-files")) && ok;
    }
    {
        VideoKeepToWidget kept;
        // Loaded before the count is read, and again after rows were added, since addKept writes
        // to the database and not to this list.
        kept.freshData();
        // Both languages draw in one data folder.
        if (kept.rowCount() == 0) {
            addKept(QStringLiteral("1_0_gate-morning"), "2026-03-10 09:12:40");
            addKept(QStringLiteral("1_1_lobby-delivery"), "2026-03-10 11:03:05");
            addKept(QStringLiteral("1_2_carpark-night"), "2026-03-10 23:41:18");
            kept.freshData();
        }
        kept.show();
        ok = save(&kept, QStringLiteral("playback-kept-files")) && ok;
    }
    return ok;
}
