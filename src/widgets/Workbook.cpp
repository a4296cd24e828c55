#include "widgets/Workbook.h"

#include "widgets/WidgetsLogging.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <xlsxwriter.h>

namespace {

lxw_error writeCell(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t column, const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return worksheet_write_number(sheet, row, column, value.toDouble(), nullptr);
    case QMetaType::Bool:
        return worksheet_write_boolean(sheet, row, column, value.toBool(), nullptr);
    default: {
        const QByteArray text = value.toString().toUtf8();
        return worksheet_write_string(sheet, row, column, text.constData(), nullptr);
    }
    }
}

} // namespace

Workbook::Workbook(int rowsPerSheet)
    : m_scratch(QDir::temp().filePath(QStringLiteral("talvex-workbook-XXXXXX.xlsx"))),
      m_rowsPerSheet(qBound(2, rowsPerSheet, kRowsPerSheet))
{
    if (!m_scratch.open()) {
        qCWarning(lcWidgets) << "No scratch file for a workbook:" << m_scratch.errorString();
        return;
    }
    m_scratch.close();
    m_scratchFolder = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_scratchFolder.data();
    m_workbook = workbook_new_opt(QFile::encodeName(m_scratch.fileName()).constData(), &options);
    if (m_workbook)
        m_sheet = addSheet();
}

lxw_worksheet *Workbook::addSheet()
{
    lxw_worksheet *sheet = workbook_add_worksheet(m_workbook, nullptr);
    if (!sheet)
        return nullptr;
    ++m_sheetCount;
    for (auto it = m_widths.cbegin(); it != m_widths.cend(); ++it)
        worksheet_set_column(sheet, lxw_col_t(it.key() - 1), lxw_col_t(it.key() - 1), it.value(), nullptr);
    for (auto it = m_header.cbegin(); it != m_header.cend(); ++it) {
        if (writeCell(sheet, 0, lxw_col_t(it.key() - 1), it.value()) != LXW_NO_ERROR)
            return nullptr;
    }
    return sheet;
}

lxw_worksheet *Workbook::sheetFor(int row, int &sheetRow)
{
    if (row == 1) {
        sheetRow = 1;
        return m_sheetCount == 1 ? m_sheet : nullptr;
    }
    const int dataRowsPerSheet = m_rowsPerSheet - 1;
    const int sheet = (row - 2) / dataRowsPerSheet + 1;
    sheetRow = (row - 2) % dataRowsPerSheet + 2;
    // Rows come in order: the sheets before this one are finished.
    while (m_sheet && m_sheetCount < sheet)
        m_sheet = addSheet();
    return m_sheetCount == sheet ? m_sheet : nullptr;
}

Workbook::~Workbook()
{
    // An unsaved workbook is thrown away with its scratch file.
    if (m_workbook)
        workbook_close(m_workbook);
}

void Workbook::setColumnWidth(int column, double width)
{
    if (column >= 1)
        m_widths.insert(column, width);
    if (m_sheet && column >= 1)
        worksheet_set_column(m_sheet, lxw_col_t(column - 1), lxw_col_t(column - 1), width, nullptr);
}

bool Workbook::write(int row, int column, const QVariant &value)
{
    if (!m_sheet || row < 1 || column < 1 || value.isNull())
        return false;
    int sheetRow = 0;
    lxw_worksheet *sheet = sheetFor(row, sheetRow);
    if (!sheet)
        return false;
    if (row == 1)
        m_header.insert(column, value);
    return writeCell(sheet, lxw_row_t(sheetRow - 1), lxw_col_t(column - 1), value) == LXW_NO_ERROR;
}

bool Workbook::saveAs(const QString &path)
{
    if (!m_workbook)
        return false;
    const lxw_error closed = workbook_close(m_workbook);
    m_workbook = nullptr;
    m_sheet = nullptr;
    if (closed != LXW_NO_ERROR) {
        qCWarning(lcWidgets) << "The workbook could not be assembled:" << lxw_strerror(closed);
        return false;
    }
    QFile assembled(m_scratch.fileName());
    QSaveFile target(path);
    if (!assembled.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly)) {
        qCWarning(lcWidgets) << "The workbook could not be saved as" << path;
        return false;
    }
    while (!assembled.atEnd()) {
        const QByteArray block = assembled.read(1 << 20);
        if (block.isEmpty() || target.write(block) != block.size()) {
            target.cancelWriting();
            break;
        }
    }
    return target.commit();
}
