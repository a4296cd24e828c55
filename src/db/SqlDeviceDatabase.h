#pragma once
// The second, permanent door to "Source.db" (connection "sqlite_device"):
// filtered reads of the device, channel and group tables, and the e-map tables,
// which only this class creates and writes. A process-wide singleton, GUI thread only.

#include "db/DeviceReadRecords.h"
#include "db/SqliteStore.h"
#include "records/SharedRecords.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class SqlDeviceDatabase : public SingleSqliteStore<SqlDeviceDatabase>
{
public:
    bool createTable();

    // Reads narrowed by the filter's set fields. *out must be null on entry and
    // receives a new array (free it with freeBuffer); the result is the rows read.
    int getDevice(DeviceDBInfo &filter, DeviceDBInfo **out, int &count);
    // A new filter selects the channels in no group; myGroup -1 selects every group.
    int getChan(ChanDBInfo &filter, ChanDBInfo **out, int &count);
    int getGroup(GroupDBInfo &filter, GroupDBInfo **out, int &count);
    QString getChanName(int deviceId, int waynum);
    QString getDeviceName(int deviceId);
    // The names of every channel of these devices by (device, waynum), and of
    // the devices, each in one read: what getChanName and getDeviceName give.
    QHash<QPair<int, int>, QString> getChanNames(const QList<int> &deviceIds);
    QHash<int, QString> getDeviceNames(const QList<int> &deviceIds);

    // Releases an array from a get operation (count < 1: a single record).
    template <typename Record>
    static bool freeBuffer(Record *records, int count)
    {
        if (records)
            deleteRecords(records, count);
        return true;
    }

    bool addMap(MapDBInfo &map);
    bool addMapDevice(MapDevDBInfo &dev);
    bool updateMap(MapDBInfo &map);
    bool updateMapDevice(MapDevDBInfo &dev);
    // Gives the cameras of a device's channel on every map the channel's new name.
    bool renameMapDevices(int devid, int chanid, const QString &name);
    // A filter that sets no term is refused rather than emptying the table.
    bool deleteMap(MapDBInfo &filter);
    bool deleteMapDevice(MapDevDBInfo &filter);
    // A new filter (parent -1) reads every map; parent 0 the main maps.
    int getMap(MapDBInfo &filter, MapDBInfo **out, int &count);
    // mapId -1 reads the placements of every map.
    int getMapDevice(int mapId, MapDevDBInfo **out);
    bool isExistsMap(MapDBInfo &map);
    bool isExistsMapDevice(MapDevDBInfo &dev);

private:
    friend class SingleSqliteStore<SqlDeviceDatabase>;
    // How a use outside the session's life names it.
    static constexpr const char *kSingletonName = "SqlDeviceDatabase";
    SqlDeviceDatabase();
    ~SqlDeviceDatabase() = default;

    // Runs a write; false (logged) when the store is closed or the statement fails.
    bool write(const SqlStatement &statement);
    // The first column of the first row as text; empty when there is none.
    QString readName(const SqlStatement &statement);
    bool exists(const SqlStatement &statement);
};
