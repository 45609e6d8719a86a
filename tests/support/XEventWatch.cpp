/*
 * Runs xev on one window and counts names in its output. The constructor returns once xev has
 * proved that it listens, or after a failed wait, which leaves isWatching() false. Events before
 * that moment may be missing from the counts.
 */
#include "support/XEventWatch.h"

XEventWatch::XEventWatch(const XSession &session, const QString &windowId)
{
    m_xev.setProcessEnvironment(session.environment());
    m_xev.setStandardErrorFile(QProcess::nullDevice());
    m_xev.start(QStringLiteral("xev"),
                {QStringLiteral("-id"), windowId, QStringLiteral("-event"), QStringLiteral("structure"),
                 QStringLiteral("-event"), QStringLiteral("visibility"), QStringLiteral("-event"),
                 QStringLiteral("property")});
    if (!m_xev.waitForStarted(5000))
        return;
    // xev says nothing when it has selected the events: a property of our
    // own, set until xev reports it, tells that it listens.
    const QStringList ping{QStringLiteral("-id"),
                           windowId,
                           QStringLiteral("-f"),
                           QStringLiteral("_TEST_EVENT_WATCH"),
                           QStringLiteral("8s"),
                           QStringLiteral("-set"),
                           QStringLiteral("_TEST_EVENT_WATCH"),
                           QStringLiteral("1")};
    m_watching = XSession::waitFor(
        [&] {
            session.run(QStringLiteral("xprop"), ping);
            // count() sees only what QProcess has already read, and this wait lets it read xev's
            // pipe.
            m_xev.waitForReadyRead(200);
            return count(QStringLiteral("PropertyNotify")) > 0;
        },
        5000);
}

XEventWatch::~XEventWatch()
{
    if (m_xev.state() != QProcess::NotRunning) {
        m_xev.terminate();
        if (!m_xev.waitForFinished(3000)) {
            m_xev.kill();
            m_xev.waitForFinished(3000);
        }
    }
}

int XEventWatch::count(const QString &name)
{
    // Reading empties the process's buffer, so the text is kept in m_seen and the count covers the
    // whole watch. Names match as plain substrings.
    m_seen += QString::fromLatin1(m_xev.readAllStandardOutput());
    return int(m_seen.count(name));
}
