/*
 * Draws a bar chart whose bars take their colour, label value and title from three lists looked up
 * by bar index. An index past the end of a list gives white, 0 or an empty title.
 */
#include "shell/DistroChartItem.h"

#include "shell/ColumnSymbol.h"

#include <QPalette>

#include <qwt_scale_map.h>
#include <qwt_text.h>

DistroChartItem::DistroChartItem() : QwtPlotBarChart(QwtText())
{
}

void DistroChartItem::setBarInfo(const QStringList &titles, const QList<double> &values, const QList<QColor> &colours)
{
    m_titles = titles;
    m_values = values;
    m_colours = colours;
    itemChanged();
}

void DistroChartItem::setLabelColour(const QColor &colour)
{
    m_labelColour = colour;
    itemChanged();
}

// Qwt deletes the returned symbol once the bar is drawn, so each call must make a new one.
QwtColumnSymbol *DistroChartItem::specialSymbol(int index, const QPointF &) const
{
    const QColor colour = (index >= 0 && index < m_colours.size()) ? m_colours[index] : QColor(Qt::white);
    const double value = (index >= 0 && index < m_values.size()) ? m_values[index] : 0.0;
    auto *symbol = new ColumnSymbol(value, colour, m_canvasRect);
    symbol->setLineWidth(2);
    symbol->setFrameStyle(QwtColumnSymbol::NoFrame);
    symbol->setPalette(QPalette(colour));
    symbol->setLabelColour(m_labelColour);
    return symbol;
}

QwtText DistroChartItem::barTitle(int index) const
{
    return (index >= 0 && index < m_titles.size()) ? QwtText(m_titles[index]) : QwtText();
}

void DistroChartItem::drawSeries(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                                 const QRectF &canvasRect, int from, int to) const
{
    // Stored first: the base class calls specialSymbol while it draws, and the symbols are built
    // with this rectangle.
    m_canvasRect = canvasRect;
    QwtPlotBarChart::drawSeries(painter, xMap, yMap, canvasRect, from, to);
}

double DistroChartItem::barWidth(const QwtScaleMap &map, double canvasSize) const
{
    const QRectF bounds = boundingRect();
    // Vertical bars are spread along x, so the categories span the width; horizontal ones span the
    // height.
    const double boundingSize = orientation() == Qt::Vertical ? bounds.width() : bounds.height();
    return sampleWidth(map, canvasSize, boundingSize, 0.0);
}
