#pragma once

#include <QMap>
#include <QString>
#include <QTemporaryFile>
#include <QVariant>
#include <QVector>

struct lxw_workbook;
struct lxw_worksheet;

// One .xlsx workbook written row by row: the one writer of the program's table
// exports. Rows and columns count from 1. Row 1 is the header row; a row past
// what one sheet holds starts a further sheet headed by the same header row and
// column widths, so the caller numbers its rows straight on. Cells go straight to
// a scratch file (the writer's constant-memory mode), so a million rows cost
// no more memory than ten; the price is that rows are written in order: a cell
// of a row above the last one written is dropped.
// The workbook is assembled beside the scratch file and only copied to its
// place by saveAs, so a failed or missing save leaves no half-written target.
class Workbook
{
public:
    // The most rows a spreadsheet program opens on one sheet.
    static constexpr int kRowsPerSheet = 1048576;

    // rowsPerSheet counts the header row; at least 2.
    explicit Workbook(int rowsPerSheet = kRowsPerSheet);
    ~Workbook();
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    void setColumnWidth(int column, double width);
    // Integers and reals become numbers, booleans booleans, everything else the
    // text of QVariant::toString (UTF-8). A null value leaves the cell empty.
    bool write(int row, int column, const QVariant &value);
    // Closes the workbook and puts it at path (replacing a file there). The
    // workbook takes no more cells afterwards; true when the file is complete.
    bool saveAs(const QString &path);

    int sheetCount() const { return m_sheetCount; }

private:
    // The sheet holding a data row, added (with header and widths) on first use.
    lxw_worksheet *sheetFor(int row, int &sheetRow);
    lxw_worksheet *addSheet();

    QTemporaryFile m_scratch;
    QByteArray m_scratchFolder;
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr; // the one rows go to
    QVector<lxw_worksheet *> m_sheets; // every sheet so far, in order
    int m_rowsPerSheet;
    int m_sheetCount = 0;
    QMap<int, QVariant> m_header;
    QMap<int, double> m_widths;
};
