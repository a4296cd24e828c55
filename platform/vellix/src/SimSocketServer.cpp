/*
 * Serves text commands on a local socket from a thread of its own. Starting fixes the announcement
 * path and launches the thread; there the server listens, writes its full name to the announcement
 * file, stores the name under the mutex and enters the event loop. Each non-empty line from a
 * client is executed and answered with the result and a newline. Stopping ends the loop, waits for
 * the thread and then withdraws the file and the name.
 */
#include "SimSocketServer.h"

#include "SimCommandInterpreter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSaveFile>
#include <QSemaphore>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// The socket file is owner-only already; this also refuses a peer of another
// user that reached it some other way.
bool peerIsOwner(QLocalSocket *socket)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    // The kernel supplies these credentials, so the peer cannot state its own. A failed query
    // counts as a refusal.
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == getuid();
}

QString socketNameToUse()
{
    const QString configured = qEnvironmentVariable("VELLIX_SIM_SOCKET");
    return configured.isEmpty() ? QStringLiteral("vellix-sim-%1").arg(QCoreApplication::applicationPid()) : configured;
}

} // namespace

SimSocketServer::~SimSocketServer()
{
    // run() uses the members, so the thread must be over before they are destroyed.
    stopServing();
}

void SimSocketServer::startServing()
{
    // Set before start(), because run() reads it without the mutex.
    m_announcement = QDir::current().filePath(QStringLiteral("vellix-sim.socket"));
    start();
}

void SimSocketServer::stopServing()
{
    // Waits before taking the mutex: run() needs it to publish the name, and waiting with it held
    // could block both threads.
    if (isRunning()) {
        quit();
        wait();
    }
    QMutexLocker lock(&m_mutex);
    if (!m_fullName.isEmpty()) {
        QFile announcement(m_announcement);
        // The file goes only if it still names this server; another process in the same folder may
        // have replaced it.
        if (announcement.open(QIODevice::ReadOnly) && announcement.readAll().trimmed() == m_fullName.toUtf8()) {
            announcement.close();
            announcement.remove();
        }
        m_fullName.clear();
    }
}

QString SimSocketServer::fullName() const
{
    QMutexLocker lock(&m_mutex);
    return m_fullName;
}

void SimSocketServer::run()
{
    // Created here rather than in the constructor, so that it belongs to this thread and its
    // signals run in this event loop.
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = socketNameToUse();
    // A socket file left by a crashed process would make listen() fail.
    QLocalServer::removeServer(name);
    if (!server.listen(name)) {
        qWarning("vellix-sim: control socket %s: %s", qPrintable(name), qPrintable(server.errorString()));
        return;
    }
    // The name is published only once the announcement is complete, so a
    // reader that sees the name also finds the file that names it.
    QSaveFile announcement(m_announcement);
    if (announcement.open(QIODevice::WriteOnly)) {
        announcement.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        announcement.write(server.fullServerName().toUtf8() + '\n');
        if (!announcement.commit())
            qWarning("vellix-sim: cannot write %s", qPrintable(m_announcement));
    }
    {
        QMutexLocker lock(&m_mutex);
        m_fullName = server.fullServerName();
    }
    QObject::connect(&server, &QLocalServer::newConnection, &server, [&server] {
        while (QLocalSocket *socket = server.nextPendingConnection()) {
            if (!peerIsOwner(socket)) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                // One readyRead can bring several lines or part of one; an unfinished line stays
                // buffered.
                while (socket->canReadLine()) {
                    const QByteArray line = socket->readLine().trimmed();
                    if (line.isEmpty())
                        continue;
                    socket->write(SimCommandInterpreter::execute(line) + '\n');
                }
                // A runaway line without an end is not a command.
                if (socket->bytesAvailable() > 4 * 1024 * 1024)
                    socket->abort();
            });
        }
    });
    exec();
    server.close();
}
