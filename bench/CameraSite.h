#pragma once
// The alarms of a site on which a camera search is timed: three in ten are the
// camera's own (video lost, video block, motion), one in 300 is an event of
// its device's own (disk full, disk fault, offline), and the rest come from the
// channels of the other devices, each eleventh of them an offline.

#include <QByteArray>
#include <QDateTime>

namespace bench {

struct CameraSite
{
    int device;   // the camera's device
    int channel;  // the camera's channel as stored, from 0
    int devices;  // the devices of the site
    int channels; // the channels of each device

    struct Alarm
    {
        int type;
        int device;
        int channel;
    };

    // Alarm i (from 1).
    Alarm alarm(int i) const
    {
        const bool ofCamera = i % 10 < 3;
        const bool ofDevice = i % 300 == 3;
        const int type = ofCamera ? 1 + i % 3 : ofDevice ? 4 + (i / 300) % 3 : (i % 11 == 0) ? 6 : 1 + i % 4;
        if (ofCamera || ofDevice)
            return {type, device, ofCamera ? channel : 0};
        return {type, 1 + i % devices, type == 6 ? 0 : (i / devices) % channels};
    }

    // The stored time of alarm i of `rows`, spread evenly over 2025.
    static QByteArray time(int i, int rows)
    {
        const qint64 start = QDateTime(QDate(2025, 1, 1), QTime(0, 0)).toSecsSinceEpoch();
        const qint64 step = 365LL * 86400 / rows;
        return QDateTime::fromSecsSinceEpoch(start + qint64(i) * step).toString("yyyy-MM-dd hh:mm:ss").toLatin1();
    }
};

} // namespace bench
