#pragma once
// One command over the running simulator's control socket, and its answer
// (empty when the socket is not there or does not answer).

#include "VellixSim.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QTest>

inline QJsonObject simulatorSocketCommand(const QJsonObject &command)
{
    char name[512];
    if (!QTest::qWaitFor([&name] { return VellixSim_socketName(name, sizeof name) > 0; }))
        return {};
    QLocalSocket socket;
    socket.connectToServer(QString::fromUtf8(name));
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    // The socket is served on a thread of its own: the wait here holds nothing up.
    while (!socket.canReadLine() && socket.waitForReadyRead(5000)) {
    }
    return QJsonDocument::fromJson(socket.readLine()).object();
}
