#pragma once
// A benchmark prints its figures as "key=value" lines, each beside a baseline
// measured in the same run, so that the figures compare across machines.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QString>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace bench {

// A check run (TALVEX_BENCH_CHECK=1, as the test command runs every benchmark)
// works at a small size and keeps its figures to itself: it proves only that
// the benchmark's own checks hold, so that one that breaks fails the tests.
bool checkRun();

// The size of a full run, or the small one of a check run. Read from the
// environment, so namespace constants may take it before main() runs.
inline int sized(int full, int small)
{
    return checkRun() ? small : full;
}

using Function = std::function<int(QTextStream &out)>;

struct Entry
{
    QString description;
    Function run;
};

QMap<QString, Entry> &registry();

struct Registration
{
    Registration(const char *name, const char *description, Function run)
    {
        registry().insert(QString::fromLatin1(name), Entry{QString::fromUtf8(description), std::move(run)});
    }
};

inline void print(QTextStream &out, const char *key, double value)
{
    out << key << '=' << QString::number(value, 'f', value == qint64(value) ? 0 : 3) << '\n';
}

// Milliseconds spent in one call of work.
template <typename Work>
double timeMs(Work &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// A benchmark that cannot measure says why and exits non-zero: a failure must
// never leave a figure behind that a target would accept.
inline int fail(QTextStream &out, const QString &why)
{
    out << "error=" << why << '\n';
    out.flush();
    return 1;
}

// The median of `runs` timed calls of work.
template <typename Work>
double medianMs(int runs, Work &&work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(timeMs(work));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Pair
{
    double measured = 0;
    double bare = 0;
    double ratio() const { return bare > 0 ? measured / bare : 0; }
};

// Runs the measured work and its bare baseline in turn, `rounds` times each,
// and gives the median of each side, so one noisy round cannot set a ratio.
template <typename Measured, typename Bare>
Pair alternate(int rounds, Measured &&measured, Bare &&bare)
{
    std::vector<double> measuredMs;
    std::vector<double> bareMs;
    for (int round = 0; round < rounds; ++round) {
        measuredMs.push_back(measured());
        bareMs.push_back(bare());
    }
    return Pair{median(measuredMs), median(bareMs)};
}

// Timed rounds of each side; one proves the checks.
inline const int kRounds = sized(5, 1);

// Handles the events due, sleeping until the next one comes or tickMs passed.
// processEvents(flags, maxTime) drops WaitForMoreEvents and returns at once
// when nothing is due: a loop around it spins a core. The tick bounds how
// late a condition that no event announces is looked at again.
inline void awaitEvents(int tickMs = 2)
{
    QTimer tick;
    tick.setSingleShot(true);
    tick.setTimerType(Qt::PreciseTimer);
    tick.start(tickMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Turns the event loop until done() holds; false once the limit passed first.
inline bool spinUntil(const std::function<bool()> &done, int limitMs = 10000)
{
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        if (limit.elapsed() > limitMs)
            return false;
        awaitEvents();
    }
    return true;
}

// Resident memory of this process now, its peak since the last reset, and the
// reset of that peak (Linux); 0 where the figures cannot be read.
double rssMb();
double peakRssMb();
void resetPeakRss();

// A simulated site of one four-channel recorder on a manual clock.
QByteArray oneRecorderSite(int seed);

} // namespace bench

#define TALVEX_BENCHMARK(name, description, function) \
    static bench::Registration talvexBenchmark_##function(name, description, function)
