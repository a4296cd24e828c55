#pragma once
// The strip between the time line's tool bar and its rows: the "channel" header
// cell and the hour ruler in a horizontally scrolled area that zooms and pans.

#include "playback/TimeScale.h"

#include <QWidget>

class LeftTopNameWidget;
class QScrollArea;
class TimeAxisWidget;

class PlayTimeAxisWidget : public QWidget
{
    Q_OBJECT

public:
    // rightGap: width left free right of the ruler, so that the ruler's visible
    // width equals that of the rows beside their vertical scroll bar.
    explicit PlayTimeAxisWidget(QWidget *parent = nullptr, int rightGap = 0);

    void zoom(int step);
    void shift(bool left);
    void resetZoom();
    void getAxisScale(int &divisions, int &width) const;

    TimeAxisWidget *ruler() const { return m_ruler; }
    QScrollArea *scrollArea() const { return m_scrollArea; }
    int zoomLevel() const { return m_zoom.level(); }
    int visibleWidth() const;

signals:
    void hScrollValueChanged(int value);
    void wheelAxis(double delta);
    // The ruler's width or division count changed.
    void scaleChanged(int width, int divisions);

public slots:
    void onSlotSetHScrollValue(int value);
    void onSlotLocateXoffset(double xoffset);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applyScale();
    void confinePointer(const QPoint &posInArea);

    LeftTopNameWidget *m_header = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    TimeAxisWidget *m_ruler = nullptr;
    TimeScale::ZoomState m_zoom;
    QPoint m_dragPoint;
    double m_pointerX = 0;
};
