#include "widgets/KeyboardFocusRing.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>

namespace {

QPointer<KeyboardFocusRing> g_ring;
bool g_installed = false;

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
    // A dark line at the edge, a light one twice as wide inside it; the middle stays the widget's own.
    const QRect edge = rect();
    const QRect light = edge.adjusted(DarkWidth, DarkWidth, -DarkWidth, -DarkWidth);
    const QRect inside = light.adjusted(LightWidth, LightWidth, -LightWidth, -LightWidth);
    painter.setClipRegion(QRegion(edge).subtracted(QRegion(light)));
    painter.fillRect(edge, Qt::black);
    painter.setClipRegion(QRegion(light).subtracted(QRegion(inside)));
    painter.fillRect(light, Qt::white);
}
