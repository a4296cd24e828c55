/*
 * Turns a picture into a feature vector and scores two vectors against each other. The first value
 * is a tag that says how the rest was made, and similarity relies on it.
 */
#include "SimFaceFeatures.h"

#include "SimPictures.h"
#include "SimRandom.h"

namespace SimFaceFeatures {

QVector<quint32> extract(const QImage &picture, int length)
{
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0 || length < 2)
        return {};
    QVector<quint32> feature(length, 0);
    const int seed = SimPictures::faceSeed(picture);
    if (seed >= 0) {
        feature[0] = seedTag;
        feature[1] = quint32(seed);
        // The generator starts from the seed alone, so equal seeds and lengths give equal vectors.
        SimRandom random(quint64(seed) + 1);
        for (int i = 2; i < length; ++i)
            feature[i] = quint32(random.next());
        return feature;
    }
    feature[0] = gridTag;
    const QImage small = picture.convertToFormat(QImage::Format_Grayscale8)
                             .scaled(8, 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Luminance 0-255 becomes 0-15, so small differences vanish. Values past index 64 stay 0.
    for (int i = 0; i < 64 && i + 1 < length; ++i)
        feature[i + 1] = small.constScanLine(i / 8)[i % 8] / 16;
    return feature;
}

int similarity(const QVector<quint32> &a, const QVector<quint32> &b)
{
    if (a.size() < 2 || b.size() < 2)
        return 0;
    if (a.at(0) == seedTag && b.at(0) == seedTag) {
        if (a.at(1) == b.at(1))
            return 95;
        // Seeds 5 and 6 differ in two bits, which gives 60 - 10 = 50; from twelve differing bits
        // on the result is 0.
        const int distance = __builtin_popcount((a.at(1) ^ b.at(1)) & 0xffff);
        return qMax(0, 60 - 5 * distance);
    }
    return a == b ? 100 : 10;
}

} // namespace SimFaceFeatures
