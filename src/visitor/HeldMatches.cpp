/*
 * Keeps a short list of persons the door was not surely opened for, the latest last, and turns it
 * into text on request. held adds a person or raises the counts of one already listed, ended takes
 * one out, and text words the entries anew on each call. An id is listed at most once, which the
 * search loops rely on when they stop at the first hit.
 */
#include "visitor/HeldMatches.h"

#include <QStringList>

#include <algorithm>

void HeldMatches::held(int personId, const QString &name, bool blacklisted, const QList<Cause> &causes)
{
    // A match without a cause changes nothing, not even the order.
    if (causes.isEmpty())
        return;
    Entry entry{personId, name, blacklisted, {}};
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].personId == personId) {
            // The earlier entry is taken out and only its counts live on; name and blacklist mark
            // come from the latest match, and the person moves to the end.
            entry.counts = m_entries.takeAt(i).counts;
            break;
        }
    }
    // A person held twice with the device offline has one count with times at 2.
    for (Cause cause : causes) {
        auto counted = std::find_if(entry.counts.begin(), entry.counts.end(),
                                    [cause](const Count &count) { return count.cause == cause; });
        if (counted == entry.counts.end())
            entry.counts.append(Count{cause, 1});
        else
            ++counted->times;
    }
    m_entries.append(entry);
    // The persons turned back longest ago give way: the line stays readable.
    while (m_entries.size() > kShown)
        m_entries.removeFirst();
}

// The counts go with the entry, so a later hold starts at one again. An id that is not listed is
// ignored.
void HeldMatches::ended(int personId)
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].personId == personId) {
            m_entries.removeAt(i);
            return;
        }
    }
}

QString HeldMatches::text() const
{
    QStringList lines;
    for (const Entry &entry : m_entries) {
        const QString line = told(entry);
        // A blacklisted person held only by an offline device has nothing to tell, yet still takes
        // one of the kShown places.
        if (!line.isEmpty())
            lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

QString HeldMatches::told(const Entry &entry)
{
    auto withTimes = [](const QString &said, int times) {
        // A single time is left unsaid; from two on the number is added.
        return times == 1 ? said : tr("%1 (%n times)", nullptr, times).arg(said);
    };
    QStringList shut;
    QStringList unsure;
    QString notRecorded;
    for (const Count &count : entry.counts) {
        // A new cause that leaves it open whether the door opened must be named here, or it is
        // told as a door that stayed shut.
        const bool mayHaveOpened = count.cause == Cause::SwitchOnUnconfirmed || count.cause == Cause::LinkLost;
        (mayHaveOpened ? unsure : shut) << withTimes(causeText(count.cause), count.times);
        if (count.cause == Cause::NotRecorded)
            notRecorded = withTimes(tr("The visit of %1 could not be recorded!").arg(entry.name), count.times);
    }
    QStringList said;
    // A blacklisted person's door stays shut without a Yes: only a visit that
    // was not written is news, or a door opened on a Yes that may not have opened.
    if (entry.blacklisted && !notRecorded.isEmpty())
        said << notRecorded;
    else if (!entry.blacklisted && !shut.isEmpty())
        said << tr("The door stayed shut for %1: %2.").arg(entry.name, shut.join(QStringLiteral("; ")));
    // This may follow the sentence above: a guest with one DeviceOffline and one LinkLost gets two
    // lines. Passing both texts to one arg call keeps a percent sign in the name from being taken
    // for a placeholder.
    if (!unsure.isEmpty())
        said << tr("The door may not have opened for %1: %2.").arg(entry.name, unsure.join(QStringLiteral("; ")));
    return said.join(QLatin1Char('\n'));
}

QString HeldMatches::causeText(Cause cause)
{
    // There is no default case, so a compiler can warn about a cause without words. Each text must
    // fit after the colon in told.
    switch (cause) {
    case Cause::FormSawBlacklisted:
        return tr("while a release form was open after a blacklisted person had been shown");
    case Cause::RefusalOpen:
        return tr("while a refusal was being entered");
    case Cause::DeviceOffline:
        return tr("while the door's device was offline");
    case Cause::SwitchOnRefused:
        return tr("when the door's device did not take the switch-on");
    case Cause::SwitchOnUnconfirmed:
        return tr("when the door's device did not confirm the switch-on");
    case Cause::LinkLost:
        return tr("when the link to the door's device was lost after the switch-on");
    case Cause::NotRecorded:
        return tr("when the visit could not be recorded");
    }
    return QString();
}
