/*
 * Turns plain records with fixed text buffers into rows of one SQLite file and back. Writes bind
 * record fields to prepared statements through insertRow, write or deleteRows. Reads turn a filter
 * record into a where clause with NlogFilter and pass each row to a file-local reader that takes
 * columns by number. The tables must exist before anything else works, so createTable comes first
 * once the store is open. Adders put the new row's id into the caller's record on success, and the
 * id is what later updates use to find the row.
 */
#include "db/SqlNlogDatabase.h"

#include "db/NlogFilter.h"
#include "db/PasswordHash.h"
#include "db/SqliteFile.h"
#include "records/SharedRecords.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <iterator>

namespace {

// Qt keeps connections in a process-wide registry by name, so no other connection may use this
// one: adding a second under the same name replaces the first.
const QString ConnectionName = QStringLiteral("sqlite_logs");
const QString DefaultFileName = QStringLiteral("qellogs.db");

// Column orders are part of the file format: readers take columns by position.
const char *const CreateStatements[] = {
    "create table if not exists table_log (id integer primary key autoincrement,devid integer,chanid integer,"
    "type integer not null,alarmtime varchar(32) not null,user varchar(32),log varchar(512),favorite integer)",
    "create table if not exists table_role (id integer primary key autoincrement,name varchar(32) not null,"
    "right integer not null default 0,org integer not null default 0,mark varchar(64))",
    "create table if not exists table_user (id integer primary key autoincrement,name varchar(32) not null,"
    "password varchar(64),remix integer default 0,role integer not null default 0,right integer not null default 0,"
    "org integer not null default 0,mark varchar(64))",
    "create table if not exists table_chanright (id integer primary key autoincrement,type integer default 0,"
    "roleid integer default 0,userid integer default 0,chanid integer default 0,devid integer default 0,"
    "mark varchar(64))",
    "create table if not exists table_download (id integer primary key autoincrement,name varchar(256) not null,"
    "time varchar(64) not null,start integer not null default 0,stop integer not null default 0,pos integer default 0,"
    "chanid integer default 0,devid integer default 0,path varchar(64))",
    "create table if not exists table_mark (id integer primary key autoincrement,devid integer not null default 0,"
    "chanid integer not null default 0,time varchar(64) not null default '',mark varchar(256))",
    "create table if not exists table_searchlog (id integer primary key autoincrement,"
    "devid integer not null default 0,chanid integer not null default 0,tmbegin varchar(64) not null default '',"
    "tmend varchar(64) not null default '',alarmtype integer not null default 0,dealtype integer not null default 0,"
    "mark varchar(256))",
    "create table if not exists table_keep (id integer primary key autoincrement,name varchar(256) not null,"
    "time varchar(64) not null,path varchar(64))",
    // The playback page reads a window's marks of one day at every search and page turn.
    "create index if not exists table_mark_channel_time on table_mark (devid, chanid, time)",
    // The log table pages a time range of a million rows, of one type or all.
    "create index if not exists table_log_time_type on table_log (alarmtime, type)",
    // Each finished download is first looked for by its channel and span; without
    // the index that look read the whole finished list (25 ms at 100,000 rows).
    "create index if not exists table_download_span on table_download (devid, chanid, start, stop)",
};

// N is deduced from the array itself, so the size cannot disagree with the buffer, and a plain
// char pointer does not compile here.
template <size_t N>
void readText(char (&buffer)[N], const QSqlQuery &query, int column)
{
    copyFixedText(buffer, query.value(column).toString());
}

// The numbers in this and the following readers are positions in the create statement, because the
// queries say "select *". A new column therefore belongs at the end of its table, and a reader
// must change together with the statement. A null column reads as 0 or as empty text.
void readRole(const QSqlQuery &query, RoleDBInfo &row)
{
    row.id = query.value(0).toInt();
    readText(row.name, query, 1);
    row.right = query.value(2).toInt();
    row.org = query.value(3).toInt();
    readText(row.mark, query, 4);
}

void readUser(const QSqlQuery &query, UserDBInfo &row)
{
    row.id = query.value(0).toInt();
    readText(row.name, query, 1);
    readText(row.password, query, 2);
    row.remix = query.value(3).toInt();
    row.role = query.value(4).toInt();
    row.right = query.value(5).toInt();
    row.org = query.value(6).toInt();
    readText(row.mark, query, 7);
}

// The owner columns (roleid, userid) come before the channel columns (chanid, devid) in the table,
// while isExistsChanRight binds them the other way round. Do not copy one order into the other.
void readChanRight(const QSqlQuery &query, ChanRightDBInfo &row)
{
    row.id = query.value(0).toInt();
    row.type = query.value(1).toInt();
    row.roleid = query.value(2).toInt();
    row.userid = query.value(3).toInt();
    row.chanid = query.value(4).toInt();
    row.devid = query.value(5).toInt();
    readText(row.mark, query, 6);
}

void readSystemLog(const QSqlQuery &query, SysLogDBInfo &row)
{
    row.id = query.value(0).toInt();
    row.devid = query.value(1).toInt();
    row.chanid = query.value(2).toInt();
    row.type = query.value(3).toInt();
    readText(row.alarmtime, query, 4);
    readText(row.user, query, 5);
    readText(row.log, query, 6);
    // addSystemLog leaves this column out and it has no default, so it is null until
    // updateSystemLog sets it; toInt turns that null into 0.
    row.favorite = query.value(7).toInt();
}

void readVideoDownload(const QSqlQuery &query, VideoDownDBInfo &row)
{
    row.id = query.value(0).toInt();
    readText(row.name, query, 1);
    readText(row.time, query, 2);
    row.start = query.value(3).toInt();
    row.stop = query.value(4).toInt();
    row.pos = query.value(5).toInt();
    row.chanid = query.value(6).toInt();
    row.devid = query.value(7).toInt();
    readText(row.path, query, 8);
}

void readChanMark(const QSqlQuery &query, ChanMarkDBInfo &row)
{
    row.id = query.value(0).toInt();
    // The id is read as 64 bits, since toInt would not carry a value above 2147483647, and then
    // widened to the record's floating-point form. That form is exact for whole numbers up to
    // 2^53. deviceIdValue makes the opposite conversion when marks and searches are written or
    // looked up.
    row.devid = double(query.value(1).toLongLong());
    row.chanid = query.value(2).toInt();
    readText(row.time, query, 3);
    readText(row.mark, query, 4);
}

void readSearchHistory(const QSqlQuery &query, RecordSearchDBInfo &row)
{
    row.id = query.value(0).toInt();
    row.devid = double(query.value(1).toLongLong());
    row.chanid = query.value(2).toInt();
    readText(row.tmbegin, query, 3);
    readText(row.tmend, query, 4);
    row.alarmtype = query.value(5).toInt();
    row.dealtype = query.value(6).toInt();
    readText(row.mark, query, 7);
}

void readKeep(const QSqlQuery &query, VideoKeepDBInfo &row)
{
    row.id = query.value(0).toInt();
    readText(row.name, query, 1);
    readText(row.time, query, 2);
    readText(row.path, query, 3);
}

} // namespace

// ---------------------------------------------------------------- lifecycle

SqlNlogDatabase::SqlNlogDatabase() : SingleSqliteStore(ConnectionName, DefaultFileName) {}

// Can be called on a file that already has its tables, since each statement says "if not exists".
// For the same reason a table already in the file keeps its old columns: editing a create
// statement only affects files where that table is still absent. Indexes stand after the tables in
// the list because they need them.
bool SqlNlogDatabase::createTable()
{
    if (!isReady())
        return false;
    return runEach(std::begin(CreateStatements), std::end(CreateStatements));
}

// ---------------------------------------------------------------- freeing

bool SqlNlogDatabase::freeBuffer(SysLogDBInfo *array, int count) { return freeArray(array, count); }
// The count must be the one returned with the array. Both arguments are copies, so the caller's
// pointer and count stay as they were: clear them after freeing, because readTable takes a
// non-null pointer for an array still held. A null array gives false.
bool SqlNlogDatabase::freeBuffer(ChanRightDBInfo *array, int count) { return freeArray(array, count); }
bool SqlNlogDatabase::freeBuffer(VideoDownDBInfo *array, int count) { return freeArray(array, count); }
bool SqlNlogDatabase::freeBuffer(ChanMarkDBInfo *array, int count) { return freeArray(array, count); }
bool SqlNlogDatabase::freeBuffer(RecordSearchDBInfo *array, int count) { return freeArray(array, count); }
bool SqlNlogDatabase::freeBuffer(VideoKeepDBInfo *array, int count) { return freeArray(array, count); }
bool SqlNlogDatabase::freeRoleBuffer(RoleDBInfo *array, int count) { return freeArray(array, count); }
bool SqlNlogDatabase::freeUserBuffer(UserDBInfo *array, int count) { return freeArray(array, count); }

// ---------------------------------------------------------------- shared shapes

int SqlNlogDatabase::insertRow(const QString &table, const QString &statement, const QVariantList &values)
{
    // -1 stands for a closed store or a failed statement, which callers must tell apart from 0, an
    // insert that ran but gave no id.
    if (!isReady())
        return -1;
    QSqlQuery query(m_database);
    if (!run(query, {statement, values}))
        return -1;
    return insertedId(query, table);
}

// False means "no row seen", which includes a closed store and a failed query. Adders that go on
// after a false still depend on insertRow to report those failures.
bool SqlNlogDatabase::rowExists(const QString &statement, const QVariantList &values)
{
    if (!isReady())
        return false;
    QSqlQuery query = newQuery();
    return run(query, {statement, values}) && query.next();
}

// True means that the statement ran, not that it changed a row: an update whose id matches nothing
// also returns true.
bool SqlNlogDatabase::write(const SqlStatement &statement)
{
    if (!isReady()) {
        qCWarning(lcDb) << Q_FUNC_INFO << "database is not prepared ok";
        return false;
    }
    QSqlQuery query(m_database);
    return run(query, statement);
}

bool SqlNlogDatabase::deleteRows(const QString &table, const SqlConditions &filter, bool traceStatement)
{
    // A cleared filter would empty the table: callers that mean it say so elsewhere.
    if (filter.isEmpty()) {
        qCWarning(lcDb) << Q_FUNC_INFO << "refused: the filter of" << table << "sets no term";
        return false;
    }
    // Tested before write does the same, so that a closed store returns quietly here and no
    // statement is traced that will not run.
    if (!isReady())
        return false;
    const SqlStatement statement = filter.after(QStringLiteral("delete from ") + table);
    // The trace includes the bound values. Only the deletions of channel rights and of marks ask
    // for it.
    if (traceStatement)
        qCDebug(lcDb) << Q_FUNC_INFO << statement.text << statement.values;
    return write(statement);
}

// ---------------------------------------------------------------- roles

bool SqlNlogDatabase::isExistsRole(RoleDBInfo &role)
{
    return rowExists(QStringLiteral("select * from table_role where name=?"), {recordText(role.name)});
}

bool SqlNlogDatabase::isExistsRoleName(const QString &name)
{
    // An empty name counts as not taken and costs no query.
    if (name.isEmpty())
        return false;
    return rowExists(QStringLiteral("select id from table_role where name=?"), {name});
}

// False covers both a name already taken and a failed insert. The record's id is changed only on
// success.
bool SqlNlogDatabase::addRole(RoleDBInfo &role)
{
    if (isExistsRole(role))
        return false;
    const int id = insertRow(QStringLiteral("table_role"),
                             QStringLiteral("insert into table_role (name, right, org, mark) values (?, ?, ?, ?)"),
                             {recordText(role.name), role.right, role.org, recordText(role.mark)});
    // A missing id counts as failure here, as it does for users and channel rights, whereas the
    // log, download, mark, search and kept-file adders accept 0.
    if (id <= 0)
        return false;
    role.id = id;
    return true;
}

int SqlNlogDatabase::getRole(RoleDBInfo &filter, RoleDBInfo **array, int &count)
{
    return readTable(QStringLiteral("select * from table_role"), NlogFilter::role(filter), array, count, readRole);
}

// Overwrites every column but the id from the record, so start from a row read with getRole: a
// field left blank is stored blank.
bool SqlNlogDatabase::updateRole(RoleDBInfo &role)
{
    return write({QStringLiteral("update table_role set name=?, right=?, org=?, mark=? where id=?"),
                  {recordText(role.name), role.right, role.org, recordText(role.mark), role.id}});
}

bool SqlNlogDatabase::delRole(RoleDBInfo &filter)
{
    return deleteRows(QStringLiteral("table_role"), NlogFilter::role(filter), false);
}

// ---------------------------------------------------------------- users

bool SqlNlogDatabase::isExistsUser(UserDBInfo &user)
{
    // Looks for the name under one role only. addUser uses the wider test by name alone.
    return rowExists(QStringLiteral("select * from table_user where name=? and role=?"),
                     {recordText(user.name), user.role});
}

bool SqlNlogDatabase::isExistsUserName(const QString &name)
{
    if (name.isEmpty())
        return false;
    return rowExists(QStringLiteral("select id from table_user where name=?"), {name});
}

bool SqlNlogDatabase::addUser(UserDBInfo &user)
{
    // Names identify users at login, so a name is refused under any role.
    if (isExistsUserName(recordText(user.name)))
        return false;
    // A closed store makes the name test above answer "not taken", so it is caught here, before
    // the work of hashing.
    if (!isReady())
        return false;
    // Whatever was typed is hashed, even a text that looks like a stored hash:
    // only a value read from the store is one.
    const QByteArray password = PasswordHash::hash(recordText(user.password));
    const int id = insertRow(QStringLiteral("table_user"),
                             QStringLiteral("insert into table_user (name, password, remix, role, right, org, mark) "
                                            "values (?, ?, ?, ?, ?, ?, ?)"),
                             {recordText(user.name), QString::fromUtf8(password), user.remix, user.role, user.right,
                              user.org, recordText(user.mark)});
    if (id <= 0)
        return false;
    user.id = id;
    // The typed text in the record is replaced only after the row is stored; after a failure the
    // record still holds what was typed, and the call can be repeated with it.
    copyFixedText(user.password, password.constData());
    return true;
}

int SqlNlogDatabase::getUser(UserDBInfo &filter, UserDBInfo **array, int &count)
{
    return readTable(QStringLiteral("select * from table_user"), NlogFilter::user(filter), array, count, readUser);
}

// Leaving the password out matters because the record of a user just read holds the stored hash,
// and writing it through the other overload would hash the hash.
bool SqlNlogDatabase::updateUser(UserDBInfo &user)
{
    return write({QStringLiteral("update table_user set name=?, remix=?, role=?, right=?, org=?, mark=? where id=?"),
                  {recordText(user.name), user.remix, user.role, user.right, user.org, recordText(user.mark),
                   user.id}});
}

bool SqlNlogDatabase::updateUser(UserDBInfo &user, const QString &password)
{
    const QByteArray stored = PasswordHash::hash(password);
    if (!write({QStringLiteral("update table_user set name=?, password=?, remix=?, role=?, right=?, org=?, mark=? "
                               "where id=?"),
                {recordText(user.name), QString::fromUtf8(stored), user.remix, user.role, user.right, user.org,
                 recordText(user.mark), user.id}}))
        return false;
    // Done only after a successful write, so the record never shows a hash that the store does not
    // hold.
    copyFixedText(user.password, stored.constData());
    return true;
}

bool SqlNlogDatabase::delUser(UserDBInfo &filter)
{
    return deleteRows(QStringLiteral("table_user"), NlogFilter::user(filter), false);
}

// Takes a finished hash and does not hash again. Only the password column is written, so the rest
// of the row cannot be overwritten with older values.
bool SqlNlogDatabase::storeUserPassword(int id, const QByteArray &stored)
{
    return write({QStringLiteral("update table_user set password=? where id=?"), {QString::fromUtf8(stored), id}});
}

// Finds the row, compares the password in the form in which it is stored, and then renews an
// outdated form while the typed password is at hand. Every result but Accepted leaves the caller's
// record untouched.
SqlNlogDatabase::PasswordCheck SqlNlogDatabase::checkUserPassword(const QString &name, const QString &password,
                                                                  UserDBInfo *user)
{
    if (!isReady())
        return PasswordCheck::StoreError;
    UserDBInfo row;
    QByteArray stored;
    {
        // The block ends the query before the row is updated further down, so no read is still
        // open on table_user when storeUserPassword writes to it.
        QSqlQuery query = newQuery();
        // The table does not force names to be unique, so the lowest id decides: if ids 3 and 8
        // share a name, only the password of 3 is compared.
        if (!run(query, {QStringLiteral("select * from table_user where name=? order by id"), {name}}))
            return PasswordCheck::StoreError;
        if (!query.next())
            return PasswordCheck::UnknownUser;
        readUser(query, row);
        // Taken from the column and not from row.password, which is a fixed-size buffer, so that
        // the comparison sees the whole stored text.
        stored = query.value(2).toString().toUtf8();
    }

    bool rehash = false;
    if (PasswordHash::isHash(stored)) {
        if (!PasswordHash::verify(password, stored))
            return PasswordCheck::WrongPassword;
        // Asked only after the password has matched, because a new hash can be made only from the
        // correct typed text.
        rehash = PasswordHash::needsRehash(stored);
    } else {
        // A row from an older client still holds the password as typed.
        if (!PasswordHash::equalInConstantTime(stored, password.toUtf8()))
            return PasswordCheck::WrongPassword;
        rehash = true;
    }
    if (rehash) {
        const QByteArray upgraded = PasswordHash::hash(password);
        // The login does not depend on this write. If it fails, the row and the record keep the
        // old form, and the next successful login tries again.
        if (storeUserPassword(row.id, upgraded))
            copyFixedText(row.password, upgraded.constData());
    }
    if (user)
        *user = row;
    return PasswordCheck::Accepted;
}

// ---------------------------------------------------------------- channel rights

bool SqlNlogDatabase::isExistsChanRight(ChanRightDBInfo &right)
{
    // The remark is not compared: a right that differs only in its mark counts as already present,
    // and the stored mark stays.
    return rowExists(
        QStringLiteral("select * from table_chanright where type=? and chanid=? and devid=? and roleid=? and userid=?"),
        {right.type, right.chanid, right.devid, right.roleid, right.userid});
}

bool SqlNlogDatabase::addChanRight(ChanRightDBInfo &right)
{
    if (isExistsChanRight(right))
        return false;
    const int id = insertRow(
        QStringLiteral("table_chanright"),
        QStringLiteral("insert into table_chanright (type, roleid, userid, chanid, devid, mark) values (?, ?, ?, ?, ?, ?)"),
        {right.type, right.roleid, right.userid, right.chanid, right.devid, recordText(right.mark)});
    if (id <= 0)
        return false;
    right.id = id;
    return true;
}

int SqlNlogDatabase::getChanRight(ChanRightDBInfo &filter, ChanRightDBInfo **array, int &count)
{
    return readTable(QStringLiteral("select * from table_chanright"), NlogFilter::chanRight(filter),
                     array, count, readChanRight);
}

bool SqlNlogDatabase::delChanRight(ChanRightDBInfo &filter)
{
    return deleteRows(QStringLiteral("table_chanright"), NlogFilter::chanRight(filter), true);
}

// The owner record only selects what is deleted; each new row is stored with the type, roleid and
// userid of its own entry. An owner that sets no filter term makes the call fail, since deleteRows
// refuses it.
bool SqlNlogDatabase::saveChanRights(const ChanRightDBInfo &owner, const QVector<ChanRightDBInfo> &rights)
{
    if (!isReady())
        return false;
    // Opened before the deletion so that the old rights and the new ones change together. Each
    // return before the commit leaves the transaction uncommitted.
    SqlTransaction transaction(m_database);
    if (!transaction.isActive()) {
        qCWarning(lcDb) << Q_FUNC_INFO << m_database.lastError().text();
        return false;
    }
    if (!deleteRows(QStringLiteral("table_chanright"), NlogFilter::chanRight(owner), true))
        return false;
    // Each entry is copied because addChanRight writes the new id into its argument. The caller's
    // list therefore does not receive the ids.
    for (ChanRightDBInfo right : rights) {
        // addChanRight returns false for a duplicate, which below would abandon the whole save.
        // Testing first makes a repeated entry harmless: a list of A, A, B stores A and B.
        if (isExistsChanRight(right))
            continue;
        if (!addChanRight(right))
            return false;
    }
    return transaction.commit();
}

// ---------------------------------------------------------------- operation log

bool SqlNlogDatabase::addSystemLog(SysLogDBInfo &entry)
{
    // No search for an equal row comes first: the same event may be logged any number of times.
    const int id = insertRow(
        QStringLiteral("table_log"),
        QStringLiteral("insert into table_log (devid, chanid, type, alarmtime, user, log) values (?, ?, ?, ?, ?, ?)"),
        {entry.devid, entry.chanid, entry.type, recordText(entry.alarmtime), recordText(entry.user),
         recordText(entry.log)});
    if (id < 0)
        return false;
    // An id of 0 still means that the entry was stored; the record then keeps the id it came with.
    if (id > 0)
        entry.id = id;
    return true;
}

int SqlNlogDatabase::getSystemLog(SysLogDBInfo &filter, SysLogDBInfo **array, int &count)
{
    // Times are stored and compared as text, and entries with equal times come in no fixed order
    // here, unlike in the paged reads, which add the id.
    return readTable(QStringLiteral("select * from table_log"), NlogFilter::systemLog(filter), array, count,
                     readSystemLog, QStringLiteral(" order by alarmtime desc"));
}

// Uses the same filter terms as the page reads, so the total fits their pages as long as the table
// does not change in between. 0 means no match, -1 a failed read.
qint64 SqlNlogDatabase::countSystemLog(const SysLogDBInfo &filter)
{
    if (!isReady())
        return -1;
    QSqlQuery query = newQuery();
    if (!run(query, NlogFilter::systemLog(filter).after(QStringLiteral("select count(*) from table_log")))
        || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

qint64 SqlNlogDatabase::newestSystemLogId()
{
    if (!isReady())
        return -1;
    QSqlQuery query = newQuery();
    // max over an empty table yields one row holding null, which ifnull turns into 0; that keeps
    // "no entries" apart from the -1 of a failure.
    if (!run(query, SqlStatement{QStringLiteral("select ifnull(max(id), 0) from table_log"), {}}) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

std::vector<SysLogDBInfo> SqlNlogDatabase::getSystemLogPage(const SysLogDBInfo &filter, qint64 offset, int limit)
{
    std::vector<SysLogDBInfo> rows;
    // SQLite takes a negative limit as no limit at all, so without this test a bad argument could
    // load the whole table.
    if (!isReady() || limit < 1 || offset < 0)
        return rows;
    SqlStatement statement = NlogFilter::systemLog(filter).after(QStringLiteral("select * from table_log"));
    // The placeholders come last in the text, so their values must be appended after those of the
    // filter, limit first. With limit 50 and offset 100 the result is rows 101 to 150 of the
    // order, and SQLite has to step over the first 100 to get there.
    statement.text += systemLogOrder() + QStringLiteral(" limit ? offset ?");
    statement.values << limit << offset;
    appendRows(statement, readSystemLog, rows);
    return rows;
}

std::vector<SysLogDBInfo> SqlNlogDatabase::getSystemLogBeside(const SysLogDBInfo &filter, const SysLogDBInfo *anchor,
                                                              bool older, int limit)
{
    std::vector<SysLogDBInfo> rows;
    if (!isReady() || limit < 1)
        return rows;
    const SqlConditions terms = NlogFilter::systemLog(filter);
    SqlStatement statement = terms.after(QStringLiteral("select * from table_log"));
    if (anchor) {
        // The filter has already written "where" if it has any term; a second one would be a
        // syntax error, so the anchor then joins with "and".
        statement.text += terms.isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and ");
        // Pairs compare by time first and by id only on equal times. For an anchor at time T with
        // id 7, older takes (T, 6) and any earlier time whatever its id, but not (T, 8). The
        // anchor row itself is left out either way.
        statement.text += older ? QStringLiteral("(alarmtime, id) < (?, ?)") : QStringLiteral("(alarmtime, id) > (?, ?)");
        statement.values << recordText(anchor->alarmtime) << anchor->id;
    }
    // Newer rows are read oldest first so that the limit keeps those next to the anchor. With
    // entries 1 to 10 in time order, anchor 5 and limit 2, this reads 6, 7, which the reversal
    // below returns as 7, 6; a descending read would give 10, 9.
    statement.text += older ? systemLogOrder() : QStringLiteral(" order by alarmtime asc, id asc");
    statement.text += QStringLiteral(" limit ?");
    statement.values << limit;
    appendRows(statement, readSystemLog, rows);
    if (!older)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

// The id makes the order complete: without it, entries with the same time could change places
// between two reads and be shown twice or missed at a page edge. It must agree with the
// (alarmtime, id) comparison in getSystemLogBeside. The leading space lets it be appended directly
// to a statement.
QString SqlNlogDatabase::systemLogOrder()
{
    return QStringLiteral(" order by alarmtime desc, id desc");
}

void SqlNlogDatabase::readSystemLogRow(const QSqlQuery &query, SysLogDBInfo &row)
{
    readSystemLog(query, row);
}

// Only the favorite flag is stored; changes to other fields of the record are ignored.
bool SqlNlogDatabase::updateSystemLog(SysLogDBInfo &entry)
{
    return write({QStringLiteral("update table_log set favorite=? where id=?"), {entry.favorite, entry.id}});
}

// ---------------------------------------------------------------- downloads

bool SqlNlogDatabase::isExistsDownload(VideoDownDBInfo &download)
{
    // These four columns are the ones in table_download_span. A condition on another column would
    // have to be checked in the table row itself.
    return rowExists(QStringLiteral("select * from table_download where chanid=? and devid=? and start=? and stop=?"),
                     {download.chanid, download.devid, download.start, download.stop});
}

// A download of the same channel and span is refused even under another name or path, and the
// stored row is not updated.
bool SqlNlogDatabase::addVideoDownload(VideoDownDBInfo &download)
{
    if (isExistsDownload(download))
        return false;
    const int id = insertRow(QStringLiteral("table_download"),
                             QStringLiteral("insert into table_download (name, time, start, stop, pos, chanid, devid, "
                                            "path) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                             {recordText(download.name), recordText(download.time), download.start, download.stop,
                              download.pos, download.chanid, download.devid, recordText(download.path)});
    if (id < 0)
        return false;
    if (id > 0)
        download.id = id;
    return true;
}

int SqlNlogDatabase::getVideoDownload(VideoDownDBInfo &filter, VideoDownDBInfo **array, int &count)
{
    return readTable(QStringLiteral("select * from table_download"), NlogFilter::videoDownloadQuery(filter),
                     array, count, readVideoDownload);
}

bool SqlNlogDatabase::forEachVideoDownload(const std::function<void(const VideoDownDBInfo &)> &visit)
{
    if (!isReady())
        return false;
    QSqlQuery query = newQuery();
    if (!run(query, {QStringLiteral("select * from table_download"), {}}))
        return false;
    // One record serves all rows, so a visitor must copy what it wants to keep. The query stays
    // open during each visit; a visitor should not change table_download, since SQLite does not
    // define whether such changes show up in a running select.
    VideoDownDBInfo row;
    while (query.next()) {
        readVideoDownload(query, row);
        visit(row);
    }
    return true;
}

bool SqlNlogDatabase::delVideoDownload(VideoDownDBInfo &filter)
{
    // Reading and deleting build their conditions with different NlogFilter functions, here as
    // well as for marks and kept files. Check both before assuming that a record which lists
    // certain rows also deletes exactly those.
    return deleteRows(QStringLiteral("table_download"), NlogFilter::videoDownloadDeletion(filter), false);
}

// ---------------------------------------------------------------- marks

bool SqlNlogDatabase::isExistsMark(ChanMarkDBInfo &mark)
{
    // One mark is allowed per device, channel and time text. The mark's own text is not compared,
    // so adding another text at the same moment is refused.
    return rowExists(QStringLiteral("select * from table_mark where devid=? and chanid=? and time=?"),
                     {NlogFilter::deviceIdValue(mark.devid), mark.chanid, recordText(mark.time)});
}

bool SqlNlogDatabase::addChanMark(ChanMarkDBInfo &mark)
{
    if (isExistsMark(mark))
        return false;
    const int id = insertRow(QStringLiteral("table_mark"),
                             QStringLiteral("insert into table_mark (devid, chanid, time, mark) values (?, ?, ?, ?)"),
                             {NlogFilter::deviceIdValue(mark.devid), mark.chanid, recordText(mark.time),
                              recordText(mark.mark)});
    if (id < 0)
        return false;
    if (id > 0)
        mark.id = id;
    return true;
}

int SqlNlogDatabase::getChanMark(ChanMarkDBInfo &filter, ChanMarkDBInfo **array, int &count)
{
    return readTable(QStringLiteral("select * from table_mark"), NlogFilter::chanMarkQuery(filter),
                     array, count, readChanMark);
}

bool SqlNlogDatabase::delChanMark(ChanMarkDBInfo &filter)
{
    return deleteRows(QStringLiteral("table_mark"), NlogFilter::chanMarkDeletion(filter), true);
}

// ---------------------------------------------------------------- search history

bool SqlNlogDatabase::isExistsSearchHistory(RecordSearchDBInfo &search)
{
    // All the search terms must be equal, but not the remark. Repeating a search therefore adds no
    // row, and addSearchHistory returns false for it.
    return rowExists(QStringLiteral("select * from table_searchlog where devid=? and chanid=? and tmbegin=? and "
                                    "tmend=? and alarmtype=? and dealtype=?"),
                     {NlogFilter::deviceIdValue(search.devid), search.chanid, recordText(search.tmbegin),
                      recordText(search.tmend), search.alarmtype, search.dealtype});
}

bool SqlNlogDatabase::addSearchHistory(RecordSearchDBInfo &search)
{
    if (isExistsSearchHistory(search))
        return false;
    const int id = insertRow(QStringLiteral("table_searchlog"),
                             QStringLiteral("insert into table_searchlog (devid, chanid, tmbegin, tmend, alarmtype, "
                                            "dealtype, mark) values (?, ?, ?, ?, ?, ?, ?)"),
                             {NlogFilter::deviceIdValue(search.devid), search.chanid, recordText(search.tmbegin),
                              recordText(search.tmend), search.alarmtype, search.dealtype, recordText(search.mark)});
    if (id < 0)
        return false;
    if (id > 0)
        search.id = id;
    return true;
}

int SqlNlogDatabase::getSearchHistory(RecordSearchDBInfo &filter, RecordSearchDBInfo **array, int &count)
{
    return readTable(QStringLiteral("select * from table_searchlog"), NlogFilter::searchHistory(filter),
                     array, count, readSearchHistory);
}

bool SqlNlogDatabase::delSearchHistory(RecordSearchDBInfo &filter)
{
    return deleteRows(QStringLiteral("table_searchlog"), NlogFilter::searchHistory(filter), false);
}

bool SqlNlogDatabase::clearSearchHistory()
{
    if (!isReady())
        return false;
    // Goes straight to write because deleteRows refuses a statement without conditions. The ids do
    // not start again at 1 afterwards, since autoincrement remembers the highest one used.
    return write({QStringLiteral("delete from table_searchlog"), {}});
}

// ---------------------------------------------------------------- kept files

bool SqlNlogDatabase::addKeepHistory(VideoKeepDBInfo &keep)
{
    // Kept files have no test for duplicates, so the same name and path can be stored repeatedly,
    // each time with a new id.
    const int id = insertRow(QStringLiteral("table_keep"),
                             QStringLiteral("insert into table_keep (name, time, path) values (?, ?, ?)"),
                             {recordText(keep.name), recordText(keep.time), recordText(keep.path)});
    if (id < 0)
        return false;
    if (id > 0)
        keep.id = id;
    return true;
}

int SqlNlogDatabase::getKeepHistory(VideoKeepDBInfo &filter, VideoKeepDBInfo **array, int &count)
{
    return readTable(QStringLiteral("select * from table_keep"), NlogFilter::keepQuery(filter),
                     array, count, readKeep);
}

bool SqlNlogDatabase::delKeepHistory(VideoKeepDBInfo &filter)
{
    return deleteRows(QStringLiteral("table_keep"), NlogFilter::keepDeletion(filter), false);
}
