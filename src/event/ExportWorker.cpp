/*
 * Spins a local event loop until the worker thread's finished signal, queued to this thread, quits
 * it.
 */
#include "event/ExportWorker.h"

#include <QEventLoop>
#include <QThread>

#include <memory>

void ExportWorker::run(const std::function<void()> &work)
{
    const std::unique_ptr<QThread> worker(QThread::create([&work] { work(); }));
    QEventLoop loop;
    // Connected before start(), so that even a very short job ends the loop.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    worker->wait();
}
