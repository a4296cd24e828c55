#pragma once
// Cut mode of the playback page: whether the operator is cutting a span of
// the selected window's records into a download task, and the rules of the
// Cut button and of the span. The time line draws and moves the handles.

#include <QDate>
#include <QDateTime>
#include <QList>

struct RecordAttribute;

class PlaybackCutMode
{
public:
    enum class Press { Refused, Started, Ended };

    struct Span
    {
        QDateTime start;
        QDateTime end;
        bool isValid() const { return start.isValid() && end.isValid() && end > start; }
    };

    // A Cut press: refused without a selected window, its handle or records;
    // otherwise it switches cut mode.
    Press press(int window, int hwnd, int recordCount);
    // Cut mode belongs to the search and the area it was started in.
    void end() { m_on = false; }
    bool isOn() const { return m_on; }

    // The span a cut gives: the handles' times of day on the day the time line
    // shows (the date they carry does not count). Only a span that reads and
    // runs forward is valid.
    static Span spanOnDay(const QDate &day, const QDateTime &from, const QDateTime &to);
    // What a download of the span can hold, by the window's records of the
    // day: a span that runs past the end of the last recording it meets ends
    // there. The device has nothing past it yet (a recorder records up to
    // now), and a download of it would finish short of the span its name and
    // row give. Invalid when the window has records of the day but none meets
    // the span; unchanged when it has none to tell by.
    static Span recordedPart(const Span &span, const QList<RecordAttribute *> &records);
    // The handles' times the time line reported last.
    void keepReported(const QDateTime &from, const QDateTime &to) { m_reported = {from, to}; }
    Span reported() const { return m_reported; }

private:
    bool m_on = false;
    Span m_reported;
};
