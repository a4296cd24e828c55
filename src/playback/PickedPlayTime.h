#pragma once
// The time the playback page plays from: the last time picked on the time
// line, and the start of a window's playback on the day shown.

#include "records/SharedRecords.h"

#include <QDate>
#include <QDateTime>

class PickedPlayTime
{
public:
    // A time picked on the time line: a double click on a recording or a
    // counted end-handle release.
    void pick(const QDateTime &time);
    // Once a time was picked, a stop leaves the play line where it was.
    bool isPicked() const { return m_picked; }

    // The start of a playback on `day` at the time of day of `from`; at
    // 00:00:00 without one. It becomes the time played from.
    QDateTime startOn(const QDate &day, const QDateTime &from);
    QDateTime playFrom() const { return m_playFrom; }

    // What a start asks the device for: from `from` to the end of its day.
    static RecordAttribute startBlock(const QDateTime &from);
    // Whether a play position shows on the time line while the time line's own
    // pick is `picked`: not while the pick lies on another day.
    static bool showsPosition(const QDateTime &position, const QDateTime &picked);

private:
    QDateTime m_playFrom;
    bool m_picked = false;
};
