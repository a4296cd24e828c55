/*
 * Keeps the set of windows that hold the lock and emits unlocked when the last one leaves. A
 * release and the destruction of a window both end in drop, which ignores a holder already gone.
 */
#include "shell/ScreenLock.h"

#include <QWidget>

ScreenLock *ScreenLock::instance()
{
    static ScreenLock lock;
    return &lock;
}

void ScreenLock::hold(QWidget *lockWindow)
{
    if (!lockWindow || m_holders.contains(lockWindow))
        return;
    m_holders.insert(lockWindow);
    // A lock window deleted without being hidden first must not keep the client locked.
    connect(lockWindow, &QObject::destroyed, this, &ScreenLock::drop);
}

void ScreenLock::release(QWidget *lockWindow)
{
    if (!lockWindow || !m_holders.contains(lockWindow))
        return;
    // Without this, holding again later would add a second connection.
    disconnect(lockWindow, &QObject::destroyed, this, &ScreenLock::drop);
    drop(lockWindow);
}

void ScreenLock::drop(QObject *holder)
{
    if (!m_holders.remove(holder))
        return;
    if (m_holders.isEmpty())
        emit unlocked();
}
