#pragma once
// Reads every alarm that a filter matches, newest alarm time first, one page at
// a time, so that an export never holds the whole table in memory and no
// statement stays open between pages.

#include "db/SqlEventDatabase.h"

class AlarmEventStream
{
public:
    explicit AlarmEventStream(const EventDBInfo &filter, int pageSize = 500);

    // The next page into rows; false (rows empty) once every row was read or
    // the store failed.
    bool nextPage(std::vector<EventDBInfo> &rows);

    bool atEnd() const { return m_atEnd; }
    bool failed() const { return m_failed; }
    int rowsRead() const { return m_rowsRead; }

private:
    EventDBInfo m_filter;
    AlarmEventAnchor m_anchor;
    int m_pageSize;
    int m_rowsRead = 0;
    bool m_atEnd = false;
    bool m_failed = false;
};
