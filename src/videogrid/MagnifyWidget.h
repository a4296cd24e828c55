#pragma once
// The floating window of digital zoom: the library draws the chosen rectangle
// of a video window into it, enlarged. The pointer pans the rectangle and
// carries the window along, the wheel sizes it from two to four times the
// rectangle, a right click closes it.

#include "videogrid/ZoomGeometry.h"

#include <QTimer>
#include <QWidget>

#include <array>

class MagnifyWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MagnifyWidget(QWidget *parent = nullptr);

    // rectangle: x1, y1, x2, y2 in the source surface's pixels. Pointer moves
    // pan it by their offset from the anchor (where the drag ended).
    void openZoom(int *stream, QString *deviceId, int *sourceHandle, int *zoomHandle,
                  const std::array<int, 4> &rectangle, int channel);
    // Ends the library's zoom output and hides the window.
    void closeZoom();
    void setAnchor(int x, int y);
    void setLimits(int left, int up, int right, int down);
    void setPlaybackMode();

    bool isPlaybackMode() const { return m_playback == 1; }
    int zoomFactor() const { return m_zoomFactor; }
    ZoomGeometry::Limits limits() const { return m_limits; }
    std::array<int, 4> currentRectangle() const { return m_current; }
    bool isOpen() const { return m_open; }

signals:
    void closeMagnify();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void postOpenState(int state, const std::array<int, 4> &rectangle);
    void postRectangle();
    QRect desktop() const;

    ZoomGeometry::Limits m_limits;
    QSize m_baseSize;
    QPoint m_origin; // centre of the window when it was opened
    QPoint m_anchor{50, 50};
    int m_stream = 0;
    QString m_deviceId;
    int m_sourceHandle = 0;
    int m_zoomHandle = 0;
    std::array<int, 4> m_chosen{{0, 0, 0, 0}};
    std::array<int, 4> m_current{{0, 0, 0, 0}};
    int m_zoomFactor = ZoomGeometry::kMinimumFactor;
    int m_channel = 1;
    QPoint m_lastPointer;
    int m_playback = 0;
    bool m_open = false;
    // Pointer moves come faster than the library redraws: only the latest
    // rectangle of an event-loop turn is posted.
    QTimer m_rectanglePost;
};
