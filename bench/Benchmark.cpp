#include "Benchmark.h"

#include <QEventLoop>
#include <QFile>
#include <QThread>

#include <memory>

namespace bench {

namespace {

// One field of /proc/self/status, in MB.
double statusFieldMb(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

} // namespace

double rssMb()
{
    return statusFieldMb("VmRSS:");
}

double peakRssMb()
{
    return statusFieldMb("VmHWM:");
}

void resetPeakRss()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void runOnWorker(const std::function<void()> &work)
{
    const std::unique_ptr<QThread> worker(QThread::create([&work] { work(); }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    worker->wait();
}

QByteArray oneRecorderSite(int seed)
{
    return QByteArrayLiteral(R"({"seed": )") + QByteArray::number(seed) + QByteArrayLiteral(R"(, "clock": {"mode": "manual"},
               "devices": [{"address": "192.168.1.10", "port": 8000, "user": "admin", "password": "907385",
                            "serial": "SIM-NVR-0001", "typeText": "NVR-4", "channels": 4}]})");
}

} // namespace bench
