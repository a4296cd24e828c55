#pragma once
// Drives the simulated logic library directly: a site, the manual clock, a
// callback that keeps deep copies of every notice, and request builders.

#include "Vellix.h"
#include "VellixSim.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <thread>

struct ReceivedNotice
{
    LogicMessage block;
    QByteArray data1;
    QByteArray data2;
    QByteArray data3;
    std::thread::id thread;
    qint64 atMs = 0;   // the simulated time it arrived at

    QByteArray text1() const;
    QByteArray text2() const;
    QByteArray text3() const;
};

class SimHarness
{
public:
    // Configures the site (JSON) before the library starts; manual clock unless the site says otherwise.
    explicit SimHarness(const QByteArray &site);
    ~SimHarness();

    Vellix *logic() const { return m_logic; }
    int post(const LogicMessage &request, int wait = 0);
    // Waits until the library is idle, then hands over (and forgets) what arrived.
    QList<ReceivedNotice> take();
    QList<ReceivedNotice> takeCode(int code);
    int state(const QByteArray &id);
    // Shuts the object down; afterwards any callback counts as a violation.
    void shutdown();
    static int lateCallbacks();
    // Keeps the library's worker inside the callback of a notice of its own
    // until released: the library can then do nothing apart from the caller.
    void holdWorker();
    void releaseWorker();

    // Request builders.
    static LogicMessage block(int code);
    static LogicMessage login(const QByteArray &id, const QByteArray &address, int port, const QByteArray &user,
                              const QByteArray &password, int mode = 1, int code = CMD_LOGIN);
    static LogicMessage logout(const QByteArray &id);
    static LogicMessage withText1(int code, const QByteArray &id);

    // A site with the manual clock at 2024-05-01 08:00:00 local and the given devices (JSON array text).
    static QByteArray site(const QByteArray &devices, const QByteArray &extra = QByteArray());
    // Logs a session in and checks the reply.
    bool logIn(const QByteArray &id, const QByteArray &address, int port, const QByteArray &user,
               const QByteArray &password);

private:
    Vellix *m_logic = nullptr;
};

namespace SimSites {

// The face library of two persons, "alice" and "bob", as a site's "persons" entry.
extern const QByteArray persons;

} // namespace SimSites
