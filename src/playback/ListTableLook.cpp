/*
 * Sets the shared selection, header and focus behaviour on a table the caller owns, then applies
 * the caller's style sheet.
 */
#include "playback/ListTableLook.h"

#include <QHeaderView>
#include <QTableView>

namespace ListTableLook {

void apply(QTableView *table, const QString &styleSheet, bool alternateRows)
{
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    table->setFocusPolicy(Qt::NoFocus);
    // False leaves the table's present setting as it is; it does not switch alternating colours
    // off.
    if (alternateRows)
        table->setAlternatingRowColors(true);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setStyleSheet(styleSheet);
}

} // namespace ListTableLook
