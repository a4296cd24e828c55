#include "widgets/DropShadowWidget.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

DropShadowWidget::DropShadowWidget(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, false);
}

void DropShadowWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_dragOffset = event->globalPos() - frameGeometry().topLeft();
}

void DropShadowWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    // A release that another widget swallowed must not leave the window glued
    // to the pointer.
    if (!(event->buttons() & Qt::LeftButton)) {
        m_pressed = false;
        return;
    }
    move(event->globalPos() - m_dragOffset);
    event->accept();
}

void DropShadowWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
}

void DropShadowWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRect(10, 10, width() - 20, height() - 20);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(path, QBrush(QColor(218, 230, 237)));
}

void DropShadowWidget::closeEvent(QCloseEvent *event)
{
    // Only a close that comes through a signal (a close button connected to
    // close()) is taken; the window system's close request is refused.
    if (!sender())
        event->ignore();
}
