/*
 * Waits for a change of owner of a screen's compositor selection and turns it into a deferred
 * callback. The constructor gives up early when a step fails; otherwise it fetches the atom, finds
 * the screen's root, asks XFixes for the owner events and installs the filter. The filter then
 * picks out matching events and queues one call of the handler, which learns only that something
 * changed, not who owns the selection now.
 */
#include "platform/X11CompositorWatch.h"

#include "platform/X11Window.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

X11CompositorWatch::X11CompositorWatch(int screen, std::function<void()> changed, QObject *parent)
    : QObject(parent), m_changed(std::move(changed))
{
    if (!X11Window::isX11())
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return;
    // The version must be agreed before the extension's requests are used.
    free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));

    const QByteArray name = X11Window::compositorSelection(screen);
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData()), nullptr);
    if (!atom)
        return;
    m_selection = atom->atom;
    free(atom);

    const xcb_screen_t *root = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem;
         xcb_screen_next(&it)) {
        // Counts down to the wanted screen; for an index that matches none, root stays the first
        // screen.
        if (screen-- == 0) {
            root = it.data;
            break;
        }
    }
    if (!root)
        return;
    // Set only once the steps above have succeeded, so a value of 0 or more also tells the
    // destructor that the filter is installed.
    m_firstEvent = xfixes->first_event;
    xcb_xfixes_select_selection_input(c, root->root, m_selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11CompositorWatch::~X11CompositorWatch()
{
    if (m_firstEvent >= 0)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11CompositorWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (m_firstEvent < 0 || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks events sent by a client, so it is masked off before comparing.
    if ((event->response_type & 0x7f) != m_firstEvent + XCB_XFIXES_SELECTION_NOTIFY)
        return false;
    const auto *notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(event);
    if (notify->selection != m_selection || m_pending)
        return false;
    // Run after the event: the handler draws and lets events run, which
    // must not happen inside the toolkit's own event handling.
    m_pending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the handler runs, so a change that arrives while it works queues
            // another run.
            m_pending = false;
            if (m_changed)
                m_changed();
        },
        Qt::QueuedConnection);
    return false;
}
