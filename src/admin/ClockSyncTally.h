#pragma once
// Counts the answers to one "Synchro Time" round: every asked device either
// confirms, refuses, or stays silent until the time-out. finished() reports the
// device ids of each kind once, when the last answer came or time ran out.

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

class ClockSyncTally : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 5000;

    explicit ClockSyncTally(QObject *parent = nullptr);

    // Starts counting the answers of the given devices (ids as the library knows them).
    void start(const QStringList &askedIds, int timeoutMs = kDefaultTimeoutMs);
    bool isRunning() const { return m_timeout.isActive(); }

signals:
    void finished(const QStringList &confirmed, const QStringList &refused, const QStringList &silent);

private:
    void onDeviceNotice(void *notice);
    void finish();

    QSet<QString> m_waiting;
    QStringList m_confirmed;
    QStringList m_refused;
    QStringList m_askedOrder;
    QTimer m_timeout;
};
