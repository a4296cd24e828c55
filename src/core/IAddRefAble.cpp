#include "core/IAddRefAble.h"

IAddRefAble::IAddRefAble() = default;

IAddRefAble::~IAddRefAble() = default;

int32_t IAddRefAble::AddRef()
{
    QMutexLocker locker(&m_lock);
    return ++m_count;
}

int32_t IAddRefAble::references() const
{
    QMutexLocker locker(&m_lock);
    return m_count;
}

int32_t IAddRefAble::Release()
{
    m_lock.lock();
    const int32_t count = --m_count;
    if (count < 0)
        m_count = 0;
    m_lock.unlock();
    // Deleted outside the lock: the lock is a member of what is being deleted.
    if (count == 0)
        delete this;
    return count;
}
