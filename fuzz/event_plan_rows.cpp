// Rows of the alarm-plan file "EPDB.db" as another program or an old version may
// have left them: any value of any type in any column. Reading them back cuts
// texts and schedules to their fields, never past them and never inside a character.

#include "FuzzSupport.h"

#include "db/SqliteFile.h"
#include "plan/EventPlanFile.h"

#include <QSqlQuery>
#include <QVariant>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <string>

namespace {

// Fills a fresh plan store with rows of input-chosen values, loads them through EventPlanFile and
// compares the result with what the database itself returns. cell draws every value, requireCut
// judges a loaded text against its stored column, and the store file is removed before each input
// so that no rows carry over. The inserts are committed before load runs, and the comparison reads
// the same connection afterwards.
struct Table
{
    const char *name;
    int columns;
};
// A row binds one value per column and names no columns, so these counts have to equal the tables'
// real column counts or the insert is refused.
const Table kTables[] = {{"EventPlan", 7}, {"EPChannel", 8}, {"EPLinkChannel", 6}};

// Once the input is used up the range yields 0, so the columns left in the last row become null.
QVariant cell(FuzzedDataProvider &input)
{
    switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0:
        return QVariant();
    case 1:
        return QVariant(input.ConsumeIntegral<qint64>());
    case 2:
        return QVariant(input.ConsumeFloatingPoint<double>());
    case 3: {
        const std::string text = input.ConsumeRandomLengthString(2048);
        return QVariant(QString::fromUtf8(text.data(), int(text.size())));
    }
    default: {
        const std::string bytes = input.ConsumeRandomLengthString(2048);
        return QVariant(QByteArray(bytes.data(), int(bytes.size())));
    }
    }
}

// The field holds a terminated prefix of the stored text that ends on a character boundary.
void requireCut(const char *field, size_t fieldSize, const QByteArray &stored, const char *what)
{
    // strnlen returns fieldSize when the field has no NUL, which the next check reports as an
    // unterminated text.
    const size_t length = strnlen(field, fieldSize);
    FuzzSupport::require(length < fieldSize, what);
    FuzzSupport::require(stored.startsWith(QByteArray(field, int(length))), what);
    // UTF-8 continuation bytes look like 10xxxxxx. If C3 A9 were cut after C3, the next stored
    // byte A9 masked with C0 gives 80 and the check fails.
    if (int(length) < stored.size() && stored.at(int(length)) != '\0')
        FuzzSupport::require((uchar(stored.at(int(length))) & 0xC0) != 0x80, what);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::removeFile(QLatin1String(EventPlanFile::kFileName));
    {
        EventPlanFile file;
        FuzzSupport::require(file.open() == 0, "a fresh plan file did not open");
        FuzzedDataProvider input(data, size);
        QSqlDatabase database = file.database();
        database.transaction();
        // Picking the table takes at least one byte per pass, so the loop ends.
        while (input.remaining_bytes() > 0) {
            const Table &table = kTables[input.ConsumeIntegralInRange(0, 2)];
            QString statement = QStringLiteral("insert or replace into %1 values(?").arg(QLatin1String(table.name));
            // For EventPlan's 7 columns this adds six ",?" to the first "?".
            statement += QStringLiteral(",?").repeated(table.columns - 1) + QLatin1Char(')');
            QSqlQuery insert(database);
            insert.prepare(statement);
            for (int column = 0; column < table.columns; ++column)
                insert.addBindValue(cell(input));
            // The result is ignored because the database may refuse a row or replace an earlier
            // one; the checks therefore compare with a select, not with the values drawn here.
            insert.exec();
        }
        database.commit();

        QList<EPDATA> plans;
        QList<EPCHANNEL> channels;
        QList<linkchannel> links;
        file.load(plans, channels, links);

        QSqlQuery stored(database);
        stored.setForwardOnly(true);
        stored.exec(QStringLiteral("select Name, Description from EventPlan"));
        for (const EPDATA &plan : qAsConst(plans)) {
            FuzzSupport::require(stored.next(), "more plans read than stored");
            requireCut(plan.Name, sizeof plan.Name, stored.value(0).toString().toUtf8(), "a plan name not cut to its field");
            requireCut(plan.Description, sizeof plan.Description, stored.value(1).toString().toUtf8(),
                       "a plan description not cut to its field");
        }
        for (const EPCHANNEL &channel : qAsConst(channels)) {
            for (int i = kChannelReservedCarried; i < kChannelReservedBytes; ++i)
                FuzzSupport::require(channel.LinkOut[i] == 0 && channel.Times[i] == 0, "a channel blob read past 8 bytes");
        }
        file.release();
    }
    SqliteFile::remove(QLatin1String(EventPlanFile::kConnectionName));
    return 0;
}
