#include "visitor/HeldMatches.h"

#include <QStringList>

void HeldMatches::held(int personId, const QString &said)
{
    Entry entry{personId, said, 1};
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].personId == personId) {
            entry.times += m_entries.takeAt(i).times;
            break;
        }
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
        lines << (entry.times == 1 ? entry.said
                                   : tr("%1 (%n times)", nullptr, entry.times)
                                         .arg(entry.said));
    }
    return lines.join(QLatin1Char('\n'));
}
