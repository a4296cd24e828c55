/*
 * Shows the week as seven day bars and moves it between them, m_schedule and the engine's edit
 * buffer. In modify mode the constructor fills the bars from that buffer, and saveSchedule carries
 * them back. The period editor works on one day's bytes, and its result returns through
 * applyWeekTime to the bars alone, so the buffer receives it at the next saveSchedule.
 */
#include "plan/DisarmSetWidget.h"

#include "plan/DaySlots.h"
#include "plan/DisarmSetBar.h"
#include "plan/EventPlanManage.h"
#include "plan/SelectTimeWidget.h"
#include "plan/WeekSchedule.h"

#include <QPainter>
#include <QVBoxLayout>

DisarmSetWidget::DisarmSetWidget(QWidget *parent)
    : QWidget(parent), m_schedule(kPlanScheduleBytes, char(WeekSchedule::kArmed))
{
    initBars();
    EventPlanManage *engine = EventPlanManage::Instance();
    if (engine->GetEditMode() == EventPlanManage::EditModify) {
        // Only a pointer is passed, so m_schedule must already have its full size, which the
        // initializer gives it.
        EventPlanManage::GetCurrentTime(reinterpret_cast<uint8_t *>(m_schedule.data()));
        // Wednesday, day 3, takes 96 bytes from offset 192.
        for (int day = 1; day <= 7; ++day)
            bar(day)->setDayTime(m_schedule.mid((day - 1) * DaySlots::kSlots, DaySlots::kSlots));
    }
    for (DisarmSetBar *dayBar : qAsConst(m_bars))
        connect(dayBar, &DisarmSetBar::signalSetWeek, this, &DisarmSetWidget::openPeriodEditor);
}

DisarmSetWidget::~DisarmSetWidget() = default;

void DisarmSetWidget::initBars()
{
    const QString captions[7] = {tr("Mon."), tr("Tues."), tr("Wed."), tr("Thur."),
                                 tr("Fri."), tr("Sat."), tr("Sun.")};
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 40, 0, 40);
    for (int day = 1; day <= 7; ++day) {
        auto *dayBar = new DisarmSetBar(this);
        dayBar->setDayIndex(day);
        dayBar->setDayName(captions[day - 1]);
        m_bars.append(dayBar);
    }
    // Only the layout runs backwards; m_bars stays Monday first, the order in which saveSchedule
    // joins the days.
    for (int day = 7; day >= 1; --day)
        layout->addWidget(bar(day));
}

SelectTimeWidget *DisarmSetWidget::periodEditor() const
{
    return m_periodEditor;
}

DisarmSetBar *DisarmSetWidget::bar(int day) const
{
    // Gives null for a day outside 1 to 7.
    return m_bars.value(day - 1);
}

QByteArray DisarmSetWidget::saveSchedule()
{
    m_schedule.clear();
    for (const DisarmSetBar *dayBar : qAsConst(m_bars))
        m_schedule += DaySlots::toBytes(dayBar->daySlots());
    EventPlanManage::SetCurrentTime(reinterpret_cast<const uint8_t *>(m_schedule.constData()));
    return m_schedule;
}

void DisarmSetWidget::openPeriodEditor(int day)
{
    // Brings m_schedule up to date with the bars, because the editor's starting times are cut from
    // it below.
    saveSchedule();
    // The QPointer becomes null once a closed window is deleted, so close() is not called on a
    // dead one.
    if (m_periodEditor)
        m_periodEditor->close();
    // A window of its own, owned by the editor and gone once it closes.
    m_periodEditor = new SelectTimeWidget(this);
    m_periodEditor->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_periodEditor, &SelectTimeWidget::signalSelectWeekTime, this, &DisarmSetWidget::applyWeekTime);
    m_periodEditor->setCurrentDay(day);
    m_periodEditor->setTime(m_schedule.mid((day - 1) * DaySlots::kSlots, DaySlots::kSlots));
    m_periodEditor->show();
}

void DisarmSetWidget::applyWeekTime(const QByteArray &dayFlags, const QByteArray &day)
{
    // Every flagged day receives the same 96 bytes; the other bars keep their slots.
    for (int i = 0; i < 7 && i < dayFlags.size(); ++i) {
        if (uchar(dayFlags.at(i)) == WeekSchedule::kArmed)
            bar(i + 1)->setDayTime(day);
    }
}

void DisarmSetWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::lightGray);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
