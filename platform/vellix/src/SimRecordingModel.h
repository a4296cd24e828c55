#pragma once
// What each channel of a device has recorded: continuous chunks from the
// site's days ago up to now, the daily events, an alarm segment around every
// alarm raised on the channel, or the site's fixed segments; and on top of
// either the recordings added through the control API.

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

// A recording added to a device's channel while the library runs.
struct SimAddedRecording
{
    int device = -1;
    int channel = 0;       // 1-based
    SimSegment segment;
};

class SimRecordingModel
{
public:
    SimRecordingModel(const SimDeviceConfig &device, int deviceIndex, const QVector<SimAlarmMark> &marks,
                      const QVector<SimAddedRecording> &added, qint64 nowSeconds)
        : m_device(device), m_deviceIndex(deviceIndex), m_marks(marks), m_added(added), m_now(nowSeconds) {}

    // Segments of a channel (1-based) overlapping [from, to], by start.
    QVector<SimSegment> segments(int channel, qint64 from, qint64 to) const;
    // Segments of a search class (0 all, 1 external alarm, 2 motion, 3 any alarm, 5 card) overlapping
    // [from, to]: clipped to the range and split at local midnight, or whole as recorded.
    QVector<SimSegment> search(int channel, int searchClass, const QByteArray &card, qint64 from, qint64 to,
                               bool whole = false) const;
    // First recorded second at or after `second` and before `limit`, -1 when none.
    qint64 firstRecorded(int channel, qint64 second, qint64 limit) const;
    // Recorded seconds in [from, to).
    QVector<qint64> recordedSeconds(int channel, qint64 from, qint64 to) const;

private:
    const SimDeviceConfig &m_device;
    int m_deviceIndex;
    const QVector<SimAlarmMark> &m_marks;
    const QVector<SimAddedRecording> &m_added;
    qint64 m_now;
};
