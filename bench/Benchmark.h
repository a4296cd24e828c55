#pragma once
// A benchmark prints its figures as "key=value" lines, each beside a baseline
// measured in the same run, so that the figures compare across machines.

#include <QElapsedTimer>
#include <QMap>
#include <QString>
#include <QTextStream>

#include <functional>

namespace bench {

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

} // namespace bench

#define TALVEX_BENCHMARK(name, description, function) \
    static bench::Registration talvexBenchmark_##function(name, description, function)
