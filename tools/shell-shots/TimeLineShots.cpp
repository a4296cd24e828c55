/*
 * Invents a day of recordings for three windows, feeds it to a time line widget and saves the
 * widget before and after cut mode is signalled. The spans start as plain values and then become
 * RecordAttribute objects, whose addresses go to the widget window by window. Marks, row selection
 * and play position follow once the records are in.
 */
#include "TimeLineShots.h"

#include "playback/YKTimeLineWidget.h"
#include "records/SharedRecords.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <vector>

bool renderTimeLine(const std::function<bool(QWidget *, const QString &)> &save)
{
    const QDate day(2026, 3, 10);
    YKTimeLineWidget line;
    line.resize(1200, 190);
    line.setDateText(day.toString(QStringLiteral("yyyy-MM-dd")));
    line.show();
    QCoreApplication::processEvents();

    const auto at = [day](int hour, int minute) { return QDateTime(day, QTime(hour, minute)); };
    // Window 1 records around the clock with short breaks, window 2 in the
    // office hours, window 3 on motion, window 4 not at all.
    struct Span
    {
        int window;
        QDateTime start;
        QDateTime end;
    };
    std::vector<Span> spans;
    // Starts at 0, 3, ... 21 o'clock and lasts 2 h 40 min, so 03:00 runs to 05:40. The span from
    // 21:00 ends at 00:30 instead, past the end of the day shown.
    for (int hour = 0; hour < 24; hour += 3)
        spans.push_back({1, at(hour, 0), hour == 21 ? QDateTime(day.addDays(1), QTime(0, 30)) : at(hour + 2, 40)});
    spans.push_back({2, at(8, 0), at(12, 0)});
    spans.push_back({2, at(13, 30), at(18, 15)});
    // A step of 97 minutes gives 15 starts from 00:00 to 22:38, each 20 minutes long: minute 97
    // becomes 01:37 to 01:57.
    for (int minute = 0; minute < 24 * 60; minute += 97)
        spans.push_back({3, at(minute / 60, minute % 60), at(minute / 60, minute % 60).addSecs(20 * 60)});

    // The lists below hold pointers into this vector, so it is filled completely before the first
    // address is taken and must not grow after that.
    std::vector<RecordAttribute> records;
    records.reserve(spans.size());
    for (const Span &span : spans)
        records.push_back(RecordAttribute::forRange(span.start.toSecsSinceEpoch(), span.end.toSecsSinceEpoch()));
    for (int window = 1; window <= 3; ++window) {
        QList<RecordAttribute *> list;
        for (size_t i = 0; i < spans.size(); ++i)
            if (spans[i].window == window)
                list.append(&records[i]);
        line.refreshTimeLineRecord(window, list);
    }
    emit line.signalRefreshMarkInfo(1, {at(4, 30), at(16, 10)});
    emit line.signalRefreshMarkInfo(2, {at(9, 45)});
    line.selectRow(2);
    line.setPlayPosition(2, at(10, 20));

    bool saved = save(&line, QStringLiteral("timeline"));
    emit line.signalEnableCutTimeLine(true);
    // save() stands left of && so that this picture is written even when the first one failed.
    saved = save(&line, QStringLiteral("timeline-cut")) && saved;
    line.hide();
    return saved;
}
