/*
 * Keeps widgets in one column of a table view only for the rows in view. Scrolling, viewport
 * resizes and model changes lead to refresh, which drops the widgets of rows that left the view
 * and makes those now missing through the factory. Changed data goes straight to the updater for
 * rows that have a widget.
 */
#include "playback/VisibleRowWidgets.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

// The view becomes the parent and must already have its model, because the signals of that model
// are connected here once; a model set later is not followed.
VisibleRowWidgets::VisibleRowWidgets(QTableView *view, int column, Factory factory, Updater updater)
    : QObject(view), m_view(view), m_column(column), m_factory(std::move(factory)), m_updater(std::move(updater))
{
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &VisibleRowWidgets::refresh);
    view->viewport()->installEventFilter(this);
    QAbstractItemModel *model = view->model();
    // A reset drops the view's cell widgets; rows are made again once it is done.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        m_cells.clear();
        refresh();
    });
    connect(model, &QAbstractItemModel::rowsInserted, this, &VisibleRowWidgets::refresh);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &VisibleRowWidgets::refresh);
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &first, const QModelIndex &last) {
                if (!m_updater)
                    return;
                for (int row = first.row(); row <= last.row(); ++row) {
                    if (QWidget *widget = widgetOf(row))
                        m_updater(widget, row);
                }
            });
}

void VisibleRowWidgets::refresh()
{
    QAbstractItemModel *model = m_view->model();
    const int rows = model->rowCount();
    int first = qMax(0, m_view->rowAt(0));
    int last = m_view->rowAt(m_view->viewport()->height() - 1);
    // No row lies at the bottom edge when the rows end above it, so the last one is estimated from
    // the default height and cut to the row count. With 4 rows of 30 in a viewport 300 high, 0 +
    // 10 is cut to 3; an empty model gives -1 and the loop below makes nothing.
    if (last < 0) {
        const int rowHeight = qMax(1, m_view->verticalHeader()->defaultSectionSize());
        last = first + qMax(1, m_view->viewport()->height() / rowHeight);
    }
    last = qMin(last, rows - 1);
    // Runs backwards so that removeAt does not shift entries still to be visited.
    for (int i = m_cells.size() - 1; i >= 0; --i) {
        const QPersistentModelIndex &cell = m_cells.at(i);
        if (!cell.isValid()) {
            m_cells.removeAt(i);
        } else if (cell.row() < first || cell.row() > last) {
            m_view->setIndexWidget(cell, nullptr);
            m_cells.removeAt(i);
        }
    }
    for (int row = first; row <= last; ++row) {
        const QModelIndex cell = model->index(row, m_column);
        QWidget *widget = m_view->indexWidget(cell);
        if (!widget) {
            widget = m_factory(row);
            m_view->setIndexWidget(cell, widget);
            m_cells.append(cell);
        }
        // Existing widgets are updated too, since rows inserted or removed above may have given
        // them a new row number.
        if (m_updater)
            m_updater(widget, row);
    }
}

QWidget *VisibleRowWidgets::widgetOf(int row) const
{
    return m_view->indexWidget(m_view->model()->index(row, m_column));
}

int VisibleRowWidgets::widgetCount() const
{
    return m_cells.size();
}

bool VisibleRowWidgets::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the resize before the viewport has handled it, so the refresh waits for the
    // event loop and then measures the new layout.
    if (event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, &VisibleRowWidgets::refresh);
    return QObject::eventFilter(watched, event);
}
