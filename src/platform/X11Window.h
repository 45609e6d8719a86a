#pragma once

#include <QRect>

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

// The client window directly above this one in the window manager's
// stacking order (_NET_CLIENT_LIST_STACKING); 0 when none lies above it or
// the order is not known.
quint32 windowAbove(QWidget *window);

// Asks the window manager to put the window directly below sibling, as a
// pager would (_NET_RESTACK_WINDOW), without activating either.
void restackBelow(QWidget *window, quint32 sibling);

// Whether the window, or the frame the window manager put around it, is
// still mapped on the screen. After a hide the frame goes only once the
// window manager has handled the unmap. Elsewhere: whether it is visible.
bool isOnScreen(QWidget *window);

// Where a shown window lies on the screen, as the X server has it
// (device-independent pixels); Qt's own geometry elsewhere.
QRect screenGeometry(QWidget *window);

} // namespace X11Window
