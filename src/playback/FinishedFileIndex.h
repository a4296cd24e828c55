#pragma once
// Which files the finished downloads list holds, asked once per new download
// task, so a look-up must not pass over every row of a list of 100,000. The
// rows are kept by the hash of their cleaned path, sorted: a reload builds it in
// one pass and a sort (far cheaper than a hash set of strings), each appended row
// goes into its place, and a hit is confirmed against the row's own path.

#include <QString>
#include <QVector>

#include <utility>
#include <vector>

class FinishedFileIndex
{
public:
    // paths: the file of each row, in row order.
    void rebuild(QVector<QString> paths);
    void append(const QString &path);
    bool contains(const QString &path) const;

private:
    std::vector<std::pair<uint, int>> m_byHash;
    // The cleaned path of each row, in row order (shared with the row's own
    // text when that is clean already).
    QVector<QString> m_paths;
};
