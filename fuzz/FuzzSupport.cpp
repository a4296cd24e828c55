#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace FuzzSupport {

namespace {

std::unique_ptr<QCoreApplication> s_application;
std::unique_ptr<QTemporaryDir> s_folder;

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
    if (application == Application::Gui) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        s_application = std::make_unique<QGuiApplication>(*argc, *argv);
    } else {
        s_application = std::make_unique<QCoreApplication>(*argc, *argv);
    }
    s_folder = std::make_unique<QTemporaryDir>();
    require(s_folder->isValid(), "cannot create a temporary data folder");
    QDir::setCurrent(s_folder->path());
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
