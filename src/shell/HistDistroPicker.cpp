/*
 * Turns a pointer position into the text of the bar beneath it. The position is converted to a bar
 * index through the category axis, then checked against that bar's drawn width, and trackerText
 * colours the result.
 */
#include "shell/HistDistroPicker.h"

#include "shell/ColumnSymbol.h"
#include "shell/DistroChartItem.h"
#include "widgets/TextContrast.h"

#include <qwt_plot.h>
#include <qwt_scale_map.h>

#include <cmath>

HistDistroPicker::HistDistroPicker(QWidget *canvas) : QwtPlotPicker(canvas)
{
}

QString HistDistroPicker::barText(const QPoint &pos) const
{
    const QwtPlot *chart = plot();
    if (!chart)
        return QString();
    const QwtPlotItemList items = chart->itemList(QwtPlotItem::Rtti_PlotBarChart);
    if (items.isEmpty())
        return QString();
    // The cast is not checked: the first bar chart item attached to the plot has to be a
    // DistroChartItem.
    const auto *series = static_cast<const DistroChartItem *>(items.first());

    const bool vertical = series->orientation() == Qt::Vertical;
    const int categoryAxis = vertical ? series->xAxis() : series->yAxis();
    const QwtScaleMap map = chart->canvasMap(categoryAxis);
    const double along = vertical ? pos.x() : pos.y();
    const double canvasSize = vertical ? chart->canvas()->width() : chart->canvas()->height();

    // Bars are centred on whole numbers, so a scale value of 2.3 belongs to bar 2.
    const long index = std::lround(map.invTransform(along));
    if (index < 0 || index >= long(series->dataSize()))
        return QString();
    const double centre = map.transform(double(index));
    // A bar 40 pixels wide centred at 150 answers from 130 to 170.
    if (std::abs(along - centre) > series->barWidth(map, canvasSize) / 2.0)
        return QString(); // in the gap between two bars

    const QStringList titles = series->titles();
    QString text;
    // Titles are used when there is one for each sample; otherwise the count appears without a
    // name.
    if (titles.size() == int(series->dataSize()))
        text = titles[int(index)];
    return text + QLatin1Char(' ') + ColumnSymbol::countText(series->sample(int(index)).y());
}

// The text goes across bars of any colour and the skin behind them: it gets a
// box of its own, white or black, whichever sets off the tracker's colour.
QwtText HistDistroPicker::trackerText(const QPoint &pos) const
{
    QwtText text(barText(pos));
    // An empty text is returned before it gets a background, so no box is set up between bars.
    if (text.isEmpty())
        return text;
    const QColor ink = trackerPen().color();
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    text.setColor(ink);
    text.setBackgroundBrush(TextContrast::ratio(ink, white) >= TextContrast::ratio(ink, black) ? white : black);
    return text;
}
