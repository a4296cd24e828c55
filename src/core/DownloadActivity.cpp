#include "core/DownloadActivity.h"

DownloadActivity &DownloadActivity::instance()
{
    static DownloadActivity activity;
    return activity;
}

void DownloadActivity::setCounter(const void *owner, std::function<int()> counter)
{
    m_owner = owner;
    m_counter = std::move(counter);
}

void DownloadActivity::clearCounter(const void *owner)
{
    if (owner != m_owner)
        return;
    m_owner = nullptr;
    m_counter = nullptr;
}

int DownloadActivity::unfinished() const
{
    return m_counter ? m_counter() : 0;
}
