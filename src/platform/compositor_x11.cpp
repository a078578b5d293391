/*
 * Answers whether a compositor runs by asking the X server in steps: the window's tree gives its
 * root, the root gives the screen number, and the number completes the name of the selection whose
 * owner is looked up. Each step waits for a reply, and nothing is kept between calls.
 */
#include "platform/compositor.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// xcb hands out replies allocated with malloc, so they are released with free, not delete.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// The number of the X screen whose root is root; 0 when none matches.
int screenNumber(xcb_connection_t* connection, xcb_window_t root)
{
    int number = 0;
    // Roots are walked in the order of the setup data, so the count equals the screen number: a
    // match on the second root gives 1.
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it), ++number)
        if (it.data->root == root)
            return number;
    return 0;
}

bool selectionOwned(xcb_connection_t* connection, const std::string& name)
{
    // The 1 means "only if it exists": the query creates no atom, and an unknown name comes back
    // as XCB_ATOM_NONE.
    const ReplyPtr<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.c_str()), nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;   // nobody has ever named the selection
    const ReplyPtr<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
        &std::free);
    // A failed request leaves a null reply, which counts as not owned.
    return owner && owner->owner != XCB_NONE;
}

} // namespace

bool compositingActive(QWindow* window)
{
    // The offscreen platform answers as an X11 application too, without a connection.
    if (!qGuiApp || !window || QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return true;
    const ReplyPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, xcb_window_t(window->winId())), nullptr),
        &std::free);
    const int screen = tree ? screenNumber(connection, tree->root) : 0;
    return selectionOwned(connection, "_NET_WM_CM_S" + std::to_string(screen));
}
