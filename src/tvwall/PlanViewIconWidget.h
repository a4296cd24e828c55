#pragma once
// A picture of a window split: the split's lines for 4 to 64 windows, a plus
// sign in a dashed frame for -1 (the "add" tile), only the background otherwise.

#include <QWidget>

class PlanViewIconWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PlanViewIconWidget(QWidget *parent = nullptr, int wndNum = 0);

    void setWndNum(int n);
    int wndNum() const { return m_wndNum; }

    // The tiles drawn for a split; empty when n draws no split.
    static QVector<QRectF> splitTiles(int n, const QRectF &area);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_wndNum = 0;
};
