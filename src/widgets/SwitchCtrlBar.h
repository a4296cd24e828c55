#pragma once
// A thin bar with an up/down arrow that folds a panel.

#include <QPixmap>
#include <QPushButton>

class SwitchCtrlBar : public QPushButton
{
    Q_OBJECT
public:
    explicit SwitchCtrlBar(QWidget *parent = nullptr);

    // true shows the up arrow, false the down arrow; no signal.
    void setSwitchStatus(bool up);
    bool isDown() const { return m_down; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showArrow();

    QPixmap m_arrow;
    bool m_down = false;
};
