/*
 * Plays a set of alarms into an event centre and pictures the result in the centre, the event
 * table, the handling dialog and the processing window. The alarms travel from dispatch() through
 * EventCenterWidget into table_alarm, and the later windows read them back from there. The order
 * therefore matters: recorder and tables first, then the alarms, then the wait for the written
 * batch, then the updates and searches. The alarm tables are emptied on each call, while the
 * recorder and the operation log are added once. Each block destroys its widgets before the next
 * one starts.
 */
#include "EventShots.h"
#include "ShotSupport.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/LogicBuffer.h"
#include "db/SourceDatabase.h"
#include "db/SqlEventDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "event/DealwithTabWidget.h"
#include "event/EventDealwithMainWidget.h"
#include "event/RightEventTypeWidget.h"
#include "event/EventCenterWidget.h"
#include "event/LeftEventListWidget.h"
#include "event/EventListWidget.h"
#include "event/EventViewWidget.h"
#include "event/PreviewEventWidget.h"
#include "widgets/FlowLayoutWidget.h"

#include <QBuffer>
#include <QDateTimeEdit>
#include <QEventLoop>
#include <QTabWidget>
#include <QCoreApplication>
#include <QDateTime>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QString>

namespace {

void makeLobbyRecorder()
{
    CCommon *bridge = CCommon::Instance();
    DEVICE existing;
    // Device 5 stands for the recorder with all its channels; if it is known, nothing is added to
    // CCommon or to the device store.
    if (bridge->getDevice(&existing, 5))
        return;
    DEVICE device;
    device.deviceId = 5;
    device.name = QStringLiteral("Lobby NVR");
    bridge->addDevice(device);
    // The event table names channels from the device store, as the client does.
    SourceDatabase store;
    store.connectSqlite();
    store.createTable();
    store.addDevice(device);
    const char *names[4] = {"Entrance", "Cashier", "Car park", "Stairs"};
    for (int waynum = 1; waynum <= 4; ++waynum) {
        CHANNEL channel;
        // Channel ids run from 501 to 504, next to the way numbers 1 to 4 within the recorder.
        channel.channelId = 500 + waynum;
        channel.waynum = waynum;
        channel.name = QString::fromLatin1(names[waynum - 1]);
        channel.myDevice = 5;
        bridge->addChannel(channel);
        store.addChannel(channel);
    }
    store.disconnectSqlite();
}

// A snapshot as a camera would send it: a JPEG of a lit scene.
QByteArray snapshot(int seed)
{
    QImage image(352, 176, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 176);
    // The hue is taken modulo 360 to stay in the range fromHsv() accepts: seed 3 gives 320, and
    // seed 4 wraps round to 0.
    sky.setColorAt(0, QColor::fromHsv((200 + seed * 40) % 360, 90, 200));
    sky.setColorAt(1, QColor::fromHsv((200 + seed * 40) % 360, 60, 90));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(40, 40, 48));
    // The seed shifts the box to the right and the ellipse to the left, so pictures differ. With
    // the highest seed used, 6, the box spans 220 to 340 and still fits the width of 352.
    painter.drawRect(40 + seed * 30, 70, 120, 106);
    painter.setBrush(QColor(230, 200, 160));
    painter.drawEllipse(QPoint(230 - seed * 10, 80), 22, 26);
    // The painter must be finished with the image before it is encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return bytes;
}

// Builds one alarm notice and hands it to the centre. Codes from 50 to 230 become type 804 and
// carry a picture, the others become 801 without one: of the codes sent below, 151, 56 and 162
// have a snapshot, while 2, 1, 233 and 4 have none.
void dispatch(EventCenterWidget &centre, int code, int channel, const QDateTime &time, int seed)
{
    DEVICENOTICE notice;
    notice.type = code >= 50 && code <= 230 ? 804 : 801;
    notice.subType = code;
    notice.result = code;
    notice.deviceId = QStringLiteral("5");
    notice.channel = channel;
    notice.text = time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (notice.type == 804) {
        const QByteArray jpeg = snapshot(seed);
        // The jpeg array ends with this block, before the notice is dispatched, so the notice is
        // given a copy rather than a pointer into the array.
        notice.adoptRawData(LogicBuffer::copyOf(jpeg.constData(), jpeg.size(), 1));
        // The name is made unique by channel and seed, for example alarmpic/5_1_1.jpg for the
        // second alarm.
        notice.text3 = QStringLiteral("alarmpic/5_%1_%2.jpg").arg(channel).arg(seed);
    }
    // The notice lives in this stack frame, so the pointer is valid only for the length of the
    // call.
    centre.dispatchAlarmMessage(&notice);
}

} // namespace

bool renderEventCentre(const std::function<bool(QWidget *, const QString &)> &save)
{
    makeLobbyRecorder();
    SqlEventDatabase::instance()->createTable();
    {
        // Each language starts from an empty alarm store: the same alarms come in again.
        QSqlQuery clear(SqlEventDatabase::instance()->database());
        clear.exec(QStringLiteral("delete from table_alarm"));
        clear.exec(QStringLiteral("delete from table_alarm_media"));
    }
    bool ok = true;
    {
        EventCenterWidget centre;
        // Levels by channel: the entrance is an alarm, the cashier important, the car park normal.
        centre.setLevelLookup([](int, int, int channel) { return channel - 1; });
        centre.resize(1024, 720);
        const QDateTime time(QDate(2026, 12, 14), QTime(9, 41, 5));
        const int codes[7] = {2, 151, 1, 56, 162, 233, 4};
        // Channels run 0, 1, 2, 3, 0, 1, 2 and the times are 37 seconds apart, from 09:41:05 to
        // 09:44:47 for the last. The index also serves as the seed, so no two snapshots look the
        // same.
        for (int i = 0; i < 7; ++i)
            dispatch(centre, codes[i], i % 4, time.addSecs(i * 37), i);
        {
            // The batch is written on the writer's thread; its cards come back with the answer.
            QEventLoop written;
            // Connected before the write is started, so the answer cannot be missed. The local
            // loop keeps delivering events and returns only once batchWritten arrives.
            QObject::connect(&centre, &EventCenterWidget::batchWritten, &written, &QEventLoop::quit);
            centre.onSlotTimerRunning();
            written.exec();
        }
        centre.show();
        settle();
        FlowLayoutWidget *total = centre.view()->list(0)->container();
        if (!total->cards().isEmpty()) {
            auto *selected = static_cast<PreviewEventWidget *>(total->cards().at(1));
            selected->markButton()->click();
            // Lets the click on the card take effect before the centre is pictured.
            settle();
        }
        settle();
        ok = save(&centre, QStringLiteral("event_centre")) && ok;
        centre.showLevelPage(1);
        settle();
        ok = save(&centre, QStringLiteral("event_centre_alarm_tab")) && ok;
        // Done last, because the two pictures before it show the centre in its normal mode.
        centre.setDragoutMode();
        settle();
        ok = save(&centre, QStringLiteral("event_centre_dragged_out")) && ok;
    }
    {
        // The stored events: a few marked and favourite, one handled with an opinion.
        QSqlQuery query(SqlEventDatabase::instance()->database());
        // The subselect sets the limit of two rows; without an order, they are whichever two the
        // database returns first.
        query.exec(QStringLiteral("update table_alarm set marked=1 where id in (select id from table_alarm limit 2)"));
        query.exec(QStringLiteral("update table_alarm set favorate=1 where id in (select id from table_alarm "
                                  "order by id desc limit 2)"));
        // The row with the highest id is also one of the two favourites set just before, so it
        // shows both states.
        query.exec(QStringLiteral("update table_alarm set dealresult=1001, dealstate=100, dealview='Guard checked the "
                                  "entrance' where id in (select id from table_alarm order by id desc limit 1)"));
        // Built and searched after the updates, so the table reads the changed rows.
        LeftEventListWidget table;
        table.resize(1000, 520);
        SearchEventInfo condition;
        // The range covers the whole day on which the alarms were dispatched; both bounds must
        // move along if that date changes.
        condition.begintime = QStringLiteral("2026-12-14 00:00:00");
        condition.endtime = QStringLiteral("2026-12-14 23:59:59");
        condition.dealresult = -1;
        table.onClickedSearchLog(condition);
        table.show();
        table.table()->selectRow(2);
        settle();
        ok = save(&table, QStringLiteral("event_table")) && ok;
        // Row 2 is the third row, so the dialog is opened only when there are at least three;
        // otherwise its picture is left out without making the result false.
        if (table.table()->rowCount() > 2) {
            DealwithTabWidget dialog;
            dialog.setEventInfo(table.rowEvent(2));
            dialog.show();
            settle();
            ok = save(&dialog, QStringLiteral("event_handling")) && ok;
        }
    }
    {
        // The event processing window on both pages: the day's events, then the operation log.
        const char *users[3] = {"admin", "guard", "admin"};
        const int types[3] = {1001, 1005, 1004};
        const char *details[3] = {"admin logged in", "PTZ of Entrance turned left", "Cashier recording downloaded"};
        SqlNlogDatabase *logs = SqlNlogDatabase::instance();
        logs->createTable();
        // Written once: the second language shows the same log.
        static bool logsWritten = false;
        for (int i = 0; i < 3 && !logsWritten; ++i) {
            SysLogDBInfo entry;
            entry.type = types[i];
            // The minutes become 10, 17 and 24, so the entries read 09:10, 09:17 and 09:24 and
            // always have two digits.
            copyFixedText(entry.alarmtime, QStringLiteral("2026-12-14 09:%1:00").arg(10 + i * 7).toUtf8().constData());
            copyFixedText(entry.user, users[i]);
            copyFixedText(entry.log, details[i]);
            logs->addSystemLog(entry);
        }
        logsWritten = true;
        EventDealwithMainWidget window;
        window.resize(1200, 640);
        window.show();
        RightEventTypeWidget *panel = window.searchPanel();
        // The search below gets its own condition instead of reading these fields, so they are set
        // to the same day to match the rows shown.
        panel->beginEdit()->setDateTime(QDateTime(QDate(2026, 12, 14), QTime(0, 0)));
        panel->endEdit()->setDateTime(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 59)));
        SearchEventInfo condition;
        condition.begintime = QStringLiteral("2026-12-14 00:00:00");
        condition.endtime = QStringLiteral("2026-12-14 23:59:59");
        condition.dealresult = -1;
        window.onSlotGotoSearch(condition);
        settle();
        ok = save(&window, QStringLiteral("event_processing")) && ok;
        panel->tabs()->setCurrentIndex(1);
        // Set again after the tab change and before the click, so the log search runs over this
        // day whatever the change did to the fields.
        panel->beginEdit()->setDateTime(QDateTime(QDate(2026, 12, 14), QTime(0, 0)));
        panel->endEdit()->setDateTime(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 59)));
        panel->searchButton()->click();
        settle();
        ok = save(&window, QStringLiteral("event_processing_log")) && ok;
    }
    // Comes after the blocks above have destroyed their widgets and queries, so none of them is
    // left when the store is released.
    SqlEventDatabase::release();
    return ok;
}
