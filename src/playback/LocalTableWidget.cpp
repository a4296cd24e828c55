/*
 * Sets up the table for browsing rows and recomputes the column widths from the viewport width at
 * each resize.
 */
#include "playback/LocalTableWidget.h"

#include <QHeaderView>
#include <QResizeEvent>

LocalTableWidget::LocalTableWidget(QWidget *parent) : QTableView(parent)
{
    verticalHeader()->hide();
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    setFocusPolicy(Qt::NoFocus);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalHeader()->setStretchLastSection(true);
}

void LocalTableWidget::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    const int width = event->size().width();
    // The shares add up to 100: 10 + 4 * 20 + 10. At 805 pixels they round down to 80, 161 and 80,
    // 804 in all; the stretched last section takes up the odd pixel.
    setColumnWidth(0, width * 10 / 100);
    for (int column = 1; column <= 4; ++column)
        setColumnWidth(column, width * 20 / 100);
    setColumnWidth(5, width * 10 / 100);
}
