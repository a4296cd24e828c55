/*
 * Tells check runs from full ones, reads this process's memory from Linux's /proc, and builds a
 * JSON site description. To get the peak of one stretch, call resetPeakRss() before it and
 * peakRssMb() after.
 */
#include "Benchmark.h"

#include <QFile>

namespace bench {

namespace {

// One field of /proc/self/status, in MB.
double statusFieldMb(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The kernel pads the value and adds a unit: "VmRSS:   2048 kB" is cut to "2048" and gives
        // 2.0.
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

} // namespace

bool checkRun()
{
    // Read once, on the first call; unset or non-numeric counts as 0, a full run.
    static const bool check = qEnvironmentVariableIntValue("TALVEX_BENCH_CHECK") != 0;
    return check;
}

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
    // Writing 5 lowers VmHWM to the current resident size.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

QByteArray oneRecorderSite(int seed)
{
    return QByteArrayLiteral(R"({"seed": )") + QByteArray::number(seed) + QByteArrayLiteral(R"(, "clock": {"mode": "manual"},
               "devices": [{"address": "192.168.1.10", "port": 8000, "user": "admin", "password": "907385",
                            "serial": "SIM-NVR-0001", "typeText": "NVR-4", "channels": 4}]})");
}

} // namespace bench
