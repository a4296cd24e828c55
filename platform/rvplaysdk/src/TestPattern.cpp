/*
 * Draws test frames and reads the recorded second back from them. frame() copies a cached
 * background, then adds the moving block and the second as bit cells; secondOf() samples those
 * cells, so both must share the same strip and cell arithmetic.
 */
#include "TestPattern.h"

namespace {

const QRgb barColours[] = {0xffc0c0c0, 0xffc0c000, 0xff00c0c0, 0xff00c000,
                           0xffc000c0, 0xffc00000, 0xff0000c0, 0xff101010};
constexpr int stampBits = 32;

void fill(QImage &image, int x, int y, int width, int height, QRgb colour)
{
    const int right = std::min(image.width(), x + width);
    const int bottom = std::min(image.height(), y + height);
    for (int row = std::max(0, y); row < bottom; ++row) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(row));
        std::fill(line + std::max(0, x), line + right, colour);
    }
}

int stampTop(int height) { return height - height / 8; }

} // namespace

QImage TestPattern::frame(int width, int height, int64_t second, int frameInSecond, int framesPerSecond)
{
    // The background depends on the size alone, so it is redrawn only when that changes.
    if (m_bars.size() != QSize(width, height)) {
        m_bars = QImage(width, height, QImage::Format_RGB32);
        const int bars = int(sizeof barColours / sizeof barColours[0]);
        // Widths are differences of rounded edges, leaving no gaps: at width 100 the first bars
        // take 12 and 13 pixels.
        for (int i = 0; i < bars; ++i)
            fill(m_bars, i * width / bars, 0, (i + 1) * width / bars - i * width / bars, height, barColours[i]);
        fill(m_bars, 0, stampTop(height), width, height, 0xff000000);
    }
    QImage picture = m_bars;   // detaches on the first write
    const int block = std::max(2, height / 8);
    const int travel = std::max(1, width - block);
    fill(picture, travel * frameInSecond / std::max(1, framesPerSecond), height / 2 - block / 2, block, block,
         0xffffffff);
    const int top = stampTop(height);
    // Only the low 32 bits survive.
    const uint32_t stamp = uint32_t(second);
    for (int bit = 0; bit < stampBits; ++bit) {
        // Zero bits need no drawing, as the strip is already black.
        if (stamp & (1u << (stampBits - 1 - bit)))
            fill(picture, bit * width / stampBits, top, width / stampBits, height - top, 0xffffffff);
    }
    return picture;
}

int64_t TestPattern::secondOf(const QImage &picture)
{
    const int width = picture.width();
    const int height = picture.height();
    const int row = (stampTop(height) + height) / 2;
    uint32_t stamp = 0;
    for (int bit = 0; bit < stampBits; ++bit) {
        // Samples each cell's middle: at width 352 cells are 11 pixels wide, and the last is read
        // at 341 + 5 = 346.
        const int x = bit * width / stampBits + width / stampBits / 2;
        stamp = (stamp << 1) | (qGray(picture.pixel(x, row)) > 128 ? 1u : 0u);
    }
    return int64_t(stamp);
}
