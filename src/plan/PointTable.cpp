/*
 * Sets up a read-only table with four columns whose widths follow the width of the widget. The
 * constructor fixes look and behaviour once, and resizeEvent then shares out the columns on each
 * change of size. It handles no rows itself. The scroll bar style is a separate function, so that
 * other widgets can use the same one.
 */
#include "plan/PointTable.h"

#include <QHeaderView>
#include <QScrollBar>

PointTable::PointTable(QWidget *parent) : QTableWidget(parent)
{
    setColumnCount(4);
    setHorizontalHeaderLabels({tr("No."), tr("Channel"), tr("Event Type"), tr("Operation")});
    QFont tableFont(QStringLiteral("微软雅黑"));
    tableFont.setPixelSize(12);
    setFont(tableFont);
    setAlternatingRowColors(true);
    // Long texts lose their beginning, so the end of a channel name stays readable.
    setTextElideMode(Qt::ElideLeft);
    verticalHeader()->setDefaultSectionSize(35);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    // The user cannot drag the columns; their widths come from resizeEvent alone, apart from the
    // last one, which stretches.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setCascadingSectionResizes(true);
    setShowGrid(false);
    setFocusPolicy(Qt::NoFocus);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Not needed, since the widths set in resizeEvent add up to less than the full width.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setStyleSheet(QStringLiteral(
        "QTableView::Item{ alternate-background-color:#eeeff1;selection-background-color:#228833;}"));
    horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section{background-color:white;color:#3a6888;padding-left:4px;border-style:hidden;"
        "border-bottom-style:solid;border-bottom-width:1px;border-bottom-color:#c7d3df;height:35px;}"));
    verticalScrollBar()->setStyleSheet(QLatin1String(thinScrollBarStyle()));
}

const char *PointTable::thinScrollBarStyle()
{
    // A string literal lives as long as the program, so callers may keep the pointer and must not
    // free it.
    return "QScrollBar:vertical{width:10px;background:rgba(0,0,0,0%);margin:0px,0px,0px,0px;padding-top:9px;"
           "padding-bottom:9px;}QScrollBar::handle:vertical{width:8px;background:rgba(0,0,0,25%); border-radius:4px;"
           "min-height:20;}QScrollBar::handle:vertical:hover{width:8px;background:rgba(0,0,0,50%); "
           "border-radius:4px;min-height:20;}QScrollBar::add-line:vertical{height:9px;width:8px;"
           "border-image:url(:/common/down);subcontrol-position:bottom;}QScrollBar::sub-line:vertical{height:9px;"
           "width:8px;border-image:url(:/common/up);subcontrol-position:top;}QScrollBar::add-line:vertical:hover{"
           "height:9px;width:8px;border-image:url(:/common/down_hover);subcontrol-position:bottom;}"
           "QScrollBar::sub-line:vertical:hover{height:9px;width:8px;border-image:url(:/common/up_hover);"
           "subcontrol-position:top;}QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{"
           "background:rgba(0,0,0,10%);border-radius:4px;}";
}

void PointTable::resizeEvent(QResizeEvent *event)
{
    const int w = width();
    // At a width of 600 the columns get 100, 150, 120 and 120 pixels, 490 in all. The last one is
    // then stretched over the space that is left, so its own share is only a starting value.
    setColumnWidth(0, w / 6);
    setColumnWidth(1, w / 4);
    setColumnWidth(2, w / 5);
    setColumnWidth(3, w / 5);
    // The base class runs last, so it lays out the table with the new widths already in place.
    QTableWidget::resizeEvent(event);
}
