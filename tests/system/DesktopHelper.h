#pragma once

// The desktop helper's pattern window under the calendar, and the checks the
// calendar's desktop tests share.
#include "DesktopPattern.h"
#include "support/XEventWatch.h"
#include "support/XSession.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>

#include <functional>

namespace desktop_checks {

using namespace Qt::StringLiterals;

// How long a fresh desktop copy may take to reach the screen: each grab
// starts a helper program, and with the whole suite running at once (or a
// build machine shared with others) the hide, repaint and copy take seconds
// now and then. A wait ends as soon as what it waits for holds.
constexpr int ScreenSettleMs = 30000;

// The desktop helper's pattern window and the commands it follows.
class DesktopHelper
{
public:
    explicit DesktopHelper(const XSession &session) : m_session(session) {}
    ~DesktopHelper()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.write("quit\n");
            if (!m_process.waitForFinished(3000)) {
                m_process.kill();
                m_process.waitForFinished(3000);
            }
        }
    }

    // Shows the pattern over rect; the id of its window, or empty.
    QString showPattern(const QRect &rect)
    {
        m_process.setProcessEnvironment(m_session.environment());
        m_process.start(QStringLiteral(DESKTOP_HELPER),
                        {u"pattern"_s, QString::number(rect.x()), QString::number(rect.y()),
                         QString::number(rect.width()), QString::number(rect.height())});
        const QString line = readLine();
        return line.startsWith(u"ready "_s) ? line.mid(6) : QString();
    }

    bool command(const QString &line) { return ask(line) == u"ok"_s; }

    // The helper's answer to a command.
    QString ask(const QString &line)
    {
        m_process.write(line.toLatin1() + '\n');
        return readLine();
    }

private:
    QString readLine()
    {
        for (int i = 0; i < 100 && !m_process.canReadLine(); ++i)
            m_process.waitForReadyRead(100);
        return QString::fromLatin1(m_process.readLine()).trimmed();
    }

    const XSession &m_session;
    QProcess m_process;
};

// The share of the calendar's pixels that show the pattern as it lies at
// their place on the screen. The labels cover the rest.
inline double patternShare(const QImage &shot, const QPoint &origin, int shift)
{
    if (shot.isNull())
        return 0;
    int same = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            same += shot.pixelColor(x, y) == desktopPatternColor(origin.x() + x, origin.y() + y, shift);
    return double(same) / (shot.width() * shot.height());
}

inline void drag(const XSession &session, const QPoint &from, const QPoint &by)
{
    const auto at = [](const QPoint &p) {
        return QStringList{QString::number(p.x()), QString::number(p.y())};
    };
    QStringList args = QStringList{u"mousemove"_s} + at(from) + QStringList{u"mousedown"_s, u"1"_s};
    for (int step = 1; step <= 4; ++step)
        args += QStringList{u"mousemove"_s} + at(from + by * step / 4) + QStringList{u"sleep"_s, u"0.05"_s};
    args += QStringList{u"mouseup"_s, u"1"_s};
    session.run(u"xdotool"_s, args);
}

inline bool isViewable(const XSession &session, const QString &window)
{
    return session.run(u"xwininfo"_s, {u"-id"_s, window}).contains(u"IsViewable"_s);
}

// Waits until the watched window has been neither mapped nor unmapped for a
// second (a desktop copy under way has ended) and ready() holds.
inline bool waitForCalm(XEventWatch &events, const std::function<bool()> &ready)
{
    const auto mappings = [&] { return events.count(u"UnmapNotify"_s) + events.count(u"MapNotify"_s); };
    QElapsedTimer calm;
    calm.start();
    int seen = mappings();
    return XSession::waitFor(
        [&] {
            if (const int now = mappings(); now != seen) {
                seen = now;
                calm.restart();
            }
            return calm.elapsed() >= 1000 && ready();
        },
        ScreenSettleMs);
}

} // namespace desktop_checks
