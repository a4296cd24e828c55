#pragma once
// Whether the client is locked. The lock screen holds the lock while it is
// shown; windows that would otherwise open by themselves over it (the alarm
// push window) ask here and wait for the unlock.

#include <QObject>
#include <QSet>

class QWidget;

class ScreenLock : public QObject
{
    Q_OBJECT
public:
    static ScreenLock *instance();

    bool isLocked() const { return !m_holders.isEmpty(); }
    // The lock lasts until every holder has released it or is gone.
    void hold(QWidget *lockWindow);
    void release(QWidget *lockWindow);

signals:
    void unlocked();

private:
    ScreenLock() = default;
    void drop(QObject *holder);

    QSet<QObject *> m_holders;
};
