#pragma once
// Saves a local recording or capture under another name: the copy runs on a
// worker thread while a modal progress dialog offers Cancel; a completed copy
// is recorded in the kept-files table.

#include <QString>
#include <QWidget>

#include <cstdint>

class QProgressDialog;
class WorkThread;

class DownloadProgressDialog : public QWidget
{
    Q_OBJECT
public:
    explicit DownloadProgressDialog(QWidget *parent = nullptr);
    // Cancels a running copy and waits for its thread.
    ~DownloadProgressDialog() override;

    // Starts a copy; nothing when either path is empty or a copy runs. A target
    // that is the source itself is refused with a message.
    void startSaveAs(const QString &source, const QString &target);

    QProgressDialog *progressDialog() const { return m_progress; }
    WorkThread *workThread() const { return m_thread; }
    int64_t copiedBytes() const { return m_total; }
    bool isCopying() const;

signals:
    // A copy completed and its kept-files row was written.
    void signalRefreshKeepFileList();
    // The copy ended, whatever the outcome (the progress dialog is hidden).
    void copyEnded();

public slots:
    void onSlotProgressTask(qint64 pos);
    void onSlotFinishedCopyFile(bool completed);

private:
    void onCopyFailed(const QString &title, const QString &text);
    void recordKeptFile(const QString &target);

    QString m_source;
    QString m_target;
    int64_t m_sourceSize = 0;
    int64_t m_total = 0;
    WorkThread *m_thread;
    QProgressDialog *m_progress;
};
