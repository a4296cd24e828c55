/*
 * Sets up a read-only table of four columns for linked channels and keeps the column widths in
 * proportion to its own width. The constructor fixes the header, look and selection once; after
 * that, resizeEvent shares out the width. The rows come from LinkageSetTableWidget.
 */
#include "plan/LinkageSetTable.h"

#include "plan/PointTable.h"

#include <QHeaderView>
#include <QScrollBar>

LinkageSetTable::LinkageSetTable(QWidget *parent) : QTableWidget(parent)
{
    setColumnCount(4);
    setHorizontalHeaderLabels({tr("LinkChannel"), tr("Live"), tr("Record"), tr("Operation")});
    // The header items exist only once setHorizontalHeaderLabels has created them, so this has to
    // follow it.
    for (int column : {1, 2})
        horizontalHeaderItem(column)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont tableFont = font();
    tableFont.setPixelSize(12);
    setFont(tableFont);
    setAlternatingRowColors(true);
    setTextElideMode(Qt::ElideLeft);
    verticalHeader()->setDefaultSectionSize(35);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setCascadingSectionResizes(true);
    setShowGrid(false);
    setFocusPolicy(Qt::NoFocus);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setStyleSheet(QStringLiteral(
        "QTableView::Item{ alternate-background-color:#eeeff1;selection-background-color:#228833;}"));
    horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section{background-color:white;color:#3a6888;padding-left:4px;border-style:hidden;"
        "border-bottom-style:solid;border-bottom-width:1px;border-bottom-color:#c7d3df;height:35px;}"));
    verticalScrollBar()->setStyleSheet(QLatin1String(PointTable::thinScrollBarStyle()));
}

void LinkageSetTable::resizeEvent(QResizeEvent *event)
{
    const int w = width();
    // Multiplying before dividing keeps the rounding small: a width of 505 gives 151, 101 and 101,
    // and the stretched last section takes what is left.
    setColumnWidth(0, w * 3 / 10);
    setColumnWidth(1, w / 5);
    setColumnWidth(2, w / 5);
    QTableWidget::resizeEvent(event);
}
