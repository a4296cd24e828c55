#pragma once
// Alarm and intelligent notices waiting for the alarm delivery centre. Filled
// complete on the library's thread; the delivery centre takes the whole list at
// once. The notices carry no reference: whoever holds them deletes them.

#include <QList>
#include <QMutex>

class DEVICENOTICE;

class AlarmNoticeList
{
public:
    AlarmNoticeList() = default;
    AlarmNoticeList(const AlarmNoticeList &) = delete;
    AlarmNoticeList &operator=(const AlarmNoticeList &) = delete;
    ~AlarmNoticeList() { clear(); }

    void append(DEVICENOTICE *notice);
    // Exchanges the waiting notices with the caller's list.
    void swap(QList<DEVICENOTICE *> &notices);
    int size() const;
    // Deletes every waiting notice.
    void clear();

private:
    mutable QMutex m_lock;
    QList<DEVICENOTICE *> m_notices;
};
