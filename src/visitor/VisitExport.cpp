#include "visitor/VisitExport.h"

#include "visitor/SqlVistorDatabase.h"
#include "visitor/VisitorMatchRules.h"
#include "widgets/Workbook.h"

#include <QCoreApplication>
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

Result finish(Workbook &book, const QString &path, Progress &progress)
{
    if (progress.cancel)
        return Result::Cancelled;
    return book.saveAs(path) ? Result::Saved : Result::Failed;
}

} // namespace

QString workbookTypeName(int passReason)
{
    switch (passReason) {
    case VisitorMatch::AutoRecognition:
        return QCoreApplication::translate("VisitorLogingQueryWidget", "AutoRecog");
    case VisitorMatch::ManualRelease:
        return QCoreApplication::translate("VisitorLogingQueryWidget", "ManuRecog");
    case VisitorMatch::OutsideVisitor:
        return QCoreApplication::translate("VisitorLogingQueryWidget", "OutsideVistor");
    case VisitorMatch::Refused:
        return QCoreApplication::translate("VisitorLogingQueryWidget", "RejectPass");
    case VisitorMatch::Blacklisted:
        return QCoreApplication::translate("VisitorLogingQueryWidget", "Blacklist");
    case VisitorMatch::DoorHeld:
        return QCoreApplication::translate("VisitorLogingQueryWidget", "Door kept shut");
    case VisitorMatch::DoorUnsure:
        return QCoreApplication::translate("VisitorLogingQueryWidget", "Door may not have opened");
    default:
        return QCoreApplication::translate("VisitorLogingQueryWidget", "Unknown");
    }
}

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
    QSqlQuery query(store.database());
    if (!store.selectVisits(query, filter))
        return Result::Failed;
    // Cells straight from the query: no record copies on the way.
    QString typeNames[7];
    for (int code = 0; code < 7; ++code)
        typeNames[code] = workbookTypeName(code);
    int row = 0;
    while (!progress.cancel && query.next()) {
        ++row;
        book.write(row, 1, row);
        book.write(row, 2, query.value(1));
        const int code = query.value(2).toInt();
        book.write(row, 3, code >= 0 && code < 7 ? typeNames[code] : typeNames[0]);
        book.write(row, 4, query.value(4));
        book.write(row, 5, query.value(3));
        progress.written = row;
    }
    return finish(book, path, progress);
}

} // namespace VisitExport
