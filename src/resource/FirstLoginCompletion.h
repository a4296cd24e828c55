#pragma once
// A device's first successful login (a 401 reply for a device whose counts are
// both 0) completes it: counts, serial number and its channels "<name>-n" in
// the group it already names (none when it is ungrouped), stored in one piece.
// One listener for the whole client, so a reply completes a device once.

#include <QObject>

class FirstLoginCompletion : public QObject
{
    Q_OBJECT
public:
    explicit FirstLoginCompletion(QObject *parent = nullptr);

    // True when the notice completed a device.
    static bool complete(void *notice);

signals:
    void deviceCompleted(int deviceId);

private:
    void onNotice(void *notice);
};
