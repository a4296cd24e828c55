/*
 * Unpacks worksheet XML straight from the .xlsx zip and turns it into a map of typed cells and
 * column widths. Reading and counting sheets both go through one helper that returns an entry's
 * bytes, where empty bytes mean there is no sheet. Cells are keyed by (row, column), both counted
 * from 1, and the last-row and last-column queries scan those keys.
 */
#include "workbook_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <unzip.h>

namespace {

// Returns an empty array alike for an unopenable archive, a missing entry and an empty one.
QByteArray readEntry(const QString &path, const char *entry)
{
    QByteArray data;
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return data;
    if (unzLocateFile(zip, entry, 0) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char block[1 << 14];
        int got;
        while ((got = unzReadCurrentFile(zip, block, sizeof block)) > 0)
            data.append(block, got);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return data;
}

// "C12" -> (12, 3)
QPair<int, int> cellPosition(const QStringRef &reference)
{
    static const QRegularExpression pattern(QStringLiteral("^([A-Z]+)([0-9]+)$"));
    const QRegularExpressionMatch match = pattern.match(reference.toString());
    int column = 0;
    // Letters are base-26 digits with A as 1: "AB" gives 1 * 26 + 2 = 28.
    for (const QChar letter : match.captured(1))
        column = column * 26 + (letter.unicode() - 'A' + 1);
    return {match.captured(2).toInt(), column};
}

} // namespace

int WorkbookCells::sheetCount(const QString &path)
{
    int count = 0;
    // Probes sheet1, sheet2 and so on, so counting stops at the first gap in the numbering.
    while (!readEntry(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(count + 1).toLatin1().constData()).isEmpty())
        ++count;
    return count;
}

WorkbookCells WorkbookCells::read(const QString &path, int sheetNumber)
{
    WorkbookCells cells;
    const QByteArray entry = QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheetNumber).toLatin1();
    const QByteArray sheet = readEntry(path, entry.constData());
    if (sheet.isEmpty())
        return cells;
    QXmlStreamReader xml(sheet);
    // Both outlive one loop turn: set at a "c" element, they apply to the "t" or "v" nested in it.
    QPair<int, int> position;
    QString type;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("col")) {
            const int first = xml.attributes().value(QLatin1String("min")).toInt();
            const int last = xml.attributes().value(QLatin1String("max")).toInt();
            // One "col" element can span several columns: min 2, max 4 stores its width for 2, 3
            // and 4.
            for (int column = first; column <= last; ++column)
                cells.m_widths.insert(column, xml.attributes().value(QLatin1String("width")).toDouble());
        } else if (name == QLatin1String("c")) {
            position = cellPosition(xml.attributes().value(QLatin1String("r")));
            type = xml.attributes().value(QLatin1String("t")).toString();
        } else if (name == QLatin1String("t") && type == QLatin1String("inlineStr")) {
            cells.m_cells.insert(position, xml.readElementText());
        } else if (name == QLatin1String("v")) {
            const QString text = xml.readElementText();
            if (type == QLatin1String("b"))
                cells.m_cells.insert(position, text == QLatin1String("1"));
            else if (type.isEmpty() || type == QLatin1String("n"))
                cells.m_cells.insert(position, text.toDouble());
            else
                cells.m_cells.insert(position, text);
        }
    }
    // Malformed XML ends the loop too, so cells read before the error remain although the result
    // is invalid.
    cells.m_valid = !xml.hasError();
    return cells;
}

int WorkbookCells::lastRow() const
{
    int last = 0;
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
        last = qMax(last, it.key().first);
    return last;
}

int WorkbookCells::lastColumn() const
{
    int last = 0;
    // Keys sort by row first, so the last key need not hold the greatest column.
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
        last = qMax(last, it.key().second);
    return last;
}
