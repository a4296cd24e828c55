#pragma once
// Pictures the library produces: synthetic faces that carry a person's seed,
// the channel test pattern, and their JPEG form.

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

struct SimPatternSpec
{
    QString serial;
    QString address;
    int channel = 1;          // 1-based
    int stream = 0;
    QString mode = QStringLiteral("LIVE");   // LIVE, PLAYBACK, FILE
    qint64 timeMs = 0;        // time the picture shows (recording time for playback)
    bool noSignal = false;
    QString state;            // "PAUSED", "STEP", or empty
    int speed = 25;
    int pan = 0;
    int tilt = 0;
    int zoom = 0;
    QSize size{704, 576};
    // What the drawn picture adds beyond the captured one.
    QString channelName;
    int preset = 0;           // last preset the head went to, 0 = none
    bool recording = false;
    bool talking = false;
    bool soundOpen = false;
    int volume = 0;
    int framesPerSecond = 10;
    // Non-empty: a zoom window showing this part (source surface pixels) enlarged.
    QRect zoomRect;
    int zoomSource = 0;       // the window whose picture is enlarged
};

namespace SimPictures {

// A face-like drawing whose 4 x 4 grid of large cells encodes a 16-bit seed.
QImage face(int seed, const QSize &size = QSize(320, 400));
// The seed a picture carries, -1 when it carries none.
int faceSeed(const QImage &picture);
// The channel test pattern; the same description always draws the same picture.
QImage pattern(const SimPatternSpec &spec);
// The colour of the 16 x 16 block at the top-left that encodes the channel.
QRgb channelColour(int channel);
QByteArray jpeg(const QImage &picture, int quality = 85);

} // namespace SimPictures
