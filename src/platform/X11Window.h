#pragma once

#include <QList>
#include <QMargins>
#include <QRect>

#include <optional>

class QWidget;

// The few window-manager hints Qt has no portable call for. Each is a no-op
// on platforms other than X11 (the offscreen platform in tests).
namespace X11Window {

bool isX11();

// No task-bar button and no pager entry: _NET_WM_STATE_SKIP_TASKBAR and
// _NET_WM_STATE_SKIP_PAGER. Call before the window is first shown.
void setSkipTaskbar(QWidget *window);

// _NET_WM_STATE_BELOW on or off, whether the window is mapped or not.
void setKeepBelow(QWidget *window, bool below);

// Puts the window at the bottom of the stacking order without activating it.
void lowerToBottom(QWidget *window);

// The client windows in the window manager's stacking order, bottom to top
// (_NET_CLIENT_LIST_STACKING); empty when it is not known.
QList<quint32> stackingOrder();

// The id the stacking order names the window by; 0 before it has one.
quint32 windowId(QWidget *window);

// Asks the window manager to put a client window at the top or the bottom
// of its layer, as a pager would (_NET_RESTACK_WINDOW), without activating
// it.
void restackToEnd(quint32 window, bool top);

// Whether the window, or the frame the window manager put around it, is
// still mapped on the screen. After a hide the frame goes only once the
// window manager has handled the unmap. Elsewhere: whether it is visible.
bool isOnScreen(QWidget *window);

// The frame the window manager puts around the window, asked of it before
// the window is first mapped (_NET_REQUEST_FRAME_EXTENTS): left, top, right
// and bottom. Waits at most timeoutMs for the answer; none without one, or
// elsewhere.
std::optional<QMargins> frameExtents(QWidget *window, int timeoutMs);

// Where a shown window lies on the screen, as the X server has it
// (device-independent pixels); Qt's own geometry elsewhere.
QRect screenGeometry(QWidget *window);

// The number of the X screen a window is on (the first screen without a
// window), as _NET_WM_CM_S<n> counts it.
int screenNumber(QWidget *window);

// The compositing manager's selection of that screen, _NET_WM_CM_S<n>.
QByteArray compositorSelection(int screen);

// Whether a compositing manager runs on the window's screen: the selection
// has an owner. False elsewhere.
bool compositorRuns(QWidget *window);

// Whether the server offers a 32-bit TrueColor visual, so that a window can
// carry per-pixel alpha. False elsewhere.
bool offersTranslucentWindows();

// Lets input reach the whole window, its transparent pixels too: the input
// shape goes back to the window's own rectangle.
void takeInputEverywhere(QWidget *window);

} // namespace X11Window
