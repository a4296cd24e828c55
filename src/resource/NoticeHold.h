#pragma once
// Holds a notice's reference for the span of its handling.

#include "core/DEVICENOTICE.h"

class NoticeHold
{
public:
    explicit NoticeHold(DEVICENOTICE *notice) : m_notice(notice) { m_notice->AddRef(); }
    ~NoticeHold() { m_notice->Release(); }
    NoticeHold(const NoticeHold &) = delete;
    NoticeHold &operator=(const NoticeHold &) = delete;

private:
    DEVICENOTICE *m_notice;
};
