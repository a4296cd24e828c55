/*
 * Draws five alarm counts as bars and scales the value axis so that the label above the tallest
 * bar fits. Counts arrive as a map in onSlotUpdateHistogram(), are sorted into bar order through
 * kBarKeys, go to the series as titles, values and colours, and then set the axis before the
 * replot. Titles, values, colours and samples are parallel lists of five, so an index means the
 * same bar in each of them. The canvas background is handled apart from the data: paintEvent()
 * keeps it white or equal to the piece of skin behind the chart.
 */
#include "shell/BarChart.h"

#include "shell/DistroChartItem.h"
#include "shell/DistroScaleDraw.h"
#include "shell/HistDistroPicker.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <qwt_plot_canvas.h>
#include <qwt_plot_layout.h>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

#include <cmath>

// Position is the bar, value is the key looked up in the incoming map; kTitles and kColours must
// keep the same order.
const int BarChart::kBarKeys[5] = {1, 2, 3, 7, 106};

namespace {

// QT_TRANSLATE_NOOP only marks the texts for translation. translateTitles() looks them up at run
// time, so that a language change can take effect.
const char *const kTitles[5] = {
    QT_TRANSLATE_NOOP("BarChart", "Lost"), QT_TRANSLATE_NOOP("BarChart", "Block"),
    QT_TRANSLATE_NOOP("BarChart", "Motion"), QT_TRANSLATE_NOOP("BarChart", "Alarm"),
    QT_TRANSLATE_NOOP("BarChart", "Intell")};
const char *const kColours[5] = {"DodgerBlue", "#d77751", "SteelBlue", "Indigo", "#2999d9"};
// Every bar's colour until its first count arrives.
const char kUncountedColour[] = "#55dd33";
// The five titles share about 200 pixels: the category axis is one size smaller.
const char kStyleSheet[] = "*{ font-size:12px; } QwtScaleWidget#category_axis{ font-size:11px; }";

} // namespace

BarChart::BarChart(QWidget *parent) : QwtPlot(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QLatin1String(kStyleSheet));

    auto *plotCanvas = new QwtPlotCanvas;
    plotCanvas->setLineWidth(0);
    plotCanvas->setBorderRadius(0);
    plotCanvas->setFrameStyle(QFrame::Box | QFrame::Sunken);
    plotCanvas->setFocusIndicator(QwtPlotCanvas::ItemFocusIndicator);
    plotCanvas->setPaintAttribute(QwtPlotCanvas::BackingStore, false);
    plotCanvas->setAttribute(Qt::WA_StyledBackground, false);
    // Makes the canvas fill itself with its palette's Window brush, which is the brush
    // paintEvent() sets.
    plotCanvas->setAutoFillBackground(true);
    setCanvas(plotCanvas);
    setContentsMargins(0, 0, 0, 0);
    // The categories run edge to edge, leaving the titles every pixel there is.
    plotLayout()->setAlignCanvasToScales(true);
    plotLayout()->setCanvasMargin(0);

    // The lists need their full length here, because onSlotUpdateHistogram() assigns by index and
    // never appends.
    for (int i = 0; i < 5; ++i) {
        m_values.append(0.0);
        m_colours.append(QColor(QLatin1String(kUncountedColour)));
    }
    translateTitles();

    m_series = new DistroChartItem;
    m_series->setLegendMode(QwtPlotBarChart::LegendBarTitles);
    m_series->setLegendIconSize(QSize(10, 14));
    m_series->setLayoutPolicy(QwtPlotBarChart::AutoAdjustSamples);
    m_series->setLayoutHint(4.0);
    m_series->setSpacing(10);
    m_series->setItemAttribute(QwtPlotItem::Legend, true);
    m_series->setBarInfo(m_titles, m_values, m_colours);
    m_series->setSamples(QVector<double>(5, 0.0));
    m_series->attach(this);

    // Made after setCanvas(), since that call replaces the canvas the picker has to sit on.
    m_picker = new HistDistroPicker(canvas());
    m_picker->setTrackerMode(QwtPicker::AlwaysOn);
    m_picker->setTrackerPen(QPen(Qt::black));

    // Needs the titles for the category ticks and the series for its direction, so it follows
    // both.
    setOrientation(0);
    setAutoReplot(true);

    connect(Theme::instance(), &Theme::changedToDefaultSkin, this, &BarChart::onSlotChangedSkins);
}

void BarChart::translateTitles()
{
    m_titles.clear();
    for (const char *title : kTitles)
        m_titles.append(QCoreApplication::translate("BarChart", title));
}

int BarChart::valueAxis() const
{
    return m_orientation == 0 ? QwtPlot::yLeft : QwtPlot::xBottom;
}

int BarChart::categoryAxis() const
{
    return m_orientation == 0 ? QwtPlot::xBottom : QwtPlot::yLeft;
}

// Zero gives upright bars; any other value counts as 1 and gives horizontal ones. The two axes
// swap roles, so their scales, scale draws and object names are all set anew.
void BarChart::setOrientation(int o)
{
    m_orientation = o == 0 ? 0 : 1;
    m_series->setOrientation(m_orientation == 0 ? Qt::Vertical : Qt::Horizontal);

    const int count = m_titles.size();
    QList<double> ticks;
    for (int i = 0; i < count; ++i)
        ticks.append(i);
    // One category per bar, each centred on its whole number. (The tick limit
    // first: changing it afterwards would recompute the scale.)
    setAxisMaxMajor(categoryAxis(), count);
    // Five bars give a scale from -0.5 to 4.5 with ticks at 0 to 4, leaving half a category at
    // each end.
    setAxisScaleDiv(categoryAxis(), QwtScaleDiv(-0.5, count - 0.5, QList<double>(), QList<double>(), ticks));
    // The plot takes ownership of a scale draw and deletes the one it replaces.
    setAxisScaleDraw(categoryAxis(), new DistroScaleDraw(m_titles));
    // The style sheet picks out the category axis by this name to give it the smaller font, so the
    // name has to follow the axis when the orientation changes.
    axisWidget(categoryAxis())->setObjectName(QStringLiteral("category_axis"));
    axisWidget(valueAxis())->setObjectName(QStringLiteral("value_axis"));

    auto *valueDraw = new QwtScaleDraw;
    valueDraw->setTickLength(QwtScaleDiv::MinorTick, 0);
    valueDraw->setTickLength(QwtScaleDiv::MediumTick, 0);
    valueDraw->setTickLength(QwtScaleDiv::MajorTick, 2);
    setAxisScaleDraw(valueAxis(), valueDraw);
    setAxisMaxMinor(valueAxis(), 0);
    rescaleValueAxis();
    replot();
}

// Stretches the scale so that the tallest bar leaves a label's height free, then rounds up to a
// whole step. With largest 10, height 100 and line height 18 the room is 20, so the top is 10 *
// 100 / 80 = 12.5; the step for 13 is 2, and the result is 14. The bar then takes about 71 pixels
// and leaves 29.
int BarChart::valueAxisTop(double largest, int plotHeight, int lineHeight)
{
    const int count = largest > 0 ? int(std::ceil(largest)) : 0;
    if (count == 0)
        return 4; // an empty chart still shows a few whole-number ticks
    const int room = lineHeight + 2;
    double top = count;
    // On a plot no higher than two label rooms the formula would stretch the scale too far or
    // divide by zero or less, so the top is simply twice the count.
    if (plotHeight > 2 * room)
        top = double(count) * plotHeight / double(plotHeight - room);
    else
        top = count * 2.0;
    const int step = valueAxisStep(int(std::ceil(top)));
    int rounded = int(std::ceil(top / step)) * step;
    if (rounded < top)
        rounded += step;
    return rounded;
}

int BarChart::valueAxisStep(int top)
{
    if (top <= 10)
        return 1;
    // 1, 2 or 5 times a power of ten, the smallest giving at most ten steps.
    for (int magnitude = 1;; magnitude *= 10) {
        for (int factor : {1, 2, 5}) {
            const int step = factor * magnitude;
            // The integer division rounds up, so a partial step counts as a whole one. For a top
            // of 120, steps 1, 2, 5 and 10 give 120, 60, 24 and 12 ticks' worth; 20 gives 6 and is
            // taken.
            if ((top + step - 1) / step <= 10)
                return step;
        }
    }
}

void BarChart::rescaleValueAxis()
{
    double largest = 0;
    for (double value : qAsConst(m_values))
        largest = qMax(largest, value);
    // Only the length along the bars matters: the canvas height for upright bars, its width for
    // horizontal ones. There the label extends sideways, so a fixed 40 pixels replaces the line
    // height.
    const int plotHeight = m_orientation == 0 ? canvas()->height() : canvas()->width();
    const int lineHeight = QFontMetrics(QApplication::font()).height();
    const int top = valueAxisTop(largest, plotHeight, m_orientation == 0 ? lineHeight : 40);
    // The rounded top yields the same step it was rounded to, so the last major tick falls on the
    // end of the axis.
    setAxisScale(valueAxis(), 0, top, valueAxisStep(top));
}

void BarChart::onSlotUpdateHistogram(QMap<int, double> info)
{
    QVector<double> samples(5, 0.0);
    for (int i = 0; i < 5; ++i) {
        // A missing key draws no bar; the bar keeps its last count and colour.
        const auto entry = info.constFind(kBarKeys[i]);
        if (entry == info.constEnd())
            continue;
        // A negative count is drawn as zero.
        const double value = qMax(0.0, entry.value());
        m_values[i] = value;
        m_colours[i] = QColor(QLatin1String(kColours[i]));
        samples[i] = value;
    }
    m_series->setBarInfo(m_titles, m_values, m_colours);
    m_series->setSamples(samples);
    rescaleValueAxis();
    replot();
}

void BarChart::onSlotChangedSkins(bool)
{
    // The statistics panel's layout gives the chart its size; a skin change
    // only repaints it (a fixed size here would be undone by the next layout).
    replot();
    update();
}

void BarChart::setTextLook(const QColor &text, const QColor &backing)
{
    // Through the style sheet: a palette set before the first show would be
    // replaced when the sheet polishes the axes.
    setStyleSheet(QLatin1String(kStyleSheet) + QStringLiteral("QwtScaleWidget{ color:%1; }").arg(text.name()));
    m_series->setLabelColour(text);
    m_picker->setTrackerPen(QPen(text));
    m_backing = backing;
    // Zero also means that no skin piece is in place, so the comparison in paintEvent() fails and
    // the piece is cut again.
    m_skinPieceSource = 0; // the canvas takes the skin piece anew, under the backing
    replot();
    update();
}

void BarChart::paintEvent(QPaintEvent *event)
{
    QwtPlot::paintEvent(event);

    QWidget *plotCanvas = canvas();
    if (Theme::instance()->isDefaultSkin()) {
        QPalette palette = plotCanvas->palette();
        // The palette is set only when the canvas is not already plain white; setting it on each
        // paint would ask for yet another repaint.
        if (m_skinPieceSource != 0 || palette.brush(QPalette::Window).color() != Qt::white
            || palette.brush(QPalette::Window).style() != Qt::SolidPattern) {
            // Forgetting the piece makes the chart cut a new one when a non-default skin comes
            // back.
            m_skinPieceSource = 0;
            m_skinPieceRect = QRect();
            palette.setBrush(QPalette::Window, QBrush(Qt::white));
            plotCanvas->setPalette(palette);
        }
        return;
    }
    plotCanvas->setAttribute(Qt::WA_StyledBackground, false);
    // The piece is found from the canvas corners in screen coordinates, so it depends on where the
    // chart stands as well as on its size.
    const QRect skinRect = Theme::instance()->getSkinRect(plotCanvas->mapToGlobal(QPoint(0, 0)),
                                                          plotCanvas->mapToGlobal(plotCanvas->rect().bottomRight()));
    const QPixmap skin = Theme::instance()->getSkinPixmap(true);
    // A new background repaints the canvas: set it only when the piece changed.
    if (skinRect == m_skinPieceRect && skin.cacheKey() == m_skinPieceSource)
        return;
    // copy() gives a separate pixmap, so the backing painted below does not mark the theme's own
    // skin.
    QPixmap piece = skin.copy(skinRect);
    if (!piece.isNull() && m_backing.alpha() > 0) {
        // The painter lives only in this block, because it must have ended before the piece is
        // used as a brush.
        QPainter backing(&piece);
        backing.fillRect(piece.rect(), m_backing);
    }
    // When the cut is empty the remembered rectangle and key stay as they were, so a later paint
    // tries again.
    if (!piece.isNull()) {
        m_skinPieceRect = skinRect;
        m_skinPieceSource = skin.cacheKey();
        QPalette palette = plotCanvas->palette();
        palette.setBrush(QPalette::Window, QBrush(piece));
        plotCanvas->setPalette(palette);
    }
}

void BarChart::resizeEvent(QResizeEvent *event)
{
    // The base class goes first, as it lays out the canvas whose new size the rescaling reads.
    QwtPlot::resizeEvent(event);
    rescaleValueAxis();
}

void BarChart::changeEvent(QEvent *event)
{
    // Only a language change touches m_series. Setting the style sheet in the constructor can send
    // other change events here before the series exists.
    if (event->type() == QEvent::LanguageChange) {
        translateTitles();
        m_series->setBarInfo(m_titles, m_values, m_colours);
        setAxisScaleDraw(categoryAxis(), new DistroScaleDraw(m_titles));
    }
    QwtPlot::changeEvent(event);
}
