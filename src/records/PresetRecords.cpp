/*
 * Builds preset and cruise-path records from the row the query stands on, reading by column
 * number. The caller must have moved the query to a valid row first.
 */
#include "records/PresetRecords.h"

#include <QSqlQuery>
#include <QVariant>

PRESETPOINT presetPointFromRow(const QSqlQuery &query)
{
    PRESETPOINT presetPoint;
    presetPoint.id = query.value(0).toInt();
    presetPoint.presetPointId = query.value(1).toInt();
    presetPoint.name = query.value(2).toString();
    presetPoint.myDevice = query.value(3).toInt();
    presetPoint.waynum = query.value(4).toInt();
    presetPoint.demo = query.value(5).toString();
    return presetPoint;
}

CRUISEPATH cruisePathFromRow(const QSqlQuery &query)
{
    CRUISEPATH path;
    path.id = query.value(0).toInt();
    path.pathId = query.value(1).toInt();
    path.name = query.value(2).toString();
    path.myDevice = query.value(3).toInt();
    path.waynum = query.value(4).toInt();
    // Only the cruise path has a channel column here, which moves demo to column 6; in a preset
    // row demo is column 5.
    path.channelId = query.value(5).toInt();
    path.demo = query.value(6).toString();
    return path;
}
