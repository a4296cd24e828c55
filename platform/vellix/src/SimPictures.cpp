/*
 * Draws the synthetic pictures and reads one kind of them back. face paints a 16-bit seed as a
 * grid of black and white cells, and faceSeed recovers it from a picture, using the same gridRect,
 * isRing and ringCellIsBlack, so a change to any of these affects both directions. pattern draws a
 * complete still test picture from a spec, and jpeg encodes a picture into bytes. The functions
 * keep no state between calls.
 */
#include "SimPictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>

namespace {

const int gridCells = 6;   // a ring of alternating cells around the 4 x 4 code

// The square is found from the picture size alone, so a face scaled in proportion can still be
// read. For 240 x 320 the side is 144 at (48, 88), which makes cells of 24 pixels.
QRect gridRect(const QSize &size)
{
    const int side = qMin(size.width(), size.height()) * 3 / 5;
    return QRect((size.width() - side) / 2, (size.height() - side) / 2, side, side);
}

// The grid side is even, so a quarter turn or a left-right mirror image swaps black and white all
// round the ring, and faceSeed rejects such a picture.
bool ringCellIsBlack(int row, int column)
{
    return (row + column) % 2 == 0;
}

bool isRing(int row, int column)
{
    return row == 0 || column == 0 || row == gridCells - 1 || column == gridCells - 1;
}

// Only a GUI application has fonts; elsewhere pictures carry no text.
bool canDrawText()
{
    // Also false while no application object exists, since casting null gives null.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

uint hashOf(const QString &text, int number)
{
    uint hash = 2166136261u;
    for (const QChar c : text)
        hash = (hash ^ c.unicode()) * 16777619u;
    return (hash ^ uint(number)) * 16777619u;
}

} // namespace

namespace SimPictures {

QImage face(int seed, const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(200, 205, 210));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(228, 190, 160));
    painter.drawEllipse(QRectF(size.width() * 0.08, size.height() * 0.04, size.width() * 0.84, size.height() * 0.92));
    painter.setBrush(QColor(60, 40, 30));
    painter.drawEllipse(QRectF(size.width() * 0.28, size.height() * 0.12, size.width() * 0.1, size.height() * 0.05));
    painter.drawEllipse(QRectF(size.width() * 0.62, size.height() * 0.12, size.width() * 0.1, size.height() * 0.05));
    // Hard cell edges keep the cells pure black or white, without grey borders that would blur the
    // reading.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect grid = gridRect(size);
    const double cell = grid.width() / double(gridCells);
    for (int row = 0; row < gridCells; ++row) {
        for (int column = 0; column < gridCells; ++column) {
            bool black;
            if (isRing(row, column)) {
                black = ringCellIsBlack(row, column);
            } else {
                // Numbers the inner cells 0 to 15 in reading order, the top left one holding the
                // highest bit. Seed 5 blackens row 4, column 4 (bit value 1) and row 4, column 2
                // (bit value 4). Bits above the lowest 16 are not drawn.
                const int bit = (row - 1) * 4 + (column - 1);
                black = (seed >> (15 - bit)) & 1;
            }
            painter.fillRect(QRectF(grid.left() + column * cell, grid.top() + row * cell, cell, cell),
                             black ? Qt::black : Qt::white);
        }
    }
    return picture;
}

int faceSeed(const QImage &source)
{
    // At 24 x 24 the grid side is 14 pixels, barely more than two per cell; smaller pictures count
    // as unreadable.
    if (source.isNull() || source.width() < 24 || source.height() < 24)
        return -1;
    const QImage picture = source.convertToFormat(QImage::Format_Grayscale8);
    const QRect grid = gridRect(picture.size());
    const double cell = grid.width() / double(gridCells);
    int seed = 0;
    for (int row = 0; row < gridCells; ++row) {
        for (int column = 0; column < gridCells; ++column) {
            // Mean of the central half of the cell: robust to JPEG ringing at edges.
            const int x0 = int(grid.left() + (column + 0.25) * cell);
            const int y0 = int(grid.top() + (row + 0.25) * cell);
            // At least one pixel is sampled in each direction, so the division for the mean never
            // has a zero divisor.
            const int x1 = qMax(x0 + 1, int(grid.left() + (column + 0.75) * cell));
            const int y1 = qMax(y0 + 1, int(grid.top() + (row + 0.75) * cell));
            qint64 sum = 0;
            for (int y = y0; y < y1; ++y) {
                const uchar *line = picture.constScanLine(y);
                for (int x = x0; x < x1; ++x)
                    sum += line[x];
            }
            const int mean = int(sum / (qint64(x1 - x0) * (y1 - y0)));
            // Below 90 is black and above 165 is white. A single cell in between, or a ring cell
            // of the wrong colour, makes the whole picture unreadable, so an ordinary photo is
            // unlikely to pass as a code.
            const bool black = mean < 90;
            if (!black && mean <= 165)
                return -1;
            if (isRing(row, column)) {
                if (black != ringCellIsBlack(row, column))
                    return -1;
            } else if (black) {
                seed |= 1 << (15 - ((row - 1) * 4 + (column - 1)));
            }
        }
    }
    // Lies between 0 and 65535, so it cannot be confused with the -1 for unreadable.
    return seed;
}

QRgb channelColour(int channel)
{
    // The factors are odd, so channels 0 to 255 all get different colours; from 256 on they
    // repeat. Channel 1 gives (67, 151, 157).
    return qRgb((channel * 67) % 256, (channel * 151) % 256, (channel * 29 + 128) % 256);
}

QImage pattern(const SimPatternSpec &spec)
{
    const QSize size = spec.size.isValid() ? spec.size : QSize(704, 576);
    QImage picture(size, QImage::Format_RGB32);
    const uint hash = hashOf(spec.address, spec.channel);
    picture.fill(spec.noSignal ? QColor(Qt::black) : QColor::fromHsv(int(hash % 360), 90, 120));
    QPainter painter(&picture);
    if (!spec.noSignal) {
        static const QColor bars[] = {Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue};
        const int barWidth = size.width() / 7;
        const int barTop = size.height() / 3;
        for (int i = 0; i < 7; ++i)
            painter.fillRect(i * barWidth, barTop, barWidth, size.height() / 4, bars[i]);
        // A bar that moves one step per second of the time shown.
        const int travel = qMax(1, size.width() - 16);
        // Moves 37 pixels per second and wraps: with a width of 704 the travel is 688, so second
        // 10 gives 370 and second 19 gives 703 % 688 = 15.
        const int x = int((spec.timeMs / 1000 * 37) % travel);
        painter.fillRect(x, size.height() * 2 / 3, 16, size.height() / 6, Qt::white);
        // Crosshair moved by pan/tilt, scaled by zoom.
        const int cx = size.width() / 2 + spec.pan % (size.width() / 2);
        // Wraps instead of clamping, and the remainder keeps the sign, so negative values move the
        // other way. With a height of 576, tilt 300 leaves 12 and the cross stands at row 300.
        const int cy = size.height() / 2 + spec.tilt % (size.height() / 2);
        const int arm = qBound(8, 24 + spec.zoom, size.height() / 2);
        painter.setPen(QPen(Qt::black, 3));
        painter.drawLine(cx - arm, cy, cx + arm, cy);
        painter.drawLine(cx, cy - arm, cx, cy + arm);
    }
    painter.fillRect(0, 0, 16, 16, QColor::fromRgb(channelColour(spec.channel)));
    if (canDrawText()) {
        QFont font;
        font.setPixelSize(qMax(10, size.height() / 24));
        painter.setFont(font);
        painter.setPen(Qt::white);
        const QString time = QDateTime::fromMSecsSinceEpoch(spec.timeMs).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        QString line = QStringLiteral("%1 CH%2 %3 %4 %5")
                           .arg(spec.serial)
                           .arg(spec.channel)
                           .arg(spec.stream == 0 ? QStringLiteral("MAIN") : QStringLiteral("SUB"))
                           .arg(spec.mode, time);
        painter.drawText(24, font.pixelSize() + 4, line);
        QString status = spec.noSignal ? QStringLiteral("NO SIGNAL") : spec.state;
        if (spec.mode != QLatin1String("LIVE"))
            status += QStringLiteral(" x%1").arg(spec.speed);
        // Trimming removes the leading space that the speed leaves when the state is empty.
        painter.drawText(24, 2 * font.pixelSize() + 10, status.trimmed());
    }
    return picture;
}

QByteArray jpeg(const QImage &picture, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(quality);
    // A failure is only logged; the caller gets whatever bytes were written so far.
    if (!writer.write(picture))
        qWarning("vellix-sim: cannot encode a JPEG picture: %s", qPrintable(writer.errorString()));
    return bytes;
}

} // namespace SimPictures
