/*
 * Keeps the rows of the window table in step with the grid's split, the bindings under edit and
 * the intervals the operator sets. Windows count from 1 and rows from 0, so window w sits in row w
 * - 1, m_editors[w - 1] and m_intervals[w - 1]. Set the split before loading bindings, because a
 * window without a row is skipped. An interval edit goes through modifyPlayTime into m_intervals
 * and on to CCommon, and playTimes reads m_intervals rather than the editors. Clicks and editors
 * announce a selection with selectCurIndex.
 */
#include "planview/PlanViewTable.h"

#include "core/CCommon.h"
#include "planview/PlanViewRules.h"
#include "widgets/SpinBox.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QSpinBox>

namespace {

const char kScrollSheet[] = "QScrollBar{ background:transparent; width: 15px; }"
                            "QScrollBar::handle{ background:#cbcbcb; border:2px solid transparent; border-radius:2px; }"
                            "QScrollBar::handle:hover{ background:#cbcbcb; }";

// A channel that CCommon can't find gives an empty name, not an error; the callers still put it in
// the list, where it shows as a gap beside a comma.
QString channelName(int channelId)
{
    CHANNEL channel;
    return CCommon::Instance()->getChannel(&channel, channelId) ? channel.name : QString();
}

} // namespace

PlanViewTable::PlanViewTable(QWidget *parent) : QTableWidget(parent)
{
    // Must come before setRowCountSlot below: buildRow reads these values, and the array has no
    // initialiser of its own.
    std::fill(std::begin(m_intervals), std::end(m_intervals), PlanViewRules::DefaultInterval);
    m_font.setFamily(QStringLiteral("Arial"));
    m_font.setPixelSize(12);
    resize(200, 210);
    setFont(m_font);
    setColumnCount(3);
    setAlternatingRowColors(true);
    verticalHeader()->setDefaultSectionSize(30);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(80);
    horizontalHeader()->setHighlightSections(false);
    setFocusPolicy(Qt::NoFocus);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAutoScroll(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setStyleSheet(QStringLiteral("QTableView::Item{ alternate-background-color:#eeeff1;"
                                 "selection-background-color:#228833;}"));
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section{background-color:white;color:#3a6888;border:1px solid lightgray;"
                       "border-top:none;border-left:none;height:30px;}"));
    verticalScrollBar()->setStyleSheet(QLatin1String(kScrollSheet));
    // Needs the three columns to exist, since header labels are only set on existing columns. No
    // window has a row yet, so only the header is filled here.
    retranslate();
    connect(this, &QTableWidget::cellClicked, this, &PlanViewTable::cellClickedSlot);
    connect(CCommon::Instance(), &CCommon::signalDeleteDevice, this, &PlanViewTable::deleteDeviceMapResetSlot);
    setRowCountSlot(4);
    selectRow(0);
}

// Gives nullptr for a window without a row, so callers test the result.
SpinBox *PlanViewTable::intervalEditor(int window) const
{
    return window >= 1 && window <= m_editors.size() ? m_editors.at(window - 1) : nullptr;
}

QTableWidgetItem *PlanViewTable::centred(const QString &text) const
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFont(m_font);
    return item;
}

// Needs the row to exist already, and must be called in window order: the editor is appended, and
// only that order puts it at index window - 1.
void PlanViewTable::buildRow(int window)
{
    const int row = window - 1;
    setItem(row, 0, centred(tr("window") + QString::number(window)));
    setItem(row, 1, centred());
    setItem(row, 2, centred());
    auto *editor = new SpinBox(this);
    editor->setRow(window);
    editor->setMinimum(PlanViewRules::MinInterval);
    editor->spinBox()->setMaximum(PlanViewRules::MaxInterval);
    // A rebuilt row shows what its window keeps, which is what a save stores.
    editor->setValue(m_intervals[row]);
    // Connected after the value is set, so showing a kept interval in a new row isn't passed on to
    // CCommon as an edit.
    connect(editor, &SpinBox::valueChanged, this, &PlanViewTable::modifyPlayTime);
    connect(editor, &SpinBox::selectCurIndex, this, &PlanViewTable::selectCurIndexSlot);
    // The table owns the editor from here on and deletes it with its row, so m_editors has to drop
    // the pointer whenever the row goes.
    setCellWidget(row, 2, editor);
    m_editors.append(editor);
}

// Only the difference is built or removed, so the remaining rows keep their names. Going from 4 to
// 9 builds windows 5 to 9; going back to 4 removes rows 8 down to 4. The intervals aren't touched
// here, and the same count changes nothing.
void PlanViewTable::setRowCountSlot(int rows)
{
    rows = qBound(0, rows, PlanViewRules::MaxWindows);
    if (rows < m_windows) {
        // From the last row up, so that no removal shifts a row still to be removed.
        for (int row = m_windows - 1; row >= rows; --row)
            removeRow(row);
        // The editors of the removed rows are the tail of the list; what stays still matches
        // windows 1 to rows.
        while (m_editors.size() > rows)
            m_editors.removeLast();
        setRowCount(rows);
    } else if (rows > m_windows) {
        // The rows have to exist before buildRow can put items into them.
        setRowCount(rows);
        for (int window = m_windows + 1; window <= rows; ++window)
            buildRow(window);
    }
    m_windows = rows;
    // With window 9 current and 4 rows left, window 4 becomes current; with no rows it falls back
    // to 1.
    if (m_current > m_windows)
        m_current = qMax(1, m_windows);
}

void PlanViewTable::resetTable()
{
    clearContents();
    setRowCount(0);
    // Only the pointers are dropped, as the editors belong to the table. Stale entries would shift
    // the index of each editor appended later.
    m_editors.clear();
    // With zero windows the next setRowCountSlot takes its growing branch and builds each row from
    // window 1.
    m_windows = 0;
    m_current = 1;
    std::fill(std::begin(m_intervals), std::end(m_intervals), PlanViewRules::DefaultInterval);
}

// A window outside the table leaves the selection as it is. Recording m_current also means that a
// later click on this row counts as no change.
void PlanViewTable::selectWindow(int wndIndex)
{
    if (wndIndex < 1 || wndIndex > m_windows)
        return;
    selectRow(wndIndex - 1);
    m_current = wndIndex;
}

// Answers an editor. Unlike a cell click, it emits even when the window is already the current
// one.
void PlanViewTable::selectCurIndexSlot(int wndIndex)
{
    if (wndIndex < 1 || wndIndex > m_windows)
        return;
    selectWindow(wndIndex);
    emit selectCurIndex(wndIndex);
}

// The view has already selected the row; this only records and announces it. A click on the
// current row emits nothing.
void PlanViewTable::cellClickedSlot(int row, int)
{
    if (row + 1 == m_current)
        return;
    m_current = row + 1;
    emit selectCurIndex(row + 1);
}

void PlanViewTable::modifyPlayTime(int wndIndex, int seconds)
{
    if (wndIndex < 1 || wndIndex > PlanViewRules::MaxWindows)
        return;
    // Kept here for playTimes and for rebuilt rows, and passed on so that the edit held by CCommon
    // has the same interval.
    m_intervals[wndIndex - 1] = seconds;
    CCommon::Instance()->setPlanViewEditPlayTime(wndIndex, seconds);
}

// Windows beyond the rows keep an interval but aren't listed: with 4 rows and window 2 set to 30,
// the others at the default 20, the list is 20, 30, 20, 20.
int PlanViewTable::playTimes(QList<int> &out) const
{
    out.clear();
    for (int window = 1; window <= m_windows; ++window)
        out.append(m_intervals[window - 1]);
    return m_windows;
}

// Adds to the text already shown: "A" followed by B becomes "A,B". Nothing checks for a name that
// is already there.
void PlanViewTable::appendBinding(int wndIndex, int channelId)
{
    QTableWidgetItem *cell = wndIndex >= 1 && wndIndex <= m_windows ? item(wndIndex - 1, 1) : nullptr;
    if (!cell)
        return;
    const QString name = channelName(channelId);
    const QString text = cell->text().isEmpty() ? name : cell->text() + QLatin1Char(',') + name;
    cell->setText(text);
    cell->setToolTip(text);
}

// Empties the shown names only; intervals and the bindings held by CCommon stay.
void PlanViewTable::clearBinding(int wndIndex)
{
    if (wndIndex == 0) {
        for (int row = 0; row < m_windows; ++row) {
            if (QTableWidgetItem *cell = item(row, 1))
                cell->setText(QString());
        }
        return;
    }
    if (wndIndex >= 1 && wndIndex <= m_windows) {
        if (QTableWidgetItem *cell = item(wndIndex - 1, 1))
            cell->setText(QString());
    }
}

// Replaces the whole cell, so an empty list empties it. Ids 3, 5, 8 are listed as the names of 8,
// 5, 3.
void PlanViewTable::showNames(int window, const QList<int> &channelIds)
{
    QTableWidgetItem *cell = item(window - 1, 1);
    if (!cell)
        return;
    // Last bound first, as the table always listed a reopened plan.
    QStringList names;
    for (int i = channelIds.size() - 1; i >= 0; --i)
        names << channelName(channelIds.at(i));
    const QString text = names.join(QLatin1Char(','));
    cell->setText(text);
    cell->setToolTip(text);
}

void PlanViewTable::setBindings(const QMap<int, QList<CHANNELBIND>> &binds)
{
    for (auto it = binds.cbegin(); it != binds.cend(); ++it) {
        const int window = it.key();
        // A binding for a window beyond the table has no row and no interval.
        if (window < 1 || window > m_windows)
            continue;
        QList<int> ids;
        for (const CHANNELBIND &bind : it.value())
            ids << bind.channelId;
        showNames(window, ids);
        // The first binding's interval stands for the whole window. It is also written to
        // m_intervals directly, so the kept value doesn't depend on the editor reporting a change.
        if (!it.value().isEmpty()) {
            if (SpinBox *editor = intervalEditor(window))
                editor->setValue(it.value().first().playTime);
            m_intervals[window - 1] = it.value().first().playTime;
        }
    }
    selectRow(0);
}

// The device id isn't needed: the names are written afresh from the bindings CCommon holds now.
// Intervals stay as they are.
void PlanViewTable::deleteDeviceMapResetSlot(int)
{
    const QMap<int, QList<CHANNELBIND>> binds = CCommon::Instance()->getPlanViewEditBinds();
    for (auto it = binds.cbegin(); it != binds.cend(); ++it) {
        if (it.key() < 1 || it.key() > m_windows)
            continue;
        QList<int> ids;
        for (const CHANNELBIND &bind : it.value())
            ids << bind.channelId;
        showNames(it.key(), ids);
    }
}

void PlanViewTable::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    // The width is shared in thirteenths, 1, 9 and 3: at 650 pixels the columns get 50, 450 and
    // 150.
    const int w = width();
    setColumnWidth(0, w / 13);
    setColumnWidth(1, w * 9 / 13);
    setColumnWidth(2, w * 3 / 13);
}

// Rewrites only the translated texts; channel names and intervals aren't translated.
void PlanViewTable::retranslate()
{
    setHorizontalHeaderLabels({tr("Window"), tr("Bound video resources"), tr("Switching interval(s)")});
    for (int window = 1; window <= m_windows; ++window) {
        if (QTableWidgetItem *cell = item(window - 1, 0))
            cell->setText(tr("window") + QString::number(window));
    }
}

void PlanViewTable::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QTableWidget::changeEvent(event);
}
