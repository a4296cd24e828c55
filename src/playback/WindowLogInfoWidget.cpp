#include "playback/WindowLogInfoWidget.h"

#include "playback/ChannelWindowWidget.h"
#include "playback/LeftWindowWidget.h"
#include "playback/PlaybackLogging.h"
#include "widgets/ScrollBarLook.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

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
    connect(leftBar, &QScrollBar::valueChanged, rightBar, &QScrollBar::setValue);
    connect(rightBar, &QScrollBar::valueChanged, leftBar, &QScrollBar::setValue);
    connect(m_rightArea->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &WindowLogInfoWidget::hScrollValueChanged);
    connect(m_segments, &ChannelWindowWidget::rowSelected, this, &WindowLogInfoWidget::rowSelected);
    connect(m_segments, &ChannelWindowWidget::rowSelected, m_names, &LeftWindowWidget::setSelectedRow,
            Qt::DirectConnection);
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
    connect(this, &WindowLogInfoWidget::resetSearchLogInfo, m_segments,
            &ChannelWindowWidget::resetSearchLogInfo);

    m_zoom.reset(visibleWidth());
    applyScale();
}

int WindowLogInfoWidget::visibleWidth() const
{
    // Beside the vertical scroll bar; read from the area, whose width is current
    // even while the viewport's own resize is still pending.
    return m_rightArea->width() - kScrollBarWidth;
}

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
    m_segments->resetSearchLogInfo(row);
    QVector<ChannelWindowWidget::RecordTimes> times;
    times.reserve(records.size());
    for (const RecordAttribute *record : records) {
        if (!record)
            continue;
        // The library's times are 32-bit seconds since 1970 in 64-bit fields.
        times.append({int64_t(uint32_t(record->startTime())), int64_t(uint32_t(record->endTime()))});
    }
    m_segments->setRowRecords(row, std::move(times));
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

void WindowLogInfoWidget::selectRow(int row)
{
    if (row < 1 || row > 36)
        return;
    QScrollBar *leftBar = m_leftArea->verticalScrollBar();
    const int value = row < 34 ? row + leftBar->pageStep() * ((row - 1) / 4) : leftBar->maximum();
    leftBar->setValue(value);
    m_rightArea->verticalScrollBar()->setValue(value);
    emit setRowSelected(row);
}

void WindowLogInfoWidget::zoom(int step)
{
    if (m_zoom.step(step, visibleWidth()))
        applyScale();
}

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

void WindowLogInfoWidget::onSlotGetTimeSelected(QDateTime &tm)
{
    m_segments->onSlotGetTimeSelected(tm);
}

void WindowLogInfoWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(QStringLiteral("#c7caca")));
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

void WindowLogInfoWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    resetZoom();
}
