/*
 * Works out on request what a channel has recorded, from the site's plan, the alarm marks and the
 * added recordings; it stores no results. segments() gathers and sorts the raw list, cut off at
 * the model's fixed "now", and the other queries filter, clip or walk that list. Segments include
 * their start and exclude their end, and they may overlap. The model keeps references to the
 * device, marks and added recordings, so these must outlive it.
 */
#include "SimRecordingModel.h"

#include "SimAlarmService.h"
#include "SimSite.h"

#include <QDateTime>

#include <algorithm>

namespace {

qint64 localMidnight(qint64 second)
{
    QDateTime time = QDateTime::fromSecsSinceEpoch(second);
    time.setTime(QTime(0, 0));
    return time.toSecsSinceEpoch();
}

qint64 nextLocalMidnight(qint64 second)
{
    // Adds a calendar day rather than 86400 seconds, because a local day has 23 or 25 hours when
    // the clocks change.
    return QDateTime::fromSecsSinceEpoch(localMidnight(second)).addDays(1).toSecsSinceEpoch();
}

bool overlaps(const SimSegment &segment, qint64 from, qint64 to)
{
    // The range includes `to`, but a segment excludes its end: 100 to 200 overlaps a range ending
    // at 100, not one starting at 200.
    return segment.start <= to && segment.end > from;
}

bool matchesClass(int type, int searchClass)
{
    switch (searchClass) {
    case 0:
        return true;
    case 1:
        return type == 1;
    case 2:
        return type == 2;
    case 3:
        // Class 3 gathers every alarm type, so it also finds external alarms and motion.
        return type == 1 || type == 2 || type == 3;
    case 5:
        return type == 5;
    default:
        return type == searchClass;
    }
}

} // namespace

QVector<SimSegment> SimRecordingModel::segments(int channel, qint64 from, qint64 to) const
{
    QVector<SimSegment> list;
    if (channel < 1 || channel > m_device.channels)
        return list;
    to = qMin(to, m_now);
    if (to < from)
        return list;
    for (const SimAddedRecording &added : m_added) {
        if (added.device != m_deviceIndex || added.channel != channel)
            continue;
        SimSegment segment = added.segment;
        // A recording whose end lies ahead appears to grow with the clock, and one that has not
        // begun fails the next test.
        segment.end = qMin(segment.end, m_now);
        if (segment.end > segment.start && overlaps(segment, from, to))
            list.append(segment);
    }
    const auto byStart = [](const SimSegment &a, const SimSegment &b) { return a.start < b.start; };
    const SimRecordingPlan &plan = m_device.recording;
    // A fixed list replaces chunks, events and alarm segments alike, even when it is empty. Only
    // the added recordings remain beside it.
    if (plan.fixed.contains(channel)) {
        for (const SimFixedSegment &fixed : plan.fixed.value(channel)) {
            SimSegment segment{fixed.start, qMin(fixed.end, m_now), fixed.type, fixed.card.toUtf8()};
            if (segment.end > segment.start && overlaps(segment, from, to))
                list.append(segment);
        }
        std::stable_sort(list.begin(), list.end(), byStart);
        return list;
    }
    // Today counts as one of the days: with 3 days the plan starts 2 * 86400 seconds before
    // today's midnight.
    const qint64 first = localMidnight(m_now) - qint64(qMax(1, plan.days) - 1) * 86400;
    if (plan.continuous) {
        const qint64 chunk = qint64(plan.chunkMinutes) * 60;
        // Steps back to the chunk that contains `from`, on a grid beginning at `first`. With
        // `first` at 0 and chunks of 3600 s, a range from 9000 starts at 9000 - 1800 = 7200. The
        // chunk length must not be 0, as it is the divisor.
        qint64 start = qMax(first, from - (from - first) % chunk);
        if (start < first)
            start = first;
        for (; start <= to && start < m_now; start += chunk) {
            SimSegment segment{start, qMin(start + chunk, m_now), 0, {}};
            if (overlaps(segment, from, to))
                list.append(segment);
        }
    }
    // An event of an earlier day may run past midnight into the range.
    qint64 longest = 0;
    for (const SimRecordingEvent &event : plan.events)
        longest = qMax<qint64>(longest, event.seconds);
    // With a longest event of 1200 s, a range from 00:05 reaches back to 23:45, so the day before
    // is visited too and its event from 23:50 to 00:10 is found.
    for (qint64 day = qMax(first, localMidnight(from - longest)); day <= to; day = nextLocalMidnight(day)) {
        for (const SimRecordingEvent &event : plan.events) {
            // An empty channel list applies the event to all channels.
            if (!event.channels.isEmpty() && !event.channels.contains(channel))
                continue;
            SimSegment segment{day + event.secondOfDay, qMin(day + event.secondOfDay + event.seconds, m_now),
                               event.segmentType, event.card.toUtf8()};
            if (segment.end > segment.start && overlaps(segment, from, to))
                list.append(segment);
        }
    }
    for (const SimAlarmMark &mark : m_marks) {
        if (mark.device != m_deviceIndex || mark.channel != channel)
            continue;
        // An alarm at second 1000 gives a segment from 990 to 1050, shorter while those seconds
        // have not yet passed.
        SimSegment segment{mark.seconds - 10, qMin(mark.seconds + 50, m_now), 3, {}};
        if (segment.end > segment.start && overlaps(segment, from, to))
            list.append(segment);
    }
    std::stable_sort(list.begin(), list.end(), byStart);
    return list;
}

QVector<SimSegment> SimRecordingModel::search(int channel, int searchClass, const QByteArray &card, qint64 from,
                                              qint64 to, bool whole) const
{
    QVector<SimSegment> result;
    // The local day of the segment before: a local-time conversion per
    // segment would take seconds for a channel of hundreds of thousands.
    qint64 dayStart = 1;
    qint64 dayEnd = 0;
    const auto dayEndOf = [&](qint64 second) {
        if (second < dayStart || second >= dayEnd) {
            dayStart = localMidnight(second);
            dayEnd = nextLocalMidnight(second);
        }
        return dayEnd;
    };
    for (SimSegment segment : segments(channel, from, to)) {
        if (!matchesClass(segment.type, searchClass))
            continue;
        // The card narrows only a card search, and an empty card accepts every card.
        if (searchClass == 5 && !card.isEmpty() && segment.card != card)
            continue;
        if (whole) {
            result.append(segment);
            continue;
        }
        segment.start = qMax(segment.start, from);
        segment.end = qMin(segment.end, to);
        // Cuts at each midnight passed: 23:00 to 01:30 becomes 23:00 to 00:00 and 00:00 to 01:30.
        // A segment that only touches `to` is empty after clipping and adds nothing.
        while (segment.start < segment.end) {
            SimSegment piece = segment;
            piece.end = qMin(segment.end, dayEndOf(segment.start));
            result.append(piece);
            segment.start = piece.end;
        }
    }
    // Splitting can break the order: a long segment's piece from midnight is appended before an
    // overlapping segment that began at 23:30.
    std::stable_sort(result.begin(), result.end(),
                     [](const SimSegment &a, const SimSegment &b) { return a.start < b.start; });
    return result;
}

qint64 SimRecordingModel::firstRecorded(int channel, qint64 second, qint64 limit) const
{
    qint64 best = -1;
    for (const SimSegment &segment : segments(channel, second, limit)) {
        const qint64 candidate = qMax(segment.start, second);
        // segments() includes its upper bound, so one starting exactly at `limit` has to be
        // refused here.
        if (candidate < segment.end && candidate < limit && (best < 0 || candidate < best))
            best = candidate;
    }
    return best;
}

QVector<qint64> SimRecordingModel::recordedSeconds(int channel, qint64 from, qint64 to) const
{
    QVector<qint64> seconds;
    // Keeps overlapping segments from listing a second twice: 10 to 20 and 15 to 25 give 10 to 24
    // once each.
    qint64 next = from;   // first second not yet listed
    for (const SimSegment &segment : segments(channel, from, to - 1)) {
        for (qint64 second = qMax(next, segment.start); second < qMin(segment.end, to); ++second)
            seconds.append(second);
        next = qMax(next, qMin(segment.end, to));
    }
    return seconds;
}
