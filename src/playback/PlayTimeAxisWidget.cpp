/*
 * Shows an hour ruler inside a scroll area and keeps its zoom, scroll position and the pointer in
 * step. The zoom state yields a width and a division count, which applyScale gives to the ruler
 * and announces. The scroll bars are hidden, yet the horizontal one still holds the position: its
 * changes are signalled, and onSlotSetHScrollValue sets it from outside. An event filter notes the
 * pointer's x, so that onSlotLocateXoffset can bring a ruler position under the mouse.
 */
#include "playback/PlayTimeAxisWidget.h"

#include "playback/LeftTopNameWidget.h"
#include "playback/TimeAxisWidget.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

PlayTimeAxisWidget::PlayTimeAxisWidget(QWidget *parent, int rightGap)
    : QWidget(parent)
    , m_header(new LeftTopNameWidget(this))
    , m_scrollArea(new QScrollArea(this))
    , m_ruler(new TimeAxisWidget)
{
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(1, 1, 1, 1);
    m_header->setFixedSize(93, 28);
    m_scrollArea->setFrameStyle(0);
    m_scrollArea->setContentsMargins(0, 0, 0, 0);
    m_scrollArea->setFixedHeight(28);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, moves arrive only while a button is held, and m_pointerX would go stale.
    m_scrollArea->setMouseTracking(true);
    // The ruler was made without a parent; the scroll area takes ownership of it here.
    m_scrollArea->setWidget(m_ruler);
    m_scrollArea->installEventFilter(this);
    m_ruler->installEventFilter(this);
    layout->addWidget(m_header);
    layout->addWidget(m_scrollArea);
    if (rightGap > 0)
        layout->addSpacing(rightGap);

    setMouseTracking(true);
    setCursor(Qt::OpenHandCursor);

    connect(m_scrollArea->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &PlayTimeAxisWidget::hScrollValueChanged);
    connect(m_ruler, &TimeAxisWidget::wheelAxis, this, &PlayTimeAxisWidget::wheelAxis);
    connect(m_ruler, &TimeAxisWidget::signalMakeOffset, this, &PlayTimeAxisWidget::onSlotLocateXoffset);
    m_zoom.reset(visibleWidth());
    // Nobody can be connected to scaleChanged yet, so an owner gets the first scale from
    // getAxisScale.
    applyScale();
}

int PlayTimeAxisWidget::visibleWidth() const
{
    // The area has no frame and no scroll bars; its width is current even while
    // the viewport's own resize is still pending.
    return m_scrollArea->width();
}

void PlayTimeAxisWidget::applyScale()
{
    // A zoom width of 0, as before the first real layout, still leaves a ruler one pixel wide.
    m_ruler->setFixedWidth(qMax(1, m_zoom.width()));
    m_ruler->setDivision(m_zoom.divisions());
    emit scaleChanged(m_ruler->width(), m_zoom.divisions());
}

void PlayTimeAxisWidget::zoom(int step)
{
    // False means the zoom did not change, so the ruler stays as it is and no signal goes out.
    if (!m_zoom.step(step, visibleWidth()))
        return;
    applyScale();
    // Comes last so that the ruler works with its new width.
    m_ruler->noticeOffset();
}

void PlayTimeAxisWidget::shift(bool left)
{
    QScrollBar *bar = m_scrollArea->horizontalScrollBar();
    bar->setValue(bar->value() + (left ? -bar->singleStep() : bar->singleStep()));
}

void PlayTimeAxisWidget::resetZoom()
{
    m_zoom.reset(visibleWidth());
    applyScale();
}

void PlayTimeAxisWidget::getAxisScale(int &divisions, int &width) const
{
    divisions = m_ruler->division();
    width = m_ruler->width();
}

void PlayTimeAxisWidget::onSlotSetHScrollValue(int value)
{
    m_scrollArea->horizontalScrollBar()->setValue(value);
}

void PlayTimeAxisWidget::onSlotLocateXoffset(double xoffset)
{
    // For ruler position 500 and the pointer at x 120 the area scrolls to 380. The scroll bar
    // limits results outside its range, so a negative one becomes its minimum.
    m_scrollArea->horizontalScrollBar()->setValue(int(xoffset - m_pointerX));
}

void PlayTimeAxisWidget::confinePointer(const QPoint &pos)
{
    // Keeps a dragging pointer on the ruler. Only window systems that let a
    // program move the pointer (X11) honour it; nothing else depends on it.
    const int w = m_scrollArea->width();
    const int h = m_scrollArea->height();
    // In an area 400 wide, x 405 becomes 399; y stays within 0 to 27.
    QPoint bounded(qBound(0, pos.x(), w - 1), qBound(0, pos.y(), h - 1));
    if (bounded != pos && QGuiApplication::platformName() == QLatin1String("xcb"))
        QCursor::setPos(m_scrollArea->mapToGlobal(bounded));
}

bool PlayTimeAxisWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove && (watched == m_scrollArea || watched == m_ruler)) {
        auto *move = static_cast<QMouseEvent *>(event);
        // Positions on the ruler count from its own left end, so they are mapped: with the area
        // scrolled by 380, ruler x 500 is 120. The event is passed on, not consumed.
        const QPoint pos = watched == m_ruler ? m_ruler->mapTo(m_scrollArea, move->pos()) : move->pos();
        if (move->buttons() != Qt::NoButton)
            confinePointer(pos);
        m_pointerX = pos.x();
    }
    return QWidget::eventFilter(watched, event);
}

void PlayTimeAxisWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(QStringLiteral("#c7caca")));
    const QRect r = rect();
    // Falls into the one-pixel margin that the layout leaves at the bottom.
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

void PlayTimeAxisWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize drops the current zoom, since the scale is worked out from the visible width.
    resetZoom();
    m_ruler->update();
}

void PlayTimeAxisWidget::mousePressEvent(QMouseEvent *event)
{
    m_dragPoint = event->pos();
    setCursor(Qt::ClosedHandCursor);
}

void PlayTimeAxisWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    QScrollBar *bar = m_scrollArea->horizontalScrollBar();
    // Only the direction counts: a move from x 100 to 130 scrolls by 2, not 30. Dragging right
    // lowers the scroll value, so the ruler goes along with the hand.
    const int x = event->pos().x();
    if (x > m_dragPoint.x())
        bar->setValue(qMax(bar->minimum(), bar->value() - 2));
    else if (x < m_dragPoint.x())
        bar->setValue(qMin(bar->maximum(), bar->value() + 2));
    // The next move is compared with this one, not with the press, so turning back reverses the
    // scrolling at once.
    m_dragPoint = event->pos();
}

void PlayTimeAxisWidget::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragPoint = event->pos();
    setCursor(Qt::OpenHandCursor);
}
