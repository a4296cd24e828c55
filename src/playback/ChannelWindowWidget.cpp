/*
 * Shows a day of recordings as one bar per channel row and turns the mouse into a row, a time, a
 * cut range or a mark. Records are kept per row as absolute seconds; rowIndex clips them to m_day
 * into a SegmentIndex when first asked, and painting and the recording tests read that index.
 * Whatever changes the records or the day has to replace the index or clear indexed. m_cut holds
 * the two cut handles and is fed by the mouse handlers. Rows count from 1 in m_rows, m_marks and
 * the signals, but from 0 in m_selectedRow and the geometry helpers.
 */
#include "playback/ChannelWindowWidget.h"

#include "playback/PlaybackLogging.h"
#include "playback/RowGeometry.h"
#include "playback/TimeScale.h"
#include "widgets/MsgBox.h"

#include <QElapsedTimer>
#include <QImage>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QtMath>

#include <algorithm>

using namespace RowGeometry;

namespace {

const QColor kBarColour(QStringLiteral("#5fbb0d"));
const QColor kLineColour(199, 202, 202);
const QColor kMarkColour(QStringLiteral("#BC1717"));
const QColor kMarkPointColour(QStringLiteral("#0782ec"));
const QColor kPlayLineColour(QStringLiteral("#ff5555"));
const QColor kSelectionColour(QStringLiteral("#0782ec"));

// Milliseconds since the first call, from a steady clock, so a change of the system time does not
// disturb the cut's release timing. Only differences between two values mean anything.
qint64 steadyMilliseconds()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

bool validRow(int row)
{
    return row >= 1 && row <= kRowCount;
}

} // namespace

ChannelWindowWidget::ChannelWindowWidget(QWidget *parent)
    : QWidget(parent)
    , m_timeLabel(new QLabel(this))
    , m_cutOpenCursor(QPixmap(QStringLiteral(":/common/cut-open")), -1, -1)
    , m_cutDownCursor(QPixmap(QStringLiteral(":/common/cut-down")), -1, -1)
    , m_clock(&steadyMilliseconds)
    , m_attention([](const QString &title, const QString &text) { MsgBox::showAttention(title, text); })
{
    setFixedHeight(kAreaHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setContentsMargins(0, 0, 0, 0);
    setCursor(Qt::ArrowCursor);

    const QFontMetrics metrics(font());
    m_timeLabel->setFixedSize(8 * metrics.averageCharWidth(), metrics.height());
    m_timeLabel->setStyleSheet(QStringLiteral("QLabel{ background:transparent; }"));
    m_timeLabel->hide();

    QFont menuFont(QStringLiteral("微软雅黑"));
    menuFont.setPixelSize(12);
    m_markMenu.setFont(menuFont);
    m_markMenu.setStyleSheet(QStringLiteral("QMenu{ color:#434343; }"));
    m_addMarkAction = m_markMenu.addAction(QString());
    m_markMenu.addSeparator();
    m_deleteMarkAction = m_markMenu.addAction(QString());
    // Queued, so that the menu has closed before a notice box can open.
    connect(m_addMarkAction, &QAction::triggered, this, &ChannelWindowWidget::onSlotMenuNewFlag,
            Qt::QueuedConnection);
    connect(m_deleteMarkAction, &QAction::triggered, this, &ChannelWindowWidget::onSlotMenuDeleteFlag,
            Qt::QueuedConnection);
    connect(this, &ChannelWindowWidget::signalEnableCutTimeLine, this,
            &ChannelWindowWidget::onSlotEnableCutTimeLine);
    retranslate();
}

void ChannelWindowWidget::retranslate()
{
    m_addMarkAction->setText(tr("Add mark"));
    m_deleteMarkAction->setText(tr("Delete mark"));
}

void ChannelWindowWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// ---- segments -------------------------------------------------------------------------

void ChannelWindowWidget::addRecord(int row, const SearchLogInfo &info)
{
    if (!validRow(row))
        return;
    Row &target = m_rows[row];
    // A full block is left alone and a new one started, so an append never copies more than 4096
    // records however long the row grows.
    if (target.blocks.empty() || target.blocks.back().size() >= 4096)
        target.blocks.emplace_back();
    target.blocks.back().append({info.startTime.toSecsSinceEpoch(), info.endTime.toSecsSinceEpoch()});
    ++target.recordCount;
    target.indexed = false;
    update();
}

void ChannelWindowWidget::setRowRecords(int row, QVector<RecordTimes> records)
{
    if (!validRow(row)) {
        qCWarning(lcPlayback) << "recordings for time-line row" << row << "ignored";
        return;
    }
    if (records.isEmpty()) {
        m_rows.remove(row);
    } else {
        Row &target = m_rows[row];
        // Read before the move below, which takes the records away.
        target.recordCount = records.size();
        target.blocks.clear();
        target.blocks.push_back(std::move(records));
        buildIndex(target);
    }
    update();
}

void ChannelWindowWidget::sortRow(int row)
{
    auto it = m_rows.find(row);
    if (it != m_rows.end() && !it->indexed)
        buildIndex(*it);
}

// Adds a batch only if the row still holds the number of records the caller counted on, with an
// unknown row as 0. A caller that says 250 when the row holds 300 gets false, and nothing changes;
// an empty batch returns true without creating the row.
bool ChannelWindowWidget::appendRowRecords(int row, int heldCount, const QVector<RecordTimes> &records)
{
    auto it = m_rows.find(row);
    if (!validRow(row) || (it == m_rows.end() ? 0 : it->recordCount) != heldCount)
        return false;
    if (records.isEmpty())
        return true;
    const bool created = it == m_rows.end();
    Row &target = created ? m_rows[row] : *it;
    // The new block's position, so that only its records are clipped: with three blocks held, from
    // is 3 and blocks 0 to 2 are not read again.
    const size_t from = target.blocks.size();
    target.blocks.push_back(records);
    target.recordCount += records.size();
    // Indexed at once, so that later records extend the index instead of a
    // rebuild of the whole row at the next paint.
    if (created)
        buildIndex(target);
    else if (target.indexed && !target.index.append(spansOf(target, from)))
        target.indexed = false;   // out of time order: built anew when next asked
    update();
    return true;
}

int ChannelWindowWidget::rowRecordCount(int row) const
{
    const auto it = m_rows.constFind(row);
    return it == m_rows.constEnd() ? 0 : it->recordCount;
}

QVector<DaySpan> ChannelWindowWidget::spansOf(const Row &row, size_t firstBlock) const
{
    const DayClipper clipper(m_day);
    QVector<DaySpan> spans;
    int count = 0;
    for (size_t block = firstBlock; block < row.blocks.size(); ++block)
        count += row.blocks[block].size();
    spans.reserve(count);
    DaySpan span;
    for (size_t block = firstBlock; block < row.blocks.size(); ++block) {
        for (const RecordTimes &times : row.blocks[block]) {
            if (clipper.clip(times.start, times.end, &span))
                spans.append(span);
        }
    }
    return spans;
}

void ChannelWindowWidget::buildIndex(Row &row) const
{
    row.index.assign(spansOf(row, 0));
    row.indexed = true;
}

// Takes a row counted from 1 and builds its index if stale, which is why const methods may trigger
// a build. A row without records gets the shared empty index, so callers need no check of their
// own. The reference holds only until the row is changed or removed.
const SegmentIndex &ChannelWindowWidget::rowIndex(int row) const
{
    static const SegmentIndex empty;
    auto it = m_rows.find(row);
    if (it == m_rows.end())
        return empty;
    if (!it->indexed)
        buildIndex(*it);
    return it->index;
}

void ChannelWindowWidget::setViewedDay(const QDate &day)
{
    if (!day.isValid() || day == m_day)
        return;
    m_day = day;
    // The records hold absolute seconds and stay as they are; only their clipping to the day is
    // out of date.
    for (Row &row : m_rows)
        row.indexed = false;
    update();
}

void ChannelWindowWidget::resetSearchLogInfo(int row)
{
    if (row > kRowCount) {
        qCWarning(lcPlayback) << "no time-line row" << row << "to clear";
        return;
    }
    // Below 1 means all rows, and their marks go too; a single row loses its recordings but keeps
    // its marks.
    if (row < 1) {
        m_rows.clear();
        m_marks.clear();
    } else {
        m_rows.remove(row);
    }
    m_playPoint = QPointF(0, 0);
    m_cut.moveOffScreen();
    update();
}

// ---- mapping and presence ---------------------------------------------------------------

double ChannelWindowWidget::xOfTime(const QDateTime &time) const
{
    if (!time.isValid())
        return -1;
    return TimeScale::xOfTime(time, width());
}

QDateTime ChannelWindowWidget::timeAtX(double x) const
{
    return TimeScale::timeAtX(x, width());
}

int ChannelWindowWidget::secondAt(double x) const
{
    return TimeScale::secondAtX(x, width());
}

// Maps x to one of m_divisions equal columns: at width 960 with 24 divisions each is 40 wide, and
// x 100 falls into column 2.
int ChannelWindowWidget::columnAtX(double x) const
{
    if (width() <= 0)
        return -1;
    return int(x / (double(width()) / m_divisions));
}

// Reads no pixels: the answer comes from the row indexes, so it does not depend on what has been
// painted. True if a bar, not just its row, touches the rectangle and has a recording in one of
// the columns. An empty rectangle or one larger than the widget gives false.
bool ChannelWindowWidget::probeRecordColour(double x, double y, double w, double h) const
{
    if (w > width() || h > height() || w <= 0 || h <= 0)
        return false;
    // The pixels the rectangle holds: columns int(x) while < x + w, likewise rows.
    const int firstColumn = qMax(0, int(x));
    // With x 9.5 and w 3 the columns are 9 to 12; with x 10 they are 10 to 12.
    const int lastColumn = qMin(width() - 1, int(qCeil(x + w)) - 1);
    const int firstLine = qMax(0, int(y));
    const int lastLine = qMin(height() - 1, int(qCeil(y + h)) - 1);
    if (lastColumn < firstColumn || lastLine < firstLine)
        return false;
    for (int r = qMax(0, rowAtY(firstLine)); r <= rowAtY(lastLine); ++r) {
        const int top = barTop(r);
        if (top > lastLine || top + kBarHeight - 1 < firstLine)
            continue;
        if (rowIndex(r + 1).coversColumns(firstColumn, lastColumn, width()))
            return true;
    }
    return false;
}

bool ChannelWindowWidget::hasRecordAt(int row, const QDateTime &time) const
{
    if (!validRow(row) || !time.isValid())
        return false;
    return probeRecordColour(xOfTime(time) - 1, rowTop(row - 1), 3, kRowPitch);
}

// Compares seconds instead of pixels and looks at the selected row alone, whatever the y of the
// points. With no row selected it asks for row 0, which never has an entry, and gets the empty
// index.
bool ChannelWindowWidget::overlapsRecord(const QPointF &a, const QPointF &b) const
{
    const int first = secondAt(a.x());
    const int last = secondAt(b.x());
    if (first < 0 || last < 0)
        return false;
    return rowIndex(m_selectedRow + 1).recordingWithin(first, last);
}

// ---- state ---------------------------------------------------------------------------------

void ChannelWindowWidget::setDivision(int count)
{
    if (count < 1)
        return;
    m_divisions = count;
    update();
}

// Row 0 clears the selection by storing -1. No signal is sent, unlike a click on a row.
void ChannelWindowWidget::setSelectedRow(int row)
{
    if (row < 0 || row > kRowCount)
        return;
    m_selectedRow = row - 1;
    update();
}

// The time is stored for any valid row, but m_playPoint moves only if the line spans all rows or
// this row is the selected one. m_playPoint is also what the cut is opened with.
void ChannelWindowWidget::setPlayPosition(int row, const QDateTime &time)
{
    if (!validRow(row))
        return;
    m_playRow = m_selectedRow + 1;
    m_playTime = time;
    if (m_allRows)
        m_playPoint = QPointF(xOfTime(time), 0);
    else if (m_selectedRow + 1 == row)
        m_playPoint = QPointF(xOfTime(time), rowTop(row - 1));
    update();
}

void ChannelWindowWidget::showPlayLine(bool on)
{
    m_playRow = on ? m_selectedRow + 1 : -1;
    update();
}

void ChannelWindowWidget::setPlayLineAllRows(bool on)
{
    m_allRows = on;
    update();
}

// Hands back the time picked last, from the cut's release point in cut mode and otherwise from the
// last double click. The caller's value in tm stays when the pick lies after the last recording of
// its row; a row without recordings skips that test.
void ChannelWindowWidget::onSlotGetTimeSelected(QDateTime &tm)
{
    const QPointF p = m_cut.isOn() ? m_cut.releasePoint() : m_doubleClickPoint;
    const QDateTime picked = timeAtX(p.x());
    const int row = rowAtY(p.y()) + 1;
    const SegmentIndex &index = rowIndex(row);
    // A pick after the end of the row's last recording keeps the caller's time.
    if (!index.isEmpty() && picked.isValid() && secondAt(p.x()) > index.lastEnd())
        return;
    tm = picked;
}

// ---- cut and marks -----------------------------------------------------------------------

void ChannelWindowWidget::onSlotEnableCutTimeLine(bool bEnable)
{
    if (bEnable) {
        setCursor(m_cutOpenCursor);
        m_cut.open(m_playPoint, width());
        // Reset only after open has been given it as the starting point.
        m_playPoint = QPointF(0, 0);
        update();
        return;
    }
    setCursor(Qt::ArrowCursor);
    m_cut.close();
    m_timeLabel->hide();
    const QPointF start = m_cut.start();
    const QPointF end = m_cut.end();
    const double span = end.x() - start.x();
    // Handles on one spot make no range, and neither does a range without a recording in the
    // selected row: both get the notice instead of the signal.
    if (span > 0 && probeRecordColour(start.x(), rowTop(m_selectedRow), span, kRowPitch)) {
        emit signalCutTimeLine(TimeScale::clampedTimeAtX(start.x(), width()),
                               TimeScale::clampedTimeAtX(end.x(), width()));
    } else {
        showNoRecords();
    }
    update();
}

// Leaves cut mode silently, with neither signalCutTimeLine nor the notice that a normal end
// brings. Clearing m_leftDown keeps a button that is still held from going on with a drag.
void ChannelWindowWidget::endCutMode()
{
    setCursor(Qt::ArrowCursor);
    m_cut.clear();
    m_leftDown = false;
    m_timeLabel->hide();
    update();
}

void ChannelWindowWidget::setMarkMode(bool on)
{
    m_markMode = on;
    // x -10 parks the point left of the widget: its painted stripe covers -11 to -9.
    m_markPoint = QPointF(-10, 0);
    m_cut.dragStartHandle();
    update();
}

void ChannelWindowWidget::onSlotMenuNewFlag()
{
    // The menu's action arrives queued, so mark mode may have ended since the click.
    if (!m_markMode)
        return;
    const int row = rowAtY(m_markPoint.y());
    if (row >= 0 && probeRecordColour(m_markPoint.x() - 3, rowTop(row), 6, kRowPitch))
        emit signalSelectedMarkTime(row + 1, timeAtX(m_markPoint.x()), true);
    else
        showNoRecords();
}

// Deleting asks for no recording at the point. The false tells the receiver to delete, and m_marks
// is left alone until a new list arrives through onSlotWindMarkInfo.
void ChannelWindowWidget::onSlotMenuDeleteFlag()
{
    if (!m_markMode)
        return;
    const int row = rowAtY(m_markPoint.y());
    if (row >= 0)
        emit signalSelectedMarkTime(row + 1, timeAtX(m_markPoint.x()), false);
}

void ChannelWindowWidget::onSlotWindMarkInfo(int row, QList<QDateTime> info)
{
    if (!validRow(row))
        return;
    m_markPoint = QPointF(-10, 0);
    m_marks.insert(row, info);
    update();
}

void ChannelWindowWidget::showNoRecords()
{
    if (m_attention)
        m_attention(tr("Playback"), tr("No records here!"));
}

QRect ChannelWindowWidget::visibleRect() const
{
    // The part its scroll area shows, in the area's own coordinates: the
    // viewport is the parent, and the area sits at minus the scroll values.
    const QWidget *viewport = parentWidget();
    if (!viewport)
        return rect();
    // Scrolled down by 120 the area's pos is (0, -120), so a viewport of 800 x 300 shows the part
    // at (0, 120) with that size.
    return QRect(-pos(), viewport->size());
}

void ChannelWindowWidget::placeTimeLabel(const QPointF &at)
{
    // right() is the last column inside, hence the + 1. With the edge at 800, a label 60 wide
    // asked for at x 770 is moved back to 740.
    const int right = visibleRect().right() + 1;
    const int y = qMax(int(at.y()), 0);
    if (m_timeLabel->width() + at.x() > right)
        m_timeLabel->move(right - m_timeLabel->width(), y);
    else
        m_timeLabel->move(qMax(int(at.x()), 0), y);
}

void ChannelWindowWidget::showHandleTime(const QDateTime &time, const QPointF &at)
{
    m_timeLabel->setText(time.time().toString(QStringLiteral("hh:mm:ss")));
    placeTimeLabel(at);
}

// ---- mouse -----------------------------------------------------------------------------------

void ChannelWindowWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF pos = event->localPos();
    m_leftDown = true;
    m_releasePicked = false;
    m_handleMoved = false;
    m_cut.press(pos.x());
    const int row = rowAtY(pos.y());
    const int column = columnAtX(pos.x());
    m_clickedColumn = column;
    if (row < 0 || !columnValid(column))
        return;
    m_selectedRow = row;
    emit rowSelected(row + 1);
    emit columnSelected(column);
    if (m_cut.isOn())
        setCursor(m_cutDownCursor);
    update();
}

void ChannelWindowWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_allRows = false;
    const QPointF pos = event->localPos();
    const int row = rowAtY(pos.y());
    const int column = columnAtX(pos.x());
    if (row < 0 || !columnValid(column) || event->button() != Qt::LeftButton)
        return;
    m_clickedColumn = column;
    m_leftDown = false;
    const QDateTime t = timeAtX(pos.x());
    if (probeRecordColour(pos.x() - 1, rowTop(row), 3, kRowPitch)) {
        // Qt delivers press, release, double click, release. The first release may already have
        // sent timeSelected for this spot, and a second one would pick the time twice.
        if (!m_releasePicked)
            emit timeSelected(t);
    } else {
        showNoRecords();
    }
    m_releasePicked = false;
    m_cut.placeAt(pos, width());
    m_playPoint = pos;
    m_doubleClickPoint = pos;
    update();
}

void ChannelWindowWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF pos = event->localPos();
    // Before the row test, or a release outside the rows would leave the drag going.
    if (event->button() == Qt::LeftButton)
        m_leftDown = false;
    const int row = rowAtY(pos.y());
    const int column = columnAtX(pos.x());
    if (row < 0 || !columnValid(column))
        return;
    m_clickedColumn = column;

    if (event->button() == Qt::LeftButton) {
        if (m_cut.isOn()) {
            const CutHandles::Release release = m_cut.release(pos, width(), hasAnyRow(), m_clock());
            if (release.endTime.isValid())
                showHandleTime(release.endTime, m_cut.end());
            // Tests the row selected at the press, not the row under the release.
            if (release.picks && probeRecordColour(pos.x() - 1, rowTop(m_selectedRow), 3, kRowPitch)) {
                m_cut.show();
                m_releasePicked = true;
                emit timeSelected(timeAtX(pos.x()));
            }
            // The label stays only beside the end handle, whose time the cut reports.
            if (m_cut.dragged() == CutHandles::StartHandle)
                m_timeLabel->hide();
            setCursor(m_cutOpenCursor);
        }
        // A release that ends a handle's drag only lets the handle go.
        if (m_markMode && !m_handleMoved)
            m_markPoint = pos;
        m_handleMoved = false;
        update();
    } else if (event->button() == Qt::RightButton) {
        if (m_cut.isOn()) {
            m_cut.hide();
            m_timeLabel->hide();
            update();
        } else if (m_markMode) {
            // popup returns at once. The actions later use m_markPoint, set by the last left
            // release, not the place of this right click.
            m_markMenu.popup(event->globalPos());
        }
    }
}

void ChannelWindowWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->localPos();
    const QRect visible = visibleRect();
    if (pos.x() < 0 || pos.x() > width() - 1 || pos.y() < visible.top() || pos.y() > visible.bottom()
        || !m_leftDown)
        return;
    const QDateTime handleTime = m_cut.drag(pos, width());
    if (handleTime.isValid()) {
        // Tells the release that this was a drag, so that it sets no mark point.
        m_handleMoved = true;
        showHandleTime(handleTime, pos);
        m_timeLabel->show();
    }
    update();
}

void ChannelWindowWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_cut.rescale(width());
    // After rescale, because the end handle has a new x by then.
    placeTimeLabel(m_cut.end());
}

// ---- painting --------------------------------------------------------------------------------

void ChannelWindowWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    painter.fillRect(exposed, Qt::white);
    const int firstRow = qMax(0, rowAtY(exposed.top()));
    const int lastRow = rowAtY(exposed.bottom());
    const double w = width();

    painter.setPen(kLineColour);
    // Line i closes row i - 1. The upper bound goes past the exposed rows, and the y test drops
    // the surplus.
    for (int i = qMax(1, firstRow); i <= qMin(kRowCount, lastRow + 2); ++i) {
        const int y = kRowPitch * i - 1;
        if (y >= exposed.top() && y <= exposed.bottom())
            painter.drawLine(exposed.left(), y, exposed.right(), y);
    }

    // Zoomed out, thousands of segments share a pixel column: each row fills its
    // merged runs of covered columns, clipped to what is exposed.
    // A row's bar is one scanline of runs repeated over the bar's height: the
    // runs are written into a band picture, transparent between them, and the
    // band is drawn at once instead of one rectangle per run.
    const int bandWidth = exposed.width();
    // Opaque, so the value is the same in premultiplied form.
    const QRgb bar = kBarColour.rgb();
    for (int r = firstRow; r <= lastRow; ++r) {
        const SegmentIndex &index = rowIndex(r + 1);
        if (index.isEmpty())
            continue;
        const QVector<ColumnRun> runs = index.columnRuns(exposed.left(), exposed.right(), w);
        if (runs.isEmpty())
            continue;
        // Kept between rows and paints while the width fits, so its first line has to be cleared
        // for each row.
        if (m_band.width() != bandWidth)
            m_band = QImage(bandWidth, kBarHeight, QImage::Format_ARGB32_Premultiplied);
        auto *line = reinterpret_cast<QRgb *>(m_band.scanLine(0));
        std::fill(line, line + bandWidth, QRgb(0));
        for (const ColumnRun &run : runs) {
            // Runs are in widget columns with the end excluded, while the band starts at
            // exposed.left(). For columns 100 to 199 exposed, a run from 90 to 130 fills band
            // columns 0 to 29.
            const int begin = qMax(run.begin, exposed.left()) - exposed.left();
            const int end = qMin(run.end, exposed.right() + 1) - exposed.left();
            std::fill(line + begin, line + end, bar);
        }
        for (int y = 1; y < kBarHeight; ++y)
            std::copy(line, line + bandWidth, reinterpret_cast<QRgb *>(m_band.scanLine(y)));
        painter.drawImage(exposed.left(), barTop(r), m_band);
    }

    if (hasAnyRow()) {
        for (auto it = m_marks.cbegin(); it != m_marks.cend(); ++it) {
            const int r = it.key() - 1;
            if (r < firstRow || r > lastRow)
                continue;
            for (const QDateTime &mark : it.value())
                painter.fillRect(QRectF(int(xOfTime(mark) - 1), rowTop(r), 3, kRowPitch - 2), kMarkColour);
        }
        const int markRow = rowAtY(m_markPoint.y());
        if (markRow >= 0)
            painter.fillRect(QRectF(int(m_markPoint.x() - 1), rowTop(markRow), 3, kRowPitch - 2),
                             kMarkPointColour);
    }

    // The handles and the play line exclude each other: while the handles are shown, the play
    // position is not drawn.
    if (m_cut.isShown()) {
        const auto handlePen = [this](const QColor &colour, CutHandles::Handle handle) {
            QPen pen(colour, m_leftDown && m_cut.dragged() == handle ? 2 : 1, Qt::SolidLine, Qt::SquareCap,
                     Qt::BevelJoin);
            return pen;
        };
        painter.setPen(handlePen(QColor(QStringLiteral("#00ff00")), CutHandles::StartHandle));
        painter.drawLine(int(m_cut.start().x()), 0, int(m_cut.start().x()), height());
        painter.setPen(handlePen(QColor(QStringLiteral("#ff0000")), CutHandles::EndHandle));
        painter.drawLine(int(m_cut.end().x()), 0, int(m_cut.end().x()), height());
    } else if (hasAnyRow() && m_playTime.isValid()) {
        const int x = int(xOfTime(m_playTime));
        painter.setPen(kPlayLineColour);
        if (m_allRows) {
            painter.drawLine(x, 0, x, height());
        } else if (m_playRow != -1 && m_selectedRow >= 0) {
            // In a single row the line is shown only where that row has a recording at the play
            // point; in a gap it disappears.
            const int second = secondAt(m_playPoint.x());
            if (second >= 0 && rowIndex(m_selectedRow + 1).recordingAt(second))
                painter.drawLine(x, rowTop(m_selectedRow), x, rowTop(m_selectedRow + 1) - 2);
        }
    }

    if (m_selectedRow >= 0) {
        painter.setPen(kSelectionColour);
        painter.setBrush(Qt::NoBrush);
        // The left side falls on column -1, outside the widget, and the right side on the last
        // column.
        painter.drawRect(-1, rowTop(m_selectedRow), width(), 29);
    }
}
