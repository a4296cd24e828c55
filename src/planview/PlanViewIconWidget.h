#pragma once
// The miniature of a view plan's split on its tile: 4, 6 and 8 windows with
// their large window, n x n grids, and the "+" of the new tile (-1).

#include <QWidget>

class PlanViewIconWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PlanViewIconWidget(QWidget *parent = nullptr, int wndNum = 1);

    void setWndNum(int wndNum);
    int wndNum() const { return m_wndNum; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *) override {}

private:
    int m_wndNum = 1;
};
