#include "xcb_windows_fixture.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace {

// One connection of the run, opened at the first question (a new one for each
// question cost the server and the test a connection, its authority and its
// set-up, dozens of times a second while a test polled). Each question is a
// round trip, so its answer is still the server's at that moment. A broken
// connection is opened anew.
xcb_connection_t *sharedConnection()
{
    static xcb_connection_t *shared = nullptr;
    if (shared && xcb_connection_has_error(shared)) {
        xcb_disconnect(shared);
        shared = nullptr;
    }
    if (!shared)
        shared = xcb_connect(nullptr, nullptr);
    // The errors of questions about windows gone since come as events: dropped.
    while (xcb_generic_event_t *event = xcb_poll_for_event(shared))
        std::free(event);
    return shared;
}

struct Connection
{
    Connection() : handle(sharedConnection()) {}
    bool ok() const { return handle && !xcb_connection_has_error(handle); }
    xcb_connection_t *handle;
};

struct Tree
{
    XcbWindows::Window parent = 0;
    QVector<XcbWindows::Window> children;
    bool known = false;
};

Tree queryTree(XcbWindows::Window window)
{
    Tree tree;
    Connection connection;
    if (!connection.ok())
        return tree;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> reply(
        xcb_query_tree_reply(connection.handle, xcb_query_tree(connection.handle, window), nullptr), &std::free);
    if (!reply)
        return tree;
    tree.known = true;
    tree.parent = reply->parent;
    const xcb_window_t *children = xcb_query_tree_children(reply.get());
    for (int n = 0; n < xcb_query_tree_children_length(reply.get()); ++n)
        tree.children.append(children[n]);
    return tree;
}

// The window and its ancestors, the window first, up to the root.
QVector<XcbWindows::Window> lineage(XcbWindows::Window window)
{
    QVector<XcbWindows::Window> line;
    for (XcbWindows::Window at = window; at; at = XcbWindows::parent(at))
        line.append(at);
    return line;
}

} // namespace

namespace XcbWindows {

QVector<Window> children(Window window)
{
    return queryTree(window).children;
}

Window parent(Window window)
{
    return queryTree(window).parent;
}

bool isViewable(Window window)
{
    Connection connection;
    if (!connection.ok())
        return false;
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> reply(
        xcb_get_window_attributes_reply(connection.handle, xcb_get_window_attributes(connection.handle, window),
                                        nullptr),
        &std::free);
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool isStackedAbove(Window upper, Window lower)
{
    const QVector<Window> upperLine = lineage(upper);
    const QVector<Window> lowerLine = lineage(lower);
    if (upperLine.isEmpty() || lowerLine.isEmpty())
        return false;
    // A descendant lies above its ancestor.
    if (upperLine.contains(lower))
        return true;
    if (lowerLine.contains(upper))
        return false;
    // The first common ancestor, and the two children of it that lead to each.
    for (int u = 1; u < upperLine.size(); ++u) {
        const int l = lowerLine.indexOf(upperLine.at(u));
        if (l < 1)
            continue;
        const QVector<Window> stack = children(upperLine.at(u));
        const int upperAt = stack.indexOf(upperLine.at(u - 1));
        const int lowerAt = stack.indexOf(lowerLine.at(l - 1));
        return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt;
    }
    return false;
}

bool askToClose(Window window)
{
    Connection connection;
    if (!connection.ok())
        return false;
    const auto atom = [&connection](const char *name) -> xcb_atom_t {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection.handle,
                                  xcb_intern_atom(connection.handle, 0, uint16_t(std::strlen(name)), name), nullptr),
            &std::free);
        return reply ? reply->atom : XCB_ATOM_NONE;
    };
    const xcb_atom_t protocols = atom("WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atom("WM_DELETE_WINDOW");
    if (protocols == XCB_ATOM_NONE || deleteWindow == XCB_ATOM_NONE)
        return false;
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = deleteWindow;
    message.data.data32[1] = XCB_CURRENT_TIME;
    const xcb_void_cookie_t sent = xcb_send_event_checked(connection.handle, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                                         reinterpret_cast<const char *>(&message));
    std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(xcb_request_check(connection.handle, sent),
                                                                     &std::free);
    return !error;
}

} // namespace XcbWindows
