/*
 * Draws a small picture of how a plan's windows are split, scaled to the widget's current size.
 * setWndNum stores the window count and asks for a repaint; paintEvent then picks the dividing
 * lines for that count. Nothing is cached between paints.
 */
#include "planview/PlanViewIconWidget.h"

#include <QPainter>

PlanViewIconWidget::PlanViewIconWidget(QWidget *parent, int) : QWidget(parent)
{
    resize(160, 160);
}

void PlanViewIconWidget::setWndNum(int wndNum)
{
    m_wndNum = wndNum;
    update();
}

void PlanViewIconWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(0, 0, w, h, QColor(QStringLiteral("#c6c8cb")));
    painter.setPen(QPen(Qt::white, 1, Qt::SolidLine));
    switch (m_wndNum) {
    case 4:
        painter.drawLine(0, h / 2, w, h / 2);
        painter.drawLine(w / 2, 0, w / 2, h);
        break;
    case 6:
        // The large window takes two thirds of both sides, top left. At 160 px the lines fall at
        // 53 and 106, leaving two small windows beside it and three below: six in all.
        painter.drawLine(0, 2 * h / 3, w, 2 * h / 3);
        painter.drawLine(2 * w / 3, 0, 2 * w / 3, h);
        painter.drawLine(2 * w / 3, h / 3, w, h / 3);
        painter.drawLine(w / 3, 2 * h / 3, w / 3, h);
        break;
    case 8:
        // Here the large window takes three quarters, with three windows beside it and four below.
        painter.drawLine(3 * w / 4, h / 4, w, h / 4);
        painter.drawLine(3 * w / 4, h / 2, w, h / 2);
        painter.drawLine(0, 3 * h / 4, w, 3 * h / 4);
        painter.drawLine(w / 4, 3 * h / 4, w / 4, h);
        painter.drawLine(w / 2, 3 * h / 4, w / 2, h);
        painter.drawLine(3 * w / 4, 0, 3 * w / 4, h);
        break;
    case 9:
    case 16:
    case 25:
    case 36:
    case 64: {
        const int n = m_wndNum == 9 ? 3 : m_wndNum == 16 ? 4 : m_wndNum == 25 ? 5 : m_wndNum == 36 ? 6 : 8;
        for (int a = 1; a < n; ++a) {
            // Multiplying before dividing keeps the rounding error from adding up: with n = 6 and
            // h = 160 the fifth line is at 133, where 5 * (160 / 6) would give 130.
            painter.drawLine(0, a * h / n, w, a * h / n);
            painter.drawLine(a * w / n, 0, a * w / n, h);
        }
        break;
    }
    case -1:
        painter.fillRect(0, 0, w, h, Qt::white);
        painter.setPen(QPen(Qt::lightGray, 10));
        painter.drawLine(w / 2 - 30, h / 2, w / 2 + 30, h / 2);
        painter.drawLine(w / 2, h / 2 - 30, w / 2, h / 2 + 30);
        painter.setPen(QPen(Qt::lightGray, 2, Qt::DashLine));
        painter.drawLine(1, 2, 1, h - 2);
        painter.drawLine(0, 2, w - 2, 2);
        painter.drawLine(0, h - 2, w - 2, h - 2);
        painter.drawLine(w - 2, 2, w - 2, h - 1);
        break;
    // Other counts, such as the initial 1, keep the plain grey ground as one undivided window.
    default:
        break;
    }
}
