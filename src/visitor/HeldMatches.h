#pragma once
// The matches the door did not open for, told on one line of the desk instead
// of a box each: the camera goes on while the operator types in a form, and
// nothing it brings may stand between her and that form. One entry a person,
// with each cause that held her and how many times it did; a person who gets
// in or is refused leaves the line. The words are in the past tense: the line
// outlives the form, the refusal or the outage that held her, and stays true
// once it has passed. A person whose door may not have opened is told on the
// same line, in those words. No widget here.

#include <QCoreApplication>
#include <QList>
#include <QString>

class HeldMatches
{
    Q_DECLARE_TR_FUNCTIONS(HeldMatches)

public:
    static constexpr int kShown = 3;

    // Why the door stayed shut for a match; a match may have several.
    enum class Cause {
        FormSawBlacklisted, // a release form was open after a blacklisted person was shown
        RefusalOpen,        // a refusal was being entered
        DeviceOffline,      // the door's device was offline
        SwitchOnRefused,    // the door's device went offline as the switch-on was sent: nothing went out
        NotRecorded,        // the visit could not be written, so the door was not opened
        // The door may not have opened (nor stayed shut):
        SwitchOnUnconfirmed, // the library did not answer the switch-on with success
        LinkLost,            // the link that carried the switch-on may have been dead then; told while she is at the door
    };

    // Another match of that person the door stayed shut for, for these causes.
    void held(int personId, const QString &name, bool blacklisted, const QList<Cause> &causes);
    // She got in or was refused: she no longer waits.
    void ended(int personId);
    // The line as the desk shows it: the latest persons last, empty when none.
    QString text() const;

private:
    struct Count
    {
        Cause cause;
        int times = 0;
    };
    struct Entry
    {
        int personId = 0;
        QString name;
        bool blacklisted = false;
        // In the order the causes first held her.
        QList<Count> counts;
    };
    static QString told(const Entry &entry);
    static QString causeText(Cause cause);
    QList<Entry> m_entries;
};
