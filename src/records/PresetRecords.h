#pragma once
// The rows of the preset file: one PTZ preset of a channel and one named preset
// tour (cruise path) of a channel. The tour steps are PRESETPOINTBIND.

#include <QMetaType>
#include <QString>

struct PRESETPOINT
{
    int id = 0;
    int presetPointId = 0;
    QString name;
    int myDevice = 0;
    int waynum = 0;
    QString demo;
};

struct CRUISEPATH
{
    int id = 0;
    int pathId = 0;
    QString name;
    int myDevice = 0;
    int waynum = 0;
    int channelId = 0;
    QString demo;
};

class QSqlQuery;

// The current row of "select * from PresetPointTable" / the cruise-path table,
// in the files' column order.
PRESETPOINT presetPointFromRow(const QSqlQuery &query);
CRUISEPATH cruisePathFromRow(const QSqlQuery &query);

Q_DECLARE_METATYPE(PRESETPOINT)
Q_DECLARE_METATYPE(CRUISEPATH)
