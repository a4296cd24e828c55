#pragma once
// A device's first successful login (a 401 reply for a device whose counts are
// both 0) completes it: counts, serial number and its channels "<name>-n" in
// the group it already names (none when it is ungrouped), stored in one piece.
// One listener for the whole client, so a reply completes a device once.
//
// The replies of one pump step are gathered and stored together after the
// step, as many as fit in a time budget (the rest after the next step): a
// thousand devices coming online at once would otherwise open the store and
// commit a thousand times on the GUI thread.

#include "db/SourceDatabase.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>

class FirstLoginCompletion : public QObject
{
    Q_OBJECT
public:
    static constexpr int kBudgetMs = 12;
    // The store stays open this long after the last completion.
    static constexpr int kKeepOpenMs = 2000;

    explicit FirstLoginCompletion(QObject *parent = nullptr);
    ~FirstLoginCompletion() override;

    int waitingCount() const { return m_waiting.size(); }

signals:
    void deviceCompleted(int deviceId);

private:
    // What a login reply tells about the device.
    struct Reply
    {
        int deviceId = 0;
        int inputs = 0;
        int alarms = 0;
        int deviceType = 0;
        QString serial;
    };

    void onNotice(void *notice);
    void completeWaiting();
    // Stores the writes in one piece, or (when that fails) each alone; returns those stored.
    QList<DeviceWrite> store(const QList<DeviceWrite> &writes);

    QList<Reply> m_waiting;
    QSet<int> m_waitingIds;
    // Devices' rows written per step; follows how long the last steps took.
    int m_rowsPerStep = 256;
    SourceDatabase m_source;
    QTimer m_closeTimer;
};
