/*
 * Turns pointer, wheel and button events on a frameless top-level window into digital zoom
 * requests to the bridge. openZoom copies the handles and the rectangle; pointer moves then shift
 * a copy of that rectangle and restart a timer, whose timeout posts the latest one. Closing, by
 * call or by right click, stops that timer before it posts the closing state, so no pending
 * rectangle follows it.
 */
#include "videogrid/MagnifyWidget.h"

#include "core/CCommon.h"
#include "videogrid/VideoSurfaceAttributes.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWheelEvent>

namespace {
// Zoom requests wait for the device's answer.
constexpr int kWait = 1;
}

MagnifyWidget::MagnifyWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("magnifywidget"));
    setStyleSheet(QStringLiteral("QWidget#magnifywidget{background-color:gray;}"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    VideoSurfaceAttributes::apply(this);
    resize(100, 100);
    // A zero interval fires once the events already queued are handled, and each move restarts the
    // timer, so a burst of moves ends in one post.
    m_rectanglePost.setSingleShot(true);
    m_rectanglePost.setInterval(0);
    connect(&m_rectanglePost, &QTimer::timeout, this, &MagnifyWidget::postRectangle);
}

void MagnifyWidget::openZoom(int *stream, QString *deviceId, int *sourceHandle, int *zoomHandle,
                             const std::array<int, 4> &rectangle, int channel)
{
    m_channel = channel;
    // The window stays centred where it was opened, moved by the pointer's offset.
    m_origin = pos() + QPoint(width() / 2, height() / 2);
    // Taken before the resize below, as the centre above is: the window must have its unenlarged
    // size at this call. A 100 by 80 window at factor 2 becomes 200 by 160.
    m_baseSize = size();
    m_zoomFactor = ZoomGeometry::kMinimumFactor;
    resize(m_baseSize * m_zoomFactor);
    // The values are copied, so the pointers need not outlive the call; a null one counts as 0 or
    // as an empty id.
    m_stream = stream ? *stream : 0;
    m_deviceId = deviceId ? *deviceId : QString();
    m_sourceHandle = sourceHandle ? *sourceHandle : 0;
    m_zoomHandle = zoomHandle ? *zoomHandle : 0;
    m_chosen = rectangle;
    m_current = rectangle;
    m_rectanglePost.stop();
    m_open = true;
    postOpenState(1, m_chosen);
}

void MagnifyWidget::closeZoom()
{
    m_rectanglePost.stop();
    // A second call posts nothing more, but still hides the window.
    if (m_open) {
        m_open = false;
        postOpenState(0, m_current);
    }
    hide();
}

void MagnifyWidget::setAnchor(int x, int y)
{
    m_anchor = QPoint(x, y);
}

void MagnifyWidget::setLimits(int left, int up, int right, int down)
{
    m_limits.left = left;
    m_limits.up = up;
    m_limits.right = right;
    m_limits.down = down;
}

void MagnifyWidget::setPlaybackMode()
{
    m_playback = 1;
}

QRect MagnifyWidget::desktop() const
{
    // The virtual geometry spans all screens of the desktop, so the window can be carried from one
    // to the next. The fixed size serves only when there is no screen.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect(0, 0, 1920, 1080);
}

void MagnifyWidget::mouseMoveEvent(QMouseEvent *event)
{
    m_lastPointer = event->globalPos();
    const QPoint offset = ZoomGeometry::clampedOffset(m_lastPointer, m_anchor, m_limits);
    move(ZoomGeometry::windowPosition(m_origin, size(), offset, desktop()));
    // Panned from the rectangle chosen at opening, not from the current one, so offsets do not add
    // up from move to move: 10, 10, 110, 90 with offset (5, -3) gives 15, 7, 115, 87.
    m_current = {m_chosen[0] + offset.x(), m_chosen[1] + offset.y(), m_chosen[2] + offset.x(),
                 m_chosen[3] + offset.y()};
    if (m_open)
        m_rectanglePost.start();
}

void MagnifyWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton)
        return;
    m_rectanglePost.stop();
    m_open = false;
    postOpenState(0, m_current);
    emit closeMagnify();
    hide();
}

void MagnifyWidget::wheelEvent(QWheelEvent *event)
{
    const int factor = ZoomGeometry::wheelFactor(m_zoomFactor, event->angleDelta().y());
    if (factor == m_zoomFactor)
        return;
    m_zoomFactor = factor;
    resize(m_baseSize * m_zoomFactor);
    // The resize keeps the top left corner, so the window is centred again on the last pointer
    // position seen; the next move places it from m_origin.
    move(m_lastPointer - QPoint(width() / 2, height() / 2));
}

void MagnifyWidget::postOpenState(int state, const std::array<int, 4> &rectangle)
{
    // The bridge takes pointers; with copies, nothing it writes through them reaches the members.
    int stream = m_stream;
    int source = m_sourceHandle;
    int zoom = m_zoomHandle;
    CCommon::Instance()->openMagnify(&stream, &state, m_deviceId, &source, &zoom, rectangle.data(), m_playback,
                                     kWait);
}

void MagnifyWidget::postRectangle()
{
    // Each move first stops the zoom output on the rectangle it was opened
    // with; the new rectangle then starts it again.
    postOpenState(0, m_chosen);
    int channel = m_channel;
    int stream = m_stream;
    int source = m_sourceHandle;
    int zoom = m_zoomHandle;
    CCommon::Instance()->setMagnifyRect(m_deviceId, &channel, &stream, &source, &zoom, m_current.data(), m_playback,
                                        kWait);
}
