#pragma once
// The workbook an event or log export writes: a header line, numbered lines
// below it, its texts translated in the context of the table it exports, and
// the reasons a write fails or is cancelled.

#include "widgets/Workbook.h"

#include <QString>
#include <QVariantList>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <vector>

class QSqlDatabase;
class QSqlQuery;
struct SqlStatement;

// How an export reports the lines it has written and learns of a cancel.
struct ExportProgress
{
    std::function<void(int rowsWritten)> report;
    const std::atomic<bool> *cancel = nullptr;
};

// The messages of one export, untranslated, and the context they are translated in.
struct ExportTexts
{
    const char *context;
    const char *notWritten;  // the workbook could not be written
    const char *cannotWrite; // the file (%1) cannot be written
    const char *cancelled;   // the export was cancelled
};

class ExportSheet
{
public:
    explicit ExportSheet(const ExportTexts &texts) : m_texts(texts) {}

    QString translated(const char *text) const;
    void setColumnWidth(int column, double width) { m_book.setColumnWidth(column, width); }
    // The header line in row 1, each text translated.
    void header(std::initializer_list<const char *> headers);
    // Numbers the next line (from 1) in its first cell and answers its row.
    int newLine();
    // An empty text leaves its cell empty.
    void text(int row, int column, const QString &value);
    int lines() const { return m_lines; }
    // False, error saying why, when a cell could not be written or the file not saved.
    bool save(const QString &path, QString *error);
    // True, error saying so, once the export has been cancelled.
    bool cancelled(const ExportProgress &progress, QString *error) const;

    // Writes the stored rows newest first, read in pages of pageSize after the last
    // row read: no statement stays open between pages, so the store's writers go on
    // meanwhile. The rows are those of the disjoint parts (see SqlParts), each
    // paged on its own. `after` is the condition on the last row read (its
    // placeholders take lastRow; see SqlParts::page), `order` the order it
    // follows. readPage writes a page's rows, answers how many and sets lastRow.
    // False, error saying why (`unreadable` when a page cannot be read), on a
    // failed read or a cancel.
    using PageReader = std::function<int(QSqlQuery &page, QVariantList &lastRow)>;
    bool writePages(const QSqlDatabase &database, const std::vector<SqlStatement> &parts, const QString &after,
                    const QString &order, int pageSize, const PageReader &readPage,
                    const ExportProgress &progress, QString *error, const QString &unreadable);

private:
    ExportTexts m_texts;
    Workbook m_book;
    int m_lines = 0;
    bool m_ok = true;
};
