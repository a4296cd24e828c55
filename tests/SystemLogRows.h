#pragma once
// The rows of the system log that the logs store holds, read as the client
// reads them and copied, the store's buffer freed.

#include "db/SqlNlogDatabase.h"

#include <QList>

// The rows the filter selects (every row with an empty one), oldest first.
inline QList<SysLogDBInfo> systemLogRows(const SysLogDBInfo &filter = SysLogDBInfo())
{
    SysLogDBInfo selected = filter;
    SysLogDBInfo *rows = nullptr;
    int count = 0;
    SqlNlogDatabase::instance()->getSystemLog(selected, &rows, count);
    QList<SysLogDBInfo> result;
    for (int index = 0; index < count; ++index)
        result.append(rows[index]);
    if (rows)
        SqlNlogDatabase::instance()->freeBuffer(rows, count);
    return result;
}
