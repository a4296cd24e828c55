#pragma once
// The rows of the view-plan file: one plan, and one channel placed in a window
// of a plan. Both travel through the model, the editor and the live grid.

#include <QMetaType>
#include <QString>

struct PLANVIEW
{
    int id = -1;
    int planviewId = -1;
    QString name;
    int wndNum = -1;
    // Stored in the column "switch": 0 the plan is offered in the live-view
    // plan list, 1 it is hidden there. (switch is a C++ keyword.)
    int switch_ = -1;
    QString demo;
};

struct CHANNELBIND
{
    int id = 0;
    int wndIndex = 0;
    int deviceId = 0;
    int planViewId = 0;
    int channelId = 0;
    int waynum = 0;
    int frameType = 0;
    int playTime = 0;
    // Not stored: 1 while the window's tour must stay on its current channel.
    int suspended = 0;
};

class QSqlQuery;

// The current row of "select * from PlanViewTable" / "ChannelBindTable", in the
// files' column order.
PLANVIEW planViewFromRow(const QSqlQuery &query);
CHANNELBIND channelBindFromRow(const QSqlQuery &query);

Q_DECLARE_METATYPE(PLANVIEW)
Q_DECLARE_METATYPE(CHANNELBIND)
