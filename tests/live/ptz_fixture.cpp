/*
 * Adds the preset and log stores to the live fixture and gives tests a way to plant, break and
 * count rows. Rows are stored through the client's PresetPointDatabase, while raw statements go
 * through a second, separately named connection that is opened and dropped for each call. Notices
 * reach the messages list through a handler that is installed last and removed first.
 */
#include "ptz_fixture.h"

#include "db/PresetPointDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "live/PtzMessage.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {
const char OutsideConnection[] = "ptz_fixture_outside";

// Runs act on the opened preset file and returns its result, or false without calling act when the
// file does not open.
template <typename Act>
bool withPresetFile(Act act)
{
    // The inner block ends the life of the database handle before removeDatabase, which warns that
    // the connection is still in use if a handle is left.
    bool done = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(OutsideConnection));
        database.setDatabaseName(QStringLiteral("PresetPoint.db"));
        if (database.open())
            done = act(database);
        database.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(OutsideConnection));
    return done;
}
} // namespace

PtzFixture::PtzFixture()
{
    PresetPointDatabase store;
    store.connectSqlite();
    if (!store.createTable())
        qWarning("the preset tables were not created");
    store.disconnectSqlite();
    // The logs store follows the data folder of each test.
    SqlNlogDatabase::release();
    // Released and then created again, so that the store is not one left open by an earlier test.
    SqlNlogDatabase::instance();
    PtzMessage::setHandler([this](const QString &title, const QString &text) { messages.append({title, text}); });
}

PtzFixture::~PtzFixture()
{
    // The handler captures this, so it must be gone before the messages list is.
    PtzMessage::setHandler({});
    SqlNlogDatabase::release();
}

QStringList PtzFixture::messageTitles() const
{
    QStringList titles;
    for (const auto &message : messages)
        titles.append(message.first);
    return titles;
}

bool PtzFixture::execOnPresetFile(const QString &statement)
{
    // The query is a temporary that ends with this statement, before the connection is removed.
    return withPresetFile([&](QSqlDatabase &database) { return QSqlQuery(database).exec(statement); });
}

bool PtzFixture::failWritesTo(const QString &table)
{
    bool all = true;
    for (const char *kind : {"INSERT", "UPDATE", "DELETE"}) {
        // Fills in the table and the kind of write: for a table t the first trigger is
        // refuse_t_INSERT, run before each insert on t. RAISE(ABORT) undoes the statement and
        // reports an error to the caller. The &= still creates the remaining triggers when one
        // fails.
        all &= execOnPresetFile(QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 "
                                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                    .arg(table, QLatin1String(kind)));
    }
    return all;
}

PRESETPOINTBIND PtzFixture::step(int stepId, int pathId, int presetNumber, int seconds, int waynum,
                                 const QString &name)
{
    PRESETPOINTBIND step;
    step.presetPointId = stepId;
    step.name = name;
    step.myDevice = 1;
    step.waynum = waynum;
    step.myPath = pathId;
    step.myTime = seconds;
    step.mySpeed = 30;
    // The preset's number goes here, while presetPointId holds the id of the step itself.
    step.myPresetPointId = presetNumber;
    return step;
}

void PtzFixture::storePath(int pathId, int pathNumber, const QList<PRESETPOINTBIND> &steps, int waynum)
{
    PresetPointDatabase store;
    store.connectSqlite();
    CRUISEPATH path;
    path.pathId = pathId;
    path.name = QString::number(pathNumber);
    path.myDevice = 1;
    path.waynum = waynum;
    path.channelId = 100 + waynum;
    if (!store.addCruisePath(path))
        qWarning("the path row was not stored");
    for (const PRESETPOINTBIND &step : steps) {
        if (!store.addPresetPointBind(step))
            qWarning("a step was not stored");
    }
    store.disconnectSqlite();
}

int PtzFixture::storedRows(const QString &table, const QString &condition)
{
    // Stays -1 when the file does not open or the query fails, so a failure is never mistaken for
    // an empty table.
    int count = -1;
    withPresetFile([&](QSqlDatabase &database) {
        QSqlQuery query(database);
        if (!query.exec(QStringLiteral("SELECT count(*) FROM %1%2")
                            .arg(table, condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition)) ||
            !query.next())
            return false;
        count = query.value(0).toInt();
        return true;
    });
    return count;
}
