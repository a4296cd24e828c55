#pragma once
// Announces a batch of deleted devices before each of them is announced alone
// (`CCommon::signalDeleteDevice`), so a listener that keeps rows per device in
// a file of its own can drop the whole batch in one transaction, and then skip
// the per-device announcements of that batch.

#include <QList>
#include <QObject>

class DeviceRemovals : public QObject
{
    Q_OBJECT
public:
    static DeviceRemovals *instance();

signals:
    void devicesRemoved(const QList<int> &deviceIds);

private:
    DeviceRemovals() = default;
};
