#pragma once
// The category axis of the alarm statistics chart: the bar titles under the bars.

#include <QStringList>

#include <qwt_scale_draw.h>

class DistroScaleDraw : public QwtScaleDraw
{
public:
    explicit DistroScaleDraw(const QStringList &labels);

    QwtText label(double value) const override;

private:
    QStringList m_labels;
};
