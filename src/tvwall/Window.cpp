#include "tvwall/Window.h"

#include <QPainter>
#include <QVBoxLayout>

Window::Window(QWidget *parent) : QWidget(parent)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
}

void Window::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setToolTip(text);
    // One dirty rectangle per decoder screen: a wall load changes every window at
    // once, and thousands of separate window rectangles make each repaint crawl.
    if (QWidget *screen = parentWidget())
        screen->update();
    else
        update();
}

void Window::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(88, 88, 88));
    if (m_text.isEmpty())
        return;
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, m_text);
}
