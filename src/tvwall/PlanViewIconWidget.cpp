/*
 * Paints a small picture of a window split on a 160 by 160 pixel tile. The window count is the
 * only state: setWndNum stores it and asks for a repaint, and paintEvent picks a plus sign, tiles
 * or bare background from it. The tile geometry comes from splitTiles, which scales the
 * SplitLayout cells to the area it is given.
 */
#include "tvwall/PlanViewIconWidget.h"

#include "tvwall/SplitLayout.h"

#include <QPainter>

#include <cmath>

PlanViewIconWidget::PlanViewIconWidget(QWidget *parent, int wndNum) : QWidget(parent), m_wndNum(wndNum)
{
    resize(160, 160);
}

void PlanViewIconWidget::setWndNum(int n)
{
    m_wndNum = n;
    update();
}

QVector<QRectF> PlanViewIconWidget::splitTiles(int n, const QRectF &area)
{
    // A count outside this list yields no tiles, so paintEvent leaves the background alone. 1 is
    // not in it either.
    static const int kDrawn[] = {4, 6, 8, 9, 16, 25, 36, 64};
    if (std::find(std::begin(kDrawn), std::end(kDrawn), n) == std::end(kDrawn))
        return {};
    const QVector<SplitLayout::Cell> cells = SplitLayout::cells(n);
    // The grid's side is the furthest right edge of the cells: one at column 2 spanning 1 makes it
    // 3. The same side divides the height, so the layouts must be square.
    int side = 0;
    for (const SplitLayout::Cell &cell : cells)
        side = qMax(side, cell.column + cell.columnSpan);
    const double w = area.width() / side;
    const double h = area.height() / side;
    QVector<QRectF> tiles;
    for (const SplitLayout::Cell &cell : cells)
        tiles.append(QRectF(area.left() + cell.column * w, area.top() + cell.row * h, cell.columnSpan * w,
                            cell.rowSpan * h));
    return tiles;
}

void PlanViewIconWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of one pixel keeps the outlines inside the widget.
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.fillRect(rect(), QColor(0xe4, 0xea, 0xf2));
    if (m_wndNum == -1) {
        painter.setPen(QPen(QColor(0x9a, 0xa8, 0xb8), 1, Qt::DashLine));
        painter.drawRect(area);
        painter.setPen(QPen(QColor(0x9a, 0xa8, 0xb8), 10, Qt::SolidLine, Qt::FlatCap));
        const QPointF centre = area.center();
        painter.drawLine(centre - QPointF(30, 0), centre + QPointF(30, 0));
        painter.drawLine(centre - QPointF(0, 30), centre + QPointF(0, 30));
        return;
    }
    const QVector<QRectF> tiles = splitTiles(m_wndNum, area);
    if (tiles.isEmpty())
        return;
    painter.setPen(QPen(QColor(0x7f, 0x93, 0xa8), 1));
    painter.setBrush(QColor(0x4b, 0x5d, 0x71));
    for (const QRectF &tile : tiles)
        painter.drawRect(tile);
}
