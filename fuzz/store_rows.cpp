// Rows of the client's stores as another program, an old version or a hand edit
// may have left them: any value of any type in any column of the store's own
// tables (negative sizes and counts, ids that point nowhere or at the largest
// int, times past 2100 or before 1970, texts longer than their fields). The
// first byte names the store; the store makes its tables in a fresh file, the
// rows go in, and the store is opened and read again as the client does.

#include "FuzzSupport.h"
#include "StoreReads.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <fuzzer/FuzzedDataProvider.h>

#include <limits>
#include <string>

namespace {

struct Table
{
    QString name;
    int columns = 0;
};

const char *const kConnection = "fuzz_store_rows";

// A time as the stores write it ("yyyy-MM-dd hh:mm:ss"), with any field out of range.
QString anyTime(FuzzedDataProvider &input)
{
    const int year = input.ConsumeIntegralInRange(0, 99999);
    const int month = input.ConsumeIntegralInRange(0, 13);
    const int day = input.ConsumeIntegralInRange(0, 32);
    const int hour = input.ConsumeIntegralInRange(0, 25);
    const int minute = input.ConsumeIntegralInRange(0, 61);
    const int second = input.ConsumeIntegralInRange(0, 61);
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(second, 2, 10, QLatin1Char('0'));
}

QVariant cell(FuzzedDataProvider &input)
{
    static const qint64 kEdges[] = {-1,
                                    0,
                                    std::numeric_limits<int>::max(),
                                    std::numeric_limits<int>::min(),
                                    qint64(std::numeric_limits<int>::max()) + 1,
                                    std::numeric_limits<qint64>::max(),
                                    std::numeric_limits<qint64>::min(),
                                    4102444800, // 2100-01-01 in seconds
                                    4102444800000};
    switch (input.ConsumeIntegralInRange(0, 8)) {
    case 0:
        return QVariant();
    case 1:
        return QVariant(input.ConsumeIntegral<qint64>());
    case 2:
        // Small ids, so that rows point at each other (or nowhere).
        return QVariant(input.ConsumeIntegralInRange<int>(-2, 4));
    case 3:
        return QVariant(kEdges[input.ConsumeIntegralInRange<size_t>(0, std::size(kEdges) - 1)]);
    case 4:
        return QVariant(input.ConsumeFloatingPoint<double>());
    case 5:
        return QVariant(anyTime(input));
    case 6: {
        const std::string text = input.ConsumeRandomLengthString(1200);
        return QVariant(QString::fromUtf8(text.data(), int(text.size())));
    }
    case 7:
        // A number written as text.
        return QVariant(QString::number(input.ConsumeIntegral<qint64>()));
    default: {
        const std::string bytes = input.ConsumeRandomLengthString(4096);
        return QVariant(QByteArray(bytes.data(), int(bytes.size())));
    }
    }
}

QList<Table> tablesOf(QSqlDatabase &database)
{
    QList<Table> tables;
    QSqlQuery names(database);
    names.exec(QStringLiteral("select name from sqlite_master where type='table' and name not like 'sqlite_%' "
                              "order by name"));
    while (names.next()) {
        Table table;
        table.name = names.value(0).toString();
        QSqlQuery columns(database);
        columns.exec(QStringLiteral("pragma table_info(\"%1\")").arg(table.name));
        while (columns.next())
            ++table.columns;
        if (table.columns > 0)
            tables.append(table);
    }
    return tables;
}

void insertRows(const QString &fileName, FuzzedDataProvider &input)
{
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(kConnection));
        database.setDatabaseName(FuzzSupport::path(fileName));
        FuzzSupport::require(database.open(), "a store's fresh file did not open");
        const QList<Table> tables = tablesOf(database);
        FuzzSupport::require(!tables.isEmpty(), "a store made no tables");
        database.transaction();
        while (input.remaining_bytes() > 0) {
            const Table &table = tables.at(input.ConsumeIntegralInRange<int>(0, tables.size() - 1));
            QString statement = QStringLiteral("insert or replace into \"%1\" values(?").arg(table.name);
            statement += QStringLiteral(",?").repeated(table.columns - 1) + QLatin1Char(')');
            QSqlQuery insert(database);
            insert.prepare(statement);
            for (int column = 0; column < table.columns; ++column)
                insert.addBindValue(cell(input));
            insert.exec();
        }
        database.commit();
        database.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(kConnection));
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
    // The store makes its own tables, then takes in what another program left.
    store.open();
    FuzzedDataProvider input(data + 1, size - 1);
    insertRows(fileName, input);
    store.open();
    return 0;
}
