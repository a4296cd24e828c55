#pragma once
// Reads back what a test's export wrote: the cells and column widths of one
// sheet of an .xlsx workbook (the first by default).

#include <QMap>
#include <QPair>
#include <QString>
#include <QVariant>

class WorkbookCells
{
public:
    // Empty (isValid false) when the file is not a readable workbook.
    static WorkbookCells read(const QString &path, int sheet = 1);
    // How many sheets the workbook holds (0 when it is not readable).
    static int sheetCount(const QString &path);

    bool isValid() const { return m_valid; }
    // Numbers come back as double, booleans as bool, texts as QString; an
    // empty cell as a null QVariant.
    QVariant value(int row, int column) const { return m_cells.value({row, column}); }
    QString text(int row, int column) const { return value(row, column).toString(); }
    // The last row holding a cell (0 when none).
    int lastRow() const;
    // The last column holding a cell in any row (0 when none).
    int lastColumn() const;
    // The width stored for the column, 0 when it keeps the default.
    double columnWidth(int column) const { return m_widths.value(column); }

private:
    bool m_valid = false;
    QMap<QPair<int, int>, QVariant> m_cells;
    QMap<int, double> m_widths;
};
