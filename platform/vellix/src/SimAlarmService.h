#pragma once
// Alarm notices the devices raise on their own: 801 (including 233, device
// offline) and intelligent 804 notices with their items, faces, plates and
// raw picture.

#include "SimService.h"

#include <QRect>
#include <QString>

struct SimSmartSpec
{
    int itemCount = 1;
    QString person;
    int personSeed = -1;          // -1 = from person, else a generated one
    QString plateNumber = QStringLiteral("SIM-0001");
    QString plateColor = QStringLiteral("blue");
    QString vehicleType = QStringLiteral("car");
    QString lane = QStringLiteral("1");
    bool raw = false;
    int value = 0;
    bool snapshot = true;
};

struct SimAlarmMark
{
    int device = -1;
    int channel = 0;              // 1-based
    qint64 seconds = 0;           // device time of the alarm
};

class SimAlarmService : public SimService
{
public:
    using SimService::SimService;

    QVector<int> codes() const override { return {}; }
    void handle(const LogicMessage &) override {}
    void reset() override;

    // Returns the notices sent (one per session of the device).
    int injectAlarm(int device, int channel, int type, int raised);
    int injectSmart(int device, int channel, int type, const SimSmartSpec &spec);
    // 801/233 for one session.
    void sendOffline(const QByteArray &id, int device);

    // Alarms raised on channels, for the recording model's alarm segments.
    const QVector<SimAlarmMark> &marks() const { return m_marks; }

private:
    QString writeSnapshot(const QByteArray &id, int channel, const QByteArray &jpeg);

    QVector<SimAlarmMark> m_marks;
    int m_snapshotSequence = 0;
};
