#pragma once
// Face features of the simulated library: a picture that carries a person's
// seed gives a feature tagged with it; any other picture a coarse luminance grid.

#include <QImage>
#include <QVector>

namespace SimFaceFeatures {

const quint32 seedTag = 0x46414345;   // "FACE"
const quint32 gridTag = 0x47524944;   // "GRID"

// n values; empty when the picture is empty.
QVector<quint32> extract(const QImage &picture, int length);
// 0..100 as the 905 answer reports it.
int similarity(const QVector<quint32> &a, const QVector<quint32> &b);

} // namespace SimFaceFeatures
