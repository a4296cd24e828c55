/*
 * Runs a frameless popup that collects a date and a time and sends them out in one signal. A click
 * on a day or a turn of the page stores a date and sets m_datePicked; "Ok" sends that date, or the
 * calendar's selected day when nothing was stored, with the time read at that moment. Every way of
 * closing ends in hideEvent, which clears the stored date, so one opening cannot affect the next.
 * setDateTime sets the starting value and clears the stored date too.
 */
#include "shell/HCalendarWidget.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

const char kCalendarStyle[] =
    "QMenu { font-size:12px; width: 72px;background-color: #449aea; }"
    "QToolButton { icon-size: 24px,24px; background-color: #449aea;width: 72px; height: 30px; }"
    "QAbstractItemView { selection-background-color: rgb(255, 174, 0); }"
    "QToolButton::menu-arrow {}QToolButton::menu-button {}QToolButton::menu-indicator { width: 50px; }"
    "QToolButton::menu-indicator:pressed,QToolButton::menu-indicator:open{ top: 10px; left: 10px; }"
    "QListView { background-color: #ffffff; }"
    "QSpinBox{ background-color: #449aea; width: 50px; }"
    "QSpinBox::up-button { subcontrol-origin: border;subcontrol-position: top right; width: 20px;}"
    "QSpinBox::down-button {subcontrol-origin: border;subcontrol-position: bottom right; width: 20px;}";

const char kButtonStyle[] =
    "QPushButton{ color:gray; border:1px solid gray; }"
    "QPushButton::hover{ color:#343434; border:1px solid #343434; }";

} // namespace

HCalendarWidget::HCalendarWidget(QWidget *parent)
    : QWidget(parent), m_today([] { return QDate::currentDate(); })
{
    setFixedSize(288, 220);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // While the popup is shown, the application's other windows take no input.
    setWindowModality(Qt::ApplicationModal);

    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(5);
    m_layout->setContentsMargins(1, 1, 1, 1);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setSelectionMode(QCalendarWidget::SingleSelection);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(true);
    m_calendar->setStyleSheet(QLatin1String(kCalendarStyle));

    m_timeField = new QTimeEdit(this);
    m_timeField->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    // Noon stands in the field until setDateTime or the user changes it.
    m_timeField->setTime(QTime(12, 0, 0));

    m_okButton = new QPushButton(tr("Ok"), this);
    m_cancelButton = new QPushButton(tr("Cancel"), this);
    for (QPushButton *button : {m_okButton, m_cancelButton}) {
        button->setFixedWidth(80);
        button->setStyleSheet(QLatin1String(kButtonStyle));
    }

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    row->setContentsMargins(2, 1, 2, 1);
    row->addWidget(m_timeField);
    row->addWidget(m_okButton);
    row->addWidget(m_cancelButton);
    m_layout->addWidget(m_calendar);
    m_layout->addLayout(row);

    connect(m_calendar, &QCalendarWidget::clicked, this, &HCalendarWidget::clickedCalendar);
    // Enter on a day (or a double click) takes it at once.
    connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate &date) {
        clickedCalendar(date);
        onSlotClickedOk();
    });
    connect(m_okButton, &QPushButton::clicked, this, &HCalendarWidget::onSlotClickedOk);
    // "Cancel" needs no slot of its own: hiding the popup makes hideEvent drop the picked day.
    connect(m_cancelButton, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, &HCalendarWidget::onPageChanged);
    hide();
}

// A year and month that form no date give a null date. With today on the 31st, April 2024 gives
// the 30th and February 2024 the 29th.
QDate HCalendarWidget::dateOnPage(int year, int month, const QDate &today)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return QDate();
    return QDate(year, month, qMin(today.day(), first.daysInMonth()));
}

void HCalendarWidget::clickedCalendar(const QDate &date)
{
    // "Ok" reads the time field again, so a time changed after the day was clicked still counts.
    m_pickedTime = m_timeField->time();
    m_pickedDate = date;
    m_datePicked = true;
}

void HCalendarWidget::onPageChanged(int year, int month)
{
    if (m_settingDate)
        return;
    // Turning the page counts as a pick, so "Ok" then takes this date and not the calendar's
    // selected day.
    m_pickedDate = dateOnPage(year, month, m_today());
    m_datePicked = true;
}

void HCalendarWidget::forgetPickedDate()
{
    m_datePicked = false;
    m_pickedDate = QDate();
}

void HCalendarWidget::onSlotClickedOk()
{
    m_pickedTime = m_timeField->time();
    if (!m_datePicked)
        m_pickedDate = m_calendar->selectedDate();
    // Sent before hide(), because hideEvent clears m_pickedDate.
    emit clicked(QDateTime(m_pickedDate, m_pickedTime, Qt::LocalTime));
    hide();
    // hide() on a popup that is not visible sends no hide event, so the pick is cleared here as
    // well.
    forgetPickedDate();
}

void HCalendarWidget::setDateTime(const QDateTime &dateTime)
{
    m_timeField->setTime(dateTime.time());
    // Both calendar calls below can change the page and so reach onPageChanged, which returns
    // early while this flag is set.
    m_settingDate = true;
    m_calendar->setSelectedDate(dateTime.date());
    m_calendar->setCurrentPage(dateTime.date().year(), dateTime.date().month());
    m_settingDate = false;
    // A new value replaces whatever was picked before it.
    forgetPickedDate();
}

void HCalendarWidget::movePopup(const QPoint &position)
{
    QPoint at(position.x() - width() - 20, position.y());
    // Left of the point, but whole on its screen: near the screen's left edge it opens to the right.
    if (const QScreen *screen = QGuiApplication::screenAt(position)) {
        const QRect area = screen->availableGeometry();
        // QRect::right() is the last pixel inside, hence the + 1. On a screen 1920 wide starting
        // at 0, a point at x = 1000 puts the popup at 692, and one at x = 100 gives -208, which is
        // raised to 0. The inner qMax keeps the upper bound from falling below the lower one when
        // the area is narrower than the popup.
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() + 1 - width())));
        at.setY(qBound(area.top(), at.y(), qMax(area.top(), area.bottom() + 1 - height())));
    }
    move(at);
}

void HCalendarWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // The calendar's month and year menus are popups of their own: moving into
    // one of them is not leaving the picker.
    if (QApplication::activePopupWidget())
        return;
    hide();
}

void HCalendarWidget::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        hide();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Goes through the button, so Enter follows the same path as a mouse click on "Ok".
        m_okButton->click();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void HCalendarWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The keys go to the days at once, not to the window it opened from.
    activateWindow();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void HCalendarWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Closed without "Ok": the day picked in this opening is dropped.
    forgetPickedDate();
    // The keys go back to the window it opened from.
    if (parentWidget() && !event->spontaneous())
        parentWidget()->window()->activateWindow();
}

void HCalendarWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // With a translucent background Qt clears nothing to a solid colour, so without this fill the
    // gaps between the child widgets would be see-through.
    painter.fillRect(rect(), Qt::white);
    const QPen previous = painter.pen();
    painter.setPen(QColor(QStringLiteral("#c8c9cd")));
    // A one pixel pen draws the right and bottom lines at x + width and y + height, so the full
    // size would put them just outside the widget.
    painter.drawRect(QRect(0, 0, width() - 1, height() - 1));
    painter.setPen(previous);
}
