/*
 * Builds a frame from two layers that change at different rates. stillLayer renders the scene and
 * colour bars into an image that depends on the fields in stillKey, so it can be kept between
 * frames; drawFrame stretches it over the target, adds the channel block and calls drawMoving for
 * the bar and the texts. Scene colours and house heights come from a hash, so the same address and
 * channel give the same scene. Texts go through shadowedLine, directly or by way of a TextCache.
 */
#include "SimPatternPainter.h"

#include <QDateTime>
#include <QFont>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace {

// FNV-1a steps over the UTF-16 units and then the number. Unsigned overflow wraps by definition,
// and nothing is seeded at run time, so the result is the same in every process.
uint hashOf(const QString &text, int number)
{
    uint hash = 2166136261u;
    for (const QChar c : text)
        hash = (hash ^ c.unicode()) * 16777619u;
    return (hash ^ uint(number)) * 16777619u;
}

int hueOf(const SimPatternSpec &spec)
{
    return int(hashOf(spec.address, spec.channel) % 360);
}

// Head position in the scene: pan and tilt run from -1000 to 1000, zoom from 0 to 1000.
struct View
{
    double offsetX;
    double offsetY;
    double scale;
};

View viewOf(const SimPatternSpec &spec, const QSize &size)
{
    View view;
    // Pan 1000 shifts the view by one full width and tilt 1000 by half a height, which just
    // reaches the edges of the scene. With a width of 704, pan 500 gives an offset of 352. Tilt is
    // negated because y grows downwards.
    view.offsetX = spec.pan / 1000.0 * size.width();
    view.offsetY = -spec.tilt / 1000.0 * size.height() / 2;
    // Zoom 0 gives scale 1 and zoom 1000 gives 4; values outside that range are clamped, so the
    // scale never drops below 1 and the view never grows past the scene.
    view.scale = 1.0 + 3.0 * qBound(0, spec.zoom, 1000) / 1000.0;
    return view;
}

// The scene is three views wide and two high; at pan 0 and tilt 0 the view
// shows its middle third, in the lower half of the sky.
void drawScene(QPainter &painter, const SimPatternSpec &spec, const QSize &size)
{
    const int w = size.width();
    const int h = size.height();
    const int hue = hueOf(spec);
    const View view = viewOf(spec, size);
    painter.save();
    painter.translate(w / 2.0, h / 2.0);
    painter.scale(view.scale, view.scale);
    // Painter transforms apply to points in reverse order of the calls: this shift comes first,
    // then the scale, then the move to the middle. The point the head looks at therefore lands in
    // the centre of the picture and zooming keeps it there.
    painter.translate(-w / 2.0 - view.offsetX, -h / 2.0 - view.offsetY);

    // Sky from -0.5h to 0.7h and ground from 0.7h to 1.5h meet without a gap and cover every view
    // within the pan and tilt range.
    const QRectF sky(-w, -h / 2.0, 3.0 * w, h * 1.2);
    QLinearGradient skyGradient(sky.topLeft(), sky.bottomLeft());
    skyGradient.setColorAt(0, QColor::fromHsv(hue, 160, 90));
    skyGradient.setColorAt(1, QColor::fromHsv(hue, 70, 200));
    painter.fillRect(sky, skyGradient);
    painter.fillRect(QRectF(-w, h * 0.7, 3.0 * w, h * 0.8), QColor::fromHsv((hue + 120) % 360, 120, 90));

    // A sun at a fixed place of the scene.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 236, 140));
    painter.drawEllipse(QPointF(w * 1.4, h * 0.05), h * 0.09, h * 0.09);

    // A skyline: every house differs in height and colour, and carries its number.
    const int houses = 24;
    const double houseWidth = 3.0 * w / houses;
    QFont font;
    font.setPixelSize(qMax(8, h / 18));
    font.setBold(true);
    painter.setFont(font);
    for (int i = 0; i < houses; ++i) {
        // One hash per house feeds three properties from different bits: the remainder by 40 gives
        // a height from 0.15h to 0.54h, the bits from 8 up the hue, and those from 16 up the
        // brightness.
        const uint seed = hashOf(spec.address, spec.channel * 97 + i);
        const double height = h * (0.15 + (seed % 40) / 100.0);
        const QRectF house(-w + i * houseWidth + houseWidth * 0.1, h * 0.7 - height, houseWidth * 0.8, height);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromHsv(int((seed >> 8) % 360), 140, 70 + int((seed >> 16) % 120)));
        painter.drawRect(house);
        painter.setPen(Qt::white);
        painter.drawText(house, Qt::AlignHCenter | Qt::AlignTop, QString::number(i + 1));
    }
    painter.restore();
}

void drawBars(QPainter &painter, const QSize &size)
{
    static const QColor bars[] = {Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue};
    const int barHeight = qMax(4, size.height() / 12);
    // The width is fractional (704 / 7 is about 100.57), so each bar is painted one pixel wider to
    // leave no seam; the next bar covers the overlap.
    const double barWidth = size.width() / 7.0;
    for (int i = 0; i < 7; ++i)
        painter.fillRect(QRectF(i * barWidth, size.height() - barHeight, barWidth + 1, barHeight), bars[i]);
}

// The picture's own font: the program's family, never what a style sheet of
// the window it is drawn into asks for.
QFont textFont(const QSize &size)
{
    QFont font;
    font.setFamily(QGuiApplication::font().family());
    font.setPixelSize(qBound(9, size.height() / 20, 28));
    return font;
}

QString timeText(qint64 ms)
{
    // Every window formats the same second many times a second.
    thread_local qint64 lastSecond = -1;
    // Kept per thread, so frames drawn on several threads need no lock here.
    thread_local QString lastText;
    const qint64 second = ms / 1000;
    if (second != lastSecond) {
        lastText = QDateTime::fromMSecsSinceEpoch(second * 1000).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        lastSecond = second;
    }
    return lastText;
}

// A text line with its shadow, as a picture whose top-left sits one ascent above
// the baseline. Measured and drawn on the same kind of device, so the picture
// holds the whole line whatever font the family resolves to.
QPixmap shadowedLine(const QString &text, const QColor &colour, const QFont &font, qreal devicePixelRatio)
{
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter measure(&probe);
    measure.setFont(font);
    const QFontMetrics metrics = measure.fontMetrics();
    measure.end();
    // Two spare pixels hold the shadow, which is offset by one, and the extra average character
    // width leaves room for glyphs that reach past their advance.
    const QSize logical(metrics.horizontalAdvance(text) + metrics.averageCharWidth() + 2, metrics.height() + 2);
    // The image is sized in device pixels while the painter works in logical ones: at ratio 2 a
    // line of 100 x 20 gets 200 x 40 pixels. The ratio must be set before the painter is opened on
    // the image.
    QImage line((QSizeF(logical) * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    line.setDevicePixelRatio(devicePixelRatio);
    line.fill(Qt::transparent);
    QPainter painter(&line);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0, 200));
    painter.drawText(QPointF(1, metrics.ascent() + 1), text);
    painter.setPen(colour);
    painter.drawText(QPointF(0, metrics.ascent()), text);
    painter.end();
    return QPixmap::fromImage(line);
}

void drawShadowedText(QPainter &painter, const QPointF &at, const QString &text, const QColor &colour,
                      SimPatternPainter::TextCache *cache)
{
    const QFont font = painter.font();
    // Follows the target device so that the text picture is drawn pixel for pixel and not enlarged
    // on a high-density screen.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPointF topLeft = at - QPointF(0, painter.fontMetrics().ascent());
    if (cache)
        painter.drawPixmap(topLeft, cache->line(text, colour, font, ratio));
    else
        painter.drawPixmap(topLeft, shadowedLine(text, colour, font, ratio));
}

} // namespace

namespace SimPatternPainter {

// The returned reference points into the cache, and a later call may clear it, so draw the picture
// before asking for another line.
const QPixmap &TextCache::line(const QString &text, const QColor &colour, const QFont &font, qreal devicePixelRatio)
{
    // Colour takes the upper 32 bits, pixel size the next 16 and the ratio in hundredths the
    // lowest 16 (1.25 is stored as 125). Font family and weight are not in the key, so one cache
    // must be used with a single family and weight.
    const QPair<QString, quint64> key(text, quint64(colour.rgba()) << 32 | quint64(font.pixelSize() & 0xffff) << 16
                                                   | quint64(qRound(devicePixelRatio * 100) & 0xffff));
    auto it = m_lines.find(key);
    if (it == m_lines.end()) {
        // Time stamps change every second: keep the cache small.
        if (m_lines.size() > 32)
            m_lines.clear();
        // Assigned anew because clearing the table invalidates the iterator found above.
        it = m_lines.insert(key, shadowedLine(text, colour, font, devicePixelRatio));
    }
    return it.value();
}

// Has to list every field that stillLayer reads. If drawScene starts to use another one, add it
// here, or a still kept under this key goes stale.
QString stillKey(const SimPatternSpec &spec)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7x%8")
        .arg(spec.address)
        .arg(spec.channel)
        .arg(spec.noSignal ? 1 : 0)
        .arg(spec.pan)
        .arg(spec.tilt)
        .arg(spec.zoom)
        .arg(spec.size.width())
        .arg(spec.size.height());
}

QSize stillSize(const SimPatternSpec &spec, const QSize &area)
{
    QSize size = spec.size.isEmpty() ? QSize(704, 576) : spec.size;
    // Halves only while the result still covers the area in both directions. For 704 x 576 and an
    // area of 320 x 200 it stops at 352 x 288, because 176 would be too narrow. The width limit
    // ends the loop for an empty area.
    while (size.width() / 2 >= area.width() && size.height() / 2 >= area.height() && size.width() >= 32)
        size /= 2;
    return size;
}

QImage stillLayer(const SimPatternSpec &spec, const QSize &size)
{
    // A new QImage has undefined contents, so both branches below must paint every pixel.
    QImage layer(size, QImage::Format_RGB32);
    QPainter painter(&layer);
    if (spec.noSignal) {
        painter.fillRect(QRect(QPoint(), size), Qt::black);
    } else {
        drawScene(painter, spec, size);
        drawBars(painter, size);
    }
    return layer;
}

void drawFrame(QPainter &painter, const SimPatternSpec &spec, const QSize &size, const QImage &still,
               qint64 elapsedMs, TextCache *cache)
{
    // The still is stretched first; the channel block comes after it, so it keeps its 16 pixels
    // and its exact colour at any window size.
    painter.drawImage(QRect(QPoint(), size), still);
    painter.fillRect(0, 0, 16, 16, QColor::fromRgb(SimPictures::channelColour(spec.channel)));
    drawMoving(painter, spec, size, elapsedMs, cache);
}

void drawMoving(QPainter &painter, const SimPatternSpec &spec, const QSize &size, qint64 elapsedMs, TextCache *cache)
{
    const QFont font = textFont(size);
    // drawShadowedText takes its font from the painter, so this must come before the first text.
    painter.setFont(font);
    const int line = font.pixelSize() + 4;
    if (spec.noSignal) {
        painter.setPen(Qt::white);
        painter.drawText(QRect(QPoint(), size), Qt::AlignCenter, QStringLiteral("NO SIGNAL"));
    } else {
        // One pass across the picture every four seconds, whatever the frame rate.
        const int barWidth = qMax(4, size.width() / 40);
        const int travel = qMax(1, size.width() - barWidth);
        // The remainder keeps the whole bar inside the picture. At a width of 704 it stands at x =
        // 176 after 1000 ms. The product is computed in 64 bits, so long running times do not
        // overflow.
        const int x = int((elapsedMs * size.width() / 4000) % travel);
        const int barHeight = qMax(4, size.height() / 12);
        painter.fillRect(x, size.height() - 2 * barHeight - 2, barWidth, barHeight, Qt::white);
    }

    const QString text = QStringLiteral("%1 CH%2 %3 %4 %5")
                             .arg(spec.serial)
                             .arg(spec.channel)
                             .arg(spec.stream == 0 ? QStringLiteral("MAIN") : QStringLiteral("SUB"))
                             .arg(spec.mode, timeText(spec.timeMs));
    // Starting at x = 22 clears the 16 pixel channel block in the corner.
    drawShadowedText(painter, QPointF(22, line - 2), text, Qt::white, cache);

    QStringList status;
    if (!spec.channelName.isEmpty())
        status << spec.channelName;
    if (spec.noSignal)
        status << QStringLiteral("NO SIGNAL");
    if (!spec.state.isEmpty())
        status << spec.state;
    if (spec.mode != QLatin1String("LIVE"))
        status << QStringLiteral("x%1").arg(spec.speed);
    if (!status.isEmpty())
        drawShadowedText(painter, QPointF(22, 2 * line - 2), status.join(QLatin1Char(' ')), Qt::white, cache);

    // Right-hand marks: what the channel is doing besides showing.
    QStringList marks;
    if (spec.recording)
        marks << QStringLiteral("REC");
    if (spec.talking)
        marks << QStringLiteral("TALK");
    if (spec.soundOpen)
        marks << QStringLiteral("VOL %1").arg(spec.volume);
    const QFontMetrics metrics(font);
    // Marks begin on the second line, because the title may reach the right edge on the first.
    int y = 2 * line - 2;
    for (const QString &mark : marks) {
        const int width = metrics.horizontalAdvance(mark);
        drawShadowedText(painter, QPointF(size.width() - width - 6, y), mark,
                         mark == QLatin1String("REC") ? QColor(255, 60, 60) : QColor(255, 255, 120), cache);
        y += line;
    }

    if (!spec.noSignal) {
        const QString readout = QStringLiteral("PAN %1 TILT %2 ZOOM %3 PRESET %4")
                                    .arg(spec.pan)
                                    .arg(spec.tilt)
                                    .arg(spec.zoom)
                                    .arg(spec.preset > 0 ? QString::number(spec.preset) : QStringLiteral("-"));
        const int barHeight = qMax(4, size.height() / 12);
        // The baseline lies four pixels above the moving bar, which itself sits two pixels above
        // the colour bars.
        drawShadowedText(painter, QPointF(6, size.height() - 2 * barHeight - 6), readout, Qt::white, cache);
    }
}

qint64 movingClock(const SimPatternSpec &spec, qint64 shownMs)
{
    return spec.mode == QLatin1String("LIVE") ? shownMs : spec.timeMs;
}

QImage frame(const SimPatternSpec &spec, const QSize &size, qint64 elapsedMs)
{
    // A painter cannot open on an empty image, so the caller gets a null image for an empty size.
    if (size.isEmpty())
        return QImage();
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    drawFrame(painter, spec, size, stillLayer(spec, stillSize(spec, size)), elapsedMs, nullptr);
    return image;
}

} // namespace SimPatternPainter
