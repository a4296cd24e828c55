#pragma once
// The bar series of the alarm statistics chart: one bar per alarm family, each
// with its own colour and title.

#include <QColor>
#include <QList>
#include <QStringList>

#include <qwt_plot_barchart.h>

class DistroChartItem : public QwtPlotBarChart
{
public:
    DistroChartItem();

    void setBarInfo(const QStringList &titles, const QList<double> &values, const QList<QColor> &colours);
    QStringList titles() const { return m_titles; }
    QList<double> values() const { return m_values; }
    QList<QColor> colours() const { return m_colours; }
    // The colour of the counts printed above the bars.
    void setLabelColour(const QColor &colour);
    QColor labelColour() const { return m_labelColour; }

    QwtColumnSymbol *specialSymbol(int index, const QPointF &point) const override;
    QwtText barTitle(int index) const override;
    void drawSeries(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap, const QRectF &canvasRect,
                    int from, int to) const override;

    // The width of one bar in pixels on a canvas of this size along the categories.
    double barWidth(const QwtScaleMap &map, double canvasSize) const;

private:
    QStringList m_titles;
    QList<double> m_values;
    QList<QColor> m_colours;
    QColor m_labelColour = Qt::black;
    // Where the series is being drawn, for the symbols' label placement.
    mutable QRectF m_canvasRect;
};
