#pragma once

#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// A private X server for one system test: Xvfb on a free display, openbox as
// the window manager and, when asked, trayer as the tray host and picom as
// the compositing manager. Or, as in a Wayland session, weston on a private
// socket (headless, drawing with pixman) with Xwayland as the X server and
// weston's own X window manager. Everything it starts is ended by process id
// when the session goes.
class XSession
{
public:
    struct Options
    {
        bool windowManager = true;
        bool tray = false;
        bool compositor = false; // picom on Xvfb
        bool wayland = false;    // weston and Xwayland instead of Xvfb and openbox
        QSize screenSize = QSize(1024, 768);
    };

    XSession();
    explicit XSession(const Options &options);
    ~XSession();

    bool isReady() const { return m_ready; }
    QString error() const { return m_error; }
    QString display() const { return m_display; }

    // Ends the X server (and the helpers on it) now, as a session that is
    // torn down without asking its programs.
    void endServer();

    // Starts picom (its xrender backend, no effects) on the Xvfb session and
    // waits until it composites; ends it again.
    bool startCompositor();
    void endCompositor();

    bool isWayland() const { return !m_waylandSocket.isEmpty(); }
    // The full path of weston's socket; empty on Xvfb.
    QString waylandSocket() const { return m_waylandSocket; }

    // The environment for programs on this display.
    QProcessEnvironment environment() const;

    // Runs a command on this display and returns its standard output; empty
    // when it fails or runs longer than timeoutMs.
    QString run(const QString &program, const QStringList &arguments, int timeoutMs = 10000,
                int *exitCode = nullptr) const;
    // xdotool on this display, as a user's hand on the keyboard and mouse.
    QString xdotool(const QStringList &arguments) const;
    // Moves the pointer to a point of the screen and clicks there.
    void clickAt(const QPoint &point, int button = 1) const;
    // The window the window manager has made active.
    QString activeWindow() const;
    // Waits until the window is the active one.
    bool waitForActive(const QString &windowId, int timeoutMs = 5000) const;
    // Gives a window the focus and, once it has it, presses a key there (e.g.
    // "Return" to answer a message box with its default button). False when
    // the window never got the focus.
    bool pressKeyIn(const QString &windowId, const QString &key) const;

    // Top-level client windows of a process that carry a WM_CLASS (openbox's
    // frames carry the client's pid too, but no class).
    QStringList windowsOfPid(qint64 pid) const;
    QStringList visibleWindowsOfPid(qint64 pid) const;
    // Waits for a viewable window of the process that matches; its id, or
    // empty when none came within the time.
    QString waitForWindowOf(qint64 pid, const std::function<bool(const QString &windowId)> &matches,
                            int timeoutMs = 30000) const;
    // The same for a window with the given title.
    QString waitForWindowNamed(qint64 pid, const QString &name, int timeoutMs = 30000) const;
    // Absolute geometry of a window as xwininfo tells it.
    QRect geometry(const QString &windowId) const;
    QString windowName(const QString &windowId) const;
    QString property(const QString &windowId, const QString &name) const;
    // Client windows bottom to top, as the window manager stacks them.
    QStringList stackingOrder() const;

    // Polls cond every 50 ms until it holds or timeoutMs passes.
    template <typename F> static bool waitFor(F cond, int timeoutMs = 10000);

private:
    bool start(const Options &options);
    bool waitForWindowManagerToManage();
    bool startXvfb(const Options &options);
    bool startWeston(const Options &options);

    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_wm;
    std::unique_ptr<QProcess> m_tray;
    std::unique_ptr<QProcess> m_compositor;
    std::unique_ptr<QTemporaryDir> m_westonDir;
    QString m_waylandSocket;
    QString m_display;
    QString m_error;
    bool m_ready = false;
};

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

template <typename F> bool XSession::waitFor(F cond, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!cond()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(50);
    }
    return true;
}
