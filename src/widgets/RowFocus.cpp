#include "widgets/RowFocus.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

namespace {

bool takesTab(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && !widget->isHidden();
}

// The controls of a cell that Tab reaches, in the same order for every row built alike.
QList<QWidget *> controlsOf(QWidget *cell)
{
    QList<QWidget *> controls;
    if (!cell)
        return controls;
    if (takesTab(cell))
        controls.append(cell);
    QList<QWidget *> inside = cell->findChildren<QWidget *>();
    // Left to right as the operator sees them, whatever order they were made in.
    std::stable_sort(inside.begin(), inside.end(), [cell](const QWidget *a, const QWidget *b) {
        return a->mapTo(cell, QPoint(0, 0)).x() < b->mapTo(cell, QPoint(0, 0)).x();
    });
    for (QWidget *widget : qAsConst(inside)) {
        if (takesTab(widget) && widget->isVisibleTo(cell))
            controls.append(widget);
    }
    return controls;
}

// Controls whose own work is on the arrow keys: a value, a text cursor, a list.
bool readsArrows(const QWidget *widget)
{
    return qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QComboBox *>(widget)
           || qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractSlider *>(widget)
           || qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
           || qobject_cast<const QAbstractItemView *>(widget);
}

} // namespace

void RowFocus::keep(QAbstractItemView *view)
{
    if (!view || view->findChild<RowFocus *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new RowFocus(view);
}

namespace {

// Watches row controls for the move onto a view's viewport.
class PlacementWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ParentChange) {
            QWidget *viewport = static_cast<QWidget *>(watched)->parentWidget();
            auto *view = viewport ? qobject_cast<QAbstractItemView *>(viewport->parentWidget()) : nullptr;
            if (view && view->viewport() == viewport)
                RowFocus::keep(view);
        }
        return false;
    }
};

} // namespace

void RowFocus::keepWherePlaced(QWidget *cellWidget)
{
    static PlacementWatch *watch = new PlacementWatch(qApp);
    cellWidget->installEventFilter(watch);
}

RowFocus::RowFocus(QAbstractItemView *view) : QObject(view), m_view(view)
{
    view->setTabKeyNavigation(false);
    view->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &RowFocus::onFocusChanged);
    connect(view, &QAbstractItemView::pressed, this, &RowFocus::onPressed);
    if (QItemSelectionModel *selection = view->selectionModel())
        connect(selection, &QItemSelectionModel::selectionChanged, this, &RowFocus::onSelectionChanged);
}

QModelIndex RowFocus::cellOf(const QWidget *widget) const
{
    const QWidget *viewport = m_view->viewport();
    if (!viewport->isAncestorOf(widget) || !m_view->model())
        return QModelIndex();
    const QWidget *cell = widget;
    while (cell->parentWidget() != viewport)
        cell = cell->parentWidget();
    // The view places each cell widget over its cell: look there first.
    const QModelIndex there = m_view->indexAt(cell->geometry().center());
    if (there.isValid() && m_view->indexWidget(there) == cell)
        return there;
    const QAbstractItemModel *model = m_view->model();
    const QModelIndex root = m_view->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row) {
        for (int column = 0; column < model->columnCount(root); ++column) {
            const QModelIndex index = model->index(row, column, root);
            if (m_view->indexWidget(index) == cell)
                return index;
        }
    }
    return QModelIndex();
}

QList<QWidget *> RowFocus::rowControls(int row) const
{
    QList<QWidget *> controls;
    const QAbstractItemModel *model = m_view->model();
    const QModelIndex root = m_view->rootIndex();
    for (int column = 0; column < model->columnCount(root); ++column)
        controls += controlsOf(m_view->indexWidget(model->index(row, column, root)));
    return controls;
}

int RowFocus::selectedRow() const
{
    const QItemSelectionModel *selection = m_view->selectionModel();
    if (!selection)
        return -1;
    const QModelIndex current = m_view->currentIndex();
    if (current.isValid() && selection->isSelected(current))
        return current.row();
    int first = -1;
    const QModelIndexList selected = selection->selectedIndexes();
    for (const QModelIndex &index : selected)
        first = first < 0 ? index.row() : qMin(first, index.row());
    return first;
}

void RowFocus::onFocusChanged(QWidget *old, QWidget *now)
{
    const QWidget *window = m_view->window();
    const bool nowHere = now && now->window() == window;
    const bool oldHere = old && old->window() == window;
    if (m_moving) {
        track(now);
        return;
    }
    if (m_lostRow < 0 && m_view->isVisible()) {
        // The control with the keyboard went with its row (a delete, a reload):
        // hidden by the view or deleted while its window is in use, or gone
        // while a message box had the keyboard.
        const bool wentHere = old && old == m_focused && (!old->isVisible() || (!now && old->isActiveWindow()));
        const bool wentAway = m_away && nowHere && !oldHere && (!m_focused || !m_focused->isVisible());
        if (wentHere || wentAway) {
            m_lostRow = m_focusedRow;
            m_lostPosition = m_focusedPosition;
            m_focused = nullptr;
            m_away = false;
            // Once the list has its new rows and their controls.
            QTimer::singleShot(0, this, &RowFocus::restoreFocus);
            return;
        }
    }
    if (!nowHere) {
        // A message box (or another application) has the keyboard; it comes
        // back to the same control.
        if (m_focused && oldHere)
            m_away = true;
        return;
    }
    m_away = false;
    if (m_lostRow >= 0) {
        // Back from a message box shown while the rows were rebuilt; moves
        // within the window are those of the rebuild itself.
        if (!oldHere)
            restoreFocus();
        return;
    }
    const QModelIndex cell = track(now);
    if (!cell.isValid())
        return;
    m_moving = true;
    if (!m_view->selectionModel()->isRowSelected(cell.row(), cell.parent()))
        m_view->setCurrentIndex(cell);
    m_view->scrollTo(cell);
    m_moving = false;
}

QModelIndex RowFocus::track(QWidget *now)
{
    const QModelIndex cell = now ? cellOf(now) : QModelIndex();
    m_focused = cell.isValid() ? now : nullptr;
    if (cell.isValid()) {
        // Once per control: a second install only moves the filter to the front.
        now->installEventFilter(this);
        m_focusedRow = cell.row();
        m_focusedPosition = qMax(0, rowControls(cell.row()).indexOf(now));
    }
    return cell;
}

bool RowFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || watched != QApplication::focusWidget())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const bool backtab = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && key->modifiers() & Qt::ShiftModifier);
    if (backtab && !(key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)))
        return backtabKey(static_cast<QWidget *>(watched));
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    if (watched == m_view)
        return key->key() == Qt::Key_Tab && tabFromView();
    return arrowKey(static_cast<QWidget *>(watched), key->key());
}

bool RowFocus::tabFromView()
{
    const QAbstractItemModel *model = m_view->model();
    const int rows = model ? model->rowCount(m_view->rootIndex()) : 0;
    int row = selectedRow();
    if (row < 0)
        row = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : 0;
    if (row >= rows || rowControls(row).isEmpty())
        return false;
    focusRowControl(row, 0);
    return true;
}

bool RowFocus::backtabKey(QWidget *control)
{
    // Only a view that takes the keyboard itself: back from its row's first word to it.
    if (control == m_view || !(m_view->focusPolicy() & Qt::TabFocus))
        return false;
    const QModelIndex cell = cellOf(control);
    if (!cell.isValid() || rowControls(cell.row()).indexOf(control) != 0)
        return false;
    m_view->setFocus(Qt::BacktabFocusReason);
    return true;
}

bool RowFocus::arrowKey(QWidget *control, int key)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Left && key != Qt::Key_Right)
        return false;
    if (readsArrows(control))
        return false;
    const QModelIndex cell = cellOf(control);
    if (!cell.isValid())
        return false;
    const int row = cell.row();
    const QList<QWidget *> controls = rowControls(row);
    const int position = controls.indexOf(control);
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        QWidget *next = controls.value(position + (key == Qt::Key_Left ? -1 : 1));
        // The ends of the row hold the keyboard: it never slips to a neighbour's word.
        if (next)
            next->setFocus(Qt::TabFocusReason);
        return true;
    }
    const int target = row + (key == Qt::Key_Up ? -1 : 1);
    if (target < 0 || target >= m_view->model()->rowCount(m_view->rootIndex()) || rowControls(target).isEmpty())
        return true;
    focusRowControl(target, qMax(0, position));
    return true;
}

void RowFocus::onSelectionChanged()
{
    if (m_moving || m_lostRow >= 0)
        return;
    QWidget *focused = QApplication::focusWidget();
    const QModelIndex cell = focused ? cellOf(focused) : QModelIndex();
    if (!cell.isValid())
        return;
    const int row = selectedRow();
    if (row == cell.row())
        return;
    if (row < 0) {
        // No row at all: the highlighted one is being removed or the list
        // rebuilt. The keyboard stays; its row is highlighted again unless
        // the row went with it.
        QTimer::singleShot(0, this, &RowFocus::highlightFocusedRow);
        return;
    }
    const int position = controlsOf(m_view->indexWidget(cell)).indexOf(focused);
    QWidget *target = nullptr;
    if (row >= 0 && position >= 0) {
        const QList<QWidget *> controls = controlsOf(m_view->indexWidget(cell.sibling(row, cell.column())));
        target = controls.value(position);
    }
    m_moving = true;
    if (target)
        target->setFocus(Qt::OtherFocusReason);
    else if (m_view->focusPolicy() != Qt::NoFocus)
        m_view->setFocus(Qt::OtherFocusReason);
    else
        focused->clearFocus();
    if (target)
        m_view->scrollTo(cell.sibling(row, cell.column()));
    m_moving = false;
}

void RowFocus::highlightFocusedRow()
{
    if (m_lostRow >= 0 || selectedRow() >= 0)
        return;
    const QWidget *focused = QApplication::focusWidget();
    const QModelIndex cell = focused ? cellOf(focused) : QModelIndex();
    if (!cell.isValid())
        return;
    m_moving = true;
    m_view->setCurrentIndex(cell);
    m_moving = false;
}

void RowFocus::onPressed(const QModelIndex &index)
{
    // A view that takes the focus itself has the keyboard on its current row already.
    if (m_view->focusPolicy() & Qt::ClickFocus)
        return;
    if (!m_view->selectionModel() || !m_view->selectionModel()->isRowSelected(index.row(), index.parent()))
        return;
    const QWidget *focused = QApplication::focusWidget();
    if (focused && cellOf(focused).row() == index.row())
        return;
    const QList<QWidget *> controls = rowControls(index.row());
    if (controls.isEmpty())
        return;
    m_moving = true;
    controls.first()->setFocus(Qt::MouseFocusReason);
    m_view->scrollTo(index);
    m_moving = false;
}

void RowFocus::restoreFocus()
{
    if (m_lostRow < 0)
        return;
    const QWidget *focused = QApplication::focusWidget();
    // A message box has the keyboard: wait until it gives it back.
    if (focused && focused->window() != m_view->window())
        return;
    const int row = m_lostRow;
    m_lostRow = -1;
    // Whatever took the focus meanwhile did so as the rows' controls went.
    if (!m_view->isVisible() || !m_view->model())
        return;
    // The cell widgets of rows that came into sight are placed with the layout.
    m_view->doItemsLayout();
    const int rows = m_view->model()->rowCount(m_view->rootIndex());
    if (rows == 0) {
        if (m_view->focusPolicy() & Qt::TabFocus)
            m_view->setFocus(Qt::OtherFocusReason);
        return;
    }
    focusRowControl(qMin(row, rows - 1), m_lostPosition);
}

void RowFocus::focusRowControl(int row, int position)
{
    const QModelIndex first = m_view->model()->index(row, 0, m_view->rootIndex());
    const QList<QWidget *> controls = rowControls(row);
    QWidget *target = controls.value(position, controls.value(controls.size() - 1));
    m_moving = true;
    m_view->setCurrentIndex(first);
    m_view->scrollTo(first);
    if (target)
        target->setFocus(Qt::OtherFocusReason);
    else if (m_view->focusPolicy() & Qt::TabFocus)
        m_view->setFocus(Qt::OtherFocusReason);
    m_moving = false;
}
