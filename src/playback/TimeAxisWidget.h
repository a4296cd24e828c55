#pragma once
// The hour ruler of the record time line: one day across its width, with ticks
// and labels by its division count.

#include "playback/TimeScale.h"

#include <QDateTime>
#include <QWidget>

class TimeAxisWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TimeAxisWidget(QWidget *parent = nullptr);

    void setDivision(int count);
    int division() const { return m_divisions; }
    double xOfTime(const QDateTime &time) const;
    QDateTime timeAtX(double x) const;
    QDateTime hoveredTime() const { return m_hoveredTime; }
    // Tells where the hovered time lies in the current width.
    void noticeOffset();

signals:
    // Whole wheel notches, signed: positive away from the user.
    void wheelAxis(double delta);
    void signalMakeOffset(double xoffset);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    int m_divisions = 24;
    QDateTime m_hoveredTime;
    TimeScale::WheelNotches m_wheel;
};
