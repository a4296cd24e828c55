#pragma once
// Which door openings the end of their link puts in doubt. A switch-on the
// library took is a pass unless the link that carried it may have been dead
// then. A dead link goes unnoticed for seconds at most: the library notices
// it and tells the loss (an offline alarm, a logout it gives up). So an
// opening is in doubt only when its connection ends within that bound after
// its switch-on: a loss told, or a logout or login of this client answered
// with success, which proves nothing (the library may give it without the
// device). An opening whose connection stays the device's own for the
// bound's length went out on a live link: it is settled, and stays a pass
// whatever is lost later. No widget here; the caller keeps the clock and
// asks at each opening's bound.

#include <QList>
#include <QString>

#include <functional>

class LinkDoubt
{
public:
    // How long after a switch-on the end of its connection may still mean it
    // was not heard: a dead link goes unnoticed for seconds (a request over
    // it is given up in 2 s), and its notice may wait in the queue behind
    // others. Ten seconds holds that several times over; a connection that
    // lasted longer was live at the switch-on.
    static constexpr int kUnnoticedLossMs = 10000;

    struct Opening
    {
        QString device;
        // The device's connection the switch-on went out on.
        int connection = 0;
        // On the caller's monotonic clock.
        qint64 switchedOnAt = 0;
        QList<qint64> rows;
        int personId = 0;
        QString name;
        // The match result it opened for; 0 for a release.
        int serial = 0;
    };

    // Followed from its switch-on; returns the number the caller asks about at its bound.
    int opened(const Opening &opening);
    // The device's connections below endsBelow ended: the openings this puts
    // in doubt, oldest first.
    QList<Opening> linksEnded(const QString &deviceId, int endsBelow);
    // At an opening's bound: settled when its connection is still the
    // device's. One whose connection was let go meanwhile (a logout posted,
    // its answer still to come) waits for that end to be told. Returns the
    // milliseconds still to wait when asked too early, else 0.
    int boundReached(int number, const std::function<int(const QString &deviceId)> &currentConnection, qint64 now);

    int followed() const { return m_openings.size(); }

private:
    struct Followed
    {
        int number = 0;
        Opening opening;
    };
    // Most settle within the bound; one whose logout is never answered
    // waits. A cap keeps a day of lost replies from growing the list.
    static constexpr int kFollowedAtMost = 256;
    QList<Followed> m_openings;
    int m_lastNumber = 0;
};
