#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace FuzzSupport {

namespace {

// Never deleted: libFuzzer leaves through exit(), after which Qt's own globals are
// gone and an application destructor would crash.
QCoreApplication *s_application = nullptr;
QTemporaryDir *s_folder = nullptr;

void removeFolder()
{
    s_folder->remove();
}

// Refused input is logged on every run; the fuzzer's own output is what matters.
void dropMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        fprintf(stderr, "fatal: %s\n", qPrintable(message));
        abort();
    }
}

} // namespace

void start(int *argc, char ***argv, Application application)
{
    qInstallMessageHandler(dropMessages);
    if (application == Application::Widgets) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        s_application = new QApplication(*argc, *argv);
    } else if (application == Application::Gui) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        s_application = new QGuiApplication(*argc, *argv);
    } else {
        s_application = new QCoreApplication(*argc, *argv);
    }
    s_folder = new QTemporaryDir;
    require(s_folder->isValid(), "cannot create a temporary data folder");
    atexit(removeFolder);
    QDir::setCurrent(s_folder->path());
    // Qt makes some globals on first use (the application font, settings formats);
    // made here, they are not taken for leaks of the first input.
    LLVMFuzzerTestOneInput(nullptr, 0);
}

QString path(const QString &name)
{
    return s_folder->filePath(name);
}

void writeFile(const QString &name, const uint8_t *data, size_t size)
{
    QFile file(path(name));
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write a fuzz input file");
    require(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size),
            "cannot write a fuzz input file");
}

QByteArray readFile(const QString &name)
{
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void removeFile(const QString &name)
{
    QFile::remove(path(name));
}

void require(bool condition, const char *what)
{
    if (condition)
        return;
    fprintf(stderr, "broken: %s\n", what);
    abort();
}

} // namespace FuzzSupport
