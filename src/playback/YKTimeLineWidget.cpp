/*
 * Joins the tool bar, the ruler and the rows into one widget and passes calls and signals between
 * them and the owner. Buttons and the wheel end in zoom and shift calls; scroll positions travel
 * directly between ruler and rows. The rows copy the ruler's scale and show the tool bar's date.
 * The only state kept here is the mark mode.
 */
#include "playback/YKTimeLineWidget.h"

#include "playback/OperatorToolwidget.h"
#include "playback/PlayTimeAxisWidget.h"
#include "playback/WindowLogInfoWidget.h"

#include <QMetaType>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// signalRefreshMarkInfo carries this list; Qt must know the type by name before it can queue such
// an argument.
const int kMarkListType = qRegisterMetaType<QList<QDateTime>>("QList<QDateTime>");

} // namespace

YKTimeLineWidget::YKTimeLineWidget(QWidget *parent)
    : QWidget(parent)
    , m_toolBar(new OperatorToolwidget(this))
    // The ruler leaves free the width of the rows' scroll bar beside it, less
    // its own 1-px side margins, so both show the same stretch of the day.
    , m_axis(new PlayTimeAxisWidget(this, WindowLogInfoWidget::kScrollBarWidth - 2))
    , m_rows(new WindowLogInfoWidget(this))
{
    Q_UNUSED(kMarkListType);
    setContentsMargins(0, 0, 0, 0);
    m_axis->setFixedHeight(30);
    m_rows->setFixedHeight(119);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    // No margin above and below: tool bar, ruler and rows take the whole 176-pixel
    // height, and the last row is not cut at the bottom.
    layout->setContentsMargins(1, 0, 1, 0);
    // The stretches above and below share any extra height, since ruler and rows are fixed at 30
    // and 119 pixels; of 176 pixels, 27 are left for the tool bar.
    layout->addStretch();
    layout->addWidget(m_toolBar);
    layout->addWidget(m_axis);
    layout->addWidget(m_rows);
    layout->addStretch();

    connect(m_axis, &PlayTimeAxisWidget::hScrollValueChanged, m_rows, &WindowLogInfoWidget::onSlotSetHScrollValue);
    connect(m_rows, &WindowLogInfoWidget::hScrollValueChanged, m_axis, &PlayTimeAxisWidget::onSlotSetHScrollValue);
    connect(m_rows, &WindowLogInfoWidget::rowSelected, this, &YKTimeLineWidget::rowSelected);
    connect(m_rows, &WindowLogInfoWidget::selectedTime, this, &YKTimeLineWidget::timeSelected);
    connect(m_rows, &WindowLogInfoWidget::signalCutTimeLine, this, &YKTimeLineWidget::signalCutTimeLine);
    // Runs inward, signal to signal: emitting it on this widget makes the rows emit theirs.
    connect(this, &YKTimeLineWidget::signalEnableCutTimeLine, m_rows, &WindowLogInfoWidget::signalEnableCutTimeLine);
    connect(m_rows, &WindowLogInfoWidget::selectedMarkTime, this, &YKTimeLineWidget::signalMarkTimeMake);
    connect(this, &YKTimeLineWidget::signalRefreshMarkInfo, m_rows, &WindowLogInfoWidget::signalRefreshMarkInfo);
    connect(m_toolBar, &OperatorToolwidget::select_prevday, this, &YKTimeLineWidget::signalSelectPrevDay);
    connect(m_toolBar, &OperatorToolwidget::select_nextday, this, &YKTimeLineWidget::signalSelectNextDay);
    connect(m_toolBar, &OperatorToolwidget::zoomin_axis, this, &YKTimeLineWidget::zoom_in);
    connect(m_toolBar, &OperatorToolwidget::zoomout_axis, this, &YKTimeLineWidget::zoom_out);
    connect(m_toolBar, &OperatorToolwidget::left_axis, this, &YKTimeLineWidget::left_shift);
    connect(m_toolBar, &OperatorToolwidget::right_axis, this, &YKTimeLineWidget::right_shift);
    connect(m_toolBar, &OperatorToolwidget::mark_axis, this, &YKTimeLineWidget::mark_flag);
    connect(this, &YKTimeLineWidget::resetSearchLogInfo, m_rows, &WindowLogInfoWidget::resetSearchLogInfo);
    connect(m_axis, &PlayTimeAxisWidget::wheelAxis, this, &YKTimeLineWidget::onSlotWheelAxis);
    connect(m_axis, &PlayTimeAxisWidget::scaleChanged, m_rows, &WindowLogInfoWidget::setScale);

    m_rows->setViewedDay(m_toolBar->currentDate());
    // A scaleChanged sent before the connection above existed would have been missed, so the first
    // scale is fetched here.
    copyScaleToRows();
}

void YKTimeLineWidget::copyScaleToRows()
{
    int divisions = 24;
    int width = 0;
    // getAxisScale takes the divisions first and setScale the width first; both are int, so a swap
    // would compile unnoticed.
    m_axis->getAxisScale(divisions, width);
    m_rows->setScale(width, divisions);
}

void YKTimeLineWidget::zoomBoth(int step)
{
    // Both get the same step; zooming one alone would part the bars from the ruler's ticks.
    m_rows->zoom(step);
    m_axis->zoom(step);
}

void YKTimeLineWidget::zoom_in()
{
    zoomBoth(1);
}

void YKTimeLineWidget::zoom_out()
{
    zoomBoth(-1);
}

void YKTimeLineWidget::left_shift()
{
    m_axis->shift(true);
}

void YKTimeLineWidget::right_shift()
{
    m_axis->shift(false);
}

void YKTimeLineWidget::mark_flag()
{
    setMarkMode(!m_markMode);
}

void YKTimeLineWidget::setMarkMode(bool on)
{
    m_markMode = on;
    m_rows->setMarkMode(on);
}

void YKTimeLineWidget::endCutMode()
{
    m_rows->endCutMode();
}

void YKTimeLineWidget::scrollBarValue(int pos)
{
    Q_UNUSED(pos);
}

void YKTimeLineWidget::refreshTimeLineRecord(int row, const QList<RecordAttribute *> &recordList)
{
    m_rows->loadRecords(row, recordList);
}

void YKTimeLineWidget::onSlotWheelAxis(double delta)
{
    // One step per whole notch, in its direction; less than a notch does nothing.
    const int notches = int(delta);
    // int() cut the fraction towards zero: 2.7 gives two rounds, -0.6 none. Rows and ruler are
    // zoomed together in each round.
    for (int i = 0; i < qAbs(notches); ++i) {
        m_rows->zoom(notches);
        m_axis->zoom(notches);
    }
}

void YKTimeLineWidget::onSlotGetTimeSelected(QDateTime &tm)
{
    m_rows->onSlotGetTimeSelected(tm);
    QDate viewed;
    m_toolBar->getDate(viewed);
    // Keeps the time of day and swaps the date: 13:20 picked in the rows becomes 13:20 on the tool
    // bar's day. If either is invalid, tm stays as the rows gave it.
    if (viewed.isValid() && tm.isValid())
        tm.setDate(viewed);
}

void YKTimeLineWidget::showPlayLine(bool on)
{
    m_rows->showPlayLine(on);
}

void YKTimeLineWidget::setPlayLineAllRows(bool on)
{
    m_rows->setPlayLineAllRows(on);
}

void YKTimeLineWidget::setPlayPosition(int row, const QDateTime &time)
{
    m_rows->setPlayPosition(row, time);
}

bool YKTimeLineWidget::hasRecordAt(int row, const QDateTime &time) const
{
    return m_rows->hasRecordAt(row, time);
}

void YKTimeLineWidget::selectRow(int row)
{
    m_rows->selectRow(row);
}

void YKTimeLineWidget::resetZoom()
{
    m_rows->resetZoom();
    m_axis->resetZoom();
}

void YKTimeLineWidget::setDateText(const QString &text)
{
    m_toolBar->setDateText(text);
    // Read back after the text is set, so that the rows follow the date the tool bar now holds.
    m_rows->setViewedDay(m_toolBar->currentDate());
}

QDate YKTimeLineWidget::currentDate() const
{
    return m_toolBar->currentDate();
}

void YKTimeLineWidget::setWindowChannelSource(const WindowChannelSource *source)
{
    m_rows->setChannelSource(source);
}

void YKTimeLineWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(QStringLiteral("#c7caca")));
    // The outline reaches one pixel past the given size, hence the -1: a 200-pixel width draws its
    // right edge at x = 199. The layout's side margins keep the children off the left and right
    // edges.
    painter.drawRect(0, 0, width() - 1, height() - 1);
}
