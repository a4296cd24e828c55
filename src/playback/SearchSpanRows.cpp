/*
 * Builds the two time rows of a search panel in a caller's grid and links both to one shared
 * calendar. popCalendar notes which row asked in m_forBegin, and takePick reads that to choose the
 * edit to fill, so a pick belongs to the row opened last. A keyboard request from an edit becomes
 * a click on its button, which gives mouse and keyboard the same path.
 */
#include "playback/SearchSpanRows.h"

#include "shell/HCalendarWidget.h"
#include "widgets/PushButton.h"
#include "widgets/SingleTabStopDateTimeEdit.h"

#include <QCursor>
#include <QGridLayout>
#include <QLabel>

namespace {

// Shared by the edits' display and the parsing in popCalendar; the two must stay equal or the
// shown text no longer parses.
const QString kEditFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

SingleTabStopDateTimeEdit *makeTimeEdit()
{
    auto *edit = new SingleTabStopDateTimeEdit;
    edit->setDisplayFormat(kEditFormat);
    return edit;
}

PushButton *makeCalendarButton()
{
    auto *button = new PushButton;
    button->setImageName(QStringLiteral(":/iconButton/rili-icon"));
    button->setCursor(Qt::PointingHandCursor);
    // No Tab stop of its own: the editor beside it opens it by keyboard.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

SearchSpanRows::SearchSpanRows(HCalendarWidget *calendar, QGridLayout *grid, int firstRow, QObject *parent)
    : QObject(parent), m_calendar(calendar), m_beginLabel(new QLabel), m_endLabel(new QLabel),
      m_begin(makeTimeEdit()), m_end(makeTimeEdit()), m_beginCalendar(makeCalendarButton()),
      m_endCalendar(makeCalendarButton())
{
    // Label, time and calendar button side by side within the 230-pixel column.
    grid->setHorizontalSpacing(3);
    // The widgets are created without a parent; the grid gives them to the widget it lays out.
    grid->addWidget(m_beginLabel, firstRow, 0);
    grid->addWidget(m_begin, firstRow, 1);
    grid->addWidget(m_beginCalendar, firstRow, 2);
    grid->addWidget(m_endLabel, firstRow + 1, 0);
    grid->addWidget(m_end, firstRow + 1, 1);
    grid->addWidget(m_endCalendar, firstRow + 1, 2);
    // Spare width goes to the time edits, while labels and buttons keep their own.
    grid->setColumnStretch(1, 1);
    connect(m_begin, &SingleTabStopDateTimeEdit::calendarRequested, m_beginCalendar, &QPushButton::click);
    connect(m_end, &SingleTabStopDateTimeEdit::calendarRequested, m_endCalendar, &QPushButton::click);
}

void SearchSpanRows::setLabelTexts(const QString &beginText, const QString &endText)
{
    m_beginLabel->setText(beginText);
    m_endLabel->setText(endText);
    // The texts are translated at each call, so calling this again after a language change renews
    // them.
    for (PushButton *button : {m_beginCalendar, m_endCalendar}) {
        button->setToolTip(tr("Calendar"));
        button->setAccessibleName(tr("Calendar"));
    }
}

void SearchSpanRows::setTodaysSpan()
{
    // Read once, so both ends fall on the same day even if midnight passes between the two calls.
    const QDate today = QDate::currentDate();
    m_begin->setDateTime(QDateTime(today, QTime(0, 0)));
    m_end->setDateTime(QDateTime(today, QTime(23, 59, 59)));
}

SearchPanelChecks::Times SearchSpanRows::times() const
{
    return {m_begin->text(), m_end->text(), m_begin->dateTime(), m_end->dateTime()};
}

void SearchSpanRows::popCalendar(bool forBegin)
{
    // Set before the calendar shows, since takePick has no other way to know the row.
    m_forBegin = forBegin;
    QDateTimeEdit *edit = forBegin ? m_begin : m_end;
    m_calendar->setDateTime(QDateTime::fromString(edit->text(), kEditFormat));
    // At the pointer for a click, beside the button when the keyboard asked.
    const PushButton *button = forBegin ? m_beginCalendar : m_endCalendar;
    m_calendar->movePopup(button->underMouse() ? QCursor::pos() : button->mapToGlobal(button->rect().bottomRight()));
    // A calendar already open for the other row is only moved and given the new time.
    if (m_calendar->isHidden())
        m_calendar->show();
}

void SearchSpanRows::takePick(const QDateTime &date)
{
    (m_forBegin ? m_begin : m_end)->setDateTime(date);
    m_calendar->hide();
}
