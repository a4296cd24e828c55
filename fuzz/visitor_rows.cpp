// Rows of the visitor store "vistorsystem.db" as another program or an old
// version may have left them: any value of any type in any column (features of
// any length, negative ids, parents that point nowhere or at themselves). Every
// reader of the visitor pages keeps texts and features inside their fields.

#include "FuzzSupport.h"

#include "db/SqliteFile.h"
#include "visitor/SqlVistorDatabase.h"

#include <QSqlQuery>
#include <QVariant>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <string>

namespace {

// The column count must match the real table: SQLite refuses an insert with too few or too many
// values, and the unchecked exec below would then quietly leave that table empty.
struct Table
{
    const char *name;
    int columns;
};
const Table kTables[] = {{"table_person", 11}, {"vistorInfoTable", 12}, {"orgtable", 5}};

// Picks the type first, then the value. Once the input is used up the pick yields 0, so the
// remaining columns of a started row become null.
QVariant cell(FuzzedDataProvider &input)
{
    switch (input.ConsumeIntegralInRange(0, 5)) {
    case 0:
        return QVariant();
    case 1:
        return QVariant(input.ConsumeIntegral<qint64>());
    case 2:
        // Small ids, so that rows point at each other.
        return QVariant(input.ConsumeIntegralInRange<int>(-2, 4));
    case 3:
        return QVariant(input.ConsumeFloatingPoint<double>());
    case 4: {
        const std::string text = input.ConsumeRandomLengthString(1024);
        // The explicit length keeps NULs inside the text, and fromUtf8 replaces invalid sequences.
        return QVariant(QString::fromUtf8(text.data(), int(text.size())));
    }
    default: {
        // Features longer than the field too.
        const std::string bytes = input.ConsumeRandomLengthString(20000);
        return QVariant(QByteArray(bytes.data(), int(bytes.size())));
    }
    }
}

// N is deduced from the array itself, so the search stays inside the field. With N = 4, "abc" and
// its NUL pass, while four letters without a NUL fail.
template <size_t N>
void requireEnded(const char (&field)[N], const char *what)
{
    FuzzSupport::require(memchr(field, '\0', N) != nullptr, what);
}

void requirePerson(const perinfo &person)
{
    requireEnded(person.name, "a person name past its field");
    requireEnded(person.certificate, "a certificate past its field");
    requireEnded(person.company, "a company past its field");
    requireEnded(person.picturePath, "a picture path past its field");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Rows of the previous input must not reach this run.
    FuzzSupport::removeFile(QStringLiteral("vistorsystem.db"));
    {
        // The block ends the life of the store and of the database handle below before the
        // connection of the same name is removed.
        SqlVistorDatabase store(QStringLiteral("fuzz_visitor"));
        FuzzSupport::require(store.isOpen(), "a fresh visitor store did not open");
        FuzzedDataProvider input(data, size);
        QSqlDatabase database = store.database();
        // One transaction for all rows; otherwise SQLite would commit every insert on its own.
        database.transaction();
        // Picking the table takes at least one byte per round, so the loop ends.
        while (input.remaining_bytes() > 0) {
            const Table &table = kTables[input.ConsumeIntegralInRange(0, 2)];
            QString statement = QStringLiteral("insert or replace into %1 values(?").arg(QLatin1String(table.name));
            // One "?" is already there, hence columns - 1 more: orgtable with 5 gets "?" and four
            // ",?".
            statement += QStringLiteral(",?").repeated(table.columns - 1) + QLatin1Char(')');
            QSqlQuery insert(database);
            insert.prepare(statement);
            for (int column = 0; column < table.columns; ++column)
                insert.addBindValue(cell(input));
            // The result is ignored on purpose: a row the table refuses is simply not there for
            // the readers.
            insert.exec();
        }
        database.commit();

        QList<ginfo> orgs;
        store.getOrgList(orgs);
        store.getOrgListByParentId(orgs, 0);
        QList<perinfo> persons;
        store.getPersonRecord(persons);
        store.getPersonRecord(persons, 1);
        // qAsConst keeps the loop from detaching the list.
        for (const perinfo &person : qAsConst(persons))
            requirePerson(person);
        store.forEachPerson([](const perinfo &person) { requirePerson(person); });
        perinfo one;
        if (store.getPersonInfoById(one, 1))
            requirePerson(one);

        VistorDBInfo filter;
        VistorDBInfo *visits = nullptr;
        int count = 0;
        // The array comes back through the pointer and is released by freeBuffer with the same
        // count; with a count of 0 the loop never touches it.
        store.getVistorRecord(filter, &visits, count);
        for (int i = 0; i < count; ++i) {
            requireEnded(visits[i].name, "a visitor name past its field");
            requireEnded(visits[i].visitTime, "a visit time past its field");
            requireEnded(visits[i].visitReason, "a visit reason past its field");
        }
        SqlVistorDatabase::freeBuffer(visits, count);
        FuzzSupport::require(store.countVistorRecords(filter) >= 0, "a negative visit count");
        QList<VistorDBInfo> page;
        store.getVistorRecordPage(filter, 0, 50, page);
        store.getNextOrgId();
        store.getNextPersonId();
        // Deleting an organisation walks its stored tree, cycles included.
        store.delOrg(1);
    }
    SqliteFile::remove(QStringLiteral("fuzz_visitor"));
    return 0;
}
