#pragma once
// The matches the door did not open for, told on one line of the desk instead
// of a box each: the camera goes on while the operator types in a form, and
// nothing it brings may stand between her and that form. One entry a person,
// with what was said last about her and how many times she was turned back;
// a person who gets in or is refused leaves the line. No widget here.

#include <QCoreApplication>
#include <QList>
#include <QString>

class HeldMatches
{
    Q_DECLARE_TR_FUNCTIONS(HeldMatches)

public:
    static constexpr int kShown = 3;

    // Another match of that person the door stayed shut for; `said` tells why.
    void held(int personId, const QString &said);
    // She got in or was refused: she no longer waits.
    void ended(int personId);
    // The line as the desk shows it: the latest persons last, empty when none.
    QString text() const;

private:
    struct Entry
    {
        int personId = 0;
        QString said;
        int times = 0;
    };
    QList<Entry> m_entries;
};
