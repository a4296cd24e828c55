#pragma once
// The visitor store: organisations, the person library with each person's face
// feature, and the log of visits, in "vistorsystem.db" in the data folder.
//
// Every object has a connection of its own (the process-wide one is
// "sqlite_vistor"), so one object opening or closing never invalidates the
// handle of another. Outside text only ever travels as bound values.

#include "db/SqliteStore.h"
#include "visitor/PersonFilter.h"
#include "visitor/VisitorRecords.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QSqlQuery;
struct SqlStatement;

class SqlVistorDatabase : public SingleSqliteStore<SqlVistorDatabase>
{
public:
    static constexpr const char *kFileName = "vistorsystem.db";
    static constexpr const char *kInstanceConnection = "sqlite_vistor";

    // instance(), release() and hasInstance(): the process-wide store, created
    // on first use and re-opened whenever its handle is not open.

    // A reader is a second connection that only reads a file the store has
    // opened already, such as an export on its own thread: it skips the damage
    // check, which reads the whole file.
    enum class Role { Store, Reader };

    // An empty connection name gives the object a name of its own.
    explicit SqlVistorDatabase(const QString &connectionName = QString(), Role role = Role::Store);
    ~SqlVistorDatabase();

    bool isOpen() const { return isReady(); }

    bool createDatabase(const QString &file);
    bool createTable();
    // False when already open; otherwise opens again and answers true.
    bool connectSqlite();
    void disconnectSqlite();

    // 0 done, -1 failed.
    int addOrg(const QByteArray &nameUtf8, int orgId, int parentId);
    int addPersonInfo(const perinfo &person, int featureCount);
    // rowId, when given, receives the new row's id.
    bool addVistorInfo(const vistorinfo &visit, qint64 *rowId = nullptr);
    // Corrects the pass reason of a row already written.
    bool setPassReason(qint64 rowId, int passReason);
    // Deletes the organisation and everything below it; its persons stay.
    int delOrg(int orgId);
    // The organisation and every organisation below it.
    QList<int> orgSubtree(int orgId);
    // The persons of those organisations.
    int countPersonsOf(const QList<int> &orgIds);
    // Deletes the organisation, everything below it and the persons of them all,
    // at once; once that is stored, their photos in the photo folder go too.
    int delOrgWithPersons(int orgId);
    // Deletes the person's rows, then the person's photo in the photo folder.
    int delPersonInfo(int personId);
    bool hasOrg(int orgId);
    int getNextOrgId();
    int getNextPersonId();
    void getOrgList(QList<ginfo> &out);
    void getOrgListByParentId(QList<ginfo> &out, int parentId);
    // The first stored row of that person; out untouched when there is none.
    bool getPersonInfoById(perinfo &out, int personId);
    // Every person with its feature.
    int getPersonRecord(QList<perinfo> &out);
    // The same rows handed one at a time to visit, without holding them all.
    int forEachPerson(const std::function<void(const perinfo &)> &visit);
    // At most limit persons of the rows after afterRow up to lastRow, in row
    // order, each handed to visit with its row id: the number read, -1 on failure.
    int forPersonsAfter(int afterRow, int lastRow, int limit,
                        const std::function<void(int row, const perinfo &)> &visit);
    // The highest row id of a person (0 with none), -1 on failure.
    int lastPersonRow();
    // The persons of one organisation (-1: the blacklist), without features.
    int getPersonRecord(QList<perinfo> &out, int org);
    // The same persons counted, and read a page at a time (in the same order)
    // without their features, so that a page turn reads only its own rows;
    // only those the filter lets through. org may be PersonFilter::kEveryGuest.
    int countPersons(int org, const PersonFilter &filter = {});
    int getPersonPage(QList<perinfo> &out, int org, int offset, int limit, const PersonFilter &filter = {});
    // Visits matching the filter, latest first, in an array released with freeBuffer.
    int getVistorRecord(const VistorDBInfo &filter, VistorDBInfo **out, int &count);
    static bool freeBuffer(void *records, int count);

    // The same filter, counted and read a page at a time or row by row, so
    // that long logs are never held whole.
    int countVistorRecords(const VistorDBInfo &filter);
    bool getVistorRecordPage(const VistorDBInfo &filter, int offset, int limit, QList<VistorDBInfo> &out);
    // The visits of the filter, latest first, as columns id, name, passReason,
    // visitReason, visitTime on a forward-only query of this object's connection.
    bool selectVisits(QSqlQuery &query, const VistorDBInfo &filter);

private:
    friend class SingleSqliteStore<SqlVistorDatabase>;
    // How a use outside the session's life names it.
    static constexpr const char *kSingletonName = "SqlVistorDatabase";
    static SqlVistorDatabase *newInstance();

    // Reads columns 1 to 7 (and the feature and picture path when asked) of a table_person row.
    static void readPerson(const QSqlQuery &query, perinfo &out, bool withFeature, bool withPicture);
    void delOrgBelow(int orgId, int depth);
    // Adds the ids of the persons whose column holds the value; false on failure.
    bool collectPersons(const QString &column, int value, QList<int> &out);
    void collectOrgsBelow(int orgId, int depth, QList<int> &out);
    // Runs the visit query of the filter with the tail appended; false on failure.
    bool queryVisits(QSqlQuery &query, const VistorDBInfo &filter, const QString &columns, const QString &tail);
    static VistorDBInfo visitRow(const QSqlQuery &query);
    // Runs the person query of the organisation and filter with the tail (and its values) appended.
    bool queryPersons(QSqlQuery &query, int org, const PersonFilter &filter, const QString &columns,
                      const SqlStatement &tail);

    Role m_role = Role::Store;
    // The lookup by person id, prepared once per open connection.
    std::unique_ptr<QSqlQuery> m_lookup;
};
