#include "Benchmark.h"
#include "core/LocalTimeZone.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace bench {
QMap<QString, Entry> &registry()
{
    static QMap<QString, Entry> entries;
    return entries;
}
} // namespace bench

int main(int argc, char *argv[])
{
    // As the client: the time zone read once, not at every local time.
    LocalTimeZone::readOnce();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList arguments = app.arguments().mid(1);
    const auto &entries = bench::registry();

    if (arguments.isEmpty() || arguments.first() == QLatin1String("--list")) {
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            out << it.key() << '\t' << it->description << '\n';
        if (arguments.isEmpty())
            out << "usage: talvex-bench --list | talvex-bench NAME | TALVEX_BENCH_CHECK=1 talvex-bench NAME\n";
        return 0;
    }
    const auto entry = entries.constFind(arguments.first());
    if (entry == entries.cend()) {
        QTextStream(stderr) << "unknown benchmark: " << arguments.first() << '\n';
        return 2;
    }
    // Each run works in a fresh data folder of its own.
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    if (!bench::checkRun())
        return entry->run(out);
    // A check run's figures, taken at a small size, would mislead: only why it failed is shown.
    QString figures;
    QTextStream kept(&figures);
    const int result = entry->run(kept);
    kept.flush();
    for (const QString &line : figures.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("error=")))
            out << line << '\n';
    }
    out << arguments.first() << (result == 0 ? ": checks hold\n" : ": a check failed\n");
    return result;
}
