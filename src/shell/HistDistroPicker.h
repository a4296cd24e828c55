#pragma once
// The tracker of the alarm statistics chart: names the bar under the pointer
// with its count, in the tracker's colour on a box that sets it off.

#include <qwt_plot_picker.h>

class HistDistroPicker : public QwtPlotPicker
{
public:
    explicit HistDistroPicker(QWidget *canvas);

    // The title and count of the bar under a canvas point; empty between bars.
    QString barText(const QPoint &pos) const;

protected:
    QwtText trackerText(const QPoint &pos) const override;
};
