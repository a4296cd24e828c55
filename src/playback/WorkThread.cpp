/*
 * Copies a file in run() on the worker thread while the other methods act from the caller's side.
 * setFiles() must come before startTask(), as both do nothing while the thread runs. cancelTask()
 * reaches the loop only through the atomic m_cancel, which run() checks before each chunk.
 */
#include "playback/WorkThread.h"

#include <QFile>
#include <QSaveFile>

#include <vector>

WorkThread::WorkThread(QObject *parent) : QThread(parent) {}

WorkThread::~WorkThread()
{
    // The loop sees the flag before its next chunk, and wait() keeps the members alive until run()
    // has returned.
    m_cancel = true;
    wait();
}

void WorkThread::setFiles(const QString &source, const QString &target)
{
    if (isRunning())
        return;
    m_source = source;
    m_target = target;
}

void WorkThread::startTask()
{
    if (isRunning())
        return;
    // Clears a cancel left from before, which would end the new copy at its first chunk.
    m_cancel = false;
    start(QThread::InheritPriority);
}

void WorkThread::stopTask()
{
    if (!isRunning())
        return;
    m_cancel = false;
    quit();
}

void WorkThread::cancelTask()
{
    if (!isRunning())
        return;
    m_cancel = true;
    quit();
}

void WorkThread::run()
{
    const QString title = tr("File Saveas");
    QFile source(m_source);
    if (!source.open(QIODevice::ReadOnly)) {
        emit copyFailed(title, tr("Cannot read file %1:\n%2.").arg(m_source, source.errorString()));
        return;
    }
    // The target name appears only when the whole copy is there.
    QSaveFile target(m_target);
    if (!target.open(QIODevice::WriteOnly)) {
        emit copyFailed(title, tr("Cannot write file %1:\n%2.").arg(m_target, target.errorString()));
        return;
    }
    std::vector<char> buffer(kChunkBytes);
    // An empty source skips the loop, and the commit below still creates an empty target.
    while (!source.atEnd()) {
        if (m_cancel) {
            // After cancelWriting(), commit() discards the temporary file and leaves an existing
            // target as it was.
            target.cancelWriting();
            target.commit();
            m_cancel = false;
            emit finishedCopy(false);
            return;
        }
        const qint64 read = source.read(buffer.data(), kChunkBytes);
        if (read < 0) {
            target.cancelWriting();
            target.commit();
            emit copyFailed(title, tr("Cannot read file %1:\n%2.").arg(m_source, source.errorString()));
            return;
        }
        const qint64 written = target.write(buffer.data(), read);
        if (written != read) {
            target.cancelWriting();
            target.commit();
            emit copyFailed(title, tr("Cannot write file %1:\n%2.").arg(m_target, target.errorString()));
            return;
        }
        emit progress(written);
        // Leaves the disk to the rest of the system between chunks.
        msleep(10);
    }
    if (!target.commit()) {
        emit copyFailed(title, tr("Cannot write file %1:\n%2.").arg(m_target, target.errorString()));
        return;
    }
    m_cancel = false;
    emit finishedCopy(true);
}
