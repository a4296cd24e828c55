#pragma once
// One list of the in-memory model: reference-counted entries in insertion order,
// guarded by the list's own lock. The list holds exactly one reference on each
// entry: taken when the entry goes in, released when it comes out.

#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <utility>

template <typename Entry, typename Lock>
class ModelList
{
public:
    ModelList() = default;
    ModelList(const ModelList &) = delete;
    ModelList &operator=(const ModelList &) = delete;
    ~ModelList() { clear(); }

    Lock &lock() const { return m_lock; }

    void append(Entry *entry)
    {
        entry->AddRef();
        QMutexLocker locker(&m_lock);
        m_entries.append(entry);
    }

    // Swaps in entries that each already carry the one reference the list holds.
    void replaceAll(QList<Entry *> entries)
    {
        {
            QMutexLocker locker(&m_lock);
            m_entries.swap(entries);
        }
        for (Entry *old : std::as_const(entries))
            old->Release();
    }

    void clear() { replaceAll({}); }

    template <typename Predicate>
    bool removeFirst(Predicate matches)
    {
        Entry *removed = nullptr;
        {
            QMutexLocker locker(&m_lock);
            for (int i = 0; i < m_entries.size(); ++i) {
                if (matches(*m_entries.at(i))) {
                    removed = m_entries.takeAt(i);
                    break;
                }
            }
        }
        if (removed)
            removed->Release();
        return removed != nullptr;
    }

    template <typename Predicate>
    int removeAll(Predicate matches)
    {
        QList<Entry *> removed;
        {
            QMutexLocker locker(&m_lock);
            // One pass: taking entries out one by one moves the rest each time.
            QList<Entry *> kept;
            kept.reserve(m_entries.size());
            for (Entry *entry : std::as_const(m_entries))
                (matches(*entry) ? removed : kept).append(entry);
            if (!removed.isEmpty())
                m_entries.swap(kept);
        }
        for (Entry *entry : std::as_const(removed))
            entry->Release();
        return removed.size();
    }

    // Runs use on the first matching entry under the lock; false when none matches.
    template <typename Predicate, typename Use>
    bool withFirst(Predicate matches, Use use) const
    {
        QMutexLocker locker(&m_lock);
        for (Entry *entry : m_entries) {
            if (matches(*entry)) {
                use(*entry);
                return true;
            }
        }
        return false;
    }

    template <typename Use>
    void forEach(Use use) const
    {
        QMutexLocker locker(&m_lock);
        for (Entry *entry : m_entries)
            use(*entry);
    }

    // Every entry with a reference of the caller's own; release each when done.
    QList<Entry *> snapshot() const
    {
        QMutexLocker locker(&m_lock);
        for (Entry *entry : m_entries)
            entry->AddRef();
        return m_entries;
    }

    int size() const
    {
        QMutexLocker locker(&m_lock);
        return m_entries.size();
    }

private:
    mutable Lock m_lock;
    QList<Entry *> m_entries;
};
