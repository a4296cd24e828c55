/*
 * Keeps persons with their features, the visit log and the organisation tree in one SQLite file,
 * reached through a connection held by the object. Construction opens the file and creates missing
 * tables; the query methods then run one statement at a time on that connection. Person rows pass
 * through readPerson and visit rows through visitRow, both of which read columns by position, so
 * the select lists and these readers have to change together. Filtered person and visit queries
 * are built in one place each, which keeps a count and its pages on the same conditions. The one
 * statement kept between calls is the lookup by person id, and it has to be dropped before the
 * connection closes or is opened anew.
 */
#include "visitor/SqlVistorDatabase.h"

#include "db/NlogFilter.h"
#include "db/SqlConditions.h"
#include "db/SqliteFile.h"
#include "db/StoreStatements.h"
#include "visitor/PersonPhotoFolder.h"
#include "visitor/VisitorLogging.h"

#include <QAtomicInt>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <vector>

namespace {

// Qt finds connections by name, so two stores open at once need different ones. The atomic counter
// lets stores be made on several threads: fetchAndAdd returns the old value, so the first name is
// sqlite_vistor_1 and the next sqlite_vistor_2.
QString ownConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("sqlite_vistor_%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

// A tree deeper than this can only come from a cycle in the stored parent ids.
constexpr int kMaxOrgDepth = 64;

} // namespace

// Asks for the same fixed connection name on each call, unlike the constructor with an empty name,
// which draws a fresh one. Nothing here keeps the pointer, so the caller owns the object.
SqlVistorDatabase *SqlVistorDatabase::newInstance()
{
    return new SqlVistorDatabase(QString::fromLatin1(kInstanceConnection));
}

// The role is set before the body runs because createDatabase reads it to choose the check. A
// failed open does not stop construction; isOpen() tells whether the store can be used.
SqlVistorDatabase::SqlVistorDatabase(const QString &connectionName, Role role)
    : SingleSqliteStore(connectionName.isEmpty() ? ownConnectionName() : connectionName,
                        QString::fromLatin1(kFileName)),
      m_role(role)
{
    createDatabase(QString::fromLatin1(kFileName));
    createTable();
}

SqlVistorDatabase::~SqlVistorDatabase()
{
    disconnectSqlite();
}

// Opens the file unless the connection is already open, in which case the connection and its
// prepared lookup stay as they are.
bool SqlVistorDatabase::createDatabase(const QString &file)
{
    if (isOpen())
        return true;
    // A prepared query belongs to the connection it was made on. Dropping it here makes
    // getPersonInfoById prepare a new one on the connection about to be opened.
    m_lookup.reset();
    // A reader opens a file its store has already checked: on a large file the
    // check would read it whole again.
    setOpenCheck(m_role == Role::Reader ? SqliteFile::Check::None : SqliteFile::Check::Pages);
    if (!SqliteStore::createDatabase(file))
        return false;
    // With a write-ahead log an export reading the whole visit log never holds
    // back the visits the desk records meanwhile.
    QSqlQuery wal(m_database);
    // The outcome is not checked: in another journal mode the store still reads and writes, only
    // readers and the writer may then wait for each other.
    StoreStatements::exec(wal, QStringLiteral("pragma journal_mode=wal"));
    return true;
}

// Runs on each construction, so every statement has to tolerate what already exists. A table that
// is there keeps its columns: editing a column list here changes new files only. The column order
// of table_person matters too, since readPerson counts on it.
bool SqlVistorDatabase::createTable()
{
    if (!isOpen())
        return false;
    QSqlQuery query(m_database);
    const bool persons = StoreStatements::exec(query, QStringLiteral(
        "create table if not exists table_person (id integer primary key autoincrement,personId integer,name "
        "varchar(64) not null,sex integer not null,org integer not null,type integer not null,certificate "
        "varchar(64) not null,company varchar(255) not null default '',characterCode BLOB,picturePath "
        "varchar(512),mark varchar(255) default '')"));
    const bool visits = StoreStatements::exec(query, QStringLiteral(
        "create table if not exists vistorInfoTable (id integer primary key autoincrement,personId integer,name "
        "varchar(32),sex integer,type integer,certificate varchar(64),company varchar(255) default '',tovistorName "
        "varchar(32) default '',passReason integer default '',visitReason varchar(512) default '',visitTime "
        "varchar(32),picturePath varchar(256))"));
    // id is the row's own key and gives the order of insertion; orgId is the number that parentId
    // and table_person.org refer to.
    StoreStatements::exec(query, QStringLiteral("create table if not exists orgtable (id integer primary key autoincrement,orgId "
                              "integer,parentId integer,name varchar(128) not null,note varchar(128))"));
    // Lookups by person, by organisation and by visit time; the columns stay as they are.
    for (const char *index : {"CREATE INDEX IF NOT EXISTS table_person_personId ON table_person(personId)",
                              "CREATE INDEX IF NOT EXISTS table_person_org ON table_person(org)",
                              "CREATE INDEX IF NOT EXISTS vistorInfoTable_visitTime ON vistorInfoTable(visitTime)",
                              "CREATE INDEX IF NOT EXISTS vistorInfoTable_passReason ON vistorInfoTable(passReason)",
                              "CREATE INDEX IF NOT EXISTS orgtable_parentId ON orgtable(parentId)"}) {
        StoreStatements::exec(query, QString::fromLatin1(index));
    }
    return persons && visits;
}

bool SqlVistorDatabase::connectSqlite()
{
    if (isOpen())
        return false;
    createDatabase(QString::fromLatin1(kFileName));
    return true;
}

// The lookup goes first, because a statement still alive on the connection would keep SQLite from
// closing it fully.
void SqlVistorDatabase::disconnectSqlite()
{
    m_lookup.reset();
    closeDatabase();
}

// Returns 0 when stored and -1 otherwise. The table does not force orgId to be unique, so the
// caller picks a free one, with getNextOrgId or hasOrg.
int SqlVistorDatabase::addOrg(const QByteArray &nameUtf8, int orgId, int parentId)
{
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("insert into orgtable(orgId,parentId,name) values(:orgid,:parentid,:name)"));
    query.bindValue(QStringLiteral(":orgid"), orgId);
    query.bindValue(QStringLiteral(":parentid"), parentId);
    query.bindValue(QStringLiteral(":name"), QString::fromUtf8(nameUtf8));
    return StoreStatements::exec(query) ? 0 : -1;
}

// Inserts a new row each time, also for a personId that is already stored. The mark column is not
// named and so takes its default, the empty text.
int SqlVistorDatabase::addPersonInfo(const perinfo &person, int featureCount)
{
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral(
        "insert into table_person (personId,name,sex,org,type,certificate,company,characterCode,picturePath) "
        "VALUES(:personid, :name, :sex, :org, :type, :certificate, :company, :characterCode, :picturePath )"));
    // The field holds no more; the dialogs refuse longer features before they get here.
    const int count = std::clamp(featureCount, 0, perinfo::kMaxFeatureCount);
    query.bindValue(QStringLiteral(":personid"), person.personId);
    query.bindValue(QStringLiteral(":name"), VisitorText::read(person.name));
    query.bindValue(QStringLiteral(":sex"), person.sex);
    query.bindValue(QStringLiteral(":org"), person.org);
    query.bindValue(QStringLiteral(":type"), person.type);
    query.bindValue(QStringLiteral(":certificate"), VisitorText::read(person.certificate));
    query.bindValue(QStringLiteral(":company"), VisitorText::read(person.company));
    // Each feature value takes four bytes, so a count of 10 stores a blob of 40 bytes, and a
    // negative count, clamped to 0, stores an empty one. This QByteArray constructor copies the
    // bytes, so the blob does not depend on the person afterwards.
    query.bindValue(QStringLiteral(":characterCode"),
                    QByteArray(reinterpret_cast<const char *>(person.characterCode), count * 4));
    query.bindValue(QStringLiteral(":picturePath"), VisitorText::read(person.picturePath));
    return StoreStatements::exec(query) ? 0 : -1;
}

// The row id, written only on success and only when asked for, is the key setPassReason takes to
// change the visit later.
bool SqlVistorDatabase::addVistorInfo(const vistorinfo &visit, qint64 *rowId)
{
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral(
        "INSERT INTO vistorInfoTable( personId, name, sex, type, certificate, company, tovistorName, passReason, "
        "visitReason, visitTime,picturePath) VALUES (:personId,:name,:sex,:type,:certificate,:company,"
        ":tovistorName,:passReason,:visitReason,:visitTime, :picturePath)"));
    query.bindValue(QStringLiteral(":personId"), visit.personId);
    query.bindValue(QStringLiteral(":name"), VisitorText::read(visit.name));
    query.bindValue(QStringLiteral(":sex"), visit.sex);
    query.bindValue(QStringLiteral(":type"), visit.type);
    query.bindValue(QStringLiteral(":certificate"), VisitorText::read(visit.certificate));
    query.bindValue(QStringLiteral(":company"), VisitorText::read(visit.company));
    query.bindValue(QStringLiteral(":tovistorName"), VisitorText::read(visit.tovistorName));
    query.bindValue(QStringLiteral(":passReason"), visit.passReason);
    query.bindValue(QStringLiteral(":visitReason"), VisitorText::read(visit.visitReason));
    query.bindValue(QStringLiteral(":visitTime"), VisitorText::read(visit.visitTime));
    query.bindValue(QStringLiteral(":picturePath"), VisitorText::read(visit.picturePath));
    if (!StoreStatements::exec(query))
        return false;
    if (rowId)
        *rowId = query.lastInsertId().toLongLong();
    return true;
}

// An update that matches no row is still a success to SQL, so the row count is what tells an
// unknown id apart. SQLite counts matched rows, so setting the reason a visit already has returns
// true as well.
bool SqlVistorDatabase::setPassReason(qint64 rowId, int passReason)
{
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("update vistorInfoTable set passReason = :reason where id = :id"));
    query.bindValue(QStringLiteral(":reason"), passReason);
    query.bindValue(QStringLiteral(":id"), rowId);
    return StoreStatements::exec(query) && query.numRowsAffected() == 1;
}

// Removes the organisations below first, then the organisation itself. Only orgtable is touched;
// delOrgWithPersons is the way that takes the members along. The result is that of the last
// delete.
int SqlVistorDatabase::delOrg(int orgId)
{
    delOrgBelow(orgId, 0);
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("delete from orgtable where orgId = :id"));
    query.bindValue(QStringLiteral(":id"), orgId);
    return StoreStatements::exec(query) ? 0 : -1;
}

// Deletes from the leaves upward, so a row is removed only after the rows found below it. With two
// organisations naming each other as parent, the calls alternate between them until depth 64
// returns, and the deletes then run on the way back.
void SqlVistorDatabase::delOrgBelow(int orgId, int depth)
{
    if (depth >= kMaxOrgDepth)
        return;
    QList<ginfo> children;
    // The children are read into a list before any is deleted, so no select is open on orgtable
    // while the recursion changes it.
    getOrgListByParentId(children, orgId);
    for (const ginfo &child : children) {
        // A row that names itself as its parent would recurse forever.
        if (child.orgId == orgId)
            continue;
        delOrgBelow(child.orgId, depth + 1);
        QSqlQuery query(m_database);
        query.prepare(QStringLiteral("delete from orgtable where orgId = :id"));
        query.bindValue(QStringLiteral(":id"), child.orgId);
        StoreStatements::exec(query);
    }
}

// The organisation itself comes first, then each child followed at once by what lies below it.
// With 2 and 3 under 1, and 4 under 2, the result is 1, 2, 4, 3. An id without a row still gives a
// list holding that id.
QList<int> SqlVistorDatabase::orgSubtree(int orgId)
{
    QList<int> ids{orgId};
    collectOrgsBelow(orgId, 0, ids);
    return ids;
}

void SqlVistorDatabase::collectOrgsBelow(int orgId, int depth, QList<int> &out)
{
    if (depth >= kMaxOrgDepth)
        return;
    QList<ginfo> children;
    getOrgListByParentId(children, orgId);
    for (const ginfo &child : children) {
        // An id already in the list is neither added nor followed again. That ends a cycle at its
        // first repeat, covers a row that is its own parent, and keeps each id single, which
        // countPersonsOf needs for its sum.
        if (out.contains(child.orgId))
            continue;
        out.append(child.orgId);
        collectOrgsBelow(child.orgId, depth + 1, out);
    }
}

// Adds up one count for each list entry, so an id given twice would have its members counted
// twice. The lists from orgSubtree hold no repeats.
int SqlVistorDatabase::countPersonsOf(const QList<int> &orgIds)
{
    int total = 0;
    for (int orgId : orgIds)
        total += countPersons(orgId);
    return total;
}

int SqlVistorDatabase::delOrgWithPersons(int orgId)
{
    const QList<int> ids = orgSubtree(orgId);
    QList<int> persons;
    // All or nothing: persons without an organisation could be admitted but never listed.
    SqlTransaction transaction(m_database);
    // Once a step fails, done stays false and the short-circuit keeps the remaining statements
    // from running, although the loop still goes through the other ids.
    bool done = transaction.isActive();
    for (int id : ids) {
        // The person ids have to be read before the delete below, as afterwards no row is left to
        // tell whose photos to remove.
        done = done && collectPersons(QStringLiteral("org"), id, persons);
        QSqlQuery members(m_database);
        members.prepare(QStringLiteral("delete from table_person where org = :org"));
        members.bindValue(QStringLiteral(":org"), id);
        QSqlQuery org(m_database);
        org.prepare(QStringLiteral("delete from orgtable where orgId = :id"));
        org.bindValue(QStringLiteral(":id"), id);
        done = done && StoreStatements::exec(members) && StoreStatements::exec(org);
    }
    if (!done || !transaction.commit())
        return -1;
    // Files do not come back with a rollback, so the photos wait until the commit has succeeded.
    PersonPhotoFolder::removePhotosOf(persons);
    return 0;
}

int SqlVistorDatabase::delPersonInfo(int personId)
{
    // The list stays empty for an unknown personId: the delete then matches nothing, no photo is
    // named for removal, and the result is still 0.
    QList<int> persons;
    if (!collectPersons(QStringLiteral("personId"), personId, persons))
        return -1;
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("delete from table_person where personId = :id"));
    query.bindValue(QStringLiteral(":id"), personId);
    if (!StoreStatements::exec(query))
        return -1;
    // Only once the person is gone from the store: a failed delete keeps the photo.
    PersonPhotoFolder::removePhotosOf(persons);
    return 0;
}

// Appends to the list without clearing it, which lets delOrgWithPersons gather several
// organisations in one. SQL cannot bind a column name, so the column goes into the statement text
// and must be a literal from the code; the value is bound.
bool SqlVistorDatabase::collectPersons(const QString &column, int value, QList<int> &out)
{
    QSqlQuery query(m_database);
    // Qt needs this set before the statement runs. It then need not cache rows already passed, and
    // the rows can only be stepped through forward.
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("select personId from table_person where %1 = :value").arg(column));
    query.bindValue(QStringLiteral(":value"), value);
    if (!StoreStatements::exec(query))
        return false;
    while (query.next())
        out.append(query.value(0).toInt());
    return true;
}

namespace {

// Largest positive key + 1; 1 for an empty table or one with only negative keys.
// The statement leaves out keys from the largest int up, whose next key no int holds.
int nextKey(const QSqlDatabase &database, const QString &statement)
{
    QSqlQuery query(database);
    if (!StoreStatements::exec(query, statement) || !query.next())
        return 1;
    // max() over no rows still yields one row, holding NULL, which reads as 0 and gives 1. Keys
    // -1, 3 and 7 give 8. The largest key the statements let through, 2147483646, gives
    // 2147483647, which still fits an int.
    return std::max<qlonglong>(query.value(0).toLongLong(), 0) + 1;
}

} // namespace

// False also stands for a statement that failed, not just for an organisation that is absent.
bool SqlVistorDatabase::hasOrg(int orgId)
{
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("select 1 from orgtable where orgId = :id limit 1"));
    query.bindValue(QStringLiteral(":id"), orgId);
    return StoreStatements::exec(query) && query.next();
}

// The number is not reserved: two calls without an insert between them return the same one.
int SqlVistorDatabase::getNextOrgId()
{
    return nextKey(m_database, QStringLiteral("select max(orgId) from orgtable where orgId < 2147483647"));
}

int SqlVistorDatabase::getNextPersonId()
{
    return nextKey(m_database, QStringLiteral("select max(personId) from table_person where personId < 2147483647"));
}

// Appends in order of insertion. A failed statement adds nothing, so the caller sees the same as
// for an empty table.
void SqlVistorDatabase::getOrgList(QList<ginfo> &out)
{
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("select orgId, parentId, name from orgtable order by id"));
    if (!StoreStatements::exec(query))
        return;
    while (query.next())
        out.append(ginfo{query.value(0).toInt(), query.value(1).toInt(), query.value(2).toString()});
}

// Gives the direct children only; the recursive methods call it once for each level they go down.
// The index on parentId spares each call a scan of the table.
void SqlVistorDatabase::getOrgListByParentId(QList<ginfo> &out, int parentId)
{
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("select orgId, parentId, name from orgtable where parentId = :pid order by id"));
    query.bindValue(QStringLiteral(":pid"), parentId);
    if (!StoreStatements::exec(query))
        return;
    while (query.next())
        out.append(ginfo{query.value(0).toInt(), query.value(1).toInt(), query.value(2).toString()});
}

// The positions are those of table_person as created: 0 is the row id, 8 the feature, 9 the
// picture path. A query with both flags false may stop after column 7, as getPersonPage does.
// Fields not read keep what they held, so loops that reuse a record reset it before each row.
void SqlVistorDatabase::readPerson(const QSqlQuery &query, perinfo &out, bool withFeature, bool withPicture)
{
    out.personId = query.value(1).toInt();
    VisitorText::write(out.name, query.value(2).toString());
    out.sex = query.value(3).toInt();
    out.org = query.value(4).toInt();
    out.type = query.value(5).toInt();
    VisitorText::write(out.certificate, query.value(6).toString());
    VisitorText::write(out.company, query.value(7).toString());
    if (withFeature) {
        // A stored feature longer than the field is cut to it.
        const QByteArray feature = query.value(8).toByteArray();
        // Only the stored bytes are copied. After a shorter feature the rest of the field keeps
        // its earlier content, another reason for the reset before each row.
        std::memcpy(out.characterCode, feature.constData(),
                    size_t(std::min<int>(feature.size(), perinfo::kFeatureBytes)));
    }
    if (withPicture)
        VisitorText::write(out.picturePath, query.value(9).toString());
}

// Reads the feature and the picture path too. If several rows share the personId, the one inserted
// first is taken. When nothing is found, the record is left untouched.
bool SqlVistorDatabase::getPersonInfoById(perinfo &out, int personId)
{
    // Prepared on first use and kept, so later lookups only bind and run. createDatabase and
    // disconnectSqlite drop it along with its connection.
    if (!m_lookup) {
        m_lookup = std::make_unique<QSqlQuery>(m_database);
        m_lookup->setForwardOnly(true);
        m_lookup->prepare(QStringLiteral("select * from table_person where personId = :id order by id limit 1"));
    }
    QSqlQuery &query = *m_lookup;
    query.bindValue(QStringLiteral(":id"), personId);
    const bool found = StoreStatements::exec(query) && query.next();
    if (found)
        readPerson(query, out, true, true);
    // Ends the read while keeping the statement prepared. Without it the open cursor would hold
    // its read lock until the next lookup.
    query.finish();
    return found;
}

// The records carry the feature but not the picture path.
int SqlVistorDatabase::getPersonRecord(QList<perinfo> &out)
{
    return forEachPerson([&out](const perinfo &person) { out.append(person); });
}

// Hands over one row at a time in order of insertion, so the table need not be in memory at once.
// Returns 0 at the end and -1 if the select fails.
int SqlVistorDatabase::forEachPerson(const std::function<void(const perinfo &)> &visit)
{
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("select * from table_person order by id"));
    if (!StoreStatements::exec(query))
        return -1;
    // A record contains its whole feature array, so it lives on the heap. The same one is refilled
    // for each row: the reference given to the visitor holds that person only during the call, and
    // whoever needs it longer must copy it.
    auto person = std::make_unique<perinfo>();
    while (query.next()) {
        *person = perinfo();
        readPerson(query, *person, true, false);
        visit(*person);
    }
    return 0;
}

// Reads the table in batches, continuing from a row id instead of an offset, so rows deleted
// meanwhile shift nothing. With rows 1, 2, 5 and 9 and a limit of 2, starting after 0 gives 1 and
// 2, after 2 gives 5 and 9, and after 9 returns 0. The upper bound, as from lastPersonRow, keeps
// out persons added during the walk. SQLite takes a negative limit as no limit.
int SqlVistorDatabase::forPersonsAfter(int afterRow, int lastRow, int limit,
                                       const std::function<void(int row, const perinfo &)> &visit)
{
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("select * from table_person where id > :after and id <= :last order by id limit :n"));
    query.bindValue(QStringLiteral(":after"), afterRow);
    query.bindValue(QStringLiteral(":last"), lastRow);
    query.bindValue(QStringLiteral(":n"), limit);
    if (!StoreStatements::exec(query))
        return -1;
    auto person = std::make_unique<perinfo>();
    int read = 0;
    while (query.next()) {
        *person = perinfo();
        readPerson(query, *person, true, false);
        // The visitor gets the row id, not the personId, because that is what the next call needs
        // as its starting point.
        visit(query.value(0).toInt(), *person);
        ++read;
    }
    return read;
}

// An empty table gives 0, since max() is then NULL; -1 means the query failed.
int SqlVistorDatabase::lastPersonRow()
{
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("select max(id) from table_person"));
    if (!StoreStatements::exec(query) || !query.next())
        return -1;
    return query.value(0).toInt();
}

// Leaves out both the feature and the picture path, unlike the overload for all persons.
int SqlVistorDatabase::getPersonRecord(QList<perinfo> &out, int org)
{
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("select * from table_person where org = :org order by id"));
    query.bindValue(QStringLiteral(":org"), org);
    if (!StoreStatements::exec(query))
        return -1;
    perinfo person;
    while (query.next()) {
        person = perinfo();
        readPerson(query, person, false, false);
        out.append(person);
    }
    return 0;
}

// Builds the select shared by countPersons and getPersonPage. The placeholders are positional, so
// values must be added in the order their conditions appear.
bool SqlVistorDatabase::queryPersons(QSqlQuery &query, int org, const PersonFilter &filter, const QString &columns,
                                     const SqlStatement &tail)
{
    SqlConditions conditions;
    if (org == PersonFilter::kEveryGuest)
        conditions.add(QStringLiteral("org <> -1"));
    else
        conditions.add(QStringLiteral("org = ?"), org);
    // A typed part matches anywhere, its own % and _ taken as themselves.
    if (!filter.name.isEmpty())
        conditions.add(QStringLiteral("name like ? escape '\\'"), QLatin1Char('%') + NlogFilter::prefixPattern(filter.name));
    if (!filter.certificate.isEmpty())
        conditions.add(QStringLiteral("certificate like ? escape '\\'"),
                       QLatin1Char('%') + NlogFilter::prefixPattern(filter.certificate));
    if (filter.sex != PersonFilter::kAnySex)
        conditions.add(QStringLiteral("sex = ?"), filter.sex);
    SqlStatement statement = conditions.after(QStringLiteral("select ") + columns + QStringLiteral(" from table_person"));
    statement.text += tail.text;
    // The tail's values come last because its placeholders do. For organisation 5, sex 1, a limit
    // of 20 and an offset of 40, the values are 5, 1, 20, 40.
    statement.values += tail.values;
    query.setForwardOnly(true);
    return StoreStatements::exec(query, statement);
}

// Returns 0 on failure as well as when nobody matches.
int SqlVistorDatabase::countPersons(int org, const PersonFilter &filter)
{
    QSqlQuery query(m_database);
    if (!queryPersons(query, org, filter, QStringLiteral("count(*)"), SqlStatement()) || !query.next())
        return 0;
    return query.value(0).toInt();
}

// Negative limits and offsets become 0: SQLite would read a negative limit as no limit, whereas
// here it gives an empty page. The rows are appended, and -1 reports a failed query.
int SqlVistorDatabase::getPersonPage(QList<perinfo> &out, int org, int offset, int limit, const PersonFilter &filter)
{
    QSqlQuery query(m_database);
    // The columns readPerson reads, in table order, without the feature; the
    // organisation index keeps rows in id order.
    const SqlStatement tail{QStringLiteral(" order by id limit ? offset ?"), {std::max(0, limit), std::max(0, offset)}};
    if (!queryPersons(query, org, filter,
                      QStringLiteral("id, personId, name, sex, org, type, certificate, company"), tail))
        return -1;
    auto person = std::make_unique<perinfo>();
    while (query.next()) {
        *person = perinfo();
        readPerson(query, *person, false, false);
        out.append(*person);
    }
    return 0;
}

// Fields left at their empty or zero value add no condition, so an empty filter selects the whole
// log. Unlike the person filter, the name here must match in full.
bool SqlVistorDatabase::queryVisits(QSqlQuery &query, const VistorDBInfo &filter, const QString &columns,
                                    const QString &tail)
{
    // The terms in their fixed order; every value is bound, so a quote in a
    // name is matched as a quote.
    QStringList terms;
    // Terms and values grow in step; the binding loop below relies on the two having the same
    // order.
    QVariantList values;
    if (filter.id >= 1) {
        terms << QStringLiteral("id=?");
        values << filter.id;
    }
    const QString name = VisitorText::read(filter.name);
    if (!name.isEmpty()) {
        terms << QStringLiteral("name=?");
        values << name;
    }
    if (filter.passReason > 0) {
        terms << QStringLiteral("passReason=?");
        values << filter.passReason;
    }
    // visitTime is text, so both bounds compare character by character and need the format the
    // stored times use. They are inclusive, but a longer text sorts after its own beginning: an
    // end of "10" leaves out "10:30".
    const QString begin = VisitorText::read(filter.begin);
    if (!begin.isEmpty()) {
        terms << QStringLiteral("visitTime>=?");
        values << begin;
    }
    const QString end = VisitorText::read(filter.end);
    if (!end.isEmpty()) {
        terms << QStringLiteral("visitTime<=?");
        values << end;
    }
    QString statement = QStringLiteral("select ") + columns + QStringLiteral(" from vistorInfoTable");
    if (!terms.isEmpty())
        statement += QStringLiteral(" where ") + terms.join(QStringLiteral(" and "));
    // The tail is joined as plain text, unbound, so it may consist only of the constants and
    // numbers built in this class.
    statement += tail;
    qCDebug(lcVisitor) << statement;
    query.setForwardOnly(true);
    query.prepare(statement);
    for (const QVariant &value : values)
        query.addBindValue(value);
    return StoreStatements::exec(query);
}

namespace {

// visitRow reads these columns by position; a change of order here has to be made there too.
const QString kVisitColumns = QStringLiteral("id, name, passReason, visitReason, visitTime");
// Latest first; the row id keeps rows of one second in a fixed order between pages.
const QString kVisitOrder = QStringLiteral(" order by visitTime desc, id desc");

} // namespace

// Works only on a query that selected kVisitColumns and stands on a row. Fields outside those
// columns keep their defaults.
VistorDBInfo SqlVistorDatabase::visitRow(const QSqlQuery &query)
{
    VistorDBInfo row;
    row.id = query.value(0).toInt();
    VisitorText::write(row.name, query.value(1).toString());
    row.passReason = query.value(2).toInt();
    VisitorText::write(row.visitReason, query.value(3).toString());
    VisitorText::write(row.visitTime, query.value(4).toString());
    return row;
}

// The pointer behind out must be null on entry; one that is already set is refused, so an array
// the caller still holds is not overwritten and lost. On success the caller owns the new array and
// gives it back through freeBuffer.
int SqlVistorDatabase::getVistorRecord(const VistorDBInfo &filter, VistorDBInfo **out, int &count)
{
    if (!out || *out) {
        qCDebug(lcVisitor) << "buffer is not null";
        return 0;
    }
    if (!isOpen()) {
        qCDebug(lcVisitor) << "database is not prepared ok";
        return 0;
    }
    QSqlQuery query(m_database);
    if (!queryVisits(query, filter, kVisitColumns, kVisitOrder))
        return count;
    // The SQLite driver does not tell the number of rows beforehand, so they are gathered here
    // first and the array is then made to measure.
    std::vector<VistorDBInfo> rows;
    while (query.next())
        rows.push_back(visitRow(query));
    // With no match no array is made: the caller's pointer stays null and the count is 0.
    if (rows.empty()) {
        count = 0;
        return 0;
    }
    VistorDBInfo *array = new VistorDBInfo[rows.size()];
    std::copy(rows.begin(), rows.end(), array);
    *out = array;
    count = int(rows.size());
    return count;
}

int SqlVistorDatabase::countVistorRecords(const VistorDBInfo &filter)
{
    QSqlQuery query(m_database);
    if (!queryVisits(query, filter, QStringLiteral("count(*)"), QString()) || !query.next())
        return 0;
    return query.value(0).toInt();
}

// Appends one page, latest visits first. With pages of 20 rows the third has offset 40. Negative
// numbers count as 0, and false means a failed query, while an empty page returns true.
bool SqlVistorDatabase::getVistorRecordPage(const VistorDBInfo &filter, int offset, int limit,
                                            QList<VistorDBInfo> &out)
{
    QSqlQuery query(m_database);
    const QString tail = kVisitOrder + QStringLiteral(" limit %1 offset %2").arg(std::max(0, limit)).arg(std::max(0, offset));
    if (!queryVisits(query, filter, kVisitColumns, tail))
        return false;
    while (query.next())
        out.append(visitRow(query));
    return true;
}

// Leaves the running query with the caller, placed before the first row, to be stepped with next()
// and read with visitRow. That way a long log can be read row by row without a list of it in
// memory.
bool SqlVistorDatabase::selectVisits(QSqlQuery &query, const VistorDBInfo &filter)
{
    return queryVisits(query, filter, kVisitColumns, kVisitOrder);
}

// The void pointer is cast back to VistorDBInfo, so only an array from getVistorRecord may be
// passed, with the count it reported. Null is accepted and does nothing.
bool SqlVistorDatabase::freeBuffer(void *records, int count)
{
    if (records)
        SqliteStore::deleteRecords(static_cast<VistorDBInfo *>(records), count);
    return true;
}
