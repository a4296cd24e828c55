/*
 * Draws the player dialog on a recorded file and then a second dialog with the alarm record pane.
 * The file must be one the simulator reports as complete; when the download folder has none, a
 * short download is started and waited for. Device 1 must be online, and the first dialog is
 * closed before the second is opened.
 */
#include "PlayerShots.h"
#include "ShotSupport.h"

#include "core/CCommon.h"
#include "playback/EventRecordvideoWidget.h"
#include "playback/PlayCtrlBar.h"
#include "playback/PlayerVideoArea.h"
#include "playback/PlayFileVideoWidget.h"
#include "playback/VideoDisplayWidget.h"

#include "VellixSim.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QThread>

#include <cstdio>

namespace {

// Returns the first complete file under the folder, or an empty string. The first call, without a
// buffer, yields the size; the second fills a buffer with one extra byte for the closing zero,
// which truncate drops before the JSON is parsed. The folder is compared as plain text, so it must
// be spelled as the simulator reports it.
QString completeFileIn(const QString &folder)
{
    const int size = VellixSim_files(nullptr, 0);
    QByteArray text(size + 1, '\0');
    VellixSim_files(text.data(), text.size());
    text.truncate(size);
    for (const QJsonValue &file : QJsonDocument::fromJson(text).array()) {
        const QJsonObject entry = file.toObject();
        if (entry.value("complete").toBool() && entry.value("path").toString().startsWith(folder))
            return entry.value("path").toString();
    }
    return QString();
}

// Goes by a child widget with this object name, at any depth below the area.
bool drawn(QWidget *area)
{
    return area->findChild<QWidget *>(QStringLiteral("vellixSink")) != nullptr;
}

} // namespace

bool renderPlayers(const std::function<bool(QWidget *, const QString &)> &save)
{
    CCommon *bridge = CCommon::Instance();
    if (bridge->getDeviceStatus(1) != 1) {
        std::fprintf(stderr, "the simulated NVR is not online for the players\n");
        return false;
    }
    const QString downloads = QDir::current().filePath(QStringLiteral("downfile"));
    const QString recording = completeFileIn(downloads);
    if (recording.isEmpty()) {
        // Milliseconds become seconds, less one minute, so the 30 seconds asked for are already
        // past: at second 1000 the range is 910 to 940.
        const qint64 end = VellixSim_now() / 1000 - 60;
        bridge->downloadRecord(QStringLiteral("1"), 2, RecordAttribute::forRange(end - 30, end), downloads);
    }
    QString file;
    // The condition also stores the path, so file is set once the wait succeeds. A recording found
    // earlier passes at the first check.
    if (!waitFor(bridge, [&] { return !(file = completeFileIn(downloads)).isEmpty(); }, 20000)) {
        std::fprintf(stderr, "the simulator wrote no recording for the player\n");
        return false;
    }

    VideoDisplayWidget player;
    player.setPlayMode(2);
    player.show();
    player.playLocalFile(file);
    bool ok = waitFor(bridge, [&] { return drawn(player.filePlayer()->videoArea()); });
    waitFor(bridge, [] { return false; }, 300);
    ok = ok && save(&player, QStringLiteral("player_file"));
    player.closeButton()->click();

    VideoDisplayWidget alarm;
    alarm.setPlayMode(1);
    alarm.show();
    EventDBInfo info;
    info.dev = 1;
    info.chan = 2;
    info.alarmtype = 3;
    // Five minutes ago, which leaves time on both sides of the alarm that has already passed.
    const QDateTime at = QDateTime::fromSecsSinceEpoch(VellixSim_now() / 1000 - 300);
    qstrncpy(info.alarmtime, at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8().constData(),
             sizeof info.alarmtime);
    EventRecordvideoWidget *pane = alarm.recordPane();
    // The pane has to know the event before Play is clicked.
    pane->setEventInfo(&info);
    pane->ctrlBar()->button(PlayCtrlBar::Play)->click();
    const bool playing = waitFor(bridge, [&] { return drawn(pane->videoArea()); });
    // Saving what plays shows the saving mark (the start's reply hides it: wait for that first).
    waitFor(bridge, [] { return false; }, 300);
    pane->ctrlBar()->button(PlayCtrlBar::SaveAs)->click();
    waitFor(bridge, [] { return false; }, 300);
    // Unlike in a chain that starts with save, an earlier failure here means no picture is taken.
    ok = ok && playing && save(&alarm, QStringLiteral("player_alarm_record"));
    alarm.closeButton()->click();
    waitFor(bridge, [] { return false; }, 200);
    return ok;
}
