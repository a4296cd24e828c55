#pragma once
// The X server's own pointer, driven through the XTEST extension: the events
// reach the client as a user's mouse sends them (enter and leave from motion,
// presses that start QDrag's loop, releases that end it in a drop). Needs a
// display (run under xvfb-run with the xcb platform).

#include <QPoint>
#include <Qt>

#include <functional>
#include <vector>

class QWidget;
struct xcb_connection_t;

class XcbPointer
{
public:
    XcbPointer();
    ~XcbPointer();
    XcbPointer(const XcbPointer &) = delete;
    XcbPointer &operator=(const XcbPointer &) = delete;

    // Whether the display answered and offers XTEST.
    bool isReady() const { return m_ready; }

    // Each returns once the server has taken the input; the client has it when
    // its events are processed.
    void moveTo(const QPoint &global);
    void press(Qt::MouseButton button = Qt::LeftButton);
    void release(Qt::MouseButton button = Qt::LeftButton);

    // Moves over the widget's point in a few steps from where the pointer is,
    // processing events between them, and waits until the client sees the
    // pointer there.
    bool hover(QWidget *widget, const QPoint &at);
    // Moves straight onto the widget's point, which the pointer must not be
    // on, and returns once the client has handled that motion. The server
    // hands out its events in order: all input before it is handled too, and
    // whatever that input led to has happened by then.
    bool moveAndSync(QWidget *widget, const QPoint &at);
    // Releases and returns once the client has handled the release. Until
    // then Qt's xcb plugin keeps the window pressed on; one destroyed before
    // leaves it a dangling pointer that the next hidden window walks.
    bool releaseAndSync(Qt::MouseButton button = Qt::LeftButton);
    // Hover, then press and release there; returns once the release is handled.
    bool click(QWidget *widget, const QPoint &at, Qt::MouseButton button = Qt::LeftButton);

    // Press on the source's point, moves past the drag distance and on to the
    // target's point in steps, release there. The steps run from timers, so
    // they go on inside a drag's own event loop; returns true once the release
    // has been sent and the client is back in the caller's loop.
    bool drag(QWidget *source, const QPoint &from, QWidget *target, const QPoint &to);
    // Hover, press, move by `shake` with the button held, release: a click by a
    // hand that trembles. Runs from timers like drag, so a drag it starts ends.
    bool shakyClick(QWidget *widget, const QPoint &at, const QPoint &shake);

private:
    bool runSteps(const std::vector<std::function<void()>> &steps);
    void fake(int type, int detail, const QPoint &global = QPoint(-1, -1));

    xcb_connection_t *m_connection = nullptr;
    unsigned m_root = 0;
    bool m_ready = false;
};
