/*
 * Guards one list of owned notices with a mutex, so that one thread can add while another takes.
 */
#include "core/AlarmNoticeList.h"

#include "core/DEVICENOTICE.h"

#include <QMutexLocker>

void AlarmNoticeList::append(DEVICENOTICE *notice)
{
    QMutexLocker locker(&m_lock);
    m_notices.append(notice);
}

void AlarmNoticeList::swap(QList<DEVICENOTICE *> &notices)
{
    QMutexLocker locker(&m_lock);
    m_notices.swap(notices);
}

int AlarmNoticeList::size() const
{
    QMutexLocker locker(&m_lock);
    return m_notices.size();
}

void AlarmNoticeList::clear()
{
    // The notices are deleted from a local list, outside the lock.
    QList<DEVICENOTICE *> dropped;
    swap(dropped);
    qDeleteAll(dropped);
}
