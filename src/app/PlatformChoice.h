#pragma once

#include <QByteArray>

// Which of the toolkit's platforms the calendar runs on. It places its own
// borderless window and keeps it below the others, which a Wayland client
// cannot do: in a Wayland session it runs through Xwayland, where the
// window manager honours the X11 hints for both.
namespace PlatformChoice {

// The QT_QPA_PLATFORM the program sets for itself, given the session's
// environment: "xcb" in a Wayland session (WAYLAND_DISPLAY set, or
// XDG_SESSION_TYPE "wayland") when nothing or a Wayland platform was asked
// for; empty when the choice is left as it stands (an X11 session, or
// another platform asked for by name, such as offscreen).
QByteArray forSession(const QByteArray &requested, const QByteArray &waylandDisplay,
                      const QByteArray &sessionType);

// Sets QT_QPA_PLATFORM by forSession(); before the application is made.
void applyToEnvironment();

} // namespace PlatformChoice
