#pragma once
// "PresetPoint.db": the PTZ presets of every channel (PresetPointTable), the
// client-driven preset tours (CruisePathTable) and their steps
// (PresetPointBindTable). Connected around each user action; every write
// reports whether it was stored, and a write of several statements is stored
// whole or not at all. Reads select in SQL through indexes.

#include "db/SharedConnection.h"
#include "records/PresetRecords.h"
#include "records/SharedRecords.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

class PresetPointDatabase
{
public:
    PresetPointDatabase();

    // True also when already connected, and when the file could not be opened
    // (the reads then find nothing).
    bool connectSqlite();
    void disconnectSqlite();
    bool createTable();

    bool addPresetPoint(const PRESETPOINT &presetPoint);
    // Appends the channel's presets in stored order; out is not cleared.
    void getPresetPoints(QList<PRESETPOINT> &out, int deviceId, int waynum);
    bool deletePresetPointById(int presetPointId);
    bool deletePresetPointByDevice(int deviceId);

    bool addPresetPointBind(PRESETPOINTBIND bind);
    // Changes everything but the step's own number.
    bool modifyPresetPointBind(int bindId, PRESETPOINTBIND bind);
    // The first step with that number; out untouched when there is none.
    void getPresetPointBind(int bindId, PRESETPOINTBIND *out);
    // Appends the path's steps in the order they were added.
    void getPresetPointBinds(QList<PRESETPOINTBIND> &out, int pathId);
    // The largest step number, 0 when there is no positive one.
    int lastPresetPointBindId();
    bool deletePresetPointBindById(int bindId);
    bool deletePresetPointBindByPresetPoint(int presetPointId);
    bool deletePresetPointBindByDevice(int deviceId);

    bool addCruisePath(CRUISEPATH path);
    // By exact (case-sensitive) name and channel; out untouched and false when there is none.
    bool getCruisePath(CRUISEPATH *out, const QString &name, int deviceId, int waynum);
    bool getCruisePathByChannel(CRUISEPATH *out, const QString &name, int channelId);
    // The largest path number, 0 when there is no positive one.
    int lastCruisePathId();
    bool deleteCruisePathByDevice(int deviceId);
    // A new path row and its first step, stored together or not at all.
    bool addCruisePathWithStep(const CRUISEPATH &path, const PRESETPOINTBIND &firstStep);

    // A preset and every tour step that goes to it.
    bool deletePresetPointWithSteps(int presetPointId);
    // Every preset, tour step and tour path of a device.
    bool deleteDevicePresets(int deviceId);
    // The same for every listed device, in one piece.
    bool deleteDevicesPresets(const QList<int> &deviceIds);

private:
    int largest(const QString &statement);
    bool readCruisePath(CRUISEPATH *out, const QString &statement,
                        std::initializer_list<std::pair<const char *, QVariant>> bindings);

    SharedConnection m_connection;
    // Prepared once per connection: the PTZ panel reads a channel's presets on
    // every channel it selects. Goes before the connection is released.
    QSqlQuery m_channelPresets;
};
