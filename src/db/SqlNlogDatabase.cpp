#include "db/SqlNlogDatabase.h"

#include "core/SharedRecords.h"
#include "db/NlogFilter.h"
#include "db/PasswordHash.h"
#include "db/SqliteFile.h"

#include <QDebug>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

SqlNlogDatabase *s_instance = nullptr;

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
};

const QStringList TableNames = {
    QStringLiteral("table_log"),      QStringLiteral("table_role"), QStringLiteral("table_user"),
    QStringLiteral("table_chanright"), QStringLiteral("table_download"), QStringLiteral("table_mark"),
    QStringLiteral("table_searchlog"), QStringLiteral("table_keep"),
};

template <size_t N>
void readText(char (&buffer)[N], const QSqlQuery &query, int column)
{
    copyFixedText(buffer, query.value(column).toString());
}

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

// The stored form of a record's password: kept when it already is a hash,
// hashed otherwise.
QByteArray storedPassword(const UserDBInfo &user)
{
    const QByteArray given = recordText(user.password).toUtf8();
    return PasswordHash::isHash(given) ? given : PasswordHash::hash(recordText(user.password));
}

bool equalInConstantTime(const QByteArray &left, const QByteArray &right)
{
    if (left.size() != right.size())
        return false;
    unsigned char difference = 0;
    for (int i = 0; i < left.size(); ++i)
        difference |= static_cast<unsigned char>(left.at(i) ^ right.at(i));
    return difference == 0;
}

} // namespace

// ---------------------------------------------------------------- lifecycle

SqlNlogDatabase *SqlNlogDatabase::instance()
{
    if (!s_instance) {
        s_instance = new SqlNlogDatabase;
        s_instance->createDatabase(DefaultFileName);
        s_instance->createTable();
    } else if (!s_instance->isOpen()) {
        s_instance->createDatabase(DefaultFileName);
    }
    return s_instance;
}

void SqlNlogDatabase::release()
{
    delete s_instance;
    s_instance = nullptr;
}

SqlNlogDatabase::~SqlNlogDatabase()
{
    m_database.close();
    m_database = QSqlDatabase();
    if (QSqlDatabase::contains(ConnectionName))
        QSqlDatabase::removeDatabase(ConnectionName);
}

bool SqlNlogDatabase::isOpen() const
{
    return m_database.isValid() && m_database.isOpen();
}

bool SqlNlogDatabase::createDatabase(const QString &fileName)
{
    if (isOpen())
        return true;
    // Drop the handle first so that re-registering the name leaves no stale copy.
    m_database = QSqlDatabase();
    m_database = SqliteFile::open(ConnectionName, fileName.isEmpty() ? DefaultFileName : fileName);
    return isOpen();
}

bool SqlNlogDatabase::createTable()
{
    if (!isOpen())
        return false;
    bool allCreated = true;
    for (const char *statement : CreateStatements) {
        QSqlQuery query(m_database);
        if (!query.exec(QString::fromLatin1(statement))) {
            qDebug() << Q_FUNC_INFO << query.lastError().text();
            allCreated = false;
        }
    }
    return allCreated;
}

int SqlNlogDatabase::lastInsertId(const QString &tableName)
{
    if (!isOpen())
        return 0;
    // The name becomes part of the statement, so only the store's own tables pass.
    if (!TableNames.contains(tableName)) {
        qDebug() << Q_FUNC_INFO << "unknown table" << tableName;
        return 0;
    }
    QSqlQuery query(m_database);
    if (!query.exec(QStringLiteral("select id from ") + tableName + QStringLiteral(" order by id desc limit 1"))) {
        qDebug() << Q_FUNC_INFO << query.lastError().text();
        return 0;
    }
    return query.next() ? query.value(0).toInt() : 0;
}

// ---------------------------------------------------------------- freeing

template <class Record>
bool SqlNlogDatabase::freeArray(Record *array, int count)
{
    if (!array)
        return false;
    if (count >= 1)
        delete[] array;
    else
        delete array;
    return true;
}

bool SqlNlogDatabase::freeBuffer(SysLogDBInfo *array, int count) { return freeArray(array, count); }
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
    if (!isOpen())
        return -1;
    QSqlQuery query(m_database);
    if (!query.prepare(statement)) {
        qDebug() << Q_FUNC_INFO << query.lastError().text();
        return -1;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        qDebug() << Q_FUNC_INFO << query.lastError().text();
        return -1;
    }
    if (m_database.driver()->hasFeature(QSqlDriver::LastInsertId)) {
        const QVariant id = query.lastInsertId();
        if (id.isValid())
            return id.toInt();
    }
    return lastInsertId(table);
}

bool SqlNlogDatabase::rowExists(const QString &statement, const QVariantList &values)
{
    if (!isOpen())
        return false;
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    if (!query.prepare(statement)) {
        qDebug() << Q_FUNC_INFO << query.lastError().text();
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec() && query.next();
}

bool SqlNlogDatabase::deleteRows(const QString &table, const NlogFilter &filter, bool traceStatement)
{
    // A cleared filter would empty the table: callers that mean it say so elsewhere.
    if (filter.isEmpty()) {
        qDebug() << Q_FUNC_INFO << "refused: the filter of" << table << "sets no term";
        return false;
    }
    if (!isOpen())
        return false;
    const QString statement = QStringLiteral("delete from ") + table + filter.clause();
    if (traceStatement)
        qDebug() << Q_FUNC_INFO << statement << filter.values();
    QSqlQuery query(m_database);
    if (!query.prepare(statement)) {
        qDebug() << Q_FUNC_INFO << query.lastError().text();
        return false;
    }
    filter.bindTo(query);
    if (!query.exec()) {
        qDebug() << Q_FUNC_INFO << query.lastError().text();
        return false;
    }
    return true;
}

template <class Record, class Reader>
int SqlNlogDatabase::readRows(const QString &statement, const NlogFilter &filter, Record **array, int &count,
                              Reader read)
{
    if (!array) {
        count = 0;
        return 0;
    }
    if (*array) {
        // The count may still describe the caller's array, so it stays as it is.
        qDebug() << Q_FUNC_INFO << "buffer is not null";
        return 0;
    }
    count = 0;
    if (!isOpen()) {
        qDebug() << Q_FUNC_INFO << "database is not prepared ok";
        return 0;
    }
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    if (!query.prepare(statement)) {
        qDebug() << Q_FUNC_INFO << query.lastError().text();
        return 0;
    }
    filter.bindTo(query);
    if (!query.exec()) {
        qDebug() << Q_FUNC_INFO << query.lastError().text();
        return 0;
    }
    QVector<Record> rows;
    while (query.next()) {
        rows.append(Record());
        read(query, rows.last());
    }
    if (rows.isEmpty())
        return 0;
    Record *result = new Record[size_t(rows.size())];
    std::copy(rows.cbegin(), rows.cend(), result);
    *array = result;
    count = rows.size();
    return count;
}

// ---------------------------------------------------------------- roles

bool SqlNlogDatabase::isExistsRole(RoleDBInfo &role)
{
    return rowExists(QStringLiteral("select * from table_role where name=?"), {recordText(role.name)});
}

bool SqlNlogDatabase::isExistsRoleName(const QString &name)
{
    if (name.isEmpty())
        return false;
    return rowExists(QStringLiteral("select id from table_role where name=?"), {name});
}

bool SqlNlogDatabase::addRole(RoleDBInfo &role)
{
    if (isExistsRole(role))
        return false;
    const int id = insertRow(QStringLiteral("table_role"),
                             QStringLiteral("insert into table_role (name, right, org, mark) values (?, ?, ?, ?)"),
                             {recordText(role.name), role.right, role.org, recordText(role.mark)});
    if (id <= 0)
        return false;
    role.id = id;
    return true;
}

int SqlNlogDatabase::getRole(RoleDBInfo &filter, RoleDBInfo **array, int &count)
{
    const NlogFilter terms = NlogFilter::role(filter);
    return readRows(QStringLiteral("select * from table_role") + terms.clause(), terms, array, count, readRole);
}

bool SqlNlogDatabase::updateRole(RoleDBInfo &role)
{
    if (!isOpen()) {
        qDebug() << Q_FUNC_INFO << m_database.lastError().text();
        return false;
    }
    QSqlQuery query(m_database);
    if (!query.prepare(QStringLiteral("update table_role set name=?, right=?, org=?, mark=? where id=?")))
        return false;
    for (const QVariant &value : QVariantList{recordText(role.name), role.right, role.org, recordText(role.mark), role.id})
        query.addBindValue(value);
    return query.exec();
}

bool SqlNlogDatabase::delRole(RoleDBInfo &filter)
{
    return deleteRows(QStringLiteral("table_role"), NlogFilter::role(filter), false);
}

// ---------------------------------------------------------------- users

bool SqlNlogDatabase::isExistsUser(UserDBInfo &user)
{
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
    if (!isOpen())
        return false;
    const QByteArray password = storedPassword(user);
    const int id = insertRow(QStringLiteral("table_user"),
                             QStringLiteral("insert into table_user (name, password, remix, role, right, org, mark) "
                                            "values (?, ?, ?, ?, ?, ?, ?)"),
                             {recordText(user.name), QString::fromUtf8(password), user.remix, user.role, user.right,
                              user.org, recordText(user.mark)});
    if (id <= 0)
        return false;
    user.id = id;
    copyFixedText(user.password, password.constData());
    return true;
}

int SqlNlogDatabase::getUser(UserDBInfo &filter, UserDBInfo **array, int &count)
{
    const NlogFilter terms = NlogFilter::user(filter);
    return readRows(QStringLiteral("select * from table_user") + terms.clause(), terms, array, count, readUser);
}

bool SqlNlogDatabase::updateUser(UserDBInfo &user)
{
    if (!isOpen()) {
        qDebug() << Q_FUNC_INFO << m_database.lastError().text();
        return false;
    }
    QSqlQuery query(m_database);
    if (!query.prepare(QStringLiteral(
            "update table_user set name=?, password=?, remix=?, role=?, right=?, org=?, mark=? where id=?")))
        return false;
    const QByteArray password = storedPassword(user);
    for (const QVariant &value : QVariantList{recordText(user.name), QString::fromUtf8(password), user.remix,
                                              user.role, user.right, user.org, recordText(user.mark), user.id})
        query.addBindValue(value);
    if (!query.exec())
        return false;
    copyFixedText(user.password, password.constData());
    return true;
}

bool SqlNlogDatabase::delUser(UserDBInfo &filter)
{
    return deleteRows(QStringLiteral("table_user"), NlogFilter::user(filter), false);
}

bool SqlNlogDatabase::storeUserPassword(int id, const QByteArray &stored)
{
    QSqlQuery query(m_database);
    if (!query.prepare(QStringLiteral("update table_user set password=? where id=?")))
        return false;
    query.addBindValue(QString::fromUtf8(stored));
    query.addBindValue(id);
    if (!query.exec()) {
        qDebug() << Q_FUNC_INFO << query.lastError().text();
        return false;
    }
    return true;
}

SqlNlogDatabase::PasswordCheck SqlNlogDatabase::checkUserPassword(const QString &name, const QString &password,
                                                                  UserDBInfo *user)
{
    if (!isOpen())
        return PasswordCheck::StoreError;
    UserDBInfo row;
    QByteArray stored;
    {
        QSqlQuery query(m_database);
        query.setForwardOnly(true);
        if (!query.prepare(QStringLiteral("select * from table_user where name=? order by id"))) {
            qDebug() << Q_FUNC_INFO << query.lastError().text();
            return PasswordCheck::StoreError;
        }
        query.addBindValue(name);
        if (!query.exec()) {
            qDebug() << Q_FUNC_INFO << query.lastError().text();
            return PasswordCheck::StoreError;
        }
        if (!query.next())
            return PasswordCheck::UnknownUser;
        readUser(query, row);
        stored = query.value(2).toString().toUtf8();
    }

    bool rehash = false;
    if (PasswordHash::isHash(stored)) {
        if (!PasswordHash::verify(password, stored))
            return PasswordCheck::WrongPassword;
        rehash = PasswordHash::needsRehash(stored);
    } else {
        // A row from an older client still holds the password as typed.
        if (!equalInConstantTime(stored, password.toUtf8()))
            return PasswordCheck::WrongPassword;
        rehash = true;
    }
    if (rehash) {
        const QByteArray upgraded = PasswordHash::hash(password);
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
    const NlogFilter terms = NlogFilter::chanRight(filter);
    return readRows(QStringLiteral("select * from table_chanright") + terms.clause(), terms, array, count,
                    readChanRight);
}

bool SqlNlogDatabase::delChanRight(ChanRightDBInfo &filter)
{
    return deleteRows(QStringLiteral("table_chanright"), NlogFilter::chanRight(filter), true);
}

bool SqlNlogDatabase::saveChanRights(const ChanRightDBInfo &owner, const QVector<ChanRightDBInfo> &rights)
{
    if (!isOpen())
        return false;
    SqlTransaction transaction(m_database);
    if (!transaction.isActive()) {
        qDebug() << Q_FUNC_INFO << m_database.lastError().text();
        return false;
    }
    if (!deleteRows(QStringLiteral("table_chanright"), NlogFilter::chanRight(owner), true))
        return false;
    for (ChanRightDBInfo right : rights) {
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
    const int id = insertRow(
        QStringLiteral("table_log"),
        QStringLiteral("insert into table_log (devid, chanid, type, alarmtime, user, log) values (?, ?, ?, ?, ?, ?)"),
        {entry.devid, entry.chanid, entry.type, recordText(entry.alarmtime), recordText(entry.user),
         recordText(entry.log)});
    if (id < 0)
        return false;
    if (id > 0)
        entry.id = id;
    return true;
}

int SqlNlogDatabase::getSystemLog(SysLogDBInfo &filter, SysLogDBInfo **array, int &count)
{
    const NlogFilter terms = NlogFilter::systemLog(filter);
    return readRows(QStringLiteral("select * from table_log") + terms.clause()
                        + QStringLiteral(" order by alarmtime desc"),
                    terms, array, count, readSystemLog);
}

bool SqlNlogDatabase::updateSystemLog(SysLogDBInfo &entry)
{
    if (!isOpen()) {
        qDebug() << Q_FUNC_INFO << m_database.lastError().text();
        return false;
    }
    QSqlQuery query(m_database);
    if (!query.prepare(QStringLiteral("update table_log set favorite=? where id=?"))) {
        qDebug() << Q_FUNC_INFO << query.lastError().text();
        return false;
    }
    query.addBindValue(entry.favorite);
    query.addBindValue(entry.id);
    if (!query.exec()) {
        qDebug() << Q_FUNC_INFO << query.lastError().text();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- downloads

bool SqlNlogDatabase::isExistsDownload(VideoDownDBInfo &download)
{
    return rowExists(QStringLiteral("select * from table_download where chanid=? and devid=? and start=? and stop=?"),
                     {download.chanid, download.devid, download.start, download.stop});
}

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
    const NlogFilter terms = NlogFilter::videoDownloadQuery(filter);
    return readRows(QStringLiteral("select * from table_download") + terms.clause(), terms, array, count,
                    readVideoDownload);
}

bool SqlNlogDatabase::delVideoDownload(VideoDownDBInfo &filter)
{
    return deleteRows(QStringLiteral("table_download"), NlogFilter::videoDownloadDeletion(filter), false);
}

// ---------------------------------------------------------------- marks

bool SqlNlogDatabase::isExistsMark(ChanMarkDBInfo &mark)
{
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
    const NlogFilter terms = NlogFilter::chanMarkQuery(filter);
    return readRows(QStringLiteral("select * from table_mark") + terms.clause(), terms, array, count, readChanMark);
}

bool SqlNlogDatabase::delChanMark(ChanMarkDBInfo &filter)
{
    return deleteRows(QStringLiteral("table_mark"), NlogFilter::chanMarkDeletion(filter), true);
}

// ---------------------------------------------------------------- search history

bool SqlNlogDatabase::isExistsSearchHistory(RecordSearchDBInfo &search)
{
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
    const NlogFilter terms = NlogFilter::searchHistory(filter);
    return readRows(QStringLiteral("select * from table_searchlog") + terms.clause(), terms, array, count,
                    readSearchHistory);
}

bool SqlNlogDatabase::delSearchHistory(RecordSearchDBInfo &filter)
{
    return deleteRows(QStringLiteral("table_searchlog"), NlogFilter::searchHistory(filter), false);
}

bool SqlNlogDatabase::clearSearchHistory()
{
    if (!isOpen())
        return false;
    QSqlQuery query(m_database);
    if (!query.exec(QStringLiteral("delete from table_searchlog"))) {
        qDebug() << Q_FUNC_INFO << query.lastError().text();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- kept files

bool SqlNlogDatabase::addKeepHistory(VideoKeepDBInfo &keep)
{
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
    const NlogFilter terms = NlogFilter::keepQuery(filter);
    return readRows(QStringLiteral("select * from table_keep") + terms.clause(), terms, array, count, readKeep);
}

bool SqlNlogDatabase::delKeepHistory(VideoKeepDBInfo &filter)
{
    return deleteRows(QStringLiteral("table_keep"), NlogFilter::keepDeletion(filter), false);
}
