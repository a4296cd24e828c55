#include "db/PlanViewDatabase.h"

#include "db/SqliteFile.h"
#include "db/StoreStatements.h"

using StoreStatements::run;

namespace {
const char *const kCreatePlanViewTable =
    "CREATE TABLE IF NOT EXISTS PlanViewTable               (id INTEGER PRIMARY KEY ,planviewId INTEGER, name varchar(20),wndNum INTEGER,switch INTEGER, demo varchar(20) )";
const char *const kCreateChannelBindTable =
    "CREATE TABLE IF NOT EXISTS ChannelBindTable                         (id INTEGER PRIMARY KEY ,wndIndex INTEGER,deviceId INTEGER, channelId INTEGER,waynum  INTEGER, planViewId INTEGER,frameType INTEGER, playTime INTEGER)";
} // namespace

PlanViewDatabase::PlanViewDatabase() : m_connection(QStringLiteral("connect_2"), QStringLiteral("PlanView.db")) {}

bool PlanViewDatabase::connectSqlite()
{
    m_connection.acquire();
    return true;
}

void PlanViewDatabase::disconnectSqlite()
{
    m_connection.release();
}

bool PlanViewDatabase::createTable()
{
    return StoreStatements::runScript(m_connection.database(), {
        kCreatePlanViewTable,
        kCreateChannelBindTable,
        "CREATE INDEX IF NOT EXISTS idx_PlanViewTable_planviewId ON PlanViewTable (planviewId)",
        "CREATE INDEX IF NOT EXISTS idx_ChannelBindTable_planViewId ON ChannelBindTable (planViewId, wndIndex)",
        "CREATE INDEX IF NOT EXISTS idx_ChannelBindTable_deviceId ON ChannelBindTable (deviceId)",
    });
}

bool PlanViewDatabase::addPlanView(const PLANVIEW &planView)
{
    return run(m_connection.database(),
               QStringLiteral("INSERT INTO PlanViewTable (id, planviewId, name, wndNum,switch, demo) VALUES (:id,:planviewId, :name, :wndNum, :switch, :demo)"),
               {{"planviewId", planView.planviewId},
                {"name", planView.name},
                {"wndNum", planView.wndNum},
                {"switch", planView.switch_},
                {"demo", planView.demo}});
}

bool PlanViewDatabase::addChannelBind(const CHANNELBIND &bind)
{
    return run(m_connection.database(),
               QStringLiteral("INSERT INTO ChannelBindTable (id, wndIndex,deviceId, channelId,waynum, planViewId,frameType,playTime)"
                              " VALUES (:id, :wndIndex, :deviceId,:channelId, :waynum,:planViewId,:frameType,:playTime)"),
               {{"wndIndex", bind.wndIndex},
                {"deviceId", bind.deviceId},
                {"channelId", bind.channelId},
                {"waynum", bind.waynum},
                {"planViewId", bind.planViewId},
                {"frameType", bind.frameType},
                {"playTime", bind.playTime}});
}

bool PlanViewDatabase::modifyPlanView(int planviewId, const PLANVIEW &planView)
{
    return run(m_connection.database(),
               QStringLiteral("UPDATE PlanViewTable SET planviewId=:planviewId,name=:name,wndNum=:wndNum,switch=:switch,demo=:demo"
                              " where planviewId=:wherePlanviewId"),
               {{"planviewId", planView.planviewId},
                {"name", planView.name},
                {"wndNum", planView.wndNum},
                {"switch", planView.switch_},
                {"demo", planView.demo},
                {"wherePlanviewId", planviewId}});
}

bool PlanViewDatabase::deletePlanView(int planviewId)
{
    return run(m_connection.database(), QStringLiteral("DELETE FROM PlanViewTable where planviewId=:planviewId"),
               {{"planviewId", planviewId}});
}

bool PlanViewDatabase::deleteChannelBindByPlanView(int planViewId)
{
    return run(m_connection.database(), QStringLiteral("DELETE FROM ChannelBindTable where planViewId=:planViewId"),
               {{"planViewId", planViewId}});
}

bool PlanViewDatabase::deleteChannelBindByDevice(int deviceId)
{
    return run(m_connection.database(), QStringLiteral("DELETE FROM ChannelBindTable where deviceId=:deviceId"),
               {{"deviceId", deviceId}});
}

bool PlanViewDatabase::deleteChannelBindByDevices(const QList<int> &deviceIds)
{
    SqlTransaction transaction(m_connection.database());
    if (!transaction.isActive())
        return false;
    return StoreStatements::runEach(m_connection.database(),
                                    QStringLiteral("DELETE FROM ChannelBindTable where deviceId=:deviceId"), "deviceId",
                                    deviceIds)
        && transaction.commit();
}

bool PlanViewDatabase::addPlanViewWithBinds(const PLANVIEW &planView, const QList<CHANNELBIND> &binds)
{
    SqlTransaction transaction(m_connection.database());
    if (!transaction.isActive() || !addPlanView(planView))
        return false;
    for (const CHANNELBIND &bind : binds) {
        if (!addChannelBind(bind))
            return false;
    }
    return transaction.commit();
}

bool PlanViewDatabase::modifyPlanViewWithBinds(int planviewId, const PLANVIEW &planView, const QList<CHANNELBIND> &binds)
{
    SqlTransaction transaction(m_connection.database());
    if (!transaction.isActive() || !modifyPlanView(planviewId, planView) || !deleteChannelBindByPlanView(planviewId))
        return false;
    for (const CHANNELBIND &bind : binds) {
        if (!addChannelBind(bind))
            return false;
    }
    return transaction.commit();
}

bool PlanViewDatabase::deletePlanViewWithBinds(int planviewId)
{
    SqlTransaction transaction(m_connection.database());
    return transaction.isActive() && deleteChannelBindByPlanView(planviewId) && deletePlanView(planviewId)
           && transaction.commit();
}

void PlanViewDatabase::getPlanView(PLANVIEW *out, int planviewId)
{
    if (!out)
        return;
    StoreStatements::readFirst(m_connection.database(),
                               QStringLiteral("SELECT * FROM PlanViewTable WHERE planviewId=:planviewId ORDER BY id LIMIT 1"),
                               {{"planviewId", planviewId}}, planViewFromRow, *out);
}

void PlanViewDatabase::getChannelBind(int planViewId, QList<CHANNELBIND> &out)
{
    StoreStatements::readAll(
        m_connection.database(),
        QStringLiteral("SELECT * FROM ChannelBindTable WHERE planViewId=:planViewId ORDER BY wndIndex ASC, id ASC"),
        {{"planViewId", planViewId}}, channelBindFromRow, out);
}

void PlanViewDatabase::getChannelBindsOfSplit(int wndNum, QList<CHANNELBIND> &out)
{
    StoreStatements::readAll(
        m_connection.database(),
        QStringLiteral("SELECT ChannelBindTable.* FROM ChannelBindTable WHERE planViewId IN"
                       " (SELECT planviewId FROM PlanViewTable WHERE wndNum=:wndNum)"
                       " ORDER BY planViewId ASC, wndIndex ASC, id ASC"),
        {{"wndNum", wndNum}}, channelBindFromRow, out);
}
