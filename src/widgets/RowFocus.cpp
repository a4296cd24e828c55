#include "widgets/RowFocus.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>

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
    const QList<QWidget *> inside = cell->findChildren<QWidget *>();
    for (QWidget *widget : inside) {
        if (takesTab(widget) && widget->isVisibleTo(cell))
            controls.append(widget);
    }
    return controls;
}

} // namespace

void RowFocus::keep(QAbstractItemView *view)
{
    if (!view || view->findChild<RowFocus *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new RowFocus(view);
}

RowFocus::RowFocus(QAbstractItemView *view) : QObject(view), m_view(view)
{
    view->setTabKeyNavigation(false);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { onFocusChanged(now); });
    if (QItemSelectionModel *selection = view->selectionModel())
        connect(selection, &QItemSelectionModel::selectionChanged, this, &RowFocus::onSelectionChanged);
}

QModelIndex RowFocus::cellOf(const QWidget *widget) const
{
    const QWidget *viewport = m_view->viewport();
    const QWidget *cell = widget;
    while (cell && cell->parentWidget() != viewport)
        cell = cell->parentWidget();
    if (!cell || !m_view->model())
        return QModelIndex();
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

void RowFocus::onFocusChanged(QWidget *now)
{
    if (m_moving || !now)
        return;
    const QModelIndex cell = cellOf(now);
    if (!cell.isValid())
        return;
    m_moving = true;
    if (!m_view->selectionModel()->isRowSelected(cell.row(), cell.parent()))
        m_view->setCurrentIndex(cell);
    m_view->scrollTo(cell);
    m_moving = false;
}

void RowFocus::onSelectionChanged()
{
    if (m_moving)
        return;
    QWidget *focused = QApplication::focusWidget();
    const QModelIndex cell = focused ? cellOf(focused) : QModelIndex();
    if (!cell.isValid())
        return;
    const int row = selectedRow();
    if (row == cell.row())
        return;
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
