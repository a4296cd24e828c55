#pragma once
// One drawn bar of the alarm statistics chart, with its count in short form
// above it when there is room on the canvas, else inside its top.

#include <QColor>
#include <QRectF>
#include <QString>

#include <qwt_column_symbol.h>

class ColumnSymbol : public QwtColumnSymbol
{
public:
    ColumnSymbol(double value, const QColor &colour, const QRectF &canvasRect);

    void draw(QPainter *painter, const QwtColumnRect &rect) const override;
    // The colour of a count printed above the bar, on the canvas (black unless set).
    void setLabelColour(const QColor &colour) { m_labelColour = colour; }

    // Whether a label one line high fits between the canvas top and the bar.
    static bool labelFitsAbove(const QRectF &bar, const QRectF &canvas, int lineHeight);
    // A count as the tracker tells it: every digit, no exponent.
    static QString countText(double value);
    // Where a label textWidth pixels wide goes, one line high, above the bar or
    // inside its top: at least as wide as the text, on the canvas.
    static QRectF labelBox(const QRectF &bar, const QRectF &canvas, int textWidth, int lineHeight, bool above);

private:
    double m_value;
    QColor m_colour;
    QRectF m_canvasRect;
    QColor m_labelColour = Qt::black;
};
