/*
 * Draws the hour ruler and reports the pointer and wheel on it. Mouse moves store the time under
 * the pointer, and noticeOffset later turns that time back into an x, which differs once the width
 * has changed. Wheel turns are gathered into whole notches and emitted; the ruler does not rescale
 * itself.
 */
#include "playback/TimeAxisWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QWheelEvent>

TimeAxisWidget::TimeAxisWidget(QWidget *parent)
    : QWidget(parent)
{
    setContentsMargins(0, 0, 0, 0);
    // Moves arrive without a pressed button too, which keeps m_hoveredTime current while the
    // pointer only hovers.
    setMouseTracking(true);
    setFixedHeight(28);
}

void TimeAxisWidget::setDivision(int count)
{
    // paintEvent divides by the count, so zero must not get in.
    if (count < 1)
        return;
    m_divisions = count;
    update();
}

double TimeAxisWidget::xOfTime(const QDateTime &time) const
{
    if (!time.isValid())
        return -1;
    return TimeScale::xOfTime(time, width());
}

QDateTime TimeAxisWidget::timeAtX(double x) const
{
    return TimeScale::timeAtX(x, width());
}

void TimeAxisWidget::noticeOffset()
{
    // Emits -1 when no valid time is hovered, such as before the first mouse move.
    emit signalMakeOffset(xOfTime(m_hoveredTime));
}

void TimeAxisWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    painter.fillRect(exposed, Qt::white);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    painter.setPen(QColor(103, 103, 103));
    const QFontMetrics metrics(font);

    const double perDivision = double(width()) / m_divisions;
    const int bottom = height();
    // Only the ticks whose line or label can meet the exposed columns; at the
    // deepest zoom the ruler is some 78,000 px wide.
    const int margin = metrics.horizontalAdvance(QStringLiteral("00:00:00"));
    // With 100 px per division, a margin of 50 and columns 500 to 699 exposed, this gives ticks 4
    // to 8.
    const int first = qMax(1, int((exposed.left() - margin) / perDivision));
    const int last = qMin(m_divisions - 1, int((exposed.right() + margin) / perDivision) + 1);
    const QVector<TimeScale::Tick> ticks = TimeScale::ticksOf(m_divisions);
    for (int i = first; i <= last; ++i) {
        // The list has no tick at 00:00, so tick i sits at i - 1; the bounds on first and last
        // keep that index valid.
        const TimeScale::Tick &tick = ticks.at(i - 1);
        const double x = i * perDivision;
        const int length = tick.longTick ? 5 : 2;
        painter.drawLine(int(x), bottom - length, int(x), bottom);
        if (!tick.label.isEmpty()) {
            const int labelWidth = metrics.horizontalAdvance(tick.label);
            painter.drawText(int(x - labelWidth / 2), bottom - 10, tick.label);
        }
    }
}

void TimeAxisWidget::mouseMoveEvent(QMouseEvent *event)
{
    m_hoveredTime = timeAtX(event->pos().x());
    event->ignore();   // the axis pans on drags
}

void TimeAxisWidget::wheelEvent(QWheelEvent *event)
{
    const int notches = m_wheel.add(event->angleDelta().y());
    if (notches != 0)
        emit wheelAxis(notches);
    // Accepted even when no notch is complete, so that a parent does not also act on the turn.
    event->accept();
}
