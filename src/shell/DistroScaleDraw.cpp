#include "shell/DistroScaleDraw.h"

#include <cmath>

// Prints a list of texts as axis labels, with no axis line or tick marks drawn.
DistroScaleDraw::DistroScaleDraw(const QStringList &labels) : m_labels(labels)
{
    setTickLength(QwtScaleDiv::MinorTick, 0);
    setTickLength(QwtScaleDiv::MediumTick, 0);
    setTickLength(QwtScaleDiv::MajorTick, 5);
    enableComponent(QwtScaleDraw::Backbone, false);
    enableComponent(QwtScaleDraw::Ticks, false);
    enableComponent(QwtScaleDraw::Labels, true);
    setLabelAlignment(Qt::AlignHCenter | Qt::AlignBottom);
}

QwtText DistroScaleDraw::label(double value) const
{
    const long index = std::lround(value); // halves away from zero
    // With three labels, 1.6 gives entry 2, while -0.5 rounds to -1 and gets an empty text.
    if (index >= 0 && index < m_labels.size())
        return QwtText(m_labels[int(index)]);
    return QwtText();
}
