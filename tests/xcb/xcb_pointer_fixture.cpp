#include "xcb_pointer_fixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

// Time between two steps of a drag: the client's event loop turns in between,
// and QDrag's loop sees each motion on its own.
constexpr int kStepMs = 40;
constexpr int kMoveSteps = 8;

} // namespace

XcbPointer::XcbPointer()
{
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (!m_connection || xcb_connection_has_error(m_connection))
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int n = 0; n < screenNumber && screens.rem; ++n)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return;
    m_root = screens.data->root;
    xcb_test_get_version_reply_t *version =
        xcb_test_get_version_reply(m_connection, xcb_test_get_version(m_connection, 2, 2), nullptr);
    m_ready = version != nullptr;
    std::free(version);
}

XcbPointer::~XcbPointer()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

void XcbPointer::fake(int type, int detail, const QPoint &global)
{
    if (!m_ready)
        return;
    xcb_test_fake_input(m_connection, uint8_t(type), uint8_t(detail), XCB_CURRENT_TIME,
                        type == XCB_MOTION_NOTIFY ? m_root : XCB_NONE, int16_t(global.x()), int16_t(global.y()), 0);
    // A round trip: the server has taken the input before this returns.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void XcbPointer::moveTo(const QPoint &global)
{
    fake(XCB_MOTION_NOTIFY, 0, global);
}

namespace {

int buttonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::MiddleButton:
        return 2;
    case Qt::RightButton:
        return 3;
    default:
        return 1;
    }
}

} // namespace

void XcbPointer::press(Qt::MouseButton button)
{
    fake(XCB_BUTTON_PRESS, buttonNumber(button));
}

void XcbPointer::release(Qt::MouseButton button)
{
    fake(XCB_BUTTON_RELEASE, buttonNumber(button));
}

namespace {

// Whether the client has handled a release of one button: whichever widget or
// popup gets it, the window system's part of it is done by then.
class ReleaseSeen : public QObject
{
public:
    explicit ReleaseSeen(Qt::MouseButton button) : m_button(button)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool seen = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == m_button)
            seen = true;
        return false;
    }

private:
    Qt::MouseButton m_button;
};

} // namespace

bool XcbPointer::releaseAndSync(Qt::MouseButton button)
{
    if (!m_ready)
        return false;
    ReleaseSeen released(button);
    release(button);
    return QTest::qWaitFor([&released] { return released.seen; });
}

bool XcbPointer::click(QWidget *widget, const QPoint &at, Qt::MouseButton button)
{
    if (!hover(widget, at))
        return false;
    press(button);
    return releaseAndSync(button);
}

namespace {

// Whether the client has handled a motion to one global point: the window
// under the pointer gets it, whether its widgets track the mouse or not.
class MotionSeen : public QObject
{
public:
    explicit MotionSeen(const QPoint &global) : m_global(global)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool seen = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove && static_cast<QMouseEvent *>(event)->globalPos() == m_global)
            seen = true;
        return false;
    }

private:
    QPoint m_global;
};

} // namespace

bool XcbPointer::moveAndSync(QWidget *widget, const QPoint &at)
{
    if (!m_ready)
        return false;
    const QPoint target = widget->mapToGlobal(at);
    MotionSeen motion(target);
    moveTo(target);
    return QTest::qWaitFor([&motion] { return motion.seen; });
}

bool XcbPointer::hover(QWidget *widget, const QPoint &at)
{
    if (!m_ready)
        return false;
    const QPoint target = widget->mapToGlobal(at);
    // Motion on the way in, as a hand moves: one event straight onto the
    // point would give an enter and no movement inside.
    const QPoint inside = widget->mapToGlobal(widget->rect().center());
    for (const QPoint &step : {inside, (inside + target) / 2, target}) {
        moveTo(step);
        QTest::qWait(kStepMs);
    }
    return QTest::qWaitFor([&] { return widget->underMouse(); });
}

bool XcbPointer::drag(QWidget *source, const QPoint &from, QWidget *target, const QPoint &to)
{
    if (!m_ready)
        return false;
    const QPoint start = source->mapToGlobal(from);
    const QPoint end = target->mapToGlobal(to);
    std::vector<std::function<void()>> steps;
    steps.push_back([=] { moveTo(start); });
    steps.push_back([=] { press(); });
    // First past the drag distance, then on in even steps, and a last motion
    // on the spot so the target has answered before the release.
    const QPoint away = start + QPoint(QApplication::startDragDistance() + 4, QApplication::startDragDistance() + 4);
    steps.push_back([=] { moveTo(away); });
    for (int n = 1; n <= kMoveSteps; ++n)
        steps.push_back([=] { moveTo(away + (end - away) * n / kMoveSteps); });
    steps.push_back([=] { moveTo(end + QPoint(1, 0)); });
    steps.push_back([=] { moveTo(end); });
    steps.push_back([=] { release(); });

    return runSteps(steps);
}

bool XcbPointer::shakyClick(QWidget *widget, const QPoint &at, const QPoint &shake)
{
    if (!hover(widget, at))
        return false;
    const QPoint start = widget->mapToGlobal(at);
    std::vector<std::function<void()>> steps;
    steps.push_back([=] { press(); });
    steps.push_back([=] { moveTo(start + shake); });
    // A pause held on the spot: a drag the motion started would be under way.
    steps.push_back([] {});
    steps.push_back([] {});
    steps.push_back([=] { release(); });
    steps.push_back([=] { moveTo(start); });
    return runSteps(steps);
}

bool XcbPointer::runSteps(const std::vector<std::function<void()>> &steps)
{
    auto next = std::make_shared<size_t>(0);
    QTimer timer;
    timer.setInterval(kStepMs);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&steps, next, &timer] {
        if (*next < steps.size())
            steps[(*next)++]();
        else
            timer.stop();
    });
    timer.start();
    // A drag's own loop runs inside this wait; the timer goes on there.
    return QTest::qWaitFor([&] { return !timer.isActive(); }, 20000);
}
