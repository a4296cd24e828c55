/*
 * Shows the add tile followed by one tile for each stored wall. refresh drops the wall tiles and
 * builds them anew from the store, and a wall tile's signalDel leads back to it. The add tile is
 * not in m_tiles, so it survives each rebuild and keeps its first place in the layout.
 */
#include "tvwall/tvwall.h"

#include "tvwall/SplitViewWidget.h"
#include "tvwall/TvWallManage.h"
#include "widgets/FlowLayout.h"

tvwall::tvwall(QWidget *parent) : QWidget(parent)
{
    m_flow = new FlowLayout(this, -1, -1, -1);
    m_addTile = new SplitViewWidget(this);
    m_addTile->setAddTile();
    m_flow->addWidget(m_addTile);
    connect(m_addTile, &SplitViewWidget::signalclicked, this, &tvwall::signaladdtv);
    refresh();
}

void tvwall::refresh()
{
    // A tile may be the one whose signal led here: it goes once that handling returned.
    for (SplitViewWidget *tile : qAsConst(m_tiles)) {
        m_flow->removeWidget(tile);
        tile->hide();
        // Until the event loop deletes it, the old tile still exists; cut off here, it can no
        // longer start another refresh or emit signaladdtv.
        tile->disconnect(this);
        tile->deleteLater();
    }
    m_tiles.clear();
    QList<TVWALLDATA> walls;
    TvWallManage::Instance()->GetAllTvWalls(walls);
    for (const TVWALLDATA &wall : qAsConst(walls)) {
        auto *tile = new SplitViewWidget(this);
        tile->setWall(wall.ID, wall.name(), wall.tvsize, wall.active);
        m_flow->addWidget(tile);
        m_tiles.append(tile);
        connect(tile, &SplitViewWidget::signalclicked, this, &tvwall::signaladdtv);
        connect(tile, &SplitViewWidget::signalDel, this, &tvwall::refresh);
    }
}
