#include "playback/VisibleRowWidgets.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

VisibleRowWidgets::VisibleRowWidgets(QTableView *view, int column, Factory factory, Updater updater)
    : QObject(view), m_view(view), m_column(column), m_factory(std::move(factory)), m_updater(std::move(updater))
{
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &VisibleRowWidgets::refresh);
    view->viewport()->installEventFilter(this);
    QAbstractItemModel *model = view->model();
    // A reset drops the view's cell widgets; rows are made again once it is done.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        m_widgets.clear();
        refresh();
    });
    connect(model, &QAbstractItemModel::dataChanged, this, &VisibleRowWidgets::refresh);
}

void VisibleRowWidgets::refresh()
{
    QAbstractItemModel *model = m_view->model();
    const int rows = model->rowCount();
    if (rows == 0) {
        m_widgets.clear();
        return;
    }
    int first = m_view->rowAt(0);
    int last = m_view->rowAt(m_view->viewport()->height() - 1);
    if (first < 0)
        first = 0;
    if (last < 0)
        last = qMin(rows - 1, first + qMax(1, m_view->viewport()->height() / qMax(1, m_view->verticalHeader()->defaultSectionSize())));
    for (auto it = m_widgets.begin(); it != m_widgets.end();) {
        if (it.key() < first || it.key() > last || it.value().isNull()) {
            if (!it.value().isNull())
                m_view->setIndexWidget(model->index(it.key(), m_column), nullptr);
            it = m_widgets.erase(it);
        } else {
            ++it;
        }
    }
    for (int row = first; row <= last && row < rows; ++row) {
        QPointer<QWidget> &widget = m_widgets[row];
        if (widget.isNull()) {
            widget = m_factory(row);
            m_view->setIndexWidget(model->index(row, m_column), widget);
        }
        if (m_updater)
            m_updater(widget, row);
    }
}

QWidget *VisibleRowWidgets::widgetOf(int row) const
{
    return m_widgets.value(row).data();
}

int VisibleRowWidgets::widgetCount() const
{
    return m_widgets.size();
}

bool VisibleRowWidgets::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, &VisibleRowWidgets::refresh);
    return QObject::eventFilter(watched, event);
}
