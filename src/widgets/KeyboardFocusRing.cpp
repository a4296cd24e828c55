#include "widgets/KeyboardFocusRing.h"

#include "widgets/TextContrast.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPointer>

namespace {

QPointer<KeyboardFocusRing> g_ring;
bool g_installed = false;

// The mean colour of the picture within the shape.
QColor meanColour(const QImage &picture, const QRegion &shape)
{
    qint64 red = 0, green = 0, blue = 0, count = 0;
    for (const QRect &rect : shape) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                if (!picture.valid(x, y))
                    continue;
                const QRgb pixel = picture.pixel(x, y);
                red += qRed(pixel);
                green += qGreen(pixel);
                blue += qBlue(pixel);
                ++count;
            }
        }
    }
    if (count == 0)
        return Qt::white;
    return QColor(int(red / count), int(green / count), int(blue / count));
}

// The points of the region that lie at least `by` pixels inside its edge.
QRegion shrunk(const QRegion &region, int by)
{
    return region.intersected(region.translated(by, 0))
        .intersected(region.translated(-by, 0))
        .intersected(region.translated(0, by))
        .intersected(region.translated(0, -by));
}

} // namespace

void KeyboardFocusRing::install()
{
    if (g_installed)
        return;
    g_installed = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *, QWidget *now) { showOn(now); });
    showOn(QApplication::focusWidget());
}

KeyboardFocusRing *KeyboardFocusRing::current()
{
    return g_ring;
}

void KeyboardFocusRing::showOn(QWidget *widget)
{
    if (g_ring) {
        // Later: the focus may move while the widget that had it is taken apart.
        g_ring->hide();
        g_ring->deleteLater();
        g_ring = nullptr;
    }
    // A popup (a menu, a drop-down list) shows its own highlighted entry.
    if (widget && widget->window()->windowType() != Qt::Popup)
        g_ring = new KeyboardFocusRing(widget);
}

KeyboardFocusRing::KeyboardFocusRing(QWidget *target) : QWidget(target)
{
    setObjectName(QStringLiteral("keyboardFocusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    const QRegion shape = target->mask();
    if (!shape.isEmpty()) {
        // Read before the ring shows: the picture the line is drawn on, with
        // what shows through it (a half-clear button over a video). The shape
        // is in the widget's own pixels, the grab in the screen's.
        QWidget *window = target->window();
        const QRect area(target->mapTo(window, QPoint(0, 0)), target->size());
        const QImage grabbed = window->grab(area).toImage().scaled(target->size());
        const QColor picture = meanColour(grabbed, shape);
        m_shapeLine = TextContrast::ratio(picture, Qt::black) >= TextContrast::ratio(picture, Qt::white)
                          ? QColor(Qt::black)
                          : QColor(Qt::white);
    }
    place();
    show();
}

void KeyboardFocusRing::place()
{
    setGeometry(parentWidget()->rect());
    raise();
}

bool KeyboardFocusRing::eventFilter(QObject *watched, QEvent *event)
{
    // Over the whole widget, above the children it gains later.
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded))
        place();
    return QWidget::eventFilter(watched, event);
}

void KeyboardFocusRing::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    const QRegion shape = parentWidget()->mask();
    if (!shape.isEmpty()) {
        // A shaped widget clips its children to its shape, so the frame lies on
        // the widget's own picture: one line, in whichever colour stands out on it.
        painter.setClipRegion(shape.subtracted(shrunk(shape, DarkWidth + LightWidth)));
        painter.fillRect(rect(), m_shapeLine);
        return;
    }
    // A dark line at the edge, a light one twice as wide inside it; the middle stays the widget's own.
    const QRect edge = rect();
    const QRect light = edge.adjusted(DarkWidth, DarkWidth, -DarkWidth, -DarkWidth);
    const QRect inside = light.adjusted(LightWidth, LightWidth, -LightWidth, -LightWidth);
    painter.setClipRegion(QRegion(edge).subtracted(QRegion(light)));
    painter.fillRect(edge, Qt::black);
    painter.setClipRegion(QRegion(light).subtracted(QRegion(inside)));
    painter.fillRect(light, Qt::white);
}
