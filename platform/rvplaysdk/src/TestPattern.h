#pragma once
// What a frame of our recordings decodes to: colour bars, a white block that
// crosses the picture once a second, and the recording second as a row of
// 32 bit blocks along the bottom (white = 1, most significant first), so that
// a picture tells which frame it is.

#include <QImage>

#include <cstdint>

class TestPattern
{
public:
    // The picture of frame `frameInSecond` (0-based) of the given recorded second.
    QImage frame(int width, int height, int64_t second, int frameInSecond, int framesPerSecond);

    // Reads the recording second back from a picture of this pattern.
    static int64_t secondOf(const QImage &picture);

private:
    QImage m_bars;
};
