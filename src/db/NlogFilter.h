#pragma once
// The where clause of a logs-store query, built from the set fields of a row
// record. Terms are tested in a fixed order per operation; the first term added
// opens the clause with "where", later ones join with "and". Every value is a
// bound parameter, so names and paths are matched literally, quotes included.

#include "db/NlogRecords.h"

#include <QMetaType>
#include <QString>
#include <QVariantList>

class QSqlQuery;

class NlogFilter
{
public:
    // A term that may open the clause.
    void add(const QString &condition, const QVariant &value);
    // A term that only narrows an earlier one; left out when it would come first.
    void addAfterEarlier(const QString &condition, const QVariant &value);
    void addAfterEarlier(const QString &condition, const QVariantList &values);

    bool isEmpty() const { return m_clause.isEmpty(); }
    // "" or " where <term> and <term>...", with one "?" per bound value.
    QString clause() const { return m_clause; }
    QVariantList values() const { return m_values; }
    void bindTo(QSqlQuery &query) const;

    // The terms of each operation.
    static NlogFilter role(const RoleDBInfo &filter);
    static NlogFilter user(const UserDBInfo &filter);
    static NlogFilter chanRight(const ChanRightDBInfo &filter);
    static NlogFilter systemLog(const SysLogDBInfo &filter);
    static NlogFilter videoDownloadQuery(const VideoDownDBInfo &filter);
    static NlogFilter videoDownloadDeletion(const VideoDownDBInfo &filter);
    static NlogFilter chanMarkQuery(const ChanMarkDBInfo &filter);
    static NlogFilter chanMarkDeletion(const ChanMarkDBInfo &filter);
    static NlogFilter searchHistory(const RecordSearchDBInfo &filter);
    static NlogFilter keepQuery(const VideoKeepDBInfo &filter);
    static NlogFilter keepDeletion(const VideoKeepDBInfo &filter);

    // Device ids held as doubles are whole numbers, bound as integers.
    static qint64 deviceIdValue(double devid);
    // A LIKE pattern matching every text that starts with the given one.
    static QString prefixPattern(const QString &prefix);

private:
    QString m_clause;
    QVariantList m_values;
};

Q_DECLARE_METATYPE(NlogFilter)
