/*
 * Translates mouse positions into slots for DaySlots::Editor and paints the states it holds.
 * Presses and moves change the editor at once, while signalMouseRealse tells the owner when to
 * fetch the result. The slot width set in resizeEvent serves both hit testing and painting, which
 * keeps the two aligned.
 */
#include "plan/DisarmSetBarBack.h"

#include "widgets/YMessageBox.h"

#include <QMouseEvent>
#include <QPainter>

DisarmSetBarBack::DisarmSetBarBack(QWidget *parent) : QWidget(parent)
{
    // One pixel a slot at least, so that no slot is zero pixels wide.
    setMinimumWidth(DaySlots::kMinimumBackWidth + 2);
}

void DisarmSetBarBack::setSlots(const DaySlots::States &states)
{
    m_editor.setStates(states);
    update();
}

void DisarmSetBarBack::tellThreshold()
{
    YMessageBox::showMessage(this, tr("Information"), tr("It has reached the threshold!"), YMessageBox::Ok);
}

void DisarmSetBarBack::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // slotAt clamps its result, so a press on the spare pixels at the right edge counts as slot
    // 95.
    const auto result = m_editor.press(DaySlots::slotAt(event->pos().x(), m_slotWidth));
    update();
    if (result == DaySlots::Editor::Result::Refused)
        tellThreshold();
}

void DisarmSetBarBack::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->pos();
    // The widget holding the pressed button keeps receiving moves, even from outside its own area.
    if (point.x() < 0 || point.y() < 0 || point.x() > width() || point.y() > height()) {
        m_editor.leave();
        return;
    }
    const auto result = m_editor.dragTo(DaySlots::slotAt(point.x(), m_slotWidth));
    update();
    if (result == DaySlots::Editor::Result::Refused) {
        tellThreshold();
        // The refusal has already ended the drag, but slots set before it remain, so the owner
        // must fetch them.
        emit signalMouseRealse();
    }
}

void DisarmSetBarBack::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_editor.release();
    emit signalMouseRealse();
}

void DisarmSetBarBack::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_slotWidth = DaySlots::slotWidth(width());
    // A width of 300 gives 3 pixels a slot and a fitted width of 290. The resize calls this
    // handler again, where 290 still gives 3 pixels, so it stops there.
    const int fitted = DaySlots::kSlots * m_slotWidth + 2;
    if (width() != fitted)
        resize(fitted, height());
}

void DisarmSetBarBack::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int h = height();
    const int top = h / 3;
    const int w = m_slotWidth;
    painter.fillRect(0, top + 5, width(), h - top - 5, QColor(213, 233, 245));
    const DaySlots::States &states = m_editor.states();
    // Filled before the grid is drawn, so that the lines stay visible on armed slots.
    for (int slot = 0; slot < DaySlots::kSlots; ++slot) {
        if (states[slot])
            painter.fillRect(slot * w, top + 5, w, h - top - 5, Qt::green);
    }
    painter.setPen(QPen(QColor(157, 170, 181), 1));
    painter.drawLine(1, h - 1, width() - 1, h - 1);
    const QFontMetrics metrics(font());
    for (int boundary = 0; boundary <= DaySlots::kSlots; ++boundary) {
        const int x = boundary * w;
        if (boundary % 4 != 0) {
            painter.drawLine(x, top + 5, x, h);
        } else if (boundary == DaySlots::kSlots) {
            painter.drawLine(x - 1, top + 2, x - 1, h);
        } else {
            painter.drawLine(x, top + 2, x, h);
            // Midnight gets no number at either end; boundary 32 prints 8, centred on its line.
            if (boundary > 0) {
                const QString hour = QString::number(boundary / 4);
                painter.drawText(x - metrics.horizontalAdvance(hour) / 2, 12, hour);
            }
        }
    }
}
