#pragma once
// The alarm outputs this client switched on that their device has not yet
// been proven to have heard switched off (a door). They are kept in a small
// owner-only file of the data folder, written before the switch-on goes out,
// so that an output left on by a client that ended mid-opening (killed,
// crashed) is still known at the next start.
//
// An off has no reply: the library taking its post proves nothing, as a link
// that died unnoticed takes it and loses it. So a posted off is only "sent on
// connection N" until a reply of the device on that same connection, posted
// after it, proves it heard: then the output is forgotten. When connection N
// ends unproven, the off is owed: it goes again at the device's next login.
// Every output found in the file at a start is owed.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class SwitchedOnOutputs
{
public:
    // Reads what an earlier run left on: all of it is owed an off. A relative
    // name is taken in the current folder (the data folder); empty keeps nothing.
    explicit SwitchedOnOutputs(const QString &fileName);

    bool contains(const QString &deviceId, int output) const;
    // On at the device, its off still to come from whoever switched it on.
    void switchedOn(const QString &deviceId, int output);
    // The device heard it off (or never took the switch-on).
    void remove(const QString &deviceId, int output);
    // An off the device may not have heard: sent again at its next login.
    void owe(const QString &deviceId, int output);
    // The off went out on this connection of the device, not yet proven heard.
    void sent(const QString &deviceId, int output, int connection);
    // A reply on the connection proved the device heard what went before it.
    void provenOn(const QString &deviceId, int connection);
    // Connections below this number ended: their unproven offs are owed.
    void connectionsEnded(const QString &deviceId, int endsBelow);

    QList<int> outputsOf(const QString &deviceId) const;
    QList<int> owedBy(const QString &deviceId) const;
    // Owed or sent but not proven: whether the device may still have it on.
    QList<int> offsUnprovenOf(const QString &deviceId) const;
    QStringList devices() const { return m_outputs.keys(); }

private:
    // Where the output's off stands.
    enum State
    {
        On = -2,   // no off posted since the switch-on
        Owed = -1, // to be sent at the next login
        // Any other value: sent on that connection, unproven.
    };

    void save() const;

    QString m_fileName;
    // Device id -> output (1-based) -> state or connection.
    QMap<QString, QMap<int, int>> m_outputs;
};
