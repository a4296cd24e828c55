/*
 * Writes a text report when a fatal signal arrives and leaves a marker beside it for the next
 * start. install() must run first: it fixes both paths and registers the handler, which then works
 * on static buffers and its own small text and number writers. The report is closed before the
 * marker is made, and the signal is raised again at the end. takePendingReport() consumes the
 * marker by deleting it.
 */
#include "app/CrashReport.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Absolute paths, fixed at install time: the handler may not allocate.
char reportPath[4096];
char markerPath[4096];

void writeText(int fd, const char *text)
{
    // write() may take only part of the text, so the loop goes on from where it stopped and gives
    // up on an error.
    size_t length = strlen(text);
    while (length > 0) {
        const ssize_t written = write(fd, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= size_t(written);
    }
}

void writeNumber(int fd, long long value)
{
    char digits[24];
    int position = sizeof(digits) - 1;
    digits[position] = '\0';
    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps even the lowest value defined; -11 becomes 11 and the
    // sign is added after the digits.
    unsigned long long magnitude = negative ? 0ULL - (unsigned long long)value : (unsigned long long)value;
    do {
        digits[--position] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0 && position > 1);
    if (negative)
        digits[--position] = '-';
    writeText(fd, digits + position);
}

const char *signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

// Only async-signal-safe calls from here on (backtrace() is primed at install).
void onCrash(int signalNumber)
{
    const int fd = open(reportPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        writeText(fd, "Talvex crash report\nsignal: ");
        writeText(fd, signalName(signalNumber));
        writeText(fd, " (");
        writeNumber(fd, signalNumber);
        writeText(fd, ")\ntime: ");
        writeNumber(fd, (long long)time(nullptr));
        writeText(fd, " s since 1970\npid: ");
        writeNumber(fd, (long long)getpid());
        writeText(fd, "\nbacktrace:\n");
        void *frames[64];
        const int depth = backtrace(frames, 64);
        backtrace_symbols_fd(frames, depth, fd);
        close(fd);
        // Made only once the report is written, so a marker never announces a report that could
        // not be opened.
        const int marker = open(markerPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (marker >= 0)
            close(marker);
    }
    // Default action: the process ends with the original signal.
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void copyPath(char (&target)[4096], const QString &path)
{
    const QByteArray bytes = QFile::encodeName(path);
    const size_t length = qMin(size_t(bytes.size()), sizeof(target) - 1);
    memcpy(target, bytes.constData(), length);
    target[length] = '\0';
}

} // namespace

namespace CrashReport {

void install()
{
    copyPath(reportPath, QDir::current().absoluteFilePath(QString::fromLatin1(kReportFile)));
    copyPath(markerPath, QDir::current().absoluteFilePath(QString::fromLatin1(kPendingMarker)));
    // The first backtrace() loads libgcc, which is not safe inside a handler.
    void *frames[1];
    backtrace(frames, 1);

    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_handler = onCrash;
    sigemptyset(&action.sa_mask);
    // The first delivery resets the signal to its default action, so a second fault of the same
    // kind does not enter the handler again.
    action.sa_flags = SA_RESETHAND;
    for (int signalNumber : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        sigaction(signalNumber, &action, nullptr);
}

bool takePendingReport()
{
    // remove() succeeds only when the marker existed, which makes the deletion itself the answer.
    return QFile::remove(QString::fromLatin1(kPendingMarker));
}

} // namespace CrashReport
