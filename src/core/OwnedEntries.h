#pragma once
// Values each kept for one owner: a second value of an owner replaces its
// first, and only the owner takes its value back. Owners are compared by
// address and never called.

#include <QList>
#include <QPair>

#include <utility>

template <typename Value>
class OwnedEntries
{
public:
    void set(const void *owner, Value value)
    {
        for (auto &entry : m_entries) {
            if (entry.first == owner) {
                entry.second = std::move(value);
                return;
            }
        }
        m_entries.append({owner, std::move(value)});
    }

    void clear(const void *owner)
    {
        for (int i = 0; i < m_entries.size(); ++i) {
            if (m_entries.at(i).first == owner) {
                m_entries.removeAt(i);
                return;
            }
        }
    }

    // In the order their owners first set them.
    const QList<QPair<const void *, Value>> &entries() const { return m_entries; }

private:
    QList<QPair<const void *, Value>> m_entries;
};
