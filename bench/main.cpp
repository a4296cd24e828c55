#include "Benchmark.h"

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
            out << "usage: talvex-bench --list | talvex-bench NAME\n";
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
    return entry->run(out);
}
