/*
 * Shows the windows of one decoder output and what plays in them. setWindowInfo parses a block
 * into m_entries, showText turns those entries into the window's text, and refreshTexts repeats
 * that step from the stored entries when device or channel names change. m_windows and m_entries
 * share an index from 0, while window numbers in the public methods start at 1. A left press
 * selects a window and may announce its channel.
 */
#include "tvwall/Screen.h"

#include "core/CCommon.h"
#include "tvwall/SplitLayout.h"
#include "tvwall/TvWallManage.h"
#include "tvwall/Window.h"
#include "tvwall/WindowSource.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>

// The entries get their full size at once, so a block can be stored for a window that the current
// layout does not show.
Screen::Screen(QWidget *parent) : QWidget(parent), m_entries(kWindows)
{
    m_grid = new QGridLayout(this);
    m_grid->setSpacing(1);
    m_grid->setContentsMargins(1, 1, 1, 1);
    for (int i = 0; i < kWindows; ++i) {
        auto *window = new Window(this);
        window->hide();
        m_windows.append(window);
    }
    m_grid->addWidget(m_windows.first(), 0, 0);
    m_windows.first()->show();
    // Chaining signal to signal lets a listener connect once to TvWallManage instead of to each
    // Screen.
    connect(this, &Screen::signalPresetPointMsg, TvWallManage::Instance(), &TvWallManage::signalPresetPointMsg);
    if (CCommon::hasInstance()) {
        // The windows name their channels: a renamed, added or deleted device changes the words.
        CCommon *bridge = CCommon::Instance();
        connect(bridge, &CCommon::deviceTableChanged, this, &Screen::refreshTexts);
        connect(bridge, &CCommon::signalModifyDevice, this, &Screen::refreshTexts);
        connect(bridge, &CCommon::signalModifyChannel, this, &Screen::refreshTexts);
        connect(bridge, &CCommon::signalAddDevice, this, &Screen::refreshTexts);
        connect(bridge, &CCommon::signalDeleteDevice, this, &Screen::refreshTexts);
    }
}

void Screen::splitScreen(int n)
{
    const int count = SplitLayout::decoderCount(n);
    // The same layout again (each wall reload) keeps the windows where they are.
    if (count == 0 || count == m_windowCount)
        return;
    m_windowCount = count;
    for (Window *window : qAsConst(m_windows)) {
        window->hide();
        // windowAt also looks at hidden windows, and the layout no longer sizes those; shrinking
        // them keeps an old large geometry from catching presses.
        window->resize(4, 4);
    }
    const QVector<SplitLayout::Cell> cells = SplitLayout::cells(count);
    for (int i = 0; i < count; ++i) {
        Window *window = m_windows[i];
        m_grid->removeWidget(window);
        const SplitLayout::Cell &cell = cells[i];
        m_grid->addWidget(window, cell.row, cell.column, cell.rowSpan, cell.columnSpan);
        window->show();
    }
    update();
}

void Screen::setWindowInfo(const char *block)
{
    if (!block)
        return;
    const int index = DecoderBlocks::windowIndex(block);
    // The window number comes out of the block itself, so it is checked before it indexes the
    // vectors.
    if (index < 0 || index >= kWindows)
        return;
    // The new sources replace the old ones; a block without sources leaves the window blank.
    m_entries[index] = DecoderBlocks::entries(block);
    showText(index);
}

void Screen::showText(int index)
{
    const CCommon *bridge = CCommon::hasInstance() ? CCommon::Instance() : nullptr;
    QString text;
    // Each source takes one line. The bridge may be null here, and label is then given null.
    for (const DecoderBlocks::Entry &entry : qAsConst(m_entries[index]))
        text += WindowSource::label(bridge, entry) + QLatin1Char('\n');
    m_windows[index]->setText(text);
}

void Screen::refreshTexts()
{
    for (int index = 0; index < kWindows; ++index) {
        // A window without sources has no text that could change with a name.
        if (!m_entries[index].isEmpty())
            showText(index);
    }
}

// The position is in this widget's coordinates. The result counts from 1; a point in the gaps
// between windows gives -1, and mousePressEvent then keeps the old selection.
int Screen::windowAt(const QPoint &pos) const
{
    for (int i = 0; i < kWindows; ++i) {
        if (m_windows[i]->geometry().contains(pos))
            return i + 1;
    }
    return -1;
}

void Screen::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const int number = windowAt(event->pos());
        if (number > 0) {
            m_selected = number;
            const QList<DecoderBlocks::Entry> &sources = m_entries[number - 1];
            if (!sources.isEmpty() && CCommon::hasInstance()) {
                CHANNEL channel;
                if (WindowSource::channelOf(*CCommon::Instance(), sources.first(), &channel))
                    emit signalPresetPointMsg(QStringLiteral("%1").arg(channel.channelId, 6, 10, QLatin1Char('0')),
                                              event->x(), event->y());
            }
            update();
        }
    }
    QWidget::mousePressEvent(event);
}

void Screen::updateHighlight()
{
    // The selection is kept when the layout shrinks; it just has no highlight while its window is
    // not shown.
    if (m_selected > m_windowCount || m_selected < 1) {
        m_highlight = QRect();
        return;
    }
    m_highlight = m_windows[m_selected - 1]->geometry().adjusted(-1, -1, 1, 1);
}

void Screen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(107, 107, 107));
    updateHighlight();
    if (m_highlight.isNull())
        return;
    painter.setPen(QColor(38, 196, 234));
    // drawRect paints one pixel beyond the width and height, so the rectangle is cut by one. A
    // window from 1 to 100 has a highlight from 0 to 101, and the lines land on 0 and 101.
    painter.drawRect(m_highlight.adjusted(0, 0, -1, -1));
}
