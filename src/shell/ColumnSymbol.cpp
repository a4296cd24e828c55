#include "shell/ColumnSymbol.h"

#include "shell/CountLabel.h"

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

QString ColumnSymbol::countText(double value)
{
    // Counts are whole numbers of any size: never an exponent, never a fraction.
    return QString::number(qRound64(value));
}

QRectF ColumnSymbol::labelBox(const QRectF &bar, const QRectF &canvas, int textWidth, int lineHeight, bool above)
{
    // As wide as the text where the bar is narrower, centred on the bar and
    // kept on the canvas, so no digit is cut off.
    const qreal width = qMax<qreal>(bar.width(), textWidth);
    QRectF box(bar.center().x() - width / 2, above ? bar.top() - lineHeight : bar.top(), width, lineHeight);
    if (box.right() > canvas.right())
        box.moveRight(canvas.right());
    if (box.left() < canvas.left())
        box.moveLeft(canvas.left());
    return box;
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
    // The font as the painter draws it (completed from the canvas's own font).
    const QFontMetrics metrics = painter->fontMetrics();
    const int lineHeight = metrics.height();
    // Short, so that neighbouring labels stay apart; the tracker tells the exact count.
    const QString text = CountLabel::abbreviated(m_value);
    const bool above = labelFitsAbove(bar, m_canvasRect, lineHeight);
    const QRectF box = labelBox(bar, m_canvasRect, metrics.horizontalAdvance(text), lineHeight, above);
    painter->setPen(above ? m_labelColour : QColor(Qt::white));
    painter->drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, text);
    painter->restore();
    painter->setPen(Qt::black);
}
