/*
 * Turns the set fields of a record into SQL terms with bound values, one function per operation. A
 * number counts as set when above zero (role and user ids of channel rights from zero up), a text
 * when its first byte is not the terminator. Query and deletion of the same table differ in their
 * terms, so a change to one does not carry over to the other. Marks and search history share their
 * leading id, device and channel terms through one template.
 */
#include "db/NlogFilter.h"

#include "db/OperationLog.h"

#include <QDateTime>
#include <QVariantList>

#include <cmath>

namespace {

// Takes the array itself, not a pointer; a default record is zero-filled, so its untouched texts
// count as unset.
template <size_t N>
bool isSet(const char (&buffer)[N])
{
    return buffer[0] != '\0';
}

} // namespace

// Rounds to the nearest whole number, so 12.0 is bound as 12. The finite test comes first because
// llround() has no defined result for NaN or infinity; those give 0.
qint64 NlogFilter::deviceIdValue(double devid)
{
    return std::isfinite(devid) ? qint64(std::llround(devid)) : 0;
}

// Puts a backslash before each LIKE wildcard and before the backslash itself, then adds one open
// wildcard: "a_5%" becomes "a\_5\%%". An empty prefix gives "%", which matches every text.
QString NlogFilter::prefixPattern(const QString &prefix)
{
    QString pattern;
    pattern.reserve(prefix.size() + 1);
    for (const QChar c : prefix) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern + QLatin1Char('%');
}

// The name is compared whole, not as a prefix. With neither id nor name set, the result holds no
// terms.
SqlConditions NlogFilter::role(const RoleDBInfo &filter)
{
    SqlConditions terms;
    if (filter.id > 0)
        terms.add(QStringLiteral("id=?"), filter.id);
    if (isSet(filter.name))
        terms.add(QStringLiteral("name=?"), recordText(filter.name));
    return terms;
}

SqlConditions NlogFilter::user(const UserDBInfo &filter)
{
    SqlConditions terms;
    if (filter.id > 0)
        terms.add(QStringLiteral("id=?"), filter.id);
    if (isSet(filter.name))
        terms.add(QStringLiteral("name=?"), recordText(filter.name));
    return terms;
}

// Example: type 2, roleid 3 and userid -1 give the terms type=? and roleid=?, bound to 2 and 3.
SqlConditions NlogFilter::chanRight(const ChanRightDBInfo &filter)
{
    // roleid and userid are terms at 0 too: a cleared filter means "role 0,
    // user 0"; callers pass -1 to leave one out.
    SqlConditions terms;
    if (filter.id > 0)
        terms.add(QStringLiteral("id=?"), filter.id);
    if (filter.type > 0)
        terms.add(QStringLiteral("type=?"), filter.type);
    if (filter.roleid >= 0)
        terms.add(QStringLiteral("roleid=?"), filter.roleid);
    if (filter.userid >= 0)
        terms.add(QStringLiteral("userid=?"), filter.userid);
    return terms;
}

SqlConditions NlogFilter::systemLog(const SysLogDBInfo &filter)
{
    // Time texts share one fixed form, so text order is time order.
    SqlConditions terms;
    if (filter.id > 0)
        terms.add(QStringLiteral("id=?"), filter.id);
    if (filter.type > 0)
        terms.add(QStringLiteral("type=?"), filter.type);
    if (isSet(filter.alarmtime))
        terms.add(QStringLiteral("alarmtime=?"), recordText(filter.alarmtime));
    // Both time bounds are inclusive, and either may be given alone.
    if (isSet(filter.begin))
        terms.add(QStringLiteral("alarmtime>=?"), recordText(filter.begin));
    if (isSet(filter.end))
        terms.add(QStringLiteral("alarmtime<=?"), recordText(filter.end));
    if (filter.maxid > 0)
        terms.add(QStringLiteral("id<=?"), filter.maxid);
    return terms;
}

SqlConditions NlogFilter::videoDownloadQuery(const VideoDownDBInfo &filter)
{
    SqlConditions terms;
    if (filter.id > 0)
        terms.add(QStringLiteral("id=?"), filter.id);
    if (filter.devid > 0)
        terms.add(QStringLiteral("devid=?"), filter.devid);
    if (filter.chanid > 0)
        terms.addAfterEarlier(QStringLiteral("chanid=?"), filter.chanid);
    return terms;
}

// Here devid goes through addAfterEarlier(), while the query adds it with add(). Start and stop
// are matched as exact seconds, not as a range.
SqlConditions NlogFilter::videoDownloadDeletion(const VideoDownDBInfo &filter)
{
    SqlConditions terms;
    if (filter.id > 0)
        terms.add(QStringLiteral("id=?"), filter.id);
    if (filter.devid > 0)
        terms.addAfterEarlier(QStringLiteral("devid=?"), filter.devid);
    if (filter.chanid > 0)
        terms.addAfterEarlier(QStringLiteral("chanid=?"), filter.chanid);
    if (filter.start > 0)
        terms.addAfterEarlier(QStringLiteral("start=?"), filter.start);
    if (filter.stop > 0)
        terms.addAfterEarlier(QStringLiteral("stop=?"), filter.stop);
    return terms;
}

namespace {

// Works for any record with id, chanid and a floating-point devid. Callers run it before adding
// their own terms, so these come first in the clause.
template <class Record>
void addMarkDeviceTerms(SqlConditions &terms, const Record &filter)
{
    if (filter.id > 0)
        terms.add(QStringLiteral("id=?"), filter.id);
    if (filter.devid > 0)
        terms.add(QStringLiteral("devid=?"), NlogFilter::deviceIdValue(filter.devid));
    if (filter.chanid > 0)
        terms.addAfterEarlier(QStringLiteral("chanid=?"), filter.chanid);
}

} // namespace

SqlConditions NlogFilter::chanMarkQuery(const ChanMarkDBInfo &filter)
{
    SqlConditions terms;
    addMarkDeviceTerms(terms, filter);
    // A prefix match: a filter holding just a date finds the marks whose time begins with it.
    // SQLite's LIKE has no escape character by default, so the escape clause is what makes
    // prefixPattern()'s backslashes work.
    if (isSet(filter.time))
        terms.addAfterEarlier(QStringLiteral("time like ? escape '\\'"), prefixPattern(recordText(filter.time)));
    return terms;
}

SqlConditions NlogFilter::chanMarkDeletion(const ChanMarkDBInfo &filter)
{
    SqlConditions terms;
    addMarkDeviceTerms(terms, filter);
    if (isSet(filter.time)) {
        // One minute either side of the moment, so a click near a mark removes it.
        // A time that does not parse gives empty bounds, which match no stamped mark.
        const QDateTime moment = OperationLog::parseTime(recordText(filter.time));
        QString low, high;
        // A mark time of 10:00:30 gives 09:59:30 to 10:01:30, both ends included. addSecs() also
        // carries over midnight, so 00:00:20 starts at 23:59:20 of the day before.
        if (moment.isValid()) {
            low = moment.addSecs(-60).toString(OperationLog::timeFormat());
            high = moment.addSecs(60).toString(OperationLog::timeFormat());
        }
        // Both comparisons form one term, so the list must keep the order of the placeholders:
        // low, then high.
        terms.addAfterEarlier(QStringLiteral("time>=? and time<=?"), QVariantList{low, high});
    }
    return terms;
}

// The begin and end texts are compared for equality, so they find a search with the same period,
// not those that fall inside it.
SqlConditions NlogFilter::searchHistory(const RecordSearchDBInfo &filter)
{
    SqlConditions terms;
    addMarkDeviceTerms(terms, filter);
    if (isSet(filter.tmbegin))
        terms.addAfterEarlier(QStringLiteral("tmbegin=?"), recordText(filter.tmbegin));
    if (isSet(filter.tmend))
        terms.addAfterEarlier(QStringLiteral("tmend=?"), recordText(filter.tmend));
    if (filter.alarmtype > 0)
        terms.addAfterEarlier(QStringLiteral("alarmtype=?"), filter.alarmtype);
    if (filter.dealtype > 0)
        terms.addAfterEarlier(QStringLiteral("dealtype=?"), filter.dealtype);
    return terms;
}

// A path in the filter has no effect here; only the deletion matches on it.
SqlConditions NlogFilter::keepQuery(const VideoKeepDBInfo &filter)
{
    SqlConditions terms;
    if (filter.id > 0)
        terms.add(QStringLiteral("id=?"), filter.id);
    return terms;
}

SqlConditions NlogFilter::keepDeletion(const VideoKeepDBInfo &filter)
{
    SqlConditions terms;
    if (filter.id > 0)
        terms.add(QStringLiteral("id=?"), filter.id);
    if (isSet(filter.path))
        terms.add(QStringLiteral("path=?"), recordText(filter.path));
    return terms;
}

