#pragma once
// Cell widgets of one table column made only for the rows in view: a list of
// 100,000 rows keeps a handful of widgets, made again as the view scrolls.

#include <QList>
#include <QObject>
#include <QPersistentModelIndex>

#include <functional>

class QTableView;
class QWidget;

class VisibleRowWidgets : public QObject
{
public:
    using Factory = std::function<QWidget *(int row)>;
    using Updater = std::function<void(QWidget *widget, int row)>;

    VisibleRowWidgets(QTableView *view, int column, Factory factory, Updater updater = {});

    // Makes the widgets of the rows in view and updates the ones that exist.
    void refresh();
    QWidget *widgetOf(int row) const;
    int widgetCount() const;

private:
    bool eventFilter(QObject *watched, QEvent *event) override;

    QTableView *m_view;
    int m_column;
    Factory m_factory;
    Updater m_updater;
    // The cells that hold a widget; they follow their rows when rows come or go.
    QList<QPersistentModelIndex> m_cells;
};
