/*
 * Turns operation-log entries into a workbook, either from a vector in memory or straight from the
 * store file. Both routes put one sheet line per entry through the same Sheet class and reach save
 * only when no earlier step failed or was cancelled. The store route opens a reader of its own and
 * passes writePages a callback that consumes one page and notes where it ended.
 */
#include "event/LogExport.h"

#include "db/NlogFilter.h"
#include "db/SqlNlogDatabase.h"
#include "db/SqliteFile.h"
#include "event/ExportSheet.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace LogExport {
namespace {

constexpr int kStreamPage = 5000;

// No QObject here offers tr(), so the context is named by hand. It must equal the one in the
// QT_TRANSLATE_NOOP marks, or the lookup falls back to the source text.
QString translated(const char *text)
{
    return QCoreApplication::translate("LeftLogListWidget", text);
}

const ExportTexts kTexts{"LeftLogListWidget",
                        QT_TRANSLATE_NOOP("LeftLogListWidget", "The workbook could not be written."),
                        QT_TRANSLATE_NOOP("LeftLogListWidget", "Cannot write the file %1."),
                        QT_TRANSLATE_NOOP("LeftLogListWidget", "The export was cancelled.")};

// The header line and the widths of the time, detail and user columns.
class Sheet : public ExportSheet
{
public:
    Sheet() : ExportSheet(kTexts)
    {
        setColumnWidth(2, 20);
        setColumnWidth(4, 50);
        setColumnWidth(5, 20);
        header({QT_TRANSLATE_NOOP("LeftLogListWidget", "Order"), QT_TRANSLATE_NOOP("LeftLogListWidget", "Time"),
                QT_TRANSLATE_NOOP("LeftLogListWidget", "Log"), QT_TRANSLATE_NOOP("LeftLogListWidget", "Log detail"),
                QT_TRANSLATE_NOOP("LeftLogListWidget", "User")});
    }
    // Fills columns 2 to 5 of a fresh row; the cell under "Order" is not written here.
    void line(const SysLogDBInfo &entry)
    {
        const int row = newLine();
        text(row, 2, recordText(entry.alarmtime));
        text(row, 3, typeText(entry.type));
        text(row, 4, recordText(entry.log));
        text(row, 5, recordText(entry.user));
    }
};

} // namespace

QString typeText(int type)
{
    switch (type) {
    case 1001: return translated(QT_TRANSLATE_NOOP("LeftLogListWidget", "User Login"));
    case 1002: return translated(QT_TRANSLATE_NOOP("LeftLogListWidget", "User Logout"));
    case 1003: return translated(QT_TRANSLATE_NOOP("LeftLogListWidget", "Shutdown"));
    case 1004: return translated(QT_TRANSLATE_NOOP("LeftLogListWidget", "Video Download"));
    case 1005: return translated(QT_TRANSLATE_NOOP("LeftLogListWidget", "PTZ Control"));
    case 1006: return translated(QT_TRANSLATE_NOOP("LeftLogListWidget", "Plan Config"));
    default: return translated(QT_TRANSLATE_NOOP("LeftLogListWidget", "Unknown"));
    }
}

bool writeLogs(const QString &path, const std::vector<SysLogDBInfo> &entries, const Progress &progress,
               QString *error)
{
    Sheet sheet;
    for (const SysLogDBInfo &entry : entries) {
        // Asked before each entry, so a cancel returns without reaching save.
        if (sheet.cancelled(progress, error))
            return false;
        sheet.line(entry);
    }
    if (progress.report)
        progress.report(sheet.lines());
    return sheet.save(path, error);
}

bool writeStoredLogs(const QString &path, const QString &storeFile, const SysLogDBInfo &filter,
                     const Progress &progress, QString *error)
{
    bool ok = true;
    {
        // The store checked its file as it opened it: on a large store a second
        // check would read the whole file again before the first row.
        const SqliteReader reader("log_export", storeFile, SqliteFile::Check::None);
        // Declared after reader and therefore destroyed before it: Qt wants no QSqlDatabase copy
        // alive when a connection is removed.
        const QSqlDatabase database = reader.database();
        const QString unreadable = translated(QT_TRANSLATE_NOOP("LeftLogListWidget", "The log store cannot be read."));
        if (!reader.isOpen()) {
            if (error)
                *error = unreadable;
            ok = false;
        }
        Sheet sheet;
        const SqlStatement rows = NlogFilter::systemLog(filter).after(QStringLiteral("select * from table_log"));
        const auto readPage = [&sheet](QSqlQuery &page, QVariantList &lastRow) {
            int count = 0;
            // Lives outside the loop because the last row read supplies the position for the next
            // page.
            SysLogDBInfo entry;
            while (page.next()) {
                entry = SysLogDBInfo();
                SqlNlogDatabase::readSystemLogRow(page, entry);
                sheet.line(entry);
                ++count;
            }
            if (count > 0) {
                const QString time = recordText(entry.alarmtime);
                // Three values for the three placeholders of the condition below, the time filling
                // two of them. An empty page leaves lastRow untouched.
                lastRow = {time, time, entry.id};
            }
            return count;
        };
        // Resumes after the last row instead of counting an offset. After a row at 10:00:00 with
        // id 7, id 6 of the same second matches, id 8 does not, and 09:59:59 matches with whatever
        // id. This needs rows sorted by falling time, then falling id.
        ok = ok && sheet.writePages(database, {rows}, QStringLiteral("alarmtime <= ? and (alarmtime < ? or id < ?)"),
                                    SqlNlogDatabase::systemLogOrder(), kStreamPage, readPage, progress, error,
                                    unreadable);
        if (ok)
            ok = sheet.save(path, error);
    }
    return ok;
}

} // namespace LogExport
