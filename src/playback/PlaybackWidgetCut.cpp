// The playback page's marks and cuts: the time line's mark and cut gestures
// become rows of the marks table and download tasks.

#include "playback/PlaybackWidget.h"

#include "core/CCommon.h"
#include "db/NlogRecords.h"
#include "db/SqlNlogDatabase.h"
#include "playback/DeviceVideoWidget.h"
#include "playback/DownloadFolder.h"
#include "playback/YKTimeLineWidget.h"
#include "videogrid/RealTimeMonitor.h"
#include "widgets/YMessageBox.h"

void PlaybackWidget::endCutMode()
{
    m_cutMode.end();
    m_timeLine->endCutMode();
}

void PlaybackWidget::onSlotCutRecord()
{
    m_timeLine->setMarkMode(false);
    const int window = m_monitor->selectedWnd();
    // Only the day shown can be cut: records of other days don't start a cut.
    // Ending one always goes through; the span is checked then.
    int recordsShown = 0;
    if (m_records.hasBinding(window)) {
        recordsShown = m_cutMode.isOn() ? m_records.recordCount(window)
                                        : m_records.recordsOfDay(window, m_timeLine->currentDate()).size();
    }
    const PlaybackCutMode::Press press = m_cutMode.press(window, m_monitor->wndHwnd(0), recordsShown);
    if (press == PlaybackCutMode::Press::Refused) {
        YMessageBox::showMessage(nullptr, tr("Video cut"), tr("Channel has no records!"), YMessageBox::Ok);
        return;
    }
    emit signalEnableCutTimeLine(m_cutMode.isOn());
    if (press == PlaybackCutMode::Press::Started)
        return;
    const PlaybackRecordModel::Binding binding = m_records.binding(window);
    const QString device = QString::number(binding.deviceId);
    CCommon::Instance()->controlPlayback(device, binding.channel, 0, 1, binding.bitstream);
    releaseChannelUnlessSearched(device, binding.channel, binding.bitstream);
}

void PlaybackWidget::onSlotCutTimeLine(QDateTime tmStart, QDateTime tmStop)
{
    const int window = m_monitor->selectedWnd();
    if (window < 1 || !m_records.hasBinding(window))
        return;
    const PlaybackCutMode::Span span = PlaybackCutMode::spanOnDay(m_timeLine->currentDate(), tmStart, tmStop);
    if (!span.isValid()) {
        YMessageBox::showMessage(nullptr, tr("Video cut"), tr("The cut span is not valid!"), YMessageBox::Ok);
        return;
    }
    m_cutMode.keepReported(tmStart, tmStop);
    const QList<RecordAttribute *> dayRecords = m_records.recordsOfDay(window, span.start.date());
    // A window with records of other days has nothing to download on this one
    // (a day paged to in cut mode); one whose records went with their device
    // keeps the span it was cut with.
    const bool recordsElsewhereOnly = dayRecords.isEmpty() && m_records.recordCount(window) > 0;
    const PlaybackCutMode::Span recorded =
        recordsElsewhereOnly ? PlaybackCutMode::Span() : PlaybackCutMode::recordedPart(span, dayRecords);
    if (!recorded.isValid()) {
        YMessageBox::showMessage(nullptr, tr("Video cut"), tr("No records here!"), YMessageBox::Ok);
        return;
    }
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    const QString from = recorded.start.toString(format);
    const QString to = recorded.end.toString(format);
    QString trimmed;
    if (recorded.start > span.start && recorded.end < span.end)
        trimmed = tr("The records found begin at %1 and end at %2: the download keeps %1 - %2. Search again for "
                     "what was recorded since.")
                      .arg(from, to);
    else if (recorded.start > span.start)
        trimmed = tr("The records found begin at %1: the download keeps %1 - %2.").arg(from, to);
    else if (recorded.end < span.end)
        trimmed = tr("The records found end at %1: the download keeps %2 - %1. Search again for "
                     "what was recorded since.")
                      .arg(to, from);
    if (!trimmed.isEmpty())
        YMessageBox::showMessage(nullptr, tr("Video cut"), trimmed, YMessageBox::Ok);
    const PlaybackRecordModel::Binding binding = m_records.binding(window);
    TaskDownInfo task;
    task.deviceId = QString::number(binding.deviceId);
    task.channel = binding.channel;
    task.start = recorded.start;
    task.end = recorded.end;
    task.filePath = DownloadFolder::current();
    // A span already downloaded is judged by what it was shortened to: the file holds that.
    m_deviceSearch->newDownloadTask(task);
}

void PlaybackWidget::onSlotNewMarkTime(int row, QDateTime time, bool bAdd)
{
    if (row < 1 || row > 36 || !m_records.hasBinding(row))
        return;
    // No mark point is an invalid time; midnight is a time like any other.
    if (!time.isValid()) {
        YMessageBox::showMessage(nullptr, tr("Notice Message"), tr("Please select a mark at first!"),
                                 YMessageBox::Ok);
        return;
    }
    const PlaybackRecordModel::Binding binding = m_records.binding(row);
    ChanMarkDBInfo mark;
    mark.devid = binding.deviceId;
    mark.chanid = binding.channel;
    const QByteArray text =
        QDateTime(m_currentDay.date(), time.time()).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8();
    qstrncpy(mark.time, text.constData(), sizeof(mark.time));
    if (bAdd)
        SqlNlogDatabase::instance()->addChanMark(mark);
    else
        SqlNlogDatabase::instance()->delChanMark(mark);
    loadWndMarks(row, QString::number(binding.deviceId), binding.channel, m_currentDay);
}

void PlaybackWidget::loadWndMarks(int row, const QString &deviceId, int channel, const QDateTime &day)
{
    ChanMarkDBInfo filter;
    filter.devid = deviceId.toInt();
    filter.chanid = channel;
    const QByteArray prefix = day.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    qstrncpy(filter.time, prefix.constData(), sizeof(filter.time));
    ChanMarkDBInfo *rows = nullptr;
    int count = 0;
    SqlNlogDatabase *store = SqlNlogDatabase::instance();
    store->getChanMark(filter, &rows, count);
    QList<QDateTime> marks;
    for (int i = 0; i < count; ++i)
        marks.append(QDateTime::fromString(recordText(rows[i].time), QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    if (rows)
        store->freeBuffer(rows, count);
    emit signalRefreshMarkInfo(row, marks);
}
