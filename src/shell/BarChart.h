#pragma once
// The alarm statistics chart of the home page: five bars, one per alarm family
// counted in the event store, each with its count, and a tracker naming the bar
// under the pointer.

#include <QColor>
#include <QMap>
#include <QRect>
#include <QStringList>

#include <qwt_plot.h>

class DistroChartItem;
class HistDistroPicker;

class BarChart : public QwtPlot
{
    Q_OBJECT

public:
    // The stored alarm types of the five bars, in bar order.
    static const int kBarKeys[5];

    explicit BarChart(QWidget *parent = nullptr);

    DistroChartItem *series() const { return m_series; }
    HistDistroPicker *picker() const { return m_picker; }
    int valueAxis() const;
    int categoryAxis() const;

    // The top of the value axis: at least the largest count, with room for one
    // label line above the tallest bar on a plot this many pixels high.
    static int valueAxisTop(double largest, int plotHeight, int lineHeight);
    // An integer tick step giving at most ten major ticks up to `top`.
    static int valueAxisStep(int top);

public slots:
    // Every bar takes its count from the map, 0 when its key is missing.
    void onSlotUpdateHistogram(QMap<int, double> info);
    void onSlotChangedSkins(bool defaultSkin);
    void setOrientation(int o);
    // The colour of the axis texts, the counts above the bars and the tracker,
    // and a backing laid over the skin behind the canvas (transparent: none),
    // so that they read on the skin the chart stands on.
    void setTextLook(const QColor &text, const QColor &backing);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void translateTitles();
    void rescaleValueAxis();

    DistroChartItem *m_series = nullptr;
    HistDistroPicker *m_picker = nullptr;
    QStringList m_titles;
    QList<double> m_values;
    QList<QColor> m_colours;
    int m_orientation = 0;
    QRect m_skinPieceRect;
    qint64 m_skinPieceSource = 0;
    QColor m_backing = Qt::transparent;
};
