#pragma once
// The logs and users store: operation log, roles, users, channel rights,
// finished downloads, record marks, search history and kept files, all in
// "qellogs.db". A process-wide singleton used from the GUI thread only.
//
// Get operations hand over a new array that the caller frees with
// freeBuffer / freeRoleBuffer / freeUserBuffer and the returned count.
// Deletions refuse a filter that sets no term, so no table is emptied by a
// cleared record.

#include "db/NlogRecords.h"
#include "db/SqliteStore.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <vector>

class SqlNlogDatabase : public SingleSqliteStore<SqlNlogDatabase>
{
public:
    bool createTable();

    bool freeBuffer(SysLogDBInfo *array, int count);
    bool freeBuffer(ChanRightDBInfo *array, int count);
    bool freeBuffer(VideoDownDBInfo *array, int count);
    bool freeBuffer(ChanMarkDBInfo *array, int count);
    bool freeBuffer(RecordSearchDBInfo *array, int count);
    bool freeBuffer(VideoKeepDBInfo *array, int count);
    bool freeRoleBuffer(RoleDBInfo *array, int count);
    bool freeUserBuffer(UserDBInfo *array, int count);

    // Roles
    bool isExistsRole(RoleDBInfo &role);
    bool isExistsRoleName(const QString &name);
    bool addRole(RoleDBInfo &role);
    int getRole(RoleDBInfo &filter, RoleDBInfo **array, int &count);
    bool updateRole(RoleDBInfo &role);
    bool delRole(RoleDBInfo &filter);

    // Users. A password given to addUser (in the record) or to updateUser is
    // the one the operator typed: it is always stored as a salted hash, which
    // the record then holds. Only a password read from the store is a hash.
    bool isExistsUser(UserDBInfo &user);
    bool isExistsUserName(const QString &name);
    bool addUser(UserDBInfo &user);
    int getUser(UserDBInfo &filter, UserDBInfo **array, int &count);
    // Stores the row but its password: the stored one stays whatever the record holds.
    bool updateUser(UserDBInfo &user);
    // Stores the row with a new typed password.
    bool updateUser(UserDBInfo &user, const QString &password);
    bool delUser(UserDBInfo &filter);

    enum class PasswordCheck { Accepted, UnknownUser, WrongPassword, StoreError };
    // Checks a login: the first user whose name equals `name` exactly. On
    // Accepted the row is copied into `user` (when given); a row still holding
    // its password in plain text, or a hash of older strength, is re-hashed.
    PasswordCheck checkUserPassword(const QString &name, const QString &password, UserDBInfo *user = nullptr);

    // Channel rights
    bool isExistsChanRight(ChanRightDBInfo &right);
    bool addChanRight(ChanRightDBInfo &right);
    int getChanRight(ChanRightDBInfo &filter, ChanRightDBInfo **array, int &count);
    bool delChanRight(ChanRightDBInfo &filter);
    // Replaces an owner's rights in one transaction: deletes the rows matching
    // `owner` (type, roleid, userid as in delChanRight) and adds `rights`;
    // a right already present is skipped. Nothing changes unless all of it works.
    bool saveChanRights(const ChanRightDBInfo &owner, const QVector<ChanRightDBInfo> &rights);

    // Operation log
    bool addSystemLog(SysLogDBInfo &entry);
    int getSystemLog(SysLogDBInfo &filter, SysLogDBInfo **array, int &count);
    bool updateSystemLog(SysLogDBInfo &entry);
    // The operation log a page at a time, newest first (ties newest id first):
    // the rows the filter selects and one page of them. -1 / empty when the
    // store cannot be read.
    qint64 countSystemLog(const SysLogDBInfo &filter);
    // The id of the newest stored entry (0 when none): the ceiling that fixes a search.
    qint64 newestSystemLogId();
    std::vector<SysLogDBInfo> getSystemLogPage(const SysLogDBInfo &filter, qint64 offset, int limit);
    // A page beside a row instead of at an offset, so that a page far down
    // costs what the first does: up to limit rows after the anchor in that
    // order (older) or before it (newer); without an anchor the newest or the
    // oldest rows. Newest first either way.
    std::vector<SysLogDBInfo> getSystemLogBeside(const SysLogDBInfo &filter, const SysLogDBInfo *anchor, bool older,
                                                 int limit);
    // The order of those pages, for readers of the file on connections of their own.
    static QString systemLogOrder();
    // Fills a record from a "select *" row of table_log.
    static void readSystemLogRow(const QSqlQuery &query, SysLogDBInfo &row);

    // Finished downloads
    bool isExistsDownload(VideoDownDBInfo &download);
    bool addVideoDownload(VideoDownDBInfo &download);
    int getVideoDownload(VideoDownDBInfo &filter, VideoDownDBInfo **array, int &count);
    bool delVideoDownload(VideoDownDBInfo &filter);
    // Every finished download in table order, one record at a time (the record
    // is reused), so a long list is read without an array of all of them.
    bool forEachVideoDownload(const std::function<void(const VideoDownDBInfo &)> &visit);

    // Record marks
    bool isExistsMark(ChanMarkDBInfo &mark);
    bool addChanMark(ChanMarkDBInfo &mark);
    int getChanMark(ChanMarkDBInfo &filter, ChanMarkDBInfo **array, int &count);
    bool delChanMark(ChanMarkDBInfo &filter);

    // Search history. Emptying the whole history is its own operation, since a
    // deletion with a cleared filter is refused.
    bool isExistsSearchHistory(RecordSearchDBInfo &search);
    bool addSearchHistory(RecordSearchDBInfo &search);
    int getSearchHistory(RecordSearchDBInfo &filter, RecordSearchDBInfo **array, int &count);
    bool delSearchHistory(RecordSearchDBInfo &filter);
    bool clearSearchHistory();

    // Kept files
    bool addKeepHistory(VideoKeepDBInfo &keep);
    int getKeepHistory(VideoKeepDBInfo &filter, VideoKeepDBInfo **array, int &count);
    bool delKeepHistory(VideoKeepDBInfo &filter);

private:
    friend class SingleSqliteStore<SqlNlogDatabase>;
    // How a use outside the session's life names it.
    static constexpr const char *kSingletonName = "SqlNlogDatabase";
    SqlNlogDatabase();
    ~SqlNlogDatabase() = default;

    // Runs a prepared insert; on success returns the new row id (0 when none).
    int insertRow(const QString &table, const QString &statement, const QVariantList &values);
    bool rowExists(const QString &statement, const QVariantList &values);
    // Runs a write; false (logged) when the store is closed or the statement fails.
    bool write(const SqlStatement &statement);
    bool deleteRows(const QString &table, const SqlConditions &filter, bool traceStatement);
    bool storeUserPassword(int id, const QByteArray &stored);

    // Rows of "<head><where clause>"; count is 0 after any read that could not
    // leave it describing an array the caller still holds.
    template <class Record, class Fill>
    int readTable(const QString &head, const SqlConditions &filter, Record **array, int &count, Fill fill,
                  const QString &tail = QString())
    {
        if (!array || !*array)
            count = 0;
        SqlStatement statement = filter.after(head);
        statement.text += tail;
        return readRows(statement, fill, array, count);
    }
    template <class Record>
    static bool freeArray(Record *array, int count)
    {
        if (!array)
            return false;
        deleteRecords(array, count);
        return true;
    }
};
