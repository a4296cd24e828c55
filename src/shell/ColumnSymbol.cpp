#include "shell/ColumnSymbol.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

ColumnSymbol::ColumnSymbol(double value, const QColor &colour, const QRectF &canvasRect)
    : QwtColumnSymbol(QwtColumnSymbol::Box), m_value(value), m_colour(colour), m_canvasRect(canvasRect)
{
}

bool ColumnSymbol::labelFitsAbove(const QRectF &bar, const QRectF &canvas, int lineHeight)
{
    // Pixels on both sides: a count is a value, the line a height on screen,
    // and only the room left on the canvas says whether the line fits.
    return bar.top() - lineHeight >= canvas.top();
}

void ColumnSymbol::draw(QPainter *painter, const QwtColumnRect &columnRect) const
{
    const QRectF bar = columnRect.toRect();
    if (bar.width() <= 0 || bar.height() <= 0)
        return;

    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_colour);
    painter->drawRect(bar);

    painter->setFont(QApplication::font());
    const int lineHeight = QFontMetrics(QApplication::font()).height();
    const QString text = QString::number(m_value, 'g', 6);
    QRectF textBox = bar;
    QColor textColour = Qt::white;
    if (labelFitsAbove(bar, m_canvasRect, lineHeight)) {
        textBox.setTop(bar.top() - lineHeight);
        textColour = m_labelColour;
    }
    painter->setPen(textColour);
    painter->drawText(textBox, Qt::AlignHCenter | Qt::AlignTop, text);
    painter->restore();
    painter->setPen(Qt::black);
}
