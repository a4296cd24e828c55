#pragma once
// Copies one file on a worker thread, 1 MiB at a time, into a temporary file
// that takes the target's name only once the copy is complete. Everything it
// reports crosses to the GUI thread by queued signals.

#include <QString>
#include <QThread>

#include <atomic>

class WorkThread : public QThread
{
    Q_OBJECT
public:
    static constexpr qint64 kChunkBytes = 1024 * 1024;

    explicit WorkThread(QObject *parent = nullptr);
    ~WorkThread() override;

    // Paths are handed over before the thread starts and stay put while it runs.
    void setFiles(const QString &source, const QString &target);
    void startTask();
    void stopTask();
    QString targetFile() const { return m_target; }

public slots:
    void cancelTask();

signals:
    // Bytes written by the last chunk.
    void progress(qint64 cpBytes);
    // The copy loop ended: completed (the target holds the whole source) or cancelled.
    void finishedCopy(bool completed);
    // The source or target could not be opened, read or written; nothing was kept.
    void copyFailed(const QString &title, const QString &text);

protected:
    void run() override;

private:
    QString m_source;
    QString m_target;
    std::atomic<bool> m_cancel{false};
};
