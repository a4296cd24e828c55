#pragma once
// The tiles page of the wall configuration: the add tile, then one tile per
// stored wall in the store's order.

#include <QList>
#include <QWidget>

class FlowLayout;
class SplitViewWidget;

class tvwall : public QWidget
{
    Q_OBJECT
public:
    explicit tvwall(QWidget *parent = nullptr);

    void refresh();

    SplitViewWidget *addTile() const { return m_addTile; }
    const QList<SplitViewWidget *> &tiles() const { return m_tiles; }

signals:
    void signaladdtv();

private:
    FlowLayout *m_flow = nullptr;
    SplitViewWidget *m_addTile = nullptr;
    QList<SplitViewWidget *> m_tiles;
};
