#pragma once
// The filtered select over table_alarm that the event lists, the export and
// their counts share. Unset numbers are 0, except dealresult, chan and favorate,
// where 0 is a real value and -1 means "any".

#include "db/SqlConditions.h"
#include "records/SharedRecords.h"

#include <vector>

class AlarmEventFilter
{
public:
    // The three readers differ slightly in which terms they take.
    enum Query {
        Count,  // counting: no paging anchor
        Page,   // the event list's pages: anchored on maxid
        Export, // every matching row
    };

    // How SQLite reaches the rows: through whichever index it picks, or, for a
    // filter most rows pass, along the table in id order or along the alarm
    // time index (the next page lies a few rows away, while an index on the
    // filter's terms would hand over every match to be sorted).
    enum class Access { Indexed, IdOrder, TimeOrder };

    // "select * from table_alarm" narrowed by the filter's set fields; for a
    // channel of a device (any type) also that device's own events (disk full,
    // disk error, offline), which carry no channel. No ORDER BY.
    static SqlStatement select(const EventDBInfo &filter, Query query, Access access = Access::Indexed);

    // The indexes of a camera's groups and of a device's own events by type and group.
    static constexpr const char *kCameraIndex = "idx_table_alarm_dev_chan_group";
    static constexpr const char *kDeviceIndex = "idx_table_alarm_dev_type_group";

    // The same rows as disjoint selects (see SqlParts): the channel's, read as
    // `access` says, then one per type of the device's own events that the
    // channel's do not hold. SQLite finds both indexes for counts and id
    // pages; pages in time order name them (`alongOwnIndexes`, only where both
    // exist), as SQLite would rather walk a whole type, or every unmarked row,
    // along an index in time order. Each part reads `columns` of table_alarm.
    static std::vector<SqlStatement> parts(const EventDBInfo &filter, Query query,
                                           Access access = Access::Indexed, bool alongOwnIndexes = false,
                                           const QString &columns = QStringLiteral("*"));

    // The condition on the last row read (its alarm time twice, then its id) of
    // pages read newest time first, opening with a bound SQLite seeks on.
    static QString afterInTime();

    // True when the select adds the device's own events to a channel's.
    static bool addsDeviceEvents(const EventDBInfo &filter);
};
