#include "event/ExportSheet.h"

#include <QCoreApplication>
#include <QFileInfo>

QString ExportSheet::translated(const char *text) const
{
    return QCoreApplication::translate(m_texts.context, text);
}

void ExportSheet::header(std::initializer_list<const char *> headers)
{
    int column = 0;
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
