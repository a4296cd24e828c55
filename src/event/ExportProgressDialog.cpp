/*
 * Joins a modal progress dialog to a running export through two atomics: the export writes the
 * line count and reads the cancel flag, while a timer turns the count into the label.
 */
#include "event/ExportProgressDialog.h"

ExportProgressDialog::ExportProgressDialog(QWidget *parent, const QString &text, const QString &cancelText,
                                           int maximum, std::function<QString(int written)> label)
    : m_dialog(text, cancelText, 0, maximum, parent), m_counting(bool(label))
{
    m_dialog.setWindowModality(Qt::WindowModal);
    m_dialog.setMinimumDuration(300);
    // Starts the count: a bar never set shows only after Qt's own 4 s.
    m_dialog.setValue(0);
    QObject::connect(&m_dialog, &QProgressDialog::canceled, &m_dialog, [this] { m_cancel = true; });
    if (!label)
        return;
    QObject::connect(&m_ticker, &QTimer::timeout, &m_ticker,
                     [this, label] { m_dialog.setLabelText(label(m_written.load())); });
    m_ticker.start(200);
}

// Both the report and the cancel pointer lead into this object, so it must outlive the export.
ExportProgress ExportProgressDialog::progress()
{
    ExportProgress progress;
    if (m_counting)
        progress.report = [this](int written) { m_written = written; };
    progress.cancel = &m_cancel;
    return progress;
}

void ExportProgressDialog::close()
{
    // Stopped first, so no tick relabels a dialog already reset.
    m_ticker.stop();
    m_dialog.reset();
}
