// A damaged or foreign SQLite file where a store keeps its data, opened and read
// the way the client does at start-up. A file SQLite itself finds damaged must be
// refused: not a byte of it may change.

#include "FuzzSupport.h"
#include "StoreReads.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// What SQLite itself says of the file, opened read-only on a connection of its own,
// with the check the store makes.
bool sqliteFindsDamage(const QString &fileName, bool checkIndexes)
{
    const QString connection = QStringLiteral("fuzz_check");
    bool damaged = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(fileName);
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (database.open()) {
            QSqlQuery query(database);
            if (query.exec(checkIndexes ? QStringLiteral("pragma integrity_check") : QStringLiteral("pragma quick_check"))) {
                damaged = query.next() && query.value(0).toString() != QLatin1String("ok");
            } else {
                // SQLITE_CORRUPT and SQLITE_NOTADB
                const QString code = query.lastError().nativeErrorCode();
                damaged = code == QLatin1String("11") || code == QLatin1String("26");
            }
            database.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return damaged;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const StoreReads::Store &store = StoreReads::kStores[data[0] % StoreReads::kStoreCount];
    const QString fileName = QLatin1String(store.fileName);
    StoreReads::removeFiles(fileName);
    FuzzSupport::writeFile(fileName, data + 1, size - 1);
    const bool damaged = sqliteFindsDamage(FuzzSupport::path(fileName), store.checksIndexes);

    store.open();

    if (damaged) {
        FuzzSupport::require(FuzzSupport::readFile(fileName)
                                 == QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), int(size - 1)),
                             "a damaged file was changed");
    }
    return 0;
}
