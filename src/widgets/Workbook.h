#pragma once

#include <QString>
#include <QTemporaryFile>
#include <QVariant>

struct lxw_workbook;
struct lxw_worksheet;

// One .xlsx workbook with one sheet, written row by row: the one writer of the
// program's table exports. Rows and columns count from 1. Cells go straight to
// a scratch file (the writer's constant-memory mode), so a million rows cost
// no more memory than ten; the price is that rows are written in order: a cell
// of a row above the last one written is dropped.
// The workbook is assembled beside the scratch file and only copied to its
// place by saveAs, so a failed or missing save leaves no half-written target.
class Workbook
{
public:
    Workbook();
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

private:
    QTemporaryFile m_scratch;
    QByteArray m_scratchFolder;
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
};
