#pragma once
// The begin and end rows of a search panel: a label, a time edit and a
// calendar button each. A button opens the panel's calendar at the pointer on
// its edit's time; the time picked there goes back into that edit.

#include "playback/SearchPanelChecks.h"
#include "widgets/SingleTabStopDateTimeEdit.h"

#include <QDateTime>
#include <QObject>

class HCalendarWidget;
class PushButton;
class QGridLayout;
class QLabel;

class SearchSpanRows : public QObject
{
    Q_OBJECT
public:
    // The rows go into grid at firstRow and firstRow + 1, columns 0 to 2.
    SearchSpanRows(HCalendarWidget *calendar, QGridLayout *grid, int firstRow, QObject *parent);

    QLabel *beginLabel() const { return m_beginLabel; }
    QLabel *endLabel() const { return m_endLabel; }
    QDateTimeEdit *beginEdit() const { return m_begin; }
    QDateTimeEdit *endEdit() const { return m_end; }
    PushButton *beginCalendarButton() const { return m_beginCalendar; }
    PushButton *endCalendarButton() const { return m_endCalendar; }

    void setLabelTexts(const QString &beginText, const QString &endText);
    // Today from midnight to 23:59:59.
    void setTodaysSpan();
    SearchPanelChecks::Times times() const;

    // Opens the calendar for the begin (or the end) edit.
    void popCalendar(bool forBegin);
    // The calendar's pick goes into the edit it was opened for; the calendar closes.
    void takePick(const QDateTime &date);

private:
    HCalendarWidget *m_calendar;
    QLabel *m_beginLabel;
    QLabel *m_endLabel;
    SingleTabStopDateTimeEdit *m_begin;
    SingleTabStopDateTimeEdit *m_end;
    PushButton *m_beginCalendar;
    PushButton *m_endCalendar;
    bool m_forBegin = true;
};
