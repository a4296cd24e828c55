/*
 * Paints one step by hand from a stored picture, caption and selected flag. The setters for
 * caption and flag only store the value and request a repaint, and paintEvent turns it into pixels
 * later.
 */
#include "plan/PlanEventNavigationButton.h"

#include <QHBoxLayout>
#include <QPainter>

PlanEventNavigationButton::PlanEventNavigationButton(const QString &text, QWidget *parent)
    : QWidget(parent), m_text(text)
{
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(20);
    layout->setContentsMargins(2, 0, 0, 0);
    layout->addStretch();
    layout->addStretch();
}

bool PlanEventNavigationButton::loadPixmap(const QString &path)
{
    return m_icon.load(path);
}

void PlanEventNavigationButton::setSelected()
{
    m_selected = true;
    update();
}

void PlanEventNavigationButton::setUnselected()
{
    m_selected = false;
    update();
}

void PlanEventNavigationButton::setText(const QString &text)
{
    m_text = text;
    update();
}

void PlanEventNavigationButton::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_selected ? QColor(213, 232, 248) : QColor("#f2f6fc"));
    painter.drawPixmap(3, height() / 2 - m_icon.height() / 2, m_icon);
    // The 30 is the text's baseline, not its top. The caption starts 3 pixels after the picture,
    // or at x = 6 when no picture was loaded.
    painter.drawText(m_icon.width() + 6, 30, m_text);
    painter.end();
    QWidget::paintEvent(event);
}
