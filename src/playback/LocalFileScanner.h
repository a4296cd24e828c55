#pragma once
// Runs folder scans on the thread pool and hands the files back on the GUI
// thread. Only the newest scan reports; an older one still running is
// forgotten.

#include "playback/LocalFileRules.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QVector>

class LocalFileScanner : public QObject
{
    Q_OBJECT
public:
    explicit LocalFileScanner(QObject *parent = nullptr);
    // Waits for scans still running.
    ~LocalFileScanner() override;

    // Scans the folders in order and joins their files.
    void start(const QVector<LocalFileRules::Scan> &scans);
    // Forgets the running scan: it reports nothing.
    void cancel();
    bool isRunning() const { return m_running; }

signals:
    void finished(QVector<LocalFileRules::Entry> files);

private:
    using ScanWatcher = QFutureWatcher<QVector<LocalFileRules::Entry>>;

    quint64 m_generation = 0;
    bool m_running = false;
    QList<ScanWatcher *> m_scans;
};
