#include "playback/LocalFileScanner.h"

#include <QThread>

#include <memory>

LocalFileScanner::LocalFileScanner(QObject *parent) : QObject(parent) {}

LocalFileScanner::~LocalFileScanner()
{
    for (QThread *thread : qAsConst(m_threads))
        thread->wait();
}

void LocalFileScanner::start(const QVector<LocalFileRules::Scan> &scans)
{
    const quint64 generation = ++m_generation;
    auto files = std::make_shared<QVector<LocalFileRules::Entry>>();
    QThread *thread = QThread::create([scans, files] {
        for (const LocalFileRules::Scan &scan : scans)
            *files += LocalFileRules::scanFolder(scan);
    });
    thread->setParent(this);
    m_threads.append(thread);
    m_running = true;
    connect(thread, &QThread::finished, this, [this, thread, files, generation] {
        m_threads.removeOne(thread);
        thread->deleteLater();
        if (generation != m_generation)
            return;
        m_running = false;
        emit finished(*files);
    });
    thread->start();
}

void LocalFileScanner::cancel()
{
    ++m_generation;
    m_running = false;
}
