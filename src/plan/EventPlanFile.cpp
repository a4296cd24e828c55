/*
 * Stores event plans in an SQLite file with three tables, for plans, their source channels and
 * their linked channels. open() comes first, as it sets up the connection and the tables that the
 * other methods use. load() reads everything into lists, and the insert, update and delete methods
 * run one statement each. Channel and link rows refer to their plan by parentSN without a foreign
 * key, so removing a plan completely takes three delete calls, and dropOrphanRows clears rows left
 * without a plan.
 */
#include "plan/EventPlanFile.h"

#include "db/SqliteFile.h"
#include "db/StoreStatements.h"
#include "plan/PlanLogging.h"

#include <QSqlQuery>
#include <QVariant>

#include <cstring>

const char *const EventPlanFile::kConnectionName = "EPDB";
const char *const EventPlanFile::kFileName = "EPDB.db";

namespace {

// Puts the first kChannelReservedCarried bytes of a field at the start of a blob of
// kChannelReservedBytes and leaves the rest zero. The head must hold at least the carried number
// of bytes, since no length is passed.
QByteArray reservedBlob(const uint8_t *head)
{
    QByteArray blob(kChannelReservedBytes, '\0');
    memcpy(blob.data(), head, kChannelReservedCarried);
    return blob;
}

// Fills a fixed-size field from a blob of any length. A longer blob is cut and a shorter or NULL
// one leaves zeros behind it: 96 stored bytes in a field of 672 leave the last 576 zero.
void copyBytes(uint8_t *target, int fieldSize, const QByteArray &stored)
{
    memset(target, 0, size_t(fieldSize));
    memcpy(target, stored.constData(), size_t(qMin(fieldSize, stored.size())));
}

} // namespace

// Gives 1 when the file cannot be opened, and -1, -2 or -3 when creating the first, second or
// third table fails; a failure at EPChannel therefore gives -2.
int EventPlanFile::open()
{
    if (m_database.isOpen())
        return 0;
    // A few plans under keys of their own index, as in the wall store: the whole
    // check is cheap, and an index that misses a row would hand its key out again.
    m_database = SqliteFile::open(QLatin1String(kConnectionName), QLatin1String(kFileName),
                                  SqliteFile::Check::PagesAndIndexes);
    if (!m_database.isOpen())
        return 1;
    // Tables that already exist are left as they are, so a column added here would not reach an
    // existing file. The column order matters as well: load() reads by position and the inserts
    // name no columns.
    const char *const creates[] = {
        "create table if not exists EventPlan(ID INT PRIMARY KEY NOT NULL,Name VARCHAR(255),AlarmType INT,Level "
        "INT,Time BLOB,Active INT,Description VARCHAR(255))",
        "create table if not exists EPChannel(ID INT PRIMARY KEY NOT NULL,parentSN INT NOT NULL,ChannelId "
        "INT,DeviceId INT,Num INT,AlarmType INT,LinkOut BLOB,Times BLOB)",
        "create table if not exists EPLinkChannel(ID INT PRIMARY KEY NOT NULL,parentSN INT NOT NULL,ChannelId "
        "INT,DeviceId INT,Num INT,Link INT)",
    };
    for (int i = 0; i < 3; ++i) {
        QSqlQuery query(m_database);
        if (!StoreStatements::exec(query, QLatin1String(creates[i])))
            return -(i + 1);
    }
    return 0;
}

// Appends to the lists without clearing them, so a caller that reloads has to empty them first. If
// one select fails, its list gains nothing and the next table is still read; the caller gets no
// result to tell the difference.
void EventPlanFile::load(QList<EPDATA> &plans, QList<EPCHANNEL> &channels, QList<linkchannel> &links)
{
    if (!m_database.isOpen())
        return;
    QSqlQuery query(m_database);
    // Each result is read once from front to back, so Qt need not cache the rows.
    query.setForwardOnly(true);
    if (StoreStatements::exec(query, QStringLiteral("select * from EventPlan"))) {
        while (query.next()) {
            EPDATA plan;
            plan.ID = query.value(0).toInt();
            copyUtf8Field(plan.Name, sizeof plan.Name, query.value(1).toString().toUtf8());
            plan.AlarmType = query.value(2).toInt();
            plan.Level = query.value(3).toInt();
            copyBytes(plan.Time, sizeof plan.Time, query.value(4).toByteArray());
            plan.Active = query.value(5).toInt();
            copyUtf8Field(plan.Description, sizeof plan.Description, query.value(6).toString().toUtf8());
            plans.append(plan);
        }
    }
    if (StoreStatements::exec(query, QStringLiteral("select * from EPChannel"))) {
        while (query.next()) {
            EPCHANNEL channel;
            channel.ID = query.value(0).toInt();
            channel.parentSN = query.value(1).toInt();
            channel.ChannelId = query.value(2).toInt();
            channel.DeviceId = query.value(3).toInt();
            channel.Num = query.value(4).toInt();
            channel.AlarmType = query.value(5).toInt();
            // Reads back just the part that reservedBlob carried; blob bytes beyond it are not
            // copied.
            copyBytes(channel.LinkOut, kChannelReservedCarried, query.value(6).toByteArray());
            copyBytes(channel.Times, kChannelReservedCarried, query.value(7).toByteArray());
            channels.append(channel);
        }
    }
    if (StoreStatements::exec(query, QStringLiteral("select * from EPLinkChannel"))) {
        while (query.next()) {
            linkchannel link;
            link.ID = query.value(0).toInt();
            link.parentSN = query.value(1).toInt();
            link.ChannelId = query.value(2).toInt();
            link.DeviceId = query.value(3).toInt();
            link.Num = query.value(4).toInt();
            link.Link = query.value(5).toInt();
            links.append(link);
        }
    }
}

// Deletes channel and link rows whose parentSN matches no plan. Returns true when there was
// nothing to delete or when both deletes were committed, and false when the file is not open or a
// step fails.
bool EventPlanFile::dropOrphanRows()
{
    if (!m_database.isOpen())
        return false;
    // The text begins at "from" so that one condition serves both the count and the delete. arg()
    // replaces both %1 marks with the table name, which ties the subquery to the rows of that
    // table.
    const QString orphans =
        QStringLiteral("from %1 where not exists (select 1 from EventPlan where EventPlan.ID=%1.parentSN)");
    const QString channels = orphans.arg(QLatin1String("EPChannel"));
    const QString links = orphans.arg(QLatin1String("EPLinkChannel"));
    // Counted first: a file without such rows is never written (nor waited for).
    QSqlQuery count(m_database);
    if (!StoreStatements::exec(count,
                               QStringLiteral("select (select count(*) %1), (select count(*) %2)").arg(channels, links))
        || !count.next())
        return false;
    const int channelRows = count.value(0).toInt();
    const int linkRows = count.value(1).toInt();
    // Ends the read before the transaction starts, so that the finished select holds no lock on
    // the file.
    count.finish();
    if (channelRows == 0 && linkRows == 0)
        return true;
    // Both deletes belong to one transaction, and a failure in either returns before commit(), so
    // one table is not cleaned without the other.
    SqlTransaction transaction(m_database);
    if (!transaction.isActive())
        return false;
    for (const QString &rows : {channels, links}) {
        QSqlQuery remove(m_database);
        if (!StoreStatements::exec(remove, QStringLiteral("delete ") + rows))
            return false;
    }
    if (!transaction.commit())
        return false;
    // The numbers come from the count query above, not from the deletes themselves.
    qCInfo(lcPlan) << "dropped" << channelRows << "source and" << linkRows << "linked channel rows of deleted plans";
    return true;
}

// Only a row that was actually read gives false, so a failed select also reports the table as
// empty.
bool EventPlanFile::isPlanTableEmpty()
{
    QSqlQuery query(m_database);
    return !(StoreStatements::exec(query, QStringLiteral("select * from EventPlan")) && query.next());
}

// plan.ID becomes the primary key, so an ID already in the table makes the insert fail. The
// placeholders must keep the column order of the create statement.
bool EventPlanFile::insertPlan(const EPDATA &plan)
{
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral(
        "insert into EventPlan VALUES(:sn, :name, :alarmtype, :level,:time, :active, :description)"));
    query.bindValue(QStringLiteral(":sn"), plan.ID);
    query.bindValue(QStringLiteral(":name"), plan.name());
    query.bindValue(QStringLiteral(":alarmtype"), plan.AlarmType);
    query.bindValue(QStringLiteral(":level"), plan.Level);
    // The length is given explicitly because a schedule contains zero bytes, at which a plain C
    // string would end.
    query.bindValue(QStringLiteral(":time"), QByteArray(reinterpret_cast<const char *>(plan.Time), sizeof plan.Time));
    query.bindValue(QStringLiteral(":active"), plan.Active);
    query.bindValue(QStringLiteral(":description"), plan.description());
    return StoreStatements::exec(query);
}

// Rewrites every column except the key in the row with plan.ID. SQL sees no error in an ID that
// matches no row, so success does not prove that a plan was changed.
bool EventPlanFile::updatePlan(const EPDATA &plan)
{
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("update EventPlan SET Name=:name, AlarmType=:alarmtype, Level=:level,Time=:time, "
                                 "Active=:active, Description=:description where ID=:sn"));
    query.bindValue(QStringLiteral(":name"), plan.name());
    query.bindValue(QStringLiteral(":alarmtype"), plan.AlarmType);
    query.bindValue(QStringLiteral(":level"), plan.Level);
    query.bindValue(QStringLiteral(":time"), QByteArray(reinterpret_cast<const char *>(plan.Time), sizeof plan.Time));
    query.bindValue(QStringLiteral(":active"), plan.Active);
    query.bindValue(QStringLiteral(":description"), plan.description());
    query.bindValue(QStringLiteral(":sn"), plan.ID);
    return StoreStatements::exec(query);
}

// The table does not check parentSN. A value without a matching plan is stored all the same, and
// the row then counts as an orphan in dropOrphanRows.
bool EventPlanFile::insertChannel(const EPCHANNEL &channel)
{
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral(
        "insert into EPChannel VALUES(:id, :parentSN, :channelid, :deviceid,:num, :alarmtype, :linkout, :times )"));
    query.bindValue(QStringLiteral(":id"), channel.ID);
    query.bindValue(QStringLiteral(":parentSN"), channel.parentSN);
    query.bindValue(QStringLiteral(":channelid"), channel.ChannelId);
    query.bindValue(QStringLiteral(":deviceid"), channel.DeviceId);
    query.bindValue(QStringLiteral(":num"), channel.Num);
    query.bindValue(QStringLiteral(":alarmtype"), channel.AlarmType);
    query.bindValue(QStringLiteral(":linkout"), reservedBlob(channel.LinkOut));
    query.bindValue(QStringLiteral(":times"), reservedBlob(channel.Times));
    return StoreStatements::exec(query);
}

// link.ID has to be unique within this table only; a source channel may have the same number.
bool EventPlanFile::insertLink(const linkchannel &link)
{
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("insert into EPLinkChannel VALUES(:id, :parentSN, :channelid, :deviceid,:num, :link)"));
    query.bindValue(QStringLiteral(":id"), link.ID);
    query.bindValue(QStringLiteral(":parentSN"), link.parentSN);
    query.bindValue(QStringLiteral(":channelid"), link.ChannelId);
    query.bindValue(QStringLiteral(":deviceid"), link.DeviceId);
    query.bindValue(QStringLiteral(":num"), link.Num);
    query.bindValue(QStringLiteral(":link"), link.Link);
    return StoreStatements::exec(query);
}

// Runs a delete with a single integer condition. The parameter must be spelled exactly like the
// placeholder in the statement, colon included. Finding no matching rows is not an SQL error.
bool EventPlanFile::deleteBy(const QString &statement, const QString &parameter, int value)
{
    QSqlQuery query(m_database);
    query.prepare(statement);
    query.bindValue(parameter, value);
    return StoreStatements::exec(query);
}

bool EventPlanFile::deletePlan(int planId)
{
    return deleteBy(QStringLiteral("delete from EventPlan where ID=:sn"), QStringLiteral(":sn"), planId);
}

bool EventPlanFile::deleteChannelsOfPlan(int planId)
{
    return deleteBy(QStringLiteral("delete from EPChannel where parentSN=:pid"), QStringLiteral(":pid"), planId);
}

bool EventPlanFile::deleteLinksOfPlan(int planId)
{
    return deleteBy(QStringLiteral("delete from EPLinkChannel where parentSN=:pid"), QStringLiteral(":pid"), planId);
}

// Takes the device's source channels out of all plans. The plans themselves stay, even one that
// has no channel left.
bool EventPlanFile::deleteChannelsOfDevice(int deviceId)
{
    return deleteBy(QStringLiteral("delete from EPChannel where DeviceId=:deviceid"), QStringLiteral(":deviceid"),
                    deviceId);
}

// Linked channels have a table of their own, so removing a device completely needs this call as
// well as deleteChannelsOfDevice.
bool EventPlanFile::deleteLinksOfDevice(int deviceId)
{
    return deleteBy(QStringLiteral("delete from EPLinkChannel where DeviceId=:deviceid"),
                    QStringLiteral(":deviceid"), deviceId);
}
