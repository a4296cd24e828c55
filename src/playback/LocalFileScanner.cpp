/*
 * Runs a list of scans as one pool task and reports their joined files through finished. Each
 * start raises m_generation, and a result is passed on only if its number is still the current
 * one.
 */
#include "playback/LocalFileScanner.h"

#include <QtConcurrent/QtConcurrentRun>

LocalFileScanner::LocalFileScanner(QObject *parent) : QObject(parent) {}

LocalFileScanner::~LocalFileScanner()
{
    for (ScanWatcher *scan : qAsConst(m_scans))
        scan->waitForFinished();
}

void LocalFileScanner::start(const QVector<LocalFileRules::Scan> &scans)
{
    const quint64 generation = ++m_generation;
    auto *watcher = new ScanWatcher(this);
    m_scans.append(watcher);
    m_running = true;
    // Connected before setFuture, so that a scan that ends quickly is not missed.
    connect(watcher, &ScanWatcher::finished, this, [this, watcher, generation] {
        m_scans.removeOne(watcher);
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        m_running = false;
        emit finished(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run([scans] {
        QVector<LocalFileRules::Entry> files;
        for (const LocalFileRules::Scan &scan : scans)
            files += LocalFileRules::scanFolder(scan);
        return files;
    }));
}

void LocalFileScanner::cancel()
{
    // The scan itself runs on; its number no longer matches, so its result is dropped.
    ++m_generation;
    m_running = false;
}
