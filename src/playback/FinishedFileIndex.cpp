/*
 * Answers whether a path is in a list by binary search over sorted pairs of hash and row, then
 * compares the cleaned paths, since different paths can share a hash.
 */
#include "playback/FinishedFileIndex.h"

#include <QDir>
#include <QHash>

#include <algorithm>

void FinishedFileIndex::rebuild(QVector<QString> paths)
{
    m_byHash.clear();
    m_byHash.reserve(size_t(paths.size()));
    for (int row = 0; row < paths.size(); ++row) {
        QString &path = paths[row];
        path = QDir::cleanPath(path);
        m_byHash.emplace_back(qHash(path), row);
    }
    std::sort(m_byHash.begin(), m_byHash.end());
    m_paths = std::move(paths);
}

void FinishedFileIndex::append(const QString &path)
{
    m_paths.append(QDir::cleanPath(path));
    // Taken after the append, so the row is the new last index.
    const std::pair<uint, int> entry(qHash(m_paths.constLast()), m_paths.size() - 1);
    m_byHash.insert(std::upper_bound(m_byHash.begin(), m_byHash.end(), entry), entry);
}

bool FinishedFileIndex::contains(const QString &path) const
{
    const QString wanted = QDir::cleanPath(path);
    const uint hash = qHash(wanted);
    // Rows start at 0, so this finds the first entry of the hash.
    auto it = std::lower_bound(m_byHash.begin(), m_byHash.end(), std::make_pair(hash, 0));
    for (; it != m_byHash.end() && it->first == hash; ++it) {
        if (m_paths.at(it->second) == wanted)
            return true;
    }
    return false;
}
