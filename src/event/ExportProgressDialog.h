#pragma once
// The modal progress of an export that runs on the worker thread: it shows
// after 300 ms, its Cancel asks the export to stop, and with a label it names
// the lines written so far every 200 ms.

#include "event/ExportSheet.h"

#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <functional>

class ExportProgressDialog
{
public:
    // maximum 0: a busy bar. label: the text for the lines written so far.
    ExportProgressDialog(QWidget *parent, const QString &text, const QString &cancelText, int maximum,
                         std::function<QString(int written)> label = {});

    // What the export reports to (the count only when there is a label) and the cancel it reads.
    ExportProgress progress();
    // Stops naming the count and takes the dialog down.
    void close();

private:
    QProgressDialog m_dialog;
    QTimer m_ticker;
    std::atomic<bool> m_cancel{false};
    std::atomic<int> m_written{0};
    bool m_counting = false;
};
