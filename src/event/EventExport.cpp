/*
 * Builds an .xlsx workbook of alarm events, either from a list in memory or straight from the
 * alarm store. Both writers pass their events through the same Sheet, so a line looks alike
 * whichever way it came, and both save once, after the last line. For the store, each filter first
 * gets an access path chosen from row counts and existing indexes, then its rows are read page by
 * page. The channel names must be taken beforehand, because the writers only look them up and
 * never query the device store.
 */
#include "event/EventExport.h"

#include "db/AlarmEventFilter.h"
#include "db/SqlDeviceDatabase.h"
#include "db/SqliteFile.h"
#include "event/EventTableTexts.h"
#include "event/EventTypeTexts.h"
#include "event/ExportSheet.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <atomic>

namespace EventExport {

namespace {

constexpr int kStreamPage = 5000;

// The texts are only marked here and translated when used, with the context name beside them:
// static data is built before a translator can be installed.
const ExportTexts kTexts{"LeftEventListWidget",
                        QT_TRANSLATE_NOOP("LeftEventListWidget", "The workbook could not be written."),
                        QT_TRANSLATE_NOOP("LeftEventListWidget", "Cannot write the file %1."),
                        QT_TRANSLATE_NOOP("LeftEventListWidget", "The export was cancelled.")};

// The header line (a title over every column a line writes) and the widths of
// the time and channel columns.
class Sheet : public ExportSheet
{
public:
    Sheet() : ExportSheet(kTexts)
    {
        setColumnWidth(2, 20);
        setColumnWidth(5, 20);
        header({QT_TRANSLATE_NOOP("LeftEventListWidget", "Order"), QT_TRANSLATE_NOOP("LeftEventListWidget", "Time"),
                QT_TRANSLATE_NOOP("LeftEventListWidget", "Event"), QT_TRANSLATE_NOOP("LeftEventListWidget", "Level"),
                QT_TRANSLATE_NOOP("LeftEventListWidget", "Channel"), QT_TRANSLATE_NOOP("LeftEventListWidget", "Status"),
                QT_TRANSLATE_NOOP("LeftEventListWidget", "Opinion")});
    }
    void line(const EventDBInfo &event, const ChannelNames &names)
    {
        writeLine(QString::fromUtf8(event.alarmtime), event, QString::fromUtf8(event.dealview), names);
    }
    // A line of the stored row `row` (kStoredColumns) and its time; event keeps its numbers.
    void storedLine(const QSqlQuery &row, const QString &time, EventDBInfo &event, const ChannelNames &names)
    {
        event.alarmtype = row.value(2).toInt();
        event.alarmsubtype = row.value(3).toInt();
        event.alarmlevel = row.value(4).toInt();
        event.dev = row.value(5).toInt();
        // Stored channels count from 0, while the name lookup and the port texts count from 1: a
        // stored 0 becomes 1.
        event.chan = row.value(6).toInt() + 1;
        event.dealresult = row.value(7).toInt();
        writeLine(time, event, row.value(8).toString(), names);
    }

private:
    void writeLine(const QString &time, const EventDBInfo &event, const QString &opinion, const ChannelNames &names)
    {
        const int row = newLine();
        text(row, 2, time);
        // Each value in the words the event table shows it in.
        text(row, 3, EventTableTexts::typeText(event.alarmtype));
        text(row, 4, EventTableTexts::levelText(event.alarmlevel));
        text(row, 5, names.channelText(event));
        text(row, 6, EventTableTexts::statusText(event.dealresult));
        text(row, 7, opinion);
    }
};

// The columns of a stored row a line reads, in the order storedLine takes
// them: the store's other columns are not converted for nothing.
const QString kStoredColumns = QStringLiteral(
    "id, alarmtime, alarmtype, alarmsubtype, alarmlevel, dev, chan, dealresult, dealview");

// A single number the statement reads; -1 when it cannot be read.
qint64 readNumber(QSqlDatabase database, const SqlStatement &statement)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    // The -1 of a failed read passes neither the "== 1" of hasIndex nor the "matching > 0" of
    // accessFor, so a failure of either leads to the Indexed path.
    return statement.run(query) && query.next() ? query.value(0).toLongLong() : -1;
}

bool hasIndex(QSqlDatabase database, const QString &name)
{
    return readNumber(database, {QStringLiteral("select count(*) from sqlite_master where type='index' and name=?"),
                                 {name}}) == 1;
}

// A filter at least one row in this many passes is read along the alarm time
// index; a narrower one through the index on its own terms, its few rows sorted.
constexpr qint64 kWalkShare = 20;

// Chooses how the rows of one filter are reached, with the highest id standing in for the number
// of rows in the table. With a highest id of 100000, 5000 matches give 5000 * 20 = 100000 and walk
// the time index; 4999 give 99980 and stay Indexed.
AlarmEventFilter::Access accessFor(QSqlDatabase database, const EventDBInfo &filter, const SqlStatement &rows)
{
    if (AlarmEventFilter::addsDeviceEvents(filter))
        return AlarmEventFilter::Access::Indexed;
    // The whole select is wrapped in a count, so its placeholders keep their order and its values
    // can be bound unchanged.
    const qint64 matching =
        readNumber(database, {QStringLiteral("select count(*) from (") + rows.text + QLatin1Char(')'), rows.values});
    const qint64 span = readNumber(database, {QStringLiteral("select ifnull(max(id), 0) from table_alarm"), {}});
    const bool timeIndex = hasIndex(database, QStringLiteral("idx_table_alarm_time"));
    return timeIndex && matching > 0 && matching * kWalkShare >= span ? AlarmEventFilter::Access::TimeOrder
                                                                      : AlarmEventFilter::Access::Indexed;
}

} // namespace

ChannelNames ChannelNames::snapshot()
{
    ChannelNames names;
    QSqlDatabase devices = SqlDeviceDatabase::instance()->database();
    QSqlQuery query(devices);
    // Each table is read on its own: if one query fails, its names stay missing and the other
    // table still loads. A repeated key keeps the last name read.
    if (query.exec(QStringLiteral("select myDevice, waynum, name from ChannelTable"))) {
        while (query.next())
            names.addChannel(query.value(0).toInt(), query.value(1).toInt(), query.value(2).toString());
    }
    if (query.exec(QStringLiteral("select deviceId, name from DeviceTable"))) {
        while (query.next())
            names.addDevice(query.value(0).toInt(), query.value(1).toString());
    }
    return names;
}

QString ChannelNames::channelText(const EventDBInfo &event) const
{
    // An unknown device or channel yields an empty text, not an error.
    QString text = EventTypeTexts::isDeviceType(event.alarmtype) ? m_devices.value(event.dev)
                                                                  : m_channels.value({event.dev, event.chan});
    // For these subtypes chan is shown as a port number and replaces any name found above: chan 3
    // reads "out alarm port-3" before translation.
    if (EventTypeTexts::isGpiSubType(event.alarmsubtype))
        text = QCoreApplication::translate("LeftEventListWidget", "out alarm port-%1").arg(event.chan);
    else if (EventTypeTexts::isNetGpiSubType(event.alarmsubtype))
        text = QCoreApplication::translate("LeftEventListWidget", "out alarm net port-%1").arg(event.chan);
    return text;
}

QString withSuffix(const QString &path)
{
    // "a.XLSX" stays as it is, while "a.xls" becomes "a.xls.xlsx".
    return path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".xlsx");
}

bool writeEvents(const QString &path, const std::vector<EventDBInfo> &events, const ChannelNames &names,
                 const Progress &progress, QString *error)
{
    Sheet sheet;
    for (const EventDBInfo &event : events) {
        // Leaving here skips save, the only call that is given the path.
        if (sheet.cancelled(progress, error))
            return false;
        sheet.line(event, names);
        if (progress.report && sheet.lines() % 1000 == 0)
            progress.report(sheet.lines());
    }
    return sheet.save(path, error);
}

bool writeStoredEvents(const QString &path, const QString &storeFile, const Query &query, const ChannelNames &names,
                       const Progress &progress, QString *error)
{
    bool ok = true;
    {
        // The store checked its file as it opened it: on a large store a second
        // check would read the whole file again before the first row.
        const SqliteReader reader("event_export", storeFile, SqliteFile::Check::None);
        // Declared after reader, so it is destroyed first: Qt wants no copy of a connection left
        // when that connection is removed.
        const QSqlDatabase database = reader.database();
        const QString unreadable =
            QCoreApplication::translate("LeftEventListWidget", "The alarm store cannot be read.");
        if (!reader.isOpen()) {
            if (error)
                *error = unreadable;
            ok = false;
        }
        // One sheet takes the rows of every filter in query order; nothing here sorts across
        // filters.
        Sheet sheet;
        for (const EventDBInfo &filter : query.filters) {
            if (!ok)
                break;
            const std::vector<SqlStatement> parts = AlarmEventFilter::parts(
                filter, AlarmEventFilter::Export,
                accessFor(database, filter, AlarmEventFilter::select(filter, AlarmEventFilter::Export)),
                hasIndex(database, QLatin1String(AlarmEventFilter::kCameraIndex))
                    && hasIndex(database, QLatin1String(AlarmEventFilter::kDeviceIndex)),
                kStoredColumns);
            const auto readPage = [&sheet, &names](QSqlQuery &page, QVariantList &lastRow) {
                int count = 0;
                // One record serves the whole page: storedLine sets every number that writeLine
                // and channelText read, so nothing carries over from the row before.
                EventDBInfo event;
                QVariant time, id;
                while (page.next()) {
                    time = page.value(1);
                    id = page.value(0);
                    sheet.storedLine(page, time.toString(), event, names);
                    ++count;
                }
                // Marks where the next page resumes, as the values for afterInTime(): the time
                // twice, then the id. An empty page leaves the mark alone.
                if (count > 0)
                    lastRow = {time, time, id};
                return count;
            };
            // The order must agree with the values in lastRow. The id settles rows that share an
            // alarm time, so a page can end between two of them without skipping or repeating one.
            ok = sheet.writePages(database, parts, AlarmEventFilter::afterInTime(),
                                  QStringLiteral(" order by alarmtime desc, id desc"), kStreamPage, readPage, progress,
                                  error, unreadable);
        }
        // Reached with ok false after a failed open or a failed filter, and then nothing is saved.
        if (ok)
            ok = sheet.save(path, error);
    }
    return ok;
}

} // namespace EventExport
