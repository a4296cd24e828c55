/*
 * Pages through a filter's alarms, passing m_anchor to each read and latching m_atEnd on a short,
 * empty or failed page.
 */
#include "db/AlarmEventStream.h"

AlarmEventStream::AlarmEventStream(const EventDBInfo &filter, int pageSize)
    : m_filter(filter), m_pageSize(pageSize > 0 ? pageSize : 500)
{
}

bool AlarmEventStream::nextPage(std::vector<EventDBInfo> &rows)
{
    rows.clear();
    if (m_atEnd)
        return false;
    const int read = SqlEventDatabase::instance()->getAlarmEventPage(m_filter, m_anchor, m_pageSize, rows);
    if (read <= 0) {
        m_failed = read < 0;
        m_atEnd = true;
        rows.clear();
        return false;
    }
    m_rowsRead += read;
    // A row total that is an exact multiple of the page size takes one further, empty read to end.
    if (read < m_pageSize)
        m_atEnd = true;
    return true;
}
