// Tovik <client-program>
//
// Started detached by a client that is about to end for a restart. Waits until
// that client has ended (its process, named by TOVIK_CLIENT_PID, is gone and its
// single-instance segment is released), then starts the client program again in
// the same working folder. After TOVIK_TIMEOUT_SECONDS (default 60) it starts
// the client anyway and reports that it had to.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSharedMemory>
#include <QTextStream>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

static bool processAlive(qint64 pid)
{
    return pid > 1 && (kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

static bool segmentHeld(const QString &key)
{
    QSharedMemory segment(key);
    if (!segment.attach(QSharedMemory::ReadOnly))
        return false;
    segment.detach();
    return true;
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
    QString key = qEnvironmentVariable("TALVEX_INSTANCE_KEY");
    if (key.isEmpty())
        key = QStringLiteral("vantor");

    QElapsedTimer waited;
    waited.start();
    while ((processAlive(client) || segmentHeld(key)) && waited.elapsed() < timeoutSeconds * 1000)
        QThread::msleep(50);
    if (processAlive(client) || segmentHeld(key))
        errors << "Tovik: the old client has not ended after " << timeoutSeconds << " s; starting anyway\n";

    if (!QFileInfo(program).isExecutable()) {
        errors << "Tovik: cannot start " << program << '\n';
        return 1;
    }
    return QProcess::startDetached(program, {}) ? 0 : 1;
}
