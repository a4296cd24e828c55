#pragma once
// The 96 quarter-hour slots of one day bar: painted armed (green) or clear, and
// edited by pressing and dragging to the right.

#include "plan/DaySlots.h"

#include <QWidget>

class DisarmSetBarBack : public QWidget
{
    Q_OBJECT
public:
    explicit DisarmSetBarBack(QWidget *parent = nullptr);

    DaySlots::States getSlots() const { return m_editor.states(); }
    void setSlots(const DaySlots::States &states);
    int slotWidth() const { return m_slotWidth; }

signals:
    // A mouse edit of the slots has ended or been cut short.
    void signalMouseRealse();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void tellThreshold();

    DaySlots::Editor m_editor;
    int m_slotWidth = 1;
};
