/*
 * Arranges widgets in rows from left to right and tracks the height they need. Measuring and
 * placing share doLayout(): resizeForWidth() runs it as a trial and announces the height,
 * setGeometry() runs it to move the items. The item list is guarded by m_lock, which is not
 * recursive, so code holding it must not call a method that locks again. The layout owns its items
 * but not the widgets in them.
 */
#include "widgets/FlowLayout.h"

#include "widgets/FlowEventCard.h"

#include <QMutexLocker>
#include <QWidget>

FlowLayout::FlowLayout(QWidget *parent, int margin, int hSpacing, int vSpacing)
    : QLayout(parent), m_hSpacing(hSpacing), m_vSpacing(vSpacing)
{
    if (margin >= 0)
        setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::~FlowLayout()
{
    while (true) {
        QLayoutItem *item = nullptr;
        {
            QMutexLocker locker(&m_lock);
            if (m_items.isEmpty())
                break;
            item = m_items.takeFirst();
        }
        invalidate();
        delete item; // the widget belongs to its parent widget
    }
}

void FlowLayout::addItem(QLayoutItem *item)
{
    // The list holds only items with a widget; the spacing methods follow item->widget() without a
    // check.
    if (!item || !item->widget())
        return;
    {
        QMutexLocker locker(&m_lock);
        m_items.append(item);
    }
    invalidate();
}

void FlowLayout::insertWidget(int index, QWidget *widget)
{
    if (!widget)
        return;
    // Makes the widget a child of the widget this layout serves, which a bare QWidgetItem would
    // not do.
    addChildWidget(widget);
    auto *item = new QWidgetItem(widget);
    {
        QMutexLocker locker(&m_lock);
        // An index out of range is clamped: with 3 items, -1 inserts at 0 and 9 inserts at 3, the
        // end.
        m_items.insert(qBound(0, index, m_items.size()), item);
    }
    invalidate();
}

int FlowLayout::count() const
{
    QMutexLocker locker(&m_lock);
    return m_items.size();
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    QMutexLocker locker(&m_lock);
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    QLayoutItem *item = nullptr;
    {
        QMutexLocker locker(&m_lock);
        // Null past the end is how callers that empty a layout with takeAt(0) know to stop.
        // Otherwise the item passes to the caller, who must delete it.
        if (index < 0 || index >= m_items.size())
            return nullptr;
        item = m_items.takeAt(index);
    }
    invalidate();
    return item;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    {
        QMutexLocker locker(&m_lock);
        // The largest width and the largest height count, not the rows: items of 40x30 and 60x20
        // give 60x30 before margins. The height of all rows comes from doLayout().
        for (QLayoutItem *item : m_items)
            size = size.expandedTo(item->minimumSize());
    }
    const QMargins margins = contentsMargins();
    // The layout's one margin; a negative margin given to the constructor leaves the style's.
    const int margin = margins.left();
    return size + QSize(2 * margin, 2 * margin);
}

int FlowLayout::resizeForWidth(int width)
{
    m_layoutWidth = width;
    // Height 0 will do, as a trial reads only the width and position of the rectangle. The signal
    // goes out after doLayout() has released the lock, so a receiver may call setGeometry() at
    // once.
    const int height = doLayout(QRect(0, 0, width, 0), true);
    emit resizeParentWidget(height);
    return height;
}

int FlowLayout::spacingFromParent(QStyle::PixelMetric metric) const
{
    QObject *owner = parent();
    if (!owner)
        return -1;
    if (owner->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(owner);
        return widget->style()->pixelMetric(metric, nullptr, widget);
    }
    return static_cast<QLayout *>(owner)->spacing();
}

int FlowLayout::horizontalSpacing(QLayoutItem *item) const
{
    // Tried in order: the constructor's value, the parent's spacing, then the style's gap between
    // two push buttons. -1 means not known at each step.
    int spacing = m_hSpacing >= 0 ? m_hSpacing : spacingFromParent(QStyle::PM_LayoutHorizontalSpacing);
    if (spacing == -1)
        spacing = item->widget()->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton,
                                                         Qt::Horizontal);
    return spacing;
}

int FlowLayout::verticalSpacing(QLayoutItem *item) const
{
    int spacing = m_vSpacing >= 0 ? m_vSpacing : spacingFromParent(QStyle::PM_LayoutVerticalSpacing);
    if (spacing == -1)
        spacing = item->widget()->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton,
                                                         Qt::Vertical);
    return spacing;
}

int FlowLayout::doLayout(const QRect &rect, bool trial)
{
    // Held for the whole pass, so an item's size hint or geometry change must not call back into
    // count(), itemAt() or insertWidget().
    QMutexLocker locker(&m_lock);
    int left, top, right, bottom;
    getContentsMargins(&left, &top, &right, &bottom);
    const QRect area = rect.adjusted(left, top, -right, -bottom);
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    // Example with width 100, no margins, gaps of 2 and three 40x30 items: they start at x 0 and
    // 42; the third would reach 124, so it goes to x 0, y 32, and the height is 62.
    for (QLayoutItem *item : qAsConst(m_items)) {
        const QSize hint = item->sizeHint();
        const int spaceX = horizontalSpacing(item);
        const int spaceY = verticalSpacing(item);
        int nextX = x + hint.width() + spaceX;
        // The first item of a row never wraps, however wide it is.
        if (x + hint.width() > area.right() && lineHeight > 0) {
            x = area.x();
            y = y + lineHeight + spaceY;
            nextX = x + hint.width() + spaceX;
            lineHeight = 0;
        }
        if (!trial)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x = nextX;
        lineHeight = qMax(lineHeight, hint.height());
    }
    // Relative to the top of rect, so the position of the layout does not count; without items it
    // is the top and bottom margins.
    m_layoutHeight = y + lineHeight - rect.y() + bottom;
    return m_layoutHeight;
}

void FlowLayout::unselectedOtrosItems()
{
    // Only a card's choice clears the other cards; the event views make the cards.
    auto *card = qobject_cast<FlowEventCard *>(sender());
    if (!card)
        return;
    // Collected under the lock but cleared after it, so a card's clearSelected() may use the
    // layout.
    QList<FlowEventCard *> others;
    {
        QMutexLocker locker(&m_lock);
        for (QLayoutItem *item : qAsConst(m_items)) {
            auto *other = qobject_cast<FlowEventCard *>(item->widget());
            if (other && other != card)
                others.append(other);
        }
    }
    for (FlowEventCard *other : others)
        other->clearSelected();
}
