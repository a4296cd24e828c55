#include "widgets/KeyboardFocusRing.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QSplitter>

namespace {

QPointer<KeyboardFocusRing> g_ring;
bool g_installed = false;

// The points within `by` pixels of the region, itself included.
QRegion grown(const QRegion &region, int by)
{
    QRegion result = region;
    for (int step = 1; step <= by; ++step) {
        result = result.united(result.translated(1, 0))
                     .united(result.translated(-1, 0))
                     .united(result.translated(0, 1))
                     .united(result.translated(0, -1));
    }
    return result;
}

bool isScrollViewport(const QWidget *widget)
{
    const auto *area = widget->parentWidget() ? qobject_cast<const QAbstractScrollArea *>(widget->parentWidget())
                                              : nullptr;
    return area && area->viewport() == widget;
}

// A splitter makes every child it gains one of its panes and lays them out
// again: the frame there would push the operator's panes aside.
bool takesChildrenAsPanes(const QWidget *widget)
{
    return qobject_cast<const QSplitter *>(widget) != nullptr;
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
        g_ring->watchChain(false);
        g_ring->hide();
        g_ring->deleteLater();
        g_ring = nullptr;
    }
    // A popup (a menu, a drop-down list) shows its own highlighted entry.
    if (widget && widget->window()->windowType() != Qt::Popup)
        g_ring = new KeyboardFocusRing(widget);
}

QWidget *KeyboardFocusRing::holderFor(QWidget *target)
{
    // A window with the focus has nothing around it: the frame lies inside it.
    if (target->isWindow())
        return target;
    QWidget *below = target;
    QWidget *holder = target->parentWidget();
    QRect framed(target->mapTo(holder, QPoint(0, 0)), target->size());
    framed.adjust(-Width, -Width, Width, Width);
    // Up to the parent that holds the whole frame; never past the window or a
    // scroll area's viewport, whose edges cut what the operator sees, and never
    // into a splitter: above it, or inside its pane when it is the window.
    while (takesChildrenAsPanes(holder)
           || (!holder->isWindow() && !isScrollViewport(holder) && !holder->rect().contains(framed))) {
        if (holder->isWindow())
            return below;
        framed.translate(holder->pos());
        below = holder;
        holder = holder->parentWidget();
    }
    return holder;
}

KeyboardFocusRing::KeyboardFocusRing(QWidget *target) : QWidget(holderFor(target)), m_target(target)
{
    setObjectName(QStringLiteral("keyboardFocusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    watchChain(true);
    connect(target, &QObject::destroyed, this, &QObject::deleteLater);
    place();
}

KeyboardFocusRing::~KeyboardFocusRing()
{
    // Gone with its parent while the widget lives on (a list's rows rebuilt).
    watchChain(false);
}

void KeyboardFocusRing::watchChain(bool on)
{
    // The widget and the parents between it and the ring: any of them moving,
    // resizing or hiding moves the frame. The ring's parent gains children above it.
    for (QWidget *widget = m_target; widget; widget = widget->parentWidget()) {
        if (on)
            widget->installEventFilter(this);
        else
            widget->removeEventFilter(this);
        if (widget == parentWidget())
            break;
    }
}

void KeyboardFocusRing::place()
{
    if (!m_target)
        return;
    QWidget *holder = parentWidget();
    const QRect own(holder == m_target ? QPoint(0, 0) : m_target->mapTo(holder, QPoint(0, 0)), m_target->size());
    const QRect area = own.adjusted(-Width, -Width, Width, Width) & holder->rect();
    setGeometry(area);
    const QRegion shape = m_target->mask();
    QRegion outline = shape.isEmpty() ? QRegion(m_target->rect()) : shape;
    outline.translate(own.topLeft() - area.topLeft());
    // Outside the outline; on a side that meets the edge of what shows the
    // widget, the frame moves inside it by what the edge cuts away.
    const QRegion room(rect());
    const QRegion around = grown(outline, Width);
    const QRegion cut = around.subtracted(room);
    const QRegion body = cut.isEmpty() ? outline : outline.subtracted(grown(cut, Width));
    const QRegion frame = around.intersected(room).subtracted(body);
    m_light = grown(body, LightWidth).intersected(frame);
    m_dark = frame.subtracted(m_light);
    setVisible(m_target->isVisibleTo(holder) && !area.isEmpty());
    raise();
    update();
}

bool KeyboardFocusRing::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        place();
        break;
    case QEvent::ChildAdded:
        // Above the children the parent gains later.
        if (watched == parentWidget())
            raise();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void KeyboardFocusRing::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    // A dark line outside, a light one twice as wide next to the widget.
    QPainter painter(this);
    painter.setClipRegion(m_dark);
    painter.fillRect(rect(), Qt::black);
    painter.setClipRegion(m_light);
    painter.fillRect(rect(), Qt::white);
}
