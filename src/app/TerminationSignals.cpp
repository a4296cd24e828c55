#include "app/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t signalled = 0;

void onTermination(int signalNumber)
{
    // The code the signal interrupted may be about to read errno.
    const int interruptedErrno = errno;
    signalled = 1;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // Nothing else is safe here: hand the number to the event loop. A full
    // socket (signals piling up while the loop is busy) drops the byte rather
    // than blocking the handler: one byte waiting is enough to end the client.
    [[maybe_unused]] const ssize_t written = write(signalPipe[0], &byte, 1);
    errno = interruptedErrno;
}
} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    signalled = 0;
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    fcntl(signalPipe[0], F_SETFL, fcntl(signalPipe[0], F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);

    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    if (signalPipe[0] >= 0) {
        close(signalPipe[0]);
        close(signalPipe[1]);
        signalPipe[0] = signalPipe[1] = -1;
    }
}

bool TerminationSignals::requested()
{
    return signalled != 0;
}

void TerminationSignals::readSignal()
{
    unsigned char byte = 0;
    if (read(signalPipe[1], &byte, 1) == 1)
        emit terminationRequested(byte);
}
