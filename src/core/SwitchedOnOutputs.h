#pragma once
// The alarm outputs this client switched on that their device has not yet
// heard switched off (a door). They are kept in a small owner-only file of
// the data folder, written before the switch-on goes out, so that an output
// left on by a client that ended mid-opening (killed, crashed) is still known
// at the next start. An output whose off its device did not hear (offline,
// the post refused), and every output found in the file at a start, is owed an
// off: it is sent again when that device next logs in, until it is heard.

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
    // An off the device did not hear: sent again at its next login.
    void owe(const QString &deviceId, int output);

    QList<int> outputsOf(const QString &deviceId) const;
    QList<int> owedBy(const QString &deviceId) const;
    QStringList devices() const { return m_outputs.keys(); }

private:
    void save() const;

    QString m_fileName;
    // Device id -> output (1-based) -> owed.
    QMap<QString, QMap<int, bool>> m_outputs;
};
