#pragma once
// The control API on a local socket that only the owner of the process can
// open, served by a thread with its own event loop (the client's GUI loop is
// not needed). Name: VELLIX_SIM_SOCKET, else "vellix-sim-<pid>"; the full
// path is written to "vellix-sim.socket" in the working folder.

#include <QMutex>
#include <QString>
#include <QThread>

class SimSocketServer : public QThread
{
    Q_OBJECT

public:
    SimSocketServer() = default;
    ~SimSocketServer() override;

    void startServing();
    void stopServing();
    QString fullName() const;

protected:
    void run() override;

private:
    mutable QMutex m_mutex;
    QString m_fullName;
    QString m_announcement;
};
