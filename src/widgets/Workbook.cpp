#include "widgets/Workbook.h"

#include "widgets/WidgetsLogging.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <xlsxwriter.h>

Workbook::Workbook()
    : m_scratch(QDir::temp().filePath(QStringLiteral("talvex-workbook-XXXXXX.xlsx")))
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
        m_sheet = workbook_add_worksheet(m_workbook, nullptr);
}

Workbook::~Workbook()
{
    // An unsaved workbook is thrown away with its scratch file.
    if (m_workbook)
        workbook_close(m_workbook);
}

void Workbook::setColumnWidth(int column, double width)
{
    if (m_sheet && column >= 1)
        worksheet_set_column(m_sheet, lxw_col_t(column - 1), lxw_col_t(column - 1), width, nullptr);
}

bool Workbook::write(int row, int column, const QVariant &value)
{
    if (!m_sheet || row < 1 || column < 1 || value.isNull())
        return false;
    const auto sheetRow = lxw_row_t(row - 1);
    const auto sheetColumn = lxw_col_t(column - 1);
    lxw_error result;
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        result = worksheet_write_number(m_sheet, sheetRow, sheetColumn, value.toDouble(), nullptr);
        break;
    case QMetaType::Bool:
        result = worksheet_write_boolean(m_sheet, sheetRow, sheetColumn, value.toBool(), nullptr);
        break;
    default: {
        const QByteArray text = value.toString().toUtf8();
        result = worksheet_write_string(m_sheet, sheetRow, sheetColumn, text.constData(), nullptr);
        break;
    }
    }
    return result == LXW_NO_ERROR;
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
