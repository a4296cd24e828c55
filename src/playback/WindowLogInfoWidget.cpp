/*
 * Shows a time line as two scroll areas side by side, names on the left and recording segments on
 * the right, which scroll vertically together and share the selected row. loadRecords takes the
 * recordings of rows 1 to 36, and m_loaded remembers how much of each row's list has already gone
 * to the segments. Short additions are passed on at once; long ones wait in the row's pending list
 * and are taken in slices by a timer. resetRows has to drop that bookkeeping together with the
 * drawn row. Much of the rest forwards calls and signals to the inner widgets.
 */
#include "playback/WindowLogInfoWidget.h"

#include "playback/ChannelWindowWidget.h"
#include "playback/LeftWindowWidget.h"
#include "playback/PlaybackLogging.h"
#include "widgets/ScrollBarLook.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

WindowLogInfoWidget::WindowLogInfoWidget(QWidget *parent)
    : QWidget(parent)
    , m_names(new LeftWindowWidget)
    , m_segments(new ChannelWindowWidget)
    , m_leftArea(new QScrollArea(this))
    , m_rightArea(new QScrollArea(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    m_leftArea->setFrameStyle(0);
    m_leftArea->setContentsMargins(0, 0, 0, 0);
    m_leftArea->setFixedSize(93, 119);
    m_leftArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_leftArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_names->setFixedWidth(93);
    // The names and the segments are made without a parent; setWidget makes each scroll area the
    // owner of its widget.
    m_leftArea->setWidget(m_names);

    m_rightArea->setFrameStyle(0);
    m_rightArea->setContentsMargins(0, 0, 0, 0);
    m_rightArea->setFixedHeight(119);
    m_rightArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always on (the 36 rows never fit), so the visible width never jumps.
    m_rightArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_rightArea->verticalScrollBar()->setStyleSheet(ScrollBarLook::thinVertical());
    m_rightArea->verticalScrollBar()->setFixedWidth(kScrollBarWidth);
    m_rightArea->setWidget(m_segments);

    layout->addWidget(m_leftArea);
    layout->addWidget(m_rightArea);

    QScrollBar *leftBar = m_leftArea->verticalScrollBar();
    QScrollBar *rightBar = m_rightArea->verticalScrollBar();
    // Each bar drives the other. The circle ends by itself, because a scroll bar emits
    // valueChanged only when its value really changes.
    connect(leftBar, &QScrollBar::valueChanged, rightBar, &QScrollBar::setValue);
    connect(rightBar, &QScrollBar::valueChanged, leftBar, &QScrollBar::setValue);
    connect(m_rightArea->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &WindowLogInfoWidget::hScrollValueChanged);
    connect(m_segments, &ChannelWindowWidget::rowSelected, this, &WindowLogInfoWidget::rowSelected);
    connect(m_segments, &ChannelWindowWidget::rowSelected, m_names, &LeftWindowWidget::setSelectedRow,
            Qt::DirectConnection);
    // A row picked among the names is passed to the segments only, while one picked among the
    // segments is also reported to the outside above.
    connect(m_names, &LeftWindowWidget::rowSelected, m_segments, &ChannelWindowWidget::setSelectedRow,
            Qt::DirectConnection);
    connect(m_segments, &ChannelWindowWidget::timeSelected, this, &WindowLogInfoWidget::selectedTime);
    connect(m_segments, &ChannelWindowWidget::signalCutTimeLine, this, &WindowLogInfoWidget::signalCutTimeLine);
    connect(this, &WindowLogInfoWidget::signalEnableCutTimeLine, m_segments,
            &ChannelWindowWidget::signalEnableCutTimeLine);
    connect(m_segments, &ChannelWindowWidget::signalSelectedMarkTime, this,
            &WindowLogInfoWidget::selectedMarkTime);
    connect(this, &WindowLogInfoWidget::signalRefreshMarkInfo, m_segments,
            &ChannelWindowWidget::onSlotWindMarkInfo);
    connect(this, &WindowLogInfoWidget::setRowSelected, m_segments, &ChannelWindowWidget::setSelectedRow);
    connect(this, &WindowLogInfoWidget::setRowSelected, m_names, &LeftWindowWidget::setSelectedRow);
    connect(this, &WindowLogInfoWidget::resetSearchLogInfo, this, &WindowLogInfoWidget::resetRows);

    // Single shot with no delay: each turn runs once the event loop gets to it, and takeNextSlices
    // starts the timer again only while records still wait.
    m_slices.setSingleShot(true);
    m_slices.setInterval(0);
    connect(&m_slices, &QTimer::timeout, this, &WindowLogInfoWidget::takeNextSlices);

    m_zoom.reset(visibleWidth());
    applyScale();
}

int WindowLogInfoWidget::visibleWidth() const
{
    // Beside the vertical scroll bar; read from the area, whose width is current
    // even while the viewport's own resize is still pending.
    return m_rightArea->width() - kScrollBarWidth;
}

// Brings the segments in line with m_zoom; called after each change of the zoom. The width is kept
// at 1 or more, even when the area has no room yet.
void WindowLogInfoWidget::applyScale()
{
    m_segments->setFixedWidth(qMax(1, m_zoom.width()));
    m_segments->setDivision(m_zoom.divisions());
}

void WindowLogInfoWidget::loadRecords(int row, const QList<RecordAttribute *> &records)
{
    if (row < 1 || row > 36) {
        qCWarning(lcPlayback) << "recordings for time-line row" << row << "ignored";
        return;
    }
    // A search's refreshes hand over a day's list that only grew at its end
    // (the records keep their address): the row, unless cleared meanwhile,
    // goes on from what it took. Any other list replaces the row.
    LoadedList &loaded = m_loaded[row];
    // The order of the tests matters: a positive taken count and a long enough list come first, so
    // first() and at() are never asked of an empty list, and the null checks come before the
    // records are read. The times are compared as well as the addresses, so a record rewritten in
    // place at either end counts as a new list.
    const bool grown = loaded.taken > 0 && m_segments->rowRecordCount(row) == loaded.rowSize
                       && records.size() >= loaded.taken && records.first() == loaded.first
                       && records.at(loaded.taken - 1) == loaded.last && loaded.first && loaded.last
                       && sameTimes(timesOf(*loaded.first), loaded.firstTimes)
                       && sameTimes(timesOf(*loaded.last), loaded.lastTimes);
    if (!grown) {
        m_segments->resetSearchLogInfo(row);
        loaded = LoadedList();
    }
    // Entries still waiting lie beyond the taken count and are part of the list just handed over,
    // so they are queued afresh rather than twice.
    loaded.pending.clear();
    // Up to some thousand new records are taken at once; more wait for turns
    // of their own, apart from the refresh that brought them.
    if (records.size() - loaded.taken <= kTakenAtOnce) {
        takeRecords(row, [&records](int i) { return records.at(i); }, records.size(), 0, nullptr);
        return;
    }
    // Only the entries still to take are kept: a list held on to
    // would be copied whole by the next record its owner appends.
    loaded.pendingFrom = loaded.taken;
    // Only pointers are kept, so the records must stay alive until their turn has come or
    // resetRows drops them.
    loaded.pending = QVector<const RecordAttribute *>(records.cbegin() + loaded.taken, records.cend());
    m_slices.start();
}

// Passes entries from loaded.taken up to firstIndex + count on to the segments. Positions count
// from the start of the full list, while entry() counts from firstIndex: with 5000 taken earlier
// and firstIndex 5000, position 5000 reads entry 0. Returns false only when the time budget ran
// out with entries left; a null spent means no budget.
bool WindowLogInfoWidget::takeRecords(int row, const std::function<const RecordAttribute *(int)> &entry, int count,
                                      int firstIndex, const QElapsedTimer *spent)
{
    LoadedList &loaded = m_loaded[row];
    // Slices of the list, so that a day of many thousand records never holds
    // the event loop up for long.
    const int listEnd = firstIndex + count;
    while (loaded.taken < listEnd) {
        // Without a budget all in one go: the row's index is then built once.
        const int end = spent ? std::min(loaded.taken + kSlice, listEnd) : listEnd;
        QVector<ChannelWindowWidget::RecordTimes> times;
        times.reserve(end - loaded.taken);
        for (int i = loaded.taken; i < end; ++i) {
            const RecordAttribute *record = entry(i - firstIndex);
            // Null entries are skipped but still count as taken, so rowSize, the number of records
            // in the row, can be smaller than taken.
            if (!record)
                continue;
            times.append(timesOf(*record));
        }
        if (!m_segments->appendRowRecords(row, loaded.rowSize, times)) {
            // The row was changed meanwhile: what was taken is gone.
            m_segments->resetSearchLogInfo(row);
            loaded = LoadedList();
            // True here means that nothing is left to continue with: the reset has dropped the
            // pending entries too, and the row starts over with the next list it is given.
            return true;
        }
        if (loaded.taken == 0) {
            loaded.first = entry(-firstIndex);
            loaded.firstTimes = loaded.first ? timesOf(*loaded.first) : ChannelWindowWidget::RecordTimes();
        }
        loaded.rowSize += times.size();
        // Remembered after every slice, so that a longer list arriving midway can still be
        // recognised as the same one and continued.
        loaded.last = entry(end - 1 - firstIndex);
        loaded.lastTimes = loaded.last ? timesOf(*loaded.last) : ChannelWindowWidget::RecordTimes();
        loaded.taken = end;
        // The budget is looked at after a slice, so each call with entries left takes at least one
        // slice before it gives way.
        if (loaded.taken < listEnd && spent && spent->nsecsElapsed() >= kSliceBudgetNs)
            return false;
    }
    return true;
}

ChannelWindowWidget::RecordTimes WindowLogInfoWidget::timesOf(const RecordAttribute &record)
{
    // The library's times are 32-bit seconds since 1970 in 64-bit fields.
    return {int64_t(uint32_t(record.startTime())), int64_t(uint32_t(record.endTime()))};
}

// One turn of the timer: goes through the rows with waiting entries and takes slices until the
// shared budget is spent. Finished rows lose their pending list and are passed over next time.
void WindowLogInfoWidget::takeNextSlices()
{
    QElapsedTimer spent;
    spent.start();
    bool more = false;
    for (auto it = m_loaded.begin(); it != m_loaded.end(); ++it) {
        LoadedList &loaded = *it;
        if (loaded.pending.isEmpty())
            continue;
        if (spent.nsecsElapsed() < kSliceBudgetNs
            && takeRecords(
                it.key(), [&loaded](int i) { return loaded.pending.at(i); }, loaded.pending.size(), loaded.pendingFrom,
                &spent)) {
            loaded.pending.clear();
            continue;
        }
        // Either the budget was gone before this row or it ran out within it; its pending list
        // stays, and loaded.taken marks where to go on.
        more = true;
    }
    if (more)
        m_slices.start();
}

// Forgets what was loaded for one row, or for all rows when the number is below 1, and has the
// segments reset with the same number. Without forgetting, loadRecords could take a later list for
// a continuation.
void WindowLogInfoWidget::resetRows(int row)
{
    if (row < 1)
        m_loaded.clear();
    else
        m_loaded.remove(row);
    // Other rows may still wait for their slices, so the timer stops only when none does.
    const bool pending = std::any_of(m_loaded.cbegin(), m_loaded.cend(),
                                     [](const LoadedList &loaded) { return !loaded.pending.isEmpty(); });
    if (!pending)
        m_slices.stop();
    m_segments->resetSearchLogInfo(row);
}

void WindowLogInfoWidget::setPlayPosition(int row, const QDateTime &time)
{
    m_segments->setPlayPosition(row, time);
    m_segments->showPlayLine(true);
}

bool WindowLogInfoWidget::hasRecordAt(int row, const QDateTime &time) const
{
    return m_segments->hasRecordAt(row, time);
}

void WindowLogInfoWidget::setMarkMode(bool on)
{
    m_segments->setMarkMode(on);
}

void WindowLogInfoWidget::endCutMode()
{
    m_segments->endCutMode();
}

// Scrolls the row into view and selects it in both columns through setRowSelected; a number
// outside 1 to 36 is ignored.
void WindowLogInfoWidget::selectRow(int row)
{
    if (row < 1 || row > 36)
        return;
    QScrollBar *leftBar = m_leftArea->verticalScrollBar();
    // Rows are paged in fours: row 10 is on the third page, so with a page step of 119 the value
    // is 10 + 119 * 2 = 248. Rows 34 to 36 go to the very end.
    const int value = row < 34 ? row + leftBar->pageStep() * ((row - 1) / 4) : leftBar->maximum();
    leftBar->setValue(value);
    // Set directly as well, because the left bar emits nothing when it already stands at this
    // value.
    m_rightArea->verticalScrollBar()->setValue(value);
    emit setRowSelected(row);
}

void WindowLogInfoWidget::zoom(int step)
{
    // The scale is applied only when m_zoom reports that the step was taken.
    if (m_zoom.step(step, visibleWidth()))
        applyScale();
}

// Takes the given width as it is, without regard to the visible width; the next resize replaces it
// through resetZoom.
void WindowLogInfoWidget::setScale(int width, int divisions)
{
    m_zoom.setScale(width, divisions);
    applyScale();
}

void WindowLogInfoWidget::resetZoom()
{
    m_zoom.reset(visibleWidth());
    applyScale();
}

void WindowLogInfoWidget::showPlayLine(bool on)
{
    m_segments->showPlayLine(on);
}

void WindowLogInfoWidget::setPlayLineAllRows(bool on)
{
    m_segments->setPlayLineAllRows(on);
}

void WindowLogInfoWidget::setViewedDay(const QDate &day)
{
    m_segments->setViewedDay(day);
}

void WindowLogInfoWidget::setChannelSource(const WindowChannelSource *source)
{
    m_names->setChannelSource(source);
}

void WindowLogInfoWidget::onSlotSetHScrollValue(int value)
{
    m_rightArea->horizontalScrollBar()->setValue(value);
}

// The caller's variable is passed on by reference, so whatever the segments write to it reaches
// the caller.
void WindowLogInfoWidget::onSlotGetTimeSelected(QDateTime &tm)
{
    m_segments->onSlotGetTimeSelected(tm);
}

void WindowLogInfoWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(QStringLiteral("#c7caca")));
    // One less than the size each way, as drawRect with a one-pixel pen covers one pixel more than
    // the width and height it is given.
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

// The fitted width depends on the visible width, so every resize starts again from the reset scale
// and any zoom chosen before is lost.
void WindowLogInfoWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    resetZoom();
}
