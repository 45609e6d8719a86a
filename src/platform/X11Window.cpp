/*
 * Talks to the X server and the window manager over Qt's own xcb connection, for what Qt does not
 * offer: window states, stacking order, frame sizes, true positions and compositor support. The
 * public functions first ask connection() for that link; without it they do nothing, return an
 * empty or default answer, or use what Qt knows. Wishes go out as properties or as client messages
 * to the root window, and are flushed at once. Questions wait for the server's reply, which the
 * caller must free.
 */
#include "platform/X11Window.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QThread>
#include <QWidget>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <array>
#include <vector>

namespace {

// The connection belongs to Qt and must not be closed here. Null on other platforms, which is how
// the functions below notice that they have nothing to talk to.
xcb_connection_t *connection()
{
    if (!X11Window::isX11())
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Every atom used here, asked for together on first use.
constexpr std::array UsedAtoms = {
    "_NET_WM_STATE",       "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
    "_NET_WM_STATE_BELOW", "_NET_RESTACK_WINDOW",        "_NET_FRAME_EXTENTS"};

// Atoms by name, asked of the server once each: a name keeps its atom as
// long as the server runs, and each question is a round trip that the
// start-up would wait for. Names asked for together cost one.
std::vector<xcb_atom_t> atoms(xcb_connection_t *c, std::initializer_list<const char *> names)
{
    static QHash<QByteArray, xcb_atom_t> known;
    std::vector<const char *> wanted;
    // The first call fetches the common names along with its own; a name in both lists is asked
    // for twice and gets the same atom. Other names cost a round trip when first used.
    if (known.isEmpty())
        wanted.assign(UsedAtoms.begin(), UsedAtoms.end());
    for (const char *name : names) {
        if (!known.contains(name))
            wanted.push_back(name);
    }
    std::vector<xcb_intern_atom_cookie_t> cookies;
    // All requests are sent before a reply is read, so the whole batch waits for one round trip.
    // cookies[i] belongs to wanted[i].
    for (const char *name : wanted)
        cookies.push_back(xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name));
    for (size_t i = 0; i < wanted.size(); ++i) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookies[i], nullptr);
        // A name without a reply is not stored, so a later call asks again.
        if (!reply)
            continue;
        known.insert(wanted[i], reply->atom);
        free(reply);
    }
    std::vector<xcb_atom_t> result;
    // Results keep the order of names; one that could not be fetched becomes XCB_ATOM_NONE.
    for (const char *name : names)
        result.push_back(known.value(name, XCB_ATOM_NONE));
    return result;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    return atoms(c, {name}).front();
}

// The root of the first screen the server lists.
xcb_window_t rootOf(xcb_connection_t *c)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    const xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    return it.data ? it.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

std::vector<xcb_atom_t> currentStates(xcb_connection_t *c, xcb_window_t window, xcb_atom_t netWmState)
{
    std::vector<xcb_atom_t> states;
    // The length counts 32-bit items, so up to 1024 atoms are read.
    const auto cookie = xcb_get_property(c, 0, window, netWmState, XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, nullptr);
    if (!reply)
        return states;
    // A property that is not set comes back with format 0 and no type, and so yields an empty
    // list.
    if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        states.assign(data, data + count);
    }
    free(reply);
    return states;
}

// Sets or clears states. Before the window is mapped the window manager reads
// the property itself; afterwards only a client message to the root counts.
void changeStates(QWidget *widget, std::initializer_list<const char *> names, bool on)
{
    xcb_connection_t *c = connection();
    if (!c || !widget)
        return;
    // winId() creates the native window if there is none yet, so states can be set before the
    // first show.
    const auto window = xcb_window_t(widget->winId());
    const xcb_atom_t netWmState = atom(c, "_NET_WM_STATE");
    const std::vector<xcb_atom_t> stateAtoms = atoms(c, names);

    if (!widget->isVisible()) {
        // The property is replaced as a whole, so the present states are read first to keep the
        // others.
        std::vector<xcb_atom_t> states = currentStates(c, window, netWmState);
        for (xcb_atom_t a : stateAtoms) {
            // Erasing first also when adding keeps a state from being listed twice.
            std::erase(states, a);
            if (on)
                states.push_back(a);
        }
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, netWmState, XCB_ATOM_ATOM, 32,
                            uint32_t(states.size()), states.data());
    } else {
        for (xcb_atom_t a : stateAtoms) {
            xcb_client_message_event_t event{};
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = window;
            event.type = netWmState;
            event.data.data32[0] = on ? 1 : 0; // _NET_WM_STATE_ADD / _REMOVE
            event.data.data32[1] = a;
            event.data.data32[2] = 0;
            event.data.data32[3] = 1; // from a normal application
            // The window manager listens on the root with the redirect mask, so this event mask is
            // what brings the message to it.
            xcb_send_event(c, 0, rootOf(c),
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char *>(&event));
        }
    }
    // xcb only buffers requests; without the flush they could sit there until something else sends
    // them.
    xcb_flush(c);
}

// To the top or the bottom of the window's layer. Sent as a pager sends it
// (source 2): the window manager honours it from a pager, and the window is
// not activated. No sibling is named: the window manager here takes "below
// a sibling" for "below all".
void requestRestack(xcb_connection_t *c, xcb_window_t window, bool top)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(c, "_NET_RESTACK_WINDOW");
    event.data.data32[0] = 2;
    event.data.data32[1] = XCB_WINDOW_NONE;
    event.data.data32[2] = top ? XCB_STACK_MODE_ABOVE : XCB_STACK_MODE_BELOW;
    xcb_send_event(c, 0, rootOf(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(c);
}

} // namespace

namespace X11Window {

bool isX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

void setSkipTaskbar(QWidget *window)
{
    changeStates(window, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}, true);
}

void setKeepBelow(QWidget *window, bool below)
{
    changeStates(window, {"_NET_WM_STATE_BELOW"}, below);
}

void lowerToBottom(QWidget *window)
{
    if (!window)
        return;
    // Qt's own request comes first and is made on every platform; a hidden window or one off X11
    // gets nothing more.
    window->lower();
    xcb_connection_t *c = connection();
    if (!c || !window->isVisible())
        return;
    // Ask the window manager too, as a pager would: it may ignore a plain
    // restack request from a client.
    requestRestack(c, xcb_window_t(window->winId()), false);
}

// The managed windows from bottom to top, as the window manager publishes them on the root. Empty
// when it publishes none or on failure, so an empty list does not prove that there are no windows.
QList<quint32> stackingOrder()
{
    xcb_connection_t *c = connection();
    if (!c)
        return {};
    const auto cookie =
        xcb_get_property(c, 0, rootOf(c), atom(c, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 0, 65536);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, nullptr);
    if (!reply)
        return {};
    QList<quint32> order;
    if (reply->format == 32 && reply->type == XCB_ATOM_WINDOW) {
        const auto *windows = static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_window_t));
        order = QList<quint32>(windows, windows + count);
    }
    free(reply);
    return order;
}

quint32 windowId(QWidget *window)
{
    // internalWinId() creates no native window, unlike winId(), so merely asking has no side
    // effect; the answer is 0 when there is none.
    return window && connection() ? quint32(window->internalWinId()) : 0;
}

void restackToEnd(quint32 window, bool top)
{
    xcb_connection_t *c = connection();
    if (!c || window == XCB_WINDOW_NONE)
        return;
    requestRestack(c, xcb_window_t(window), top);
}

// Asks the server whether the window is mapped, as Qt's visible flag need not match what the
// window manager has done. Falls back to that flag without a connection or native window.
bool isOnScreen(QWidget *window)
{
    if (!window)
        return false;
    xcb_connection_t *c = connection();
    if (!c || !window->internalWinId())
        return window->isVisible();
    const xcb_window_t root = rootOf(c);
    xcb_window_t w = xcb_window_t(window->internalWinId());
    // Walk up to the child of the root: the window itself, or its frame.
    for (int depth = 0; depth < 16; ++depth) {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!tree)
            return false;
        const xcb_window_t parent = tree->parent;
        free(tree);
        // For a window in a single frame, the first pass moves w to the frame and the second finds
        // the root as parent and stops, leaving w at the frame. The limit of 16 passes bounds the
        // round trips.
        if (parent == root || parent == XCB_WINDOW_NONE)
            break;
        w = parent;
    }
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    if (!attributes)
        return false;
    // Viewable means that the window and all its ancestors are mapped; it may still be covered by
    // others.
    const bool viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    return viewable;
}

// Blocks the calling thread for about timeoutMs at worst. With 0 the request is still sent, but
// only a value already there is returned.
std::optional<QMargins> frameExtents(QWidget *window, int timeoutMs)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return std::nullopt;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    const auto read = [&]() -> std::optional<QMargins> {
        const auto cookie = xcb_get_property(c, 0, id, extents, XCB_ATOM_CARDINAL, 0, 4);
        xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, nullptr);
        if (!reply)
            return std::nullopt;
        std::optional<QMargins> margins;
        // Four 32-bit values make 16 bytes; a missing or shorter property counts as not answered
        // yet.
        if (reply->format == 32 && xcb_get_property_value_length(reply) == 4 * 4) {
            const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(reply));
            const qreal ratio = window->devicePixelRatioF();
            // The property lists left, right, top, bottom, while QMargins takes left, top, right,
            // bottom, hence the swapped indices. The values are device pixels: {4, 4, 24, 4} at a
            // ratio of 2 becomes margins of 2, 12, 2, 2.
            margins = QMargins(qRound(v[0] / ratio), qRound(v[2] / ratio), qRound(v[1] / ratio),
                               qRound(v[3] / ratio));
        }
        free(reply);
        return margins;
    };
    if (const std::optional<QMargins> known = read())
        return known;

    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(c, 0, rootOf(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(c);
    // Answered by a property of the window; read until it is there, with
    // no events run meanwhile.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (const std::optional<QMargins> answered = read())
            return answered;
        QThread::msleep(2);
    }
    return std::nullopt;
}

QRect screenGeometry(QWidget *window)
{
    if (!window)
        return {};
    // Qt's view of the place, returned whenever the server cannot be asked or does not answer.
    const QRect cached(window->mapToGlobal(QPoint(0, 0)), window->size());
    xcb_connection_t *c = connection();
    if (!c || !window->internalWinId() || !window->isVisible())
        return cached;
    // Asked of the server: Qt's own idea of the place can lag behind a
    // window manager that has just mapped the window again.
    const auto cookie = xcb_translate_coordinates(c, xcb_window_t(window->internalWinId()), rootOf(c), 0, 0);
    xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(c, cookie, nullptr);
    if (!reply)
        return cached;
    const qreal ratio = window->devicePixelRatioF();
    // The server's answer is in device pixels and gives the corner of the window's content,
    // without the frame. At a ratio of 1.5, x = 300 becomes 200. The size still comes from Qt.
    const QPoint topLeft(qRound(reply->dst_x / ratio), qRound(reply->dst_y / ratio));
    free(reply);
    return QRect(topLeft, window->size());
}

// The index of the window's X screen. Failure also gives 0, so callers cannot tell it from the
// first screen.
int screenNumber(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window || !window->internalWinId())
        return 0;
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_window_t(window->internalWinId())), nullptr);
    if (!geometry)
        return 0;
    // The geometry reply names the root of the window's screen, which is then looked up among the
    // server's screens.
    const xcb_window_t root = geometry->root;
    free(geometry);
    int number = 0;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem;
         xcb_screen_next(&it), ++number) {
        if (it.data->root == root)
            return number;
    }
    return 0;
}

// Shared with X11CompositorWatch, so that the check and the watch use the same name.
QByteArray compositorSelection(int screen)
{
    return "_NET_WM_CM_S" + QByteArray::number(screen);
}

// A compositing manager owns its screen's selection while it runs, so having an owner is the test.
// A null window asks about screen 0.
bool compositorRuns(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    const xcb_atom_t selection = atom(c, compositorSelection(screenNumber(window)).constData());
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *reply =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    if (!reply)
        return false;
    const bool owned = reply->owner != XCB_WINDOW_NONE;
    free(reply);
    return owned;
}

// Looks through all screens for a 32-bit TrueColor visual, the kind that leaves room for alpha
// beside the colours. Says nothing about whether a compositor runs; compositorRuns() answers that.
bool offersTranslucentWindows()
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    for (xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c)); screens.rem;
         xcb_screen_next(&screens)) {
        for (xcb_depth_iterator_t depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths)) {
            if (depths.data->depth != 32)
                continue;
            for (xcb_visualtype_iterator_t visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals)) {
                if (visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR)
                    return true;
            }
        }
    }
    return false;
}

// The shape belongs to the native window, so it must be set again if Qt creates a new one.
void takeInputEverywhere(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    // No mask: the input shape is the window's rectangle, whatever its
    // pixels' alpha and whatever a compositor derives from them.
    xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, xcb_window_t(window->winId()), 0, 0,
                   XCB_PIXMAP_NONE);
    xcb_flush(c);
}

} // namespace X11Window
