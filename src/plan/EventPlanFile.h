#pragma once
// The alarm-plan file "EPDB.db": its tables, loading it whole, and the row
// statements. Every statement reports whether it ran; transactions are the
// caller's (see EventPlanManage), so that a failed write can be rolled back.

#include "plan/PlanRecords.h"

#include <QList>
#include <QSqlDatabase>

class QSqlQuery;

class EventPlanFile
{
public:
    static const char *const kConnectionName; // "EPDB"
    static const char *const kFileName;       // "EPDB.db"

    // 0 opened (or already open) with the three tables; 1 the file did not open;
    // -1, -2, -3 creating EventPlan, EPChannel, EPLinkChannel failed.
    int open();
    bool isOpen() const { return m_database.isOpen(); }
    QSqlDatabase database() const { return m_database; }
    // Lets go of the handle (the named connection stays registered).
    void release() { m_database = QSqlDatabase(); }

    // Reads the three tables in the order the file returns them. Stored values
    // longer than their field are cut to it.
    void load(QList<EPDATA> &plans, QList<EPCHANNEL> &channels, QList<linkchannel> &links);
    bool isPlanTableEmpty();
    // Deletes, in one transaction, the source and linked channel rows whose plan
    // row is gone (files of earlier versions hold them); such rows would still
    // hold their channel for their alarm type, and hand their links to a new plan
    // drawn under the gone plan's id. Run before load. False when the file
    // refused: nothing changed.
    bool dropOrphanRows();

    bool insertPlan(const EPDATA &plan);
    // Rewrites name, type, level, schedule, state and description of the plan's row.
    bool updatePlan(const EPDATA &plan);
    bool deletePlan(int planId);
    bool insertChannel(const EPCHANNEL &channel);
    bool insertLink(const linkchannel &link);
    bool deleteChannelsOfPlan(int planId);
    bool deleteLinksOfPlan(int planId);
    bool deleteChannelsOfDevice(int deviceId);
    bool deleteLinksOfDevice(int deviceId);

private:
    bool deleteBy(const QString &statement, const QString &parameter, int value);

    QSqlDatabase m_database;
};
