/*
 * A flat button that keeps its own up or down state and swaps its icon to match. A left release
 * flips the state, then emits clicked with true when the arrow now points down.
 */
#include "widgets/SwitchCtrlBar.h"

#include <QMouseEvent>

SwitchCtrlBar::SwitchCtrlBar(QWidget *parent) : QPushButton(parent)
{
    setFixedHeight(20);
    setStyleSheet(QStringLiteral("border:hidden;"));
    showArrow();
}

void SwitchCtrlBar::showArrow()
{
    m_arrow = QPixmap(m_down ? QStringLiteral(":/resourceManage/switch_down")
                             : QStringLiteral(":/resourceManage/switch_up"));
    setIcon(QIcon(m_arrow));
}

void SwitchCtrlBar::setSwitchStatus(bool up)
{
    m_down = !up;
    showArrow();
}

void SwitchCtrlBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_down = !m_down;
    showArrow();
    emit clicked(m_down);
}
