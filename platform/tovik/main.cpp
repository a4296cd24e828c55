// Tovik <client-program>
//
// Started detached by a client that is about to end for a restart. Waits until
// that client has ended (its process, named by TOVIK_CLIENT_PID, is gone and its
// single-instance segment is released), then starts the client program again in
// the same working folder. After TOVIK_TIMEOUT_SECONDS (default 60) it starts
// the client anyway and reports that it had to.

#include "core/InstanceSegment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

static bool processAlive(qint64 pid)
{
    return pid > 1 && (kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream errors(stderr);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        errors << "usage: Tovik <client-program>\n";
        return 2;
    }
    const QString program = arguments.at(1);
    const qint64 client = qEnvironmentVariableIntValue("TOVIK_CLIENT_PID");
    const int timeoutSeconds = qEnvironmentVariableIsSet("TOVIK_TIMEOUT_SECONDS")
                                   ? qEnvironmentVariableIntValue("TOVIK_TIMEOUT_SECONDS")
                                   : 60;
    const QString key = InstanceSegment::defaultKey();

    QElapsedTimer waited;
    waited.start();
    while ((processAlive(client) || InstanceSegment::held(key)) && waited.elapsed() < timeoutSeconds * 1000)
        QThread::msleep(50);
    if (processAlive(client) || InstanceSegment::held(key))
        errors << "Tovik: the old client has not ended after " << timeoutSeconds << " s; starting anyway\n";

    if (!QFileInfo(program).isExecutable()) {
        errors << "Tovik: cannot start " << program << '\n';
        return 1;
    }
    return QProcess::startDetached(program, {}) ? 0 : 1;
}
