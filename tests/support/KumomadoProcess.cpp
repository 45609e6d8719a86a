/*
 * Runs the program as a child process and watches it from outside: start builds the environment
 * and launches it, the wait methods pick out its windows by process id through the X session, and
 * describe gathers window facts for a failed wait. Variables given to addEnvironment must be in
 * place before start. A run ends by a signal and a wait for a clean exit, or by the destructor's
 * kill.
 */
#include "support/KumomadoProcess.h"

#include <QRegularExpression>

#include <csignal>

// Both are kept by reference, so the session and the world must outlive this object.
KumomadoProcess::KumomadoProcess(const XSession &session, const TestWorld &world)
    : m_session(session), m_world(world)
{}

KumomadoProcess::~KumomadoProcess()
{
    // A program still running is killed outright; the wait of up to 3 seconds lets it be gone
    // before the session and world it uses can go.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

bool KumomadoProcess::start()
{
    QProcessEnvironment env = m_world.environment(m_session.environment());
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Tokyo"));
    // No session manager here: the program must not wait for one.
    env.remove(QStringLiteral("SESSION_MANAGER"));
    // The test's own variables go in last, so they override those set above, LANG and TZ included.
    for (auto it = m_extra.cbegin(); it != m_extra.cend(); ++it)
        env.insert(it.key(), it.value());
    m_process.setProcessEnvironment(env);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(qEnvironmentVariable("KUMOMADO_BINARY"), {});
    return m_process.waitForStarted(5000);
}

qint64 KumomadoProcess::pid() const
{
    return m_process.processId();
}

QString KumomadoProcess::waitForWindow(const QSize &size, int timeoutMs) const
{
    // A default QSize is -1 by -1, which counts as empty, so any window passes without its
    // geometry being read.
    return m_session.waitForWindowOf(
        pid(), [&](const QString &id) { return size.isEmpty() || m_session.geometry(id).size() == size; },
        timeoutMs);
}

QString KumomadoProcess::waitForMessageBox(int timeoutMs) const
{
    return m_session.waitForWindowOf(
        pid(),
        [&](const QString &id) {
            return m_session.windowName(id) == QStringLiteral("Kumomado") &&
                   m_session.property(id, QStringLiteral("_NET_WM_WINDOW_TYPE"))
                       .contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG"));
        },
        timeoutMs);
}

QString KumomadoProcess::waitForTrayIcon(int timeoutMs) const
{
    return m_session.waitForWindowOf(
        pid(),
        [&](const QString &id) {
            // With a limit of 64 pixels each way, a 22 by 22 window passes and the 111 by 118
            // calendar does not.
            const QSize size = m_session.geometry(id).size();
            return size != CalendarSize && size.width() <= 64 && size.height() <= 64;
        },
        timeoutMs);
}

bool KumomadoProcess::endWith(int signalNumber, int timeoutMs)
{
    // An ended process has pid 0, and kill with 0 would signal the test's own process group.
    if (m_process.state() == QProcess::NotRunning)
        return false;
    ::kill(pid_t(pid()), signalNumber);
    return waitForExit(timeoutMs);
}

bool KumomadoProcess::waitForExit(int timeoutMs)
{
    if (!m_process.waitForFinished(timeoutMs))
        return false;
    // Death by the signal itself is a CrashExit, so endWith gives true when the program handles
    // the signal and returns 0, not when the signal kills it.
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

QString KumomadoProcess::standardError()
{
    return QString::fromLocal8Bit(m_process.readAllStandardError());
}

QString KumomadoProcess::describe() const
{
    QString text = m_process.state() == QProcess::NotRunning
                       ? QStringLiteral("the program has ended (%1 %2)")
                             .arg(m_process.exitStatus() == QProcess::CrashExit ? QStringLiteral("by signal")
                                                                                : QStringLiteral("with code"))
                             .arg(m_process.exitCode())
                       : QStringLiteral("the program runs");
    for (const QString &id : m_session.windowsOfPid(pid())) {
        const QRect place = m_session.geometry(id);
        const QString info = m_session.run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        const bool viewable = info.contains(QStringLiteral("IsViewable"));
        // A calendar at 40,30 adds its id followed by "at 40,30 111x118 viewable".
        text += QStringLiteral("; window %1 at %2,%3 %4x%5 %6")
                    .arg(id)
                    .arg(place.x())
                    .arg(place.y())
                    .arg(place.width())
                    .arg(place.height())
                    .arg(viewable ? QStringLiteral("viewable") : QStringLiteral("not viewable"));
        if (!viewable) {
            // Whether the window manager took the window in and what it made
            // of it tell a lost map from a window hidden on purpose.
            static const QRegularExpression mapState(QStringLiteral("Map State: (\\w+)"));
            const QString tree = m_session.run(QStringLiteral("xwininfo"),
                                               {QStringLiteral("-id"), id, QStringLiteral("-tree")});
            static const QRegularExpression parent(QStringLiteral("Parent window id: (\\S+)"));
            // Passing the three texts in one arg call fills the places in a single pass, so a
            // percent sign in the tool output is not taken for a placeholder.
            text += QStringLiteral(" (map state %1, parent %2, %3)")
                        .arg(mapState.match(info).captured(1), parent.match(tree).captured(1),
                             m_session
                                 .run(QStringLiteral("xprop"),
                                      {QStringLiteral("-id"), id, QStringLiteral("WM_STATE"),
                                       QStringLiteral("_NET_WM_STATE")})
                                 .simplified());
        }
    }
    // Stack traces are asked for by a variable because gdb halts the program while attached and
    // may take up to 60 seconds.
    if (qEnvironmentVariableIsSet("KUMOMADO_TEST_STACKS") && m_process.state() != QProcess::NotRunning)
        text += QLatin1Char('\n') +
                m_session.run(QStringLiteral("gdb"),
                              {QStringLiteral("-p"), QString::number(pid()), QStringLiteral("-batch"),
                               QStringLiteral("-ex"), QStringLiteral("thread apply all bt")},
                              60000);
    return text;
}
