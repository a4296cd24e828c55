#pragma once
// What each channel of a device has recorded: continuous chunks from the
// site's days ago up to now, the daily events, an alarm segment around every
// alarm raised on the channel, or the site's fixed segments.

#include <QVector>

struct SimDeviceConfig;
struct SimAlarmMark;

struct SimSegment
{
    qint64 start = 0;      // s since 1970, inclusive
    qint64 end = 0;        // exclusive
    int type = 0;          // 0 regular, 1 external alarm, 2 motion, 3 alarm, 5 card
    QByteArray card;
};

class SimRecordingModel
{
public:
    SimRecordingModel(const SimDeviceConfig &device, int deviceIndex, const QVector<SimAlarmMark> &marks, qint64 nowSeconds)
        : m_device(device), m_deviceIndex(deviceIndex), m_marks(marks), m_now(nowSeconds) {}

    // Segments of a channel (1-based) overlapping [from, to], by start.
    QVector<SimSegment> segments(int channel, qint64 from, qint64 to) const;
    // Segments of a search class (0 all, 1 external alarm, 2 motion, 3 any alarm, 5 card), clipped to
    // the range and split at local midnight.
    QVector<SimSegment> search(int channel, int searchClass, const QByteArray &card, qint64 from, qint64 to) const;
    // First recorded second at or after `second` and before `limit`, -1 when none.
    qint64 firstRecorded(int channel, qint64 second, qint64 limit) const;
    // Recorded seconds in [from, to).
    QVector<qint64> recordedSeconds(int channel, qint64 from, qint64 to) const;

private:
    const SimDeviceConfig &m_device;
    int m_deviceIndex;
    const QVector<SimAlarmMark> &m_marks;
    qint64 m_now;
};
