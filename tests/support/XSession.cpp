/*
 * Runs a private display for tests and drives it through command line tools. Starting goes from
 * the server to its clients: Xvfb, then picom, openbox and trayer as the options ask, or weston
 * with Xwayland instead. A helper counts as up when its effect shows, not when its process has
 * started, and a failed step leaves its reason in m_error. Queries and input go through run(),
 * which uses environment(), so m_display must be set before the first call. Window ids travel as
 * strings in the decimal form xdotool prints.
 */
#include "support/XSession.h"

#include <QFile>
#include <QRegularExpression>

#include <csignal>
#include <unistd.h>

namespace {

// Asks the process to end, and kills it if it is still there after 3 seconds. An empty pointer is
// accepted and the pointer is empty afterwards, so a second call does nothing.
void endProcess(std::unique_ptr<QProcess> &process)
{
    if (!process)
        return;
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
    process.reset();
}

} // namespace

XSession::XSession() : XSession(Options{}) {}

XSession::XSession(const Options &options)
{
    // Blocks until the session is usable or a step has failed. Helpers started before a failure
    // stay in their members, and the destructor ends them.
    m_ready = start(options);
}

XSession::~XSession()
{
    endServer();
}

void XSession::endServer()
{
    // Clients go before the server: without their display they would fail on a lost connection
    // instead of ending on request.
    endProcess(m_compositor);
    endProcess(m_tray);
    endProcess(m_wm);
    endProcess(m_server);
}

bool XSession::startXvfb(const Options &options)
{
    int fds[2];
    if (::pipe(fds) != 0) {
        m_error = QStringLiteral("pipe failed");
        return false;
    }
    m_server = std::make_unique<QProcess>();
    // The server's complaints appear in the test's own error output.
    m_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -displayfd lets the server pick a free display and tell us which.
    const int writeFd = fds[1];
    // Runs in the child before Xvfb is executed. The child inherits both ends of the pipe and
    // needs only the one it writes to.
    m_server->setChildProcessModifier([fds] { ::close(fds[0]); });
    // The size argument reads, for example, 1024x768x24, the last number being the colour depth.
    // With -noreset the server keeps its state when its last client leaves, which matters because
    // the tools run here connect only briefly.
    m_server->start(
        QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QString::number(writeFd), QStringLiteral("-screen"),
         QStringLiteral("0"),
         QStringLiteral("%1x%2x24").arg(options.screenSize.width()).arg(options.screenSize.height()),
         QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    ::close(writeFd);
    if (!m_server->waitForStarted(5000)) {
        ::close(fds[0]);
        m_error = QStringLiteral("Xvfb did not start");
        return false;
    }
    QByteArray number;
    char c = 0;
    // Blocks until Xvfb has written its display number and a newline, so "99\n" becomes ":99". The
    // write end had to be closed in this process first: only then does read() report the end of
    // the pipe if Xvfb exits without an answer, instead of waiting forever.
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        number.append(c);
    ::close(fds[0]);
    if (number.isEmpty()) {
        m_error = QStringLiteral("Xvfb gave no display");
        return false;
    }
    m_display = QStringLiteral(":") + QString::fromLatin1(number);
    return true;
}

bool XSession::startWeston(const Options &options)
{
    m_westonDir = std::make_unique<QTemporaryDir>();
    if (!m_westonDir->isValid()) {
        m_error = QStringLiteral("no folder for weston");
        return false;
    }
    // The folder serves as weston's XDG_RUNTIME_DIR, which must be open to its owner alone.
    QFile::setPermissions(m_westonDir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A plain background, no panel, and X11 programs through Xwayland.
    const QString config = m_westonDir->filePath(QStringLiteral("weston.ini"));
    QFile ini(config);
    if (!ini.open(QIODevice::WriteOnly) ||
        ini.write("[core]\nxwayland=true\nidle-time=0\n[shell]\nbackground-color=0xff203040\n"
                  "panel-position=none\nlocking=false\n") < 0) {
        m_error = QStringLiteral("weston.ini could not be written");
        return false;
    }
    ini.close();
    const QString log = m_westonDir->filePath(QStringLiteral("weston.log"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_westonDir->path());
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_server = std::make_unique<QProcess>();
    m_server->setProcessEnvironment(env);
    m_server->setStandardOutputFile(QProcess::nullDevice());
    m_server->setStandardErrorFile(QProcess::nullDevice());
    // --debug offers the screenshooter's protocol to clients.
    m_server->start(QStringLiteral("weston"),
                    {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
                     QStringLiteral("--width=%1").arg(options.screenSize.width()),
                     QStringLiteral("--height=%1").arg(options.screenSize.height()),
                     QStringLiteral("--socket=kumomado-test"), QStringLiteral("--config=") + config,
                     QStringLiteral("--xwayland"), QStringLiteral("--debug"),
                     QStringLiteral("--log=") + log});
    if (!m_server->waitForStarted(5000)) {
        m_error = QStringLiteral("weston did not start");
        return false;
    }
    // weston picks a free X display for Xwayland and tells it in its log.
    const QRegularExpression listening(QStringLiteral("xserver listening on display (:\\d+)"));
    // Also stops early when weston has ended, so that a crash does not cost the full 10 seconds. A
    // true result therefore does not prove that a display was found, and m_display is checked as
    // well. The log is read from its beginning on each try, and a line ending in "display :1"
    // gives ":1".
    const bool up = waitFor(
        [&] {
            QFile file(log);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            const auto match = listening.match(QString::fromUtf8(file.readAll()));
            if (match.hasMatch())
                m_display = match.captured(1);
            return match.hasMatch() || m_server->state() == QProcess::NotRunning;
        },
        10000);
    if (!up || m_display.isEmpty()) {
        m_error = QStringLiteral("weston gave no X display");
        return false;
    }
    // A full path rather than the bare socket name: a program given another XDG_RUNTIME_DIR, as a
    // test world does, would look for a bare name in the wrong folder.
    m_waylandSocket = m_westonDir->filePath(QStringLiteral("kumomado-test"));
    // Xwayland starts with its first client; weston's window manager then
    // announces itself on the root window.
    const bool wmUp = waitFor(
        [this] {
            return run(QStringLiteral("xprop"),
                       {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .contains(QStringLiteral("window id"));
        },
        20000);
    if (!wmUp) {
        m_error = QStringLiteral("Xwayland and its window manager did not come up");
        return false;
    }
    return true;
}

bool XSession::startCompositor()
{
    // A compositor already held is not started twice. endCompositor() empties the pointer, after
    // which a new one can be started within the same session.
    if (m_compositor)
        return true;
    m_compositor = std::make_unique<QProcess>();
    m_compositor->setProcessEnvironment(environment());
    m_compositor->setStandardOutputFile(QProcess::nullDevice());
    m_compositor->setStandardErrorFile(QProcess::nullDevice());
    // No configuration file: no shadows, fading or other effects, so that a
    // pixel under a transparent one keeps its own colour.
    m_compositor->start(QStringLiteral("picom"), {QStringLiteral("--backend"), QStringLiteral("xrender"),
                                                  QStringLiteral("--config"), QStringLiteral("/dev/null")});
    // picom's window owns the compositing manager's selection.
    const bool up = waitFor(
        [this] {
            return !run(QStringLiteral("xdotool"),
                        {QStringLiteral("search"), QStringLiteral("--class"), QStringLiteral("picom")})
                        .trimmed()
                        .isEmpty();
        },
        10000);
    if (!up)
        m_error = QStringLiteral("picom did not come up");
    return up;
}

void XSession::endCompositor()
{
    endProcess(m_compositor);
}

bool XSession::start(const Options &options)
{
    // The compositor, window manager and tray options have no effect here, since weston does the
    // compositing and window managing itself.
    if (options.wayland)
        return startWeston(options);
    if (!startXvfb(options))
        return false;
    // startCompositor() and startXvfb() have already set m_error when they fail.
    if (options.compositor && !startCompositor())
        return false;
    if (options.windowManager) {
        m_wm = std::make_unique<QProcess>();
        m_wm->setProcessEnvironment(environment());
        m_wm->setStandardOutputFile(QProcess::nullDevice());
        m_wm->setStandardErrorFile(QProcess::nullDevice());
        m_wm->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        const bool wmUp = waitFor(
            [this] {
                // Set once openbox has read its configuration and set up
                // its desktops, shortly before it takes in windows.
                return run(QStringLiteral("xprop"),
                           {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST")})
                    .contains(QStringLiteral("WINDOW"));
            },
            10000);
        // The property alone is not enough, so probe windows follow. The order matters: probing
        // before openbox has announced itself would only use up attempts.
        if (!wmUp || !waitForWindowManagerToManage()) {
            m_error = QStringLiteral("openbox did not come up");
            return false;
        }
    }
    if (options.tray) {
        m_tray = std::make_unique<QProcess>();
        m_tray->setProcessEnvironment(environment());
        m_tray->setStandardOutputFile(QProcess::nullDevice());
        m_tray->setStandardErrorFile(QProcess::nullDevice());
        m_tray->start(QStringLiteral("trayer"),
                      {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--align"),
                       QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                       QStringLiteral("--height"), QStringLiteral("24")});
        // Either sign will do: a tray property on the root window or a window of trayer's class.
        const bool trayUp = waitFor(
            [this] {
                return run(QStringLiteral("xprop"), {QStringLiteral("-root")})
                           .contains(QStringLiteral("_NET_SYSTEM_TRAY")) ||
                       !run(QStringLiteral("xdotool"),
                            {QStringLiteral("search"), QStringLiteral("--class"), QStringLiteral("trayer")})
                            .trimmed()
                            .isEmpty();
            },
            10000);
        if (!trayUp) {
            m_error = QStringLiteral("trayer did not come up");
            return false;
        }
    }
    return true;
}

bool XSession::waitForWindowManagerToManage()
{
    // openbox announces itself on the root window before it handles maps,
    // and a window mapped in that moment is at times never taken in: it
    // stays unmapped for good. Probe windows, a new one each second until
    // one is mapped, tell that it handles them.
    for (int attempt = 0; attempt < 10; ++attempt) {
        QProcess probe;
        probe.setProcessEnvironment(environment());
        probe.setStandardOutputFile(QProcess::nullDevice());
        probe.setStandardErrorFile(QProcess::nullDevice());
        // A name of its own for each attempt keeps the search from finding a window left by an
        // earlier probe.
        const QString name = QStringLiteral("kumomado-test-probe-%1").arg(attempt);
        probe.start(QStringLiteral("xev"),
                    {QStringLiteral("-geometry"), QStringLiteral("1x1+0+0"), QStringLiteral("-name"), name});
        if (!probe.waitForStarted(5000))
            return false;
        // xdotool may list several ids while xwininfo takes one, so the first line is used. No id
        // yet means no xwininfo call. IsViewable is reported once the window and its parents are
        // mapped, which is the proof wanted here.
        const bool managed = waitFor(
            [&] {
                const QString id =
                    run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                                    QStringLiteral("^%1$").arg(name)})
                        .section(QLatin1Char('\n'), 0, 0)
                        .trimmed();
                return !id.isEmpty() && run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id})
                                            .contains(QStringLiteral("IsViewable"));
            },
            1000);
        // The probe is ended whether or not it was mapped, so that it does not stand among the
        // windows a test looks at.
        probe.terminate();
        if (!probe.waitForFinished(3000)) {
            probe.kill();
            probe.waitForFinished(3000);
        }
        if (managed)
            return true;
    }
    return false;
}

QProcessEnvironment XSession::environment() const
{
    // Starts from the test's own environment and replaces what would lead a program to the display
    // the tests were launched from. Programs started by a test should get this environment too, or
    // they may open their windows elsewhere.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    // A platform forced on the test process must not be passed on; Qt programs then choose one
    // from the session they find.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (isWayland()) {
        // As a Wayland session gives its programs.
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_waylandSocket);
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    } else {
        // Otherwise a program could connect to the developer's running Wayland session instead of
        // Xvfb.
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("XDG_SESSION_TYPE"));
    }
    // An inherited authority file belongs to another display.
    env.remove(QStringLiteral("XAUTHORITY"));
    return env;
}

// Runs a tool to its end and returns its standard output. A tool that cannot be started and one
// that exceeds timeoutMs look the same to the caller: empty text and exit code -1. A tool that
// finishes with an error still has its output returned, so callers that need to tell the
// difference must pass exitCode.
QString XSession::run(const QString &program, const QStringList &arguments, int timeoutMs,
                      int *exitCode) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        if (exitCode)
            *exitCode = -1;
        return {};
    }
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList XSession::windowsOfPid(qint64 pid) const
{
    const QStringList ids = run(QStringLiteral("xdotool"),
                                {QStringLiteral("search"), QStringLiteral("--pid"), QString::number(pid)})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList result;
    for (const QString &id : ids) {
        // Keeps windows that carry a class and drops helper windows without one. xprop prints a
        // class in quotes, as in WM_CLASS(STRING) = "a", "A", but no quote when the property is
        // not found.
        if (property(id, QStringLiteral("WM_CLASS")).contains(QLatin1Char('"')))
            result << id;
    }
    return result;
}

QStringList XSession::visibleWindowsOfPid(qint64 pid) const
{
    QStringList result;
    for (const QString &id : windowsOfPid(pid)) {
        // Unmapped windows, and those with an unmapped parent, are reported with another map state
        // and left out.
        if (run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id})
                .contains(QStringLiteral("IsViewable")))
            result << id;
    }
    return result;
}

// Returns the first visible window that satisfies matches, or an empty string when the time is up.
// The windows are listed afresh on each try, so one that appears or is renamed during the wait is
// still found. matches may be called many times for the same window.
QString XSession::waitForWindowOf(qint64 pid, const std::function<bool(const QString &)> &matches,
                                  int timeoutMs) const
{
    QString found;
    waitFor(
        [&] {
            for (const QString &id : visibleWindowsOfPid(pid)) {
                if (matches(id)) {
                    found = id;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

QString XSession::waitForWindowNamed(qint64 pid, const QString &name, int timeoutMs) const
{
    // The whole title must be equal; a title that merely contains the name does not count.
    return waitForWindowOf(
        pid, [&](const QString &id) { return windowName(id) == name; }, timeoutMs);
}

QString XSession::xdotool(const QStringList &arguments) const
{
    return run(QStringLiteral("xdotool"), arguments);
}

void XSession::clickAt(const QPoint &point, int button) const
{
    // Moving and clicking in one xdotool call keeps the two in order. The point is in screen
    // coordinates, not relative to a window.
    xdotool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
             QStringLiteral("click"), QString::number(button)});
}

QString XSession::activeWindow() const
{
    return xdotool({QStringLiteral("getactivewindow")}).trimmed();
}

bool XSession::waitForActive(const QString &windowId, int timeoutMs) const
{
    // The ids are compared as text, so windowId must be decimal as xdotool prints it. The same
    // window written as 0x... would never match.
    return waitFor([&] { return activeWindow() == windowId; }, timeoutMs);
}

bool XSession::pressKeyIn(const QString &windowId, const QString &key) const
{
    // A window that has just appeared may not take the focus yet: ask again
    // until it has it, so that the key cannot go to another window.
    const bool active = waitFor(
        [&] {
            xdotool({QStringLiteral("windowactivate"), windowId});
            return waitForActive(windowId, 500);
        },
        10000);
    if (active)
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key});
    return active;
}

QRect XSession::geometry(const QString &windowId) const
{
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId});
    // Picks the number after a label in xwininfo's text: "Width: 300" gives 300. A label that is
    // not found gives -1, so a window that is gone yields a rectangle of -1 throughout rather than
    // an error. Negative positions are read too, so a lone -1 can be a real coordinate.
    auto value = [&info](const char *label) {
        const QRegularExpression re(QString::fromLatin1(label) + QStringLiteral(":\\s+(-?\\d+)"));
        const auto match = re.match(info);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
                 value("Height"));
}

QString XSession::windowName(const QString &windowId) const
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), windowId}).trimmed();
}

QString XSession::property(const QString &windowId, const QString &name) const
{
    return run(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId, name}).trimmed();
}

QStringList XSession::stackingOrder() const
{
    // The window manager lists its windows here from bottom to top, and the result keeps that
    // order.
    const QString line =
        run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    QStringList result;
    const QRegularExpression re(QStringLiteral("0x[0-9a-fA-F]+"));
    // xprop writes ids in hexadecimal and xdotool in decimal. Converting them, for example
    // 0x1400003 to 20971523, lets callers look up ids from the other methods in this list.
    for (auto it = re.globalMatch(line); it.hasNext();)
        result << QString::number(it.next().captured(0).toULongLong(nullptr, 16));
    return result;
}
