/*
 * Turns visits into a five-column workbook, either from rows the caller already holds or straight
 * from a store query. Both ways fill the workbook from its first row, publish the count of rows
 * written in Progress, and leave the saving to one last step. Progress is the state shared with
 * the caller: both its members are atomic, so one thread can ask for a cancel and read the count
 * while another writes.
 */
#include "visitor/VisitExport.h"

#include "visitor/SqlVistorDatabase.h"
#include "visitor/VisitorMatchRules.h"
#include "widgets/Workbook.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlQuery>
#include <QVariant>

namespace VisitExport {

namespace {

void setWidths(Workbook &book)
{
    const double widths[] = {10, 20, 20, 40, 50};
    for (int column = 1; column <= 5; ++column)
        book.setColumnWidth(column, widths[column - 1]);
}

void writeRow(Workbook &book, int row, const Row &values)
{
    book.write(row, 1, values.number);
    book.write(row, 2, values.name);
    book.write(row, 3, workbookTypeName(values.passReason));
    book.write(row, 4, values.time);
    book.write(row, 5, values.detail);
}

// The loops of writeRows and writeAll also end on a cancel, so the flag is tested again here:
// without it a workbook cut short would be saved as if complete. A cancel that comes after this
// test no longer stops the save.
Result finish(Workbook &book, const QString &path, Progress &progress)
{
    if (progress.cancel)
        return Result::Cancelled;
    return book.saveAs(path) ? Result::Saved : Result::Failed;
}

// Every visit type by its workbook name: the page's export and "Export all" both read it.
struct VisitTypeName
{
    int code;
    const char *name;
};
// QT_TRANSLATE_NOOP only marks the text for translation; workbookTypeName translates it when
// asked, and must use the same context string as here. The page's own typeName has separate texts,
// so a change here does not reach the table on screen.
const VisitTypeName kVisitTypeNames[] = {
    {VisitorMatch::AutoRecognition, QT_TRANSLATE_NOOP("VisitorLogingQueryWidget", "AutoRecog")},
    {VisitorMatch::ManualRelease, QT_TRANSLATE_NOOP("VisitorLogingQueryWidget", "ManuRecog")},
    {VisitorMatch::OutsideVisitor, QT_TRANSLATE_NOOP("VisitorLogingQueryWidget", "OutsideVistor")},
    {VisitorMatch::Refused, QT_TRANSLATE_NOOP("VisitorLogingQueryWidget", "RejectPass")},
    {VisitorMatch::Blacklisted, QT_TRANSLATE_NOOP("VisitorLogingQueryWidget", "Blacklist")},
    {VisitorMatch::DoorHeld, QT_TRANSLATE_NOOP("VisitorLogingQueryWidget", "Door kept shut")},
    {VisitorMatch::DoorUnsure, QT_TRANSLATE_NOOP("VisitorLogingQueryWidget", "Door may not have opened")},
};
const char kUnknownType[] = QT_TRANSLATE_NOOP("VisitorLogingQueryWidget", "Unknown");

} // namespace

QString workbookTypeName(int passReason)
{
    for (const VisitTypeName &type : kVisitTypeNames) {
        if (type.code == passReason)
            return QCoreApplication::translate("VisitorLogingQueryWidget", type.name);
    }
    return QCoreApplication::translate("VisitorLogingQueryWidget", kUnknownType);
}

// The case of the ending does not matter: "a.XLSX" stays as it is, while "a.xls" becomes
// "a.xls.xlsx".
QString withSuffix(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ? fileName
                                                                          : fileName + QStringLiteral(".xlsx");
}

Result writeRows(const QString &path, const QVector<Row> &rows, Progress &progress)
{
    Workbook book;
    setWidths(book);
    for (int index = 0; index < rows.size() && !progress.cancel; ++index) {
        // Workbook rows count from 1, so index 0 goes to row 1. The number cell comes from the Row
        // itself, not from this position.
        writeRow(book, index + 1, rows[index]);
        progress.written = index + 1;
    }
    return finish(book, path, progress);
}

Result writeAll(const QString &path, const VistorDBInfo &filter, Progress &progress)
{
    Workbook book;
    setWidths(book);
    // The desk's store has opened and checked the file: this connection only reads it.
    SqlVistorDatabase store(QString(), SqlVistorDatabase::Role::Reader);
    // The query works on the store's connection, so it is declared after the store and thus
    // destroyed before it.
    QSqlQuery query(store.database());
    if (!store.selectVisits(query, filter))
        return Result::Failed;
    // Cells straight from the query: no record copies on the way, and each
    // type's name translated once.
    QHash<int, QString> typeNames;
    for (const VisitTypeName &type : kVisitTypeNames)
        typeNames.insert(type.code, workbookTypeName(type.code));
    // Relies on no entry of the table having the code -1; otherwise that entry's name would stand
    // for unknown codes.
    const QString unknown = workbookTypeName(-1);
    int row = 0;
    while (!progress.cancel && query.next()) {
        ++row;
        book.write(row, 1, row);
        // The query's columns are id, name, passReason, visitReason, visitTime, while the workbook
        // has the time before the detail: hence index 4 goes to column 4 and index 3 to column 5.
        // The stored id is not written; column 1 has the running row number.
        book.write(row, 2, query.value(1));
        const int code = query.value(2).toInt();
        book.write(row, 3, typeNames.value(code, unknown));
        book.write(row, 4, query.value(4));
        book.write(row, 5, query.value(3));
        progress.written = row;
    }
    return finish(book, path, progress);
}

} // namespace VisitExport
