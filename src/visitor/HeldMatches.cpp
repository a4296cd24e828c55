#include "visitor/HeldMatches.h"

#include <QStringList>

#include <algorithm>

void HeldMatches::held(int personId, const QString &name, bool blacklisted, const QList<Cause> &causes)
{
    if (causes.isEmpty())
        return;
    Entry entry{personId, name, blacklisted, {}};
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].personId == personId) {
            entry.counts = m_entries.takeAt(i).counts;
            break;
        }
    }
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
        if (!line.isEmpty())
            lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

QString HeldMatches::told(const Entry &entry)
{
    auto withTimes = [](const QString &said, int times) {
        return times == 1 ? said : tr("%1 (%n times)", nullptr, times).arg(said);
    };
    // A blacklisted person's door stays shut whatever happens: only a visit
    // that was not written is news.
    if (entry.blacklisted) {
        for (const Count &count : entry.counts) {
            if (count.cause == Cause::NotRecorded)
                return withTimes(tr("The visit of %1 could not be recorded!").arg(entry.name), count.times);
        }
        return QString();
    }
    QStringList causes;
    for (const Count &count : entry.counts)
        causes << withTimes(causeText(count.cause), count.times);
    return tr("The door stayed shut for %1: %2.").arg(entry.name, causes.join(QStringLiteral("; ")));
}

QString HeldMatches::causeText(Cause cause)
{
    switch (cause) {
    case Cause::FormSawBlacklisted:
        return tr("while a release form was open after a blacklisted person had been shown");
    case Cause::RefusalOpen:
        return tr("while a refusal was being entered");
    case Cause::DeviceOffline:
        return tr("while the door's device was offline");
    case Cause::SwitchOnRefused:
        return tr("when the door's device did not take the switch-on");
    case Cause::NotRecorded:
        return tr("when the visit could not be recorded");
    }
    return QString();
}
