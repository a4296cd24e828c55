/*
 * Stores groups, devices, channels and the membership of channels in groups in SQLite.
 * connectSqlite must precede the other calls, as they all work on the handle of m_connection. The
 * small add, modify and delete methods run one statement each, and the larger writes open a
 * transaction, call those small methods in a fixed order and commit at the end. A membership row
 * repeats the channel's name and other details, so a renamed channel has to be written to both
 * tables. In channel records and rows, myGroup 0 stands for no group.
 */
#include "db/SourceDatabase.h"

#include "db/SqliteFile.h"
#include "db/StoreStatements.h"

using StoreStatements::run;
using StoreStatements::runAll;

namespace {
// The CREATE statements are the file format: SQLite keeps their text.
const char *const kCreateGroupTable =
    "CREATE TABLE IF NOT EXISTS GroupTable (id INTEGER PRIMARY KEY autoincrement,     groupId INTEGER,name varchar(20), myGroup INTEGER, demo varchar(20))";
// The id column has no autoincrement, so SQLite may reuse the number of a deleted last row. Other
// tables therefore refer to a device by deviceId, which they hold in myDevice.
const char *const kCreateDeviceTable =
    "CREATE TABLE IF NOT EXISTS DeviceTable     (id INTEGER PRIMARY KEY, deviceId INTEGER, name varchar(20), ip varchar(20),    port INTEGER, user varchar(20),passwd varchar(20), myGroup INTEGER,     seqNum varchar(20), manufactory INTEGER, addingMode varchar(20),style varchar(10),vedioInNum INTEGER,     vedioOutNum INTEGER, alarmInNum INTEGER, alarmOutNum INTEGER, intelligentCodeNum INTEGER,    vedioChannelNum INTEGER,demo varchar(50),deviceType INTEGER)";
// myGroup here is the one group noted on the channel itself; membership proper is kept in
// ChanBindGroupTable, where a channel can appear once for each of several groups.
const char *const kCreateChannelTable =
    "CREATE TABLE IF NOT EXISTS ChannelTable     (id INTEGER PRIMARY KEY , channelId INTEGER,waynum INTEGER, name varchar(20),    myDevice INTEGER, style varchar(20), demo varchar(50),myGroup INTEGER)";
// One row per channel and group. waynum, name, myDevice and style are copies of the channel's
// values, which is why deleting by device works here without a join, and why a rename must reach
// this table too.
const char *const kCreateChanBindGroupTable =
    "CREATE TABLE IF NOT EXISTS ChanBindGroupTable     (id INTEGER PRIMARY KEY , chanBindId INTEGER,channelId INTEGER, myGroup INTEGER,    waynum INTEGER, name varchar(20),myDevice INTEGER, style varchar(20))";
} // namespace

SourceDatabase::SourceDatabase() : m_connection(QStringLiteral("connect_1"), QStringLiteral("Source.db")) {}

bool SourceDatabase::connectSqlite()
{
    // False means that this object already holds the connection, not that the file failed to open.
    // A caller that releases only after a true result leaves an outer holder's connection alone.
    return m_connection.acquire();
}

void SourceDatabase::disconnectSqlite()
{
    m_connection.release();
}

// Tables are created before their indexes, as CREATE INDEX needs an existing table. The index on
// (myGroup, channelId) serves both deletes by group alone, through its first column, and deletes
// of one channel in one group.
bool SourceDatabase::createTable()
{
    // Indexes only where updates, deletes and reads select rows; columns stay as they are.
    return StoreStatements::runScript(m_connection.database(), {
        kCreateGroupTable,
        kCreateDeviceTable,
        kCreateChannelTable,
        kCreateChanBindGroupTable,
        "CREATE INDEX IF NOT EXISTS idx_GroupTable_groupId ON GroupTable (groupId)",
        "CREATE INDEX IF NOT EXISTS idx_DeviceTable_deviceId ON DeviceTable (deviceId)",
        "CREATE INDEX IF NOT EXISTS idx_ChannelTable_channelId ON ChannelTable (channelId)",
        "CREATE INDEX IF NOT EXISTS idx_ChannelTable_myDevice ON ChannelTable (myDevice)",
        "CREATE INDEX IF NOT EXISTS idx_ChanBindGroupTable_myGroup ON ChanBindGroupTable (myGroup, channelId)",
        "CREATE INDEX IF NOT EXISTS idx_ChanBindGroupTable_channelId ON ChanBindGroupTable (channelId)",
        "CREATE INDEX IF NOT EXISTS idx_ChanBindGroupTable_myDevice ON ChanBindGroupTable (myDevice)",
    });
}

// :id gets no value from the list, so SQLite numbers the row itself. groupId is not unique by
// constraint: adding the same group twice stores two rows.
bool SourceDatabase::addGroup(const GROUP &group)
{
    return run(m_connection.database(),
               QStringLiteral("INSERT INTO GroupTable (id, groupId ,name, myGroup, demo) VALUES (:id, :groupId,:name, :myGroup, :demo)"),
               {{"groupId", group.groupId}, {"name", group.name}, {"myGroup", group.myGroup}, {"demo", group.demo}});
}

bool SourceDatabase::addDevice(const DEVICE &device)
{
    return run(m_connection.database(),
               QStringLiteral("INSERT INTO DeviceTable (id,deviceId,name, ip, port, user, passwd, myGroup, seqNum, manufactory,addingMode, style,"
                              " vedioInNum, vedioOutNum, alarmInNum, alarmOutNum ,intelligentCodeNum,vedioChannelNum, demo,deviceType)"
                              " VALUES (:id,:deviceId,:name,:ip,:port,:user,:passwd, :myGroup,:seqNum,:manufactory,:addingMode,:style,:vedioInNum,"
                              " :vedioOutNum,:alarmInNum,:alarmOutNum,:intelligentCodeNum, :vedioChannelNum,:demo,:deviceType)"),
               {{"deviceId", device.deviceId},
                {"name", device.name},
                {"ip", device.ip},
                {"port", device.port},
                {"user", device.user},
                {"passwd", device.passwd},
                {"myGroup", device.myGroup},
                {"seqNum", device.seqNum},
                {"manufactory", device.manufactory},
                {"addingMode", device.addingMode},
                {"style", device.style},
                {"vedioInNum", device.vedioInNum},
                {"vedioOutNum", device.vedioOutNum},
                {"alarmInNum", device.alarmInNum},
                {"alarmOutNum", device.alarmOutNum},
                {"intelligentCodeNum", device.intelligentCodeNum},
                {"vedioChannelNum", device.vedioChannelNum},
                {"demo", device.demo},
                {"deviceType", device.deviceType}});
}

bool SourceDatabase::addChannel(const CHANNEL &channel)
{
    return run(m_connection.database(),
               QStringLiteral("INSERT INTO ChannelTable (id, channelId, waynum, name, myDevice,style,demo,myGroup)"
                              " VALUES (:id, :channelId, :waynum,:name, :myDevice, :style,:demo,:myGroup)"),
               {{"channelId", channel.channelId},
                {"waynum", channel.waynum},
                {"name", channel.name},
                {"myDevice", channel.myDevice},
                {"style", channel.style},
                {"demo", channel.demo},
                {"myGroup", channel.myGroup}});
}

// Stores the channel's membership in channel.myGroup. The record's chanBindId is written as given;
// nothing here generates it.
bool SourceDatabase::addChanBindGroup(const CHANNEL &channel)
{
    // Having no group is a valid state, so it reports success without writing. The multi-step
    // writes rely on this: false would make them give up the whole transaction for an ungrouped
    // channel.
    if (channel.myGroup == 0)
        return true;
    return run(m_connection.database(),
               QStringLiteral("INSERT INTO ChanBindGroupTable(id, chanBindId, channelId, myGroup,waynum,name,myDevice,style )"
                              "VALUES(:id, :chanBindId, :channelId,:myGroup,:waynum,:name,:myDevice, :style)"),
               {{"chanBindId", channel.chanBindId},
                {"channelId", channel.channelId},
                {"myGroup", channel.myGroup},
                {"waynum", channel.waynum},
                {"name", channel.name},
                {"myDevice", channel.myDevice},
                {"style", channel.style}});
}

// The number to look for and the number to store have separate placeholders, so a row can be
// renumbered: modifyGroup(3, group) with group.groupId 8 turns row 3 into 8. Only GroupTable
// changes; rows elsewhere that hold 3 in myGroup keep it.
bool SourceDatabase::modifyGroup(int groupId, const GROUP &group)
{
    return run(m_connection.database(),
               QStringLiteral("UPDATE GroupTable SET groupId=:groupId,name=:name,myGroup=:myGroup, demo=:demo where groupId=:whereGroupId"),
               {{"groupId", group.groupId},
                {"name", group.name},
                {"myGroup", group.myGroup},
                {"demo", group.demo},
                {"whereGroupId", groupId}});
}

// deviceId, manufactory and vedioChannelNum are not in the SET list and keep the values given by
// addDevice. All other listed fields are overwritten, so pass a complete record.
bool SourceDatabase::modifyDevice(int deviceId, const DEVICE &device)
{
    return run(m_connection.database(),
               QStringLiteral("UPDATE DeviceTable SET name=:name,addingMode=:addingMode,ip=:ip,port=:port,user=:user,passwd=:passwd,myGroup=:myGroup,"
                              " style=:style,seqNum=:seqNum,vedioInNum=:vedioInNum,vedioOutNum=:vedioOutNum,alarmInNum=:alarmInNum,alarmOutNum=:alarmOutNum,"
                              " intelligentCodeNum=:intelligentCodeNum,demo=:demo,deviceType=:deviceType where deviceId=:whereDeviceId"),
               {{"name", device.name},
                {"addingMode", device.addingMode},
                {"ip", device.ip},
                {"port", device.port},
                {"user", device.user},
                {"passwd", device.passwd},
                {"myGroup", device.myGroup},
                {"style", device.style},
                {"seqNum", device.seqNum},
                {"vedioInNum", device.vedioInNum},
                {"vedioOutNum", device.vedioOutNum},
                {"alarmInNum", device.alarmInNum},
                {"alarmOutNum", device.alarmOutNum},
                {"intelligentCodeNum", device.intelligentCodeNum},
                {"demo", device.demo},
                {"deviceType", device.deviceType},
                {"whereDeviceId", deviceId}});
}

// Overwrites every column except the row id and channelId, so a record carrying only a new name
// would wipe the rest. The copied name in ChanBindGroupTable is not touched; callers that rename
// follow up with modifyChanBindGroupName.
bool SourceDatabase::modifyChannel(int channelId, const CHANNEL &channel)
{
    return run(m_connection.database(),
               QStringLiteral("UPDATE ChannelTable SET waynum=:waynum,name=:name,myDevice=:myDevice, style=:style,demo=:demo,myGroup=:myGroup"
                              " where channelId=:whereChannelId"),
               {{"waynum", channel.waynum},
                {"name", channel.name},
                {"myDevice", channel.myDevice},
                {"style", channel.style},
                {"demo", channel.demo},
                {"myGroup", channel.myGroup},
                {"whereChannelId", channelId}});
}

// Changes only the group noted on the channel row. Membership rows in ChanBindGroupTable stay as
// they are.
bool SourceDatabase::moveChannelToGroup(int channelId, int groupId)
{
    return run(m_connection.database(), QStringLiteral("UPDATE ChannelTable SET myGroup=:myGroup where channelId=:channelId"),
               {{"myGroup", groupId}, {"channelId", channelId}});
}

// Selects by channel alone, so the name changes in every group that the channel belongs to.
bool SourceDatabase::modifyChanBindGroupName(int channelId, const QString &name)
{
    return run(m_connection.database(), QStringLiteral("UPDATE ChanBindGroupTable SET name=:name where channelId=:channelId"),
               {{"name", name}, {"channelId", channelId}});
}

// Removes the group and its membership rows, while devices and channels keep the group's number in
// myGroup. deleteGroupAndMembership also resets those to 0.
bool SourceDatabase::deleteGroup(int groupId)
{
    return runAll(m_connection.database(),
                  {{QStringLiteral("DELETE FROM GroupTable where groupId=:groupId"), {"groupId", groupId}},
                   {QStringLiteral("DELETE FROM ChanBindGroupTable where myGroup=:groupId"), {"groupId", groupId}}});
}

bool SourceDatabase::deleteDevice(int deviceId)
{
    return runAll(m_connection.database(),
                  {{QStringLiteral("DELETE FROM DeviceTable where deviceId=:deviceId"), {"deviceId", deviceId}},
                   {QStringLiteral("DELETE FROM ChannelTable where myDevice=:deviceId"), {"deviceId", deviceId}},
                   {QStringLiteral("DELETE FROM ChanBindGroupTable where myDevice=:deviceId"), {"deviceId", deviceId}}});
}

// Clears the channels and their memberships but keeps the device row, unlike deleteDevice.
bool SourceDatabase::deleteChannelByDevice(int deviceId)
{
    return runAll(m_connection.database(),
                  {{QStringLiteral("DELETE FROM ChannelTable where myDevice = :deviceId"), {"deviceId", deviceId}},
                   {QStringLiteral("DELETE FROM ChanBindGroupTable where myDevice=:deviceId"), {"deviceId", deviceId}}});
}

bool SourceDatabase::deleteChanBindGroupByGroup(int groupId)
{
    return run(m_connection.database(), QStringLiteral("DELETE FROM ChanBindGroupTable where myGroup=:groupId"),
               {{"groupId", groupId}});
}

// Takes the channel out of one group; its ChannelTable row and its other memberships remain.
bool SourceDatabase::deleteChanBindGroupChannel(int channelId, int groupId)
{
    return run(m_connection.database(), QStringLiteral("DELETE FROM ChanBindGroupTable where myGroup=:groupId and channelId=:channelId"),
               {{"groupId", groupId}, {"channelId", channelId}});
}

bool SourceDatabase::addDeviceWithChannels(const DeviceWrite &write)
{
    // A list of one gives a single device the same transaction and the same order of steps as a
    // batch.
    return addDevicesWithChannels({write});
}

bool SourceDatabase::modifyDeviceWithChannels(const DeviceWrite &write)
{
    return modifyDevicesWithChannels({write});
}

// Single statements only: the caller holds the transaction.
bool SourceDatabase::writeDeviceChanges(const DeviceWrite &write)
{
    const QSqlDatabase database = m_connection.database();
    // Each group is looked up by the number it already carries, so this path can change a group's
    // name, parent or demo, but not its number.
    for (const GROUP &group : write.renamedGroups) {
        if (!modifyGroup(group.groupId, group))
            return false;
    }
    // Removals run before additions so that a channel listed in both ends up stored with its new
    // values; the other way round, the delete would take the fresh row too. Memberships are
    // deleted by channelId, across all groups.
    for (int channelId : write.removedChannelIds) {
        if (!run(database, QStringLiteral("DELETE FROM ChannelTable where channelId=:channelId"), {{"channelId", channelId}})
            || !run(database, QStringLiteral("DELETE FROM ChanBindGroupTable where channelId=:channelId"),
                    {{"channelId", channelId}}))
            return false;
    }
    // Each pair is channel first, group second: (12, 3) takes channel 12 out of group 3.
    for (const QPair<int, int> &binding : write.removedBindings) {
        if (!deleteChanBindGroupChannel(binding.first, binding.second))
            return false;
    }
    // The channel row takes the whole record, but its membership rows take only the name. Their
    // waynum, style and myDevice stay as first stored.
    for (const CHANNEL &channel : write.changedChannels) {
        if (!modifyChannel(channel.channelId, channel) || !modifyChanBindGroupName(channel.channelId, channel.name))
            return false;
    }
    // A new channel with myGroup 4 gets a row in ChannelTable and one in ChanBindGroupTable; with
    // myGroup 0 it gets only the first.
    for (const CHANNEL &channel : write.addedChannels) {
        if (!addChannel(channel) || !addChanBindGroup(channel))
            return false;
    }
    // Adds memberships without adding channel rows. This comes after removedBindings, so a
    // membership that is both removed and added remains, with the new values.
    for (const CHANNEL &binding : write.addedBindings) {
        if (!addChanBindGroup(binding))
            return false;
    }
    return true;
}

// Deletes the listed devices and groups as one piece. Membership rows are cleared twice, by device
// and by group, because a listed group may also contain channels of devices that are not listed.
bool SourceDatabase::deleteDevicesWithGroups(const QList<int> &deviceIds, const QList<int> &groupIds)
{
    const QSqlDatabase database = m_connection.database();
    SqlTransaction transaction(database);
    if (!transaction.isActive())
        return false;
    // The && chain ends at the first failure, so commit is reached only after all the deletes have
    // succeeded.
    return StoreStatements::runEach(database, QStringLiteral("DELETE FROM DeviceTable where deviceId=:deviceId"),
                                    "deviceId", deviceIds)
        && StoreStatements::runEach(database, QStringLiteral("DELETE FROM ChannelTable where myDevice=:deviceId"),
                                    "deviceId", deviceIds)
        && StoreStatements::runEach(database, QStringLiteral("DELETE FROM ChanBindGroupTable where myDevice=:deviceId"),
                                    "deviceId", deviceIds)
        && StoreStatements::runEach(database, QStringLiteral("DELETE FROM GroupTable where groupId=:groupId"),
                                    "groupId", groupIds)
        && StoreStatements::runEach(database, QStringLiteral("DELETE FROM ChanBindGroupTable where myGroup=:groupId"),
                                    "groupId", groupIds)
        && transaction.commit();
}

// One transaction spans the whole list: if the third device fails, the first two are not stored
// either.
bool SourceDatabase::addDevicesWithChannels(const QList<DeviceWrite> &writes)
{
    SqlTransaction transaction(m_connection.database());
    if (!transaction.isActive())
        return false;
    for (const DeviceWrite &write : writes) {
        // newGroups are plain inserts with no check for an existing groupId, so a group shared by
        // several devices should appear in just one of their lists.
        for (const GROUP &group : write.newGroups) {
            if (!addGroup(group))
                return false;
        }
        if (!addDevice(write.device) || !writeDeviceChanges(write))
            return false;
    }
    return transaction.commit();
}

// Differs from addDevicesWithChannels only in updating the device row. The row is found by
// write.device.deviceId, so the record must carry the stored number.
bool SourceDatabase::modifyDevicesWithChannels(const QList<DeviceWrite> &writes)
{
    SqlTransaction transaction(m_connection.database());
    if (!transaction.isActive())
        return false;
    for (const DeviceWrite &write : writes) {
        for (const GROUP &group : write.newGroups) {
            if (!addGroup(group))
                return false;
        }
        if (!modifyDevice(write.device.deviceId, write.device) || !writeDeviceChanges(write))
            return false;
    }
    return transaction.commit();
}

bool SourceDatabase::writeGroup(const GroupWrite &write)
{
    SqlTransaction transaction(m_connection.database());
    if (!transaction.isActive())
        return false;
    // The condition is true only when a needed write fails. A new group is inserted, whatever
    // renamed says; an existing one is updated if renamed; with both flags false the group row is
    // left alone and the membership changes below still run.
    if (write.newGroup ? !addGroup(write.group) : (write.renamed && !modifyGroup(write.group.groupId, write.group)))
        return false;
    // Memberships are removed before addedBindings are stored, so a channel present in both lists
    // stays in the group.
    for (int channelId : write.removedChannelIds) {
        if (!deleteChanBindGroupChannel(channelId, write.group.groupId))
            return false;
    }
    // These records go through modifyChannel, which writes all of the channel's columns, so they
    // must be complete although only the name is meant to change.
    for (const CHANNEL &channel : write.renamedChannels) {
        if (!modifyChannel(channel.channelId, channel) || !modifyChanBindGroupName(channel.channelId, channel.name))
            return false;
    }
    // The group comes from each binding's own myGroup, not from write.group. A binding left at 0
    // is skipped and still counts as success.
    for (const CHANNEL &binding : write.addedBindings) {
        if (!addChanBindGroup(binding))
            return false;
    }
    return transaction.commit();
}

// Deletes the group and its memberships, then sets myGroup to 0 on the devices and channels that
// named it, so they remain as ungrouped. For group 7, a channel row with myGroup 7 becomes 0,
// while one with myGroup 2 is not matched.
bool SourceDatabase::deleteGroupAndMembership(int groupId)
{
    const QSqlDatabase database = m_connection.database();
    SqlTransaction transaction(database);
    // Uses single-statement calls rather than deleteGroup, whose runAll is meant for a group of
    // statements standing on its own, while here the transaction is already open. A false at any
    // point skips the commit.
    return transaction.isActive()
           && run(database, QStringLiteral("DELETE FROM GroupTable where groupId=:groupId"), {{"groupId", groupId}})
           && deleteChanBindGroupByGroup(groupId)
           && run(database, QStringLiteral("UPDATE DeviceTable SET myGroup=0 where myGroup=:groupId"),
                  {{"groupId", groupId}})
           && run(database, QStringLiteral("UPDATE ChannelTable SET myGroup=0 where myGroup=:groupId"),
                  {{"groupId", groupId}})
           && transaction.commit();
}
