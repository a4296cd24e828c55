/*
 * Fills a workbook line by line from paged database reads and saves it on request. A failed write
 * doesn't stop the filling; it is remembered in m_ok, and save then refuses to make the file. A
 * read error or a cancel ends writePages with false and a message, if the caller gave a place for
 * one.
 */
#include "event/ExportSheet.h"

#include "db/SqlParts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

QString ExportSheet::translated(const char *text) const
{
    return QCoreApplication::translate(m_texts.context, text);
}

void ExportSheet::header(std::initializer_list<const char *> headers)
{
    int column = 0;
    // The write stands before m_ok, so later cells are still tried after a failure, and the
    // failure sticks.
    for (const char *header : headers)
        m_ok = m_book.write(1, ++column, translated(header)) && m_ok;
}

int ExportSheet::newLine()
{
    const int row = ++m_lines + 1;
    m_ok = m_book.write(row, 1, m_lines) && m_ok;
    return row;
}

void ExportSheet::text(int row, int column, const QString &value)
{
    if (!value.isEmpty())
        m_ok = m_book.write(row, column, value) && m_ok;
}

bool ExportSheet::save(const QString &path, QString *error)
{
    if (!m_ok) {
        if (error)
            *error = translated(m_texts.notWritten);
        return false;
    }
    if (!m_book.saveAs(path)) {
        if (error)
            *error = translated(m_texts.cannotWrite).arg(QFileInfo(path).absoluteFilePath());
        return false;
    }
    return true;
}

bool ExportSheet::cancelled(const ExportProgress &progress, QString *error) const
{
    if (progress.cancel && progress.cancel->load()) {
        if (error)
            *error = translated(m_texts.cancelled);
        return true;
    }
    return false;
}

bool ExportSheet::writePages(const QSqlDatabase &database, const std::vector<SqlStatement> &parts, const QString &after,
                             const QString &order, int pageSize, const PageReader &readPage,
                             const ExportProgress &progress, QString *error, const QString &unreadable)
{
    QVariantList lastRow;
    bool started = false;
    for (;;) {
        // Asked once per page, so a cancel takes effect between pages.
        if (cancelled(progress, error))
            return false;
        // The first page has no starting bound; later ones continue after the values readPage left
        // in lastRow.
        const SqlStatement page =
            SqlParts::mergedPage(parts, started ? SqlStatement{after, lastRow} : SqlStatement{}, order, pageSize);
        QSqlQuery read(database);
        read.setForwardOnly(true);
        if (!page.run(read)) {
            if (error)
                *error = unreadable;
            return false;
        }
        const int count = readPage(read, lastRow);
        // A page cut short by a read error (a damaged page, a store gone) is
        // not the end of the rows.
        if (read.lastError().isValid()) {
            if (error)
                *error = unreadable;
            return false;
        }
        started = true;
        if (progress.report)
            progress.report(lines());
        // A short page is the last: with a page size of 500, 1200 rows end on a third page of 200,
        // while 1000 rows need a third, empty page to show the end.
        if (count < pageSize)
            return true;
    }
}
