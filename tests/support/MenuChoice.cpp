/*
 * Opens the program's popup menu with a right click and sends an access key to it. Both entry
 * points supply their own click and share one retry loop.
 */
#include "support/MenuChoice.h"

#include "support/XSession.h"

#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

bool choose(const XSession &session, qint64 pid, const std::function<void()> &rightClick, const QString &key)
{
    // The menu is recognised as one visible window more than before, so windows already open do
    // not matter.
    const qsizetype before = session.visibleWindowsOfPid(pid).size();
    const auto menuShows = [&] { return session.visibleWindowsOfPid(pid).size() > before; };
    for (int attempt = 0; attempt < 3; ++attempt) {
        rightClick();
        if (!XSession::waitFor(menuShows, 10000))
            continue;
        // The count is taken again after 300 ms; a menu gone by then costs one of the three
        // attempts.
        QTest::qWait(300);
        if (menuShows()) {
            session.xdotool({u"key"_s, key});
            return true;
        }
    }
    return false;
}

} // namespace

namespace MenuChoice {

bool fromCalendar(const XSession &session, qint64 pid, const QRect &calendar, const QString &key)
{
    // A calendar at 100,50 is clicked at 102,72.
    return choose(
        session, pid, [&] { session.clickAt(calendar.topLeft() + QPoint(2, 22), 3); }, key);
}

bool fromTray(const XSession &session, qint64 pid, const QString &icon, const QString &key)
{
    return choose(
        session, pid,
        [&] {
            session.xdotool({u"mousemove"_s, u"--window"_s, icon, u"8"_s, u"8"_s});
            session.xdotool({u"click"_s, u"3"_s});
        },
        key);
}

} // namespace MenuChoice
