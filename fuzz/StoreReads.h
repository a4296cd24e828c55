#pragma once
// The client's stores, each opened and read the way the client does at start-up
// and in its pages, shared by the targets that feed them damaged files
// (sqlite_stores) and rows of absurd values (store_rows).

#include <QString>

#include <cstddef>

namespace StoreReads {

struct Store
{
    const char *fileName;
    void (*open)();
    // Whether the store's open also compares each index with its table.
    bool checksIndexes = false;
};

// A target names the store by a byte modulo the count; new stores go at the end,
// so that kept inputs keep naming theirs.
extern const Store kStores[];
extern const size_t kStoreCount;

// Removes the store's file with its journal files.
void removeFiles(const QString &fileName);

} // namespace StoreReads
