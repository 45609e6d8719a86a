// The calendar on a real desktop (Xvfb and openbox): its place and window
// hints, the copy of what lies under it, dragging it, and keeping it below.
#include "CalendarCells.h"
#include "DesktopHelper.h"
#include "DesktopPattern.h"
#include "ScreenGrab.h"
#include "support/ScreenWait.h"
#include "support/SystemFixture.h"
#include "support/TodaySpan.h"
#include "support/XEventWatch.h"

#include <QDate>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>

#include <csignal>
#include <functional>

using namespace Qt::StringLiterals;
using namespace desktop_checks;

namespace {

// The default colours of holidays and of weekday digits.
int redPixelCount(const QImage &image)
{
    return countPixels(image, {}, qRgb(255, 0, 0));
}

int whitePixelCount(const QImage &image)
{
    return countPixels(image, {}, qRgb(255, 255, 255));
}

bool staysMapped(const XSession &session, const QString &window, int forMs)
{
    for (int waited = 0; waited < forMs; waited += 50) {
        if (!isViewable(session, window))
            return false;
        QTest::qWait(50);
    }
    return true;
}

// The runs of pixel rows that show anything but the background within a band
// of columns, top to bottom: one run a line of text.
QList<std::pair<int, int>> inkRuns(const QImage &image, int left, int right, int top, QRgb background)
{
    QList<std::pair<int, int>> runs; // first row, row count
    for (int y = top; y < image.height(); ++y) {
        bool ink = false;
        for (int x = left; x < right && !ink; ++x)
            ink = image.pixel(x, y) != background;
        if (!ink)
            continue;
        if (!runs.isEmpty() && runs.last().first + runs.last().second == y)
            ++runs.last().second;
        else
            runs.append({y, 1});
    }
    return runs;
}

// Pages the calendar by a click on its forward or back picture, and waits
// until the screen shows the new month.
bool page(const XSession &session, const QRect &window, bool forward)
{
    const QImage before = grabScreen(session, window);
    // Apart by more than a double click, which pages only once.
    QTest::qWait(600);
    const QPoint picture = window.topLeft() + (forward ? QPoint(101, 8) : QPoint(85, 8));
    session.clickAt(picture);
    return XSession::waitFor(
        [&] {
            const QImage now = grabScreen(session, window);
            return !now.isNull() && now != before && grabScreen(session, window) == now;
        },
        ScreenSettleMs);
}

// Another program's window, ended with the test.
class OtherProgram
{
public:
    OtherProgram(const XSession &session, const QString &program, const QStringList &arguments)
    {
        m_process.setProcessEnvironment(session.environment());
        m_process.start(program, arguments);
    }
    ~OtherProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

private:
    QProcess m_process;
};

} // namespace

class TestCalendarDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placedWithoutDecorationsOrTaskbarEntry();
    void transparencyShowsWhatLiesUnder_data();
    void transparencyShowsWhatLiesUnder();
    void dragging_data();
    void dragging();
    void bottomViewKeepsItBelow();
    void sixRowMonthShowsEveryDayWhole();
    void freshCopyKeepsItsPlaceInTheWindowOrder();
    void windowOrderAroundACopy_data();
    void windowOrderAroundACopy();
    void ownShortLivedWindowsLeaveTheCopy_data();
    void ownShortLivedWindowsLeaveTheCopy();
};

void TestCalendarDesktop::placedWithoutDecorationsOrTaskbarEntry()
{
    // A holiday on this month's first Sunday (its Monday a substitute
    // holiday) and an entry on the 10th, for the picture.
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    const QDate sunday = first.addDays((7 - first.dayOfWeek()) % 7);
    SystemFixture fixture(
        {.schedule =
             u"\"9999/%1/%2\",\"祝日\",12,\"\"\r\n\"%3/%1/10\",\"会議\",9,\"\"\r\n"_s.arg(first.month())
                 .arg(sunday.day())
                 .arg(first.year())
                 .toUtf8(),
         .settings = PlacedCalendarSettings + u"CalendarBox=True\n"_s});
    QVERIFY2(fixture.startCalendar(), qPrintable(fixture.error()));
    const XSession &session = fixture.session();
    const QString window = fixture.calendar();
    SCREEN_TRY_COMPARE(session.geometry(window), QRect(PlacedCalendar, CalendarSize), 10000);

    const QString states = session.property(window, u"_NET_WM_STATE"_s);
    QVERIFY2(states.contains(u"_NET_WM_STATE_SKIP_TASKBAR"_s), qPrintable(states));
    QVERIFY2(states.contains(u"_NET_WM_STATE_SKIP_PAGER"_s), qPrintable(states));
    // The window manager added no border or caption around it.
    SCREEN_TRY_COMPARE(session.property(window, u"_NET_FRAME_EXTENTS"_s),
                       u"_NET_FRAME_EXTENTS(CARDINAL) = 0, 0, 0, 0"_s, 10000);

    // The picture for a person to look at, once the calendar is drawn: its
    // red Sunday and holiday digits are on the screen.
    QImage shot;
    SCREEN_TRY_VERIFY(redPixelCount(shot = grabScreen(session, session.geometry(window))) > 3,
                      ScreenSettleMs);
    QVERIFY(shot.save(QStringLiteral(SCREENSHOT_PATH)));
    QVERIFY(fixture.program().endWith(SIGTERM));
}

void TestCalendarDesktop::transparencyShowsWhatLiesUnder_data()
{
    QTest::addColumn<bool>("transparency");
    QTest::newRow("transparent") << true;
    QTest::newRow("opaque") << false;
}

void TestCalendarDesktop::transparencyShowsWhatLiesUnder()
{
    QFETCH(bool, transparency);

    SystemFixture fixture({.schedule = QByteArray(),
                           .settings = PlacedCalendarSettings +
                                       u"Transparency=%1\n"_s.arg(transparency ? u"True"_s : u"False"_s)});
    QVERIFY2(fixture.isReady(), qPrintable(fixture.error()));
    const XSession &session = fixture.session();
    DesktopHelper desktop(session);
    const QString pattern = desktop.showPattern(QRect(40, 20, 400, 300));
    QVERIFY2(!pattern.isEmpty(), "the pattern window did not appear");
    QVERIFY2(fixture.startCalendarAt(PlacedCalendar), qPrintable(fixture.error()));
    const QString window = fixture.calendar();
    const QRect place = fixture.calendarPlace();

    if (!transparency) {
        // The calendar is drawn (its white weekday digits show) and hides
        // the pattern below it.
        QImage shot;
        SCREEN_TRY_VERIFY(whitePixelCount(shot = grabScreen(session, place)) > 3, ScreenSettleMs);
        const double share = patternShare(shot, place.topLeft(), 0);
        QVERIFY2(share < 0.05, qPrintable(QString::number(share)));
        QVERIFY(fixture.program().endWith(SIGTERM));
        return;
    }
    SCREEN_TRY_VERIFY2(patternShare(grabScreen(session, place), place.topLeft(), 0) > 0.6,
                       "the calendar does not show the desktop under it", ScreenSettleMs);

    // The desktop changes under it; covering and uncovering the calendar
    // makes it copy the desktop again, without taking the focus.
    const QString focused = session.activeWindow();
    XEventWatch events(session, window);
    QVERIFY(events.isWatching());
    // A copy the start-up asked for may still be under way: a desktop that
    // changes while the calendar is away for its copy leaves it nothing to
    // see. The user's changes come after it has settled.
    QVERIFY(waitForCalm(events, [] { return true; }));
    QVERIFY(desktop.command(u"shift"_s));
    QVERIFY(
        desktop.command(u"cover %1 %2 %3 %4"_s.arg(place.x() - 10).arg(place.y() - 10).arg(150).arg(150)));
    QTRY_VERIFY(events.count(u"VisibilityFullyObscured"_s) > 0);
    const int hiddenBefore = events.count(u"UnmapNotify"_s);
    QVERIFY(desktop.command(u"uncover"_s));
    // Looked at while it is shown: hidden for its copy, the calendar would
    // let the new pattern through on its own.
    QImage shown;
    const auto showsFreshCopy = [&] {
        const int hidden = events.count(u"UnmapNotify"_s);
        if (hidden == hiddenBefore || !isViewable(session, window))
            return false;
        shown = grabScreen(session, place);
        return isViewable(session, window) && events.count(u"UnmapNotify"_s) == hidden &&
               patternShare(shown, place.topLeft(), 101) > 0.6;
    };
    SCREEN_TRY_VERIFY2(showsFreshCopy(),
                       qPrintable(u"no fresh copy after the calendar was uncovered: hidden %1 times since, "
                                  u"shows %2 of the new pattern and %3 of the old"_s
                                      .arg(events.count(u"UnmapNotify"_s) - hiddenBefore)
                                      .arg(patternShare(shown, place.topLeft(), 101))
                                      .arg(patternShare(shown, place.topLeft(), 0))),
                       ScreenSettleMs);
    // Copying once is all: a copy of its own window would start another.
    QVERIFY2(staysMapped(session, window, 1000), "the calendar keeps copying itself");
    QVERIFY2(patternShare(grabScreen(session, place), place.topLeft(), 101) > 0.6, "copied itself");
    QCOMPARE(session.activeWindow(), focused);
    QVERIFY(session.property(window, u"_NET_WM_STATE"_s).contains(u"_NET_WM_STATE_SKIP_TASKBAR"_s));

    // After a drag the copy is of the new place.
    // Its place is read once it is back from the copy the drag's end asked
    // for: away, it is not where the user sees it.
    drag(session, place.topLeft() + QPoint(12, 35), QPoint(60, 40));
    const QRect moved(place.topLeft() + QPoint(60, 40), place.size());
    QVERIFY2(
        waitForCalm(events, [&] { return isViewable(session, window) && session.geometry(window) == moved; }),
        qPrintable(u"the calendar is at %1,%2 after the drag"_s.arg(session.geometry(window).x())
                       .arg(session.geometry(window).y())));
    SCREEN_TRY_VERIFY2(patternShare(grabScreen(session, moved), moved.topLeft(), 101) > 0.6,
                       "no fresh copy after the drag", ScreenSettleMs);
    QVERIFY(fixture.program().endWith(SIGTERM));
}

void TestCalendarDesktop::dragging_data()
{
    QTest::addColumn<QPoint>("pressAt"); // within the window
    QTest::addColumn<bool>("moves");

    // "日" of the header, and the number of cell 17 (row 2 always has days).
    QTest::newRow("from the header") << QPoint(12, 35) << true;
    QTest::newRow("from a day number") << QPoint(39, 61) << false;
}

void TestCalendarDesktop::dragging()
{
    QFETCH(QPoint, pressAt);
    QFETCH(bool, moves);

    SystemFixture fixture({.schedule = QByteArray(), .settings = PlacedCalendarSettings});
    QVERIFY2(fixture.startCalendarAt(PlacedCalendar), qPrintable(fixture.error()));
    const XSession &session = fixture.session();
    const QString window = fixture.calendar();
    // Drawn, and so ready for the pointer: the weekday digits show.
    SCREEN_TRY_VERIFY(whitePixelCount(grabScreen(session, session.geometry(window))) > 3, ScreenSettleMs);

    drag(session, PlacedCalendar + pressAt, QPoint(200, 100));
    const QPoint expected = moves ? QPoint(300, 150) : PlacedCalendar;
    if (moves)
        SCREEN_TRY_COMPARE(session.geometry(window).topLeft(), expected, 10000);
    // It stays where it is now: a window moved late by a queued motion
    // would have moved within this time.
    QTest::qWait(300);
    QCOMPARE(session.geometry(window).topLeft(), expected);
    QVERIFY(fixture.program().endWith(SIGTERM));

    const QMap<QString, QString> saved = fixture.world().readSettings();
    QCOMPARE(saved.value(u"Left"_s), QString::number(expected.x() * 15));
    QCOMPARE(saved.value(u"Top"_s), QString::number(expected.y() * 15));

    // The next start puts it there.
    KumomadoProcess next(session, fixture.world());
    QVERIFY(next.start());
    const QString again = next.waitForCalendar();
    QVERIFY(!again.isEmpty());
    SCREEN_TRY_COMPARE(session.geometry(again).topLeft(), expected, 10000);
    QVERIFY(next.endWith(SIGTERM));
}

void TestCalendarDesktop::bottomViewKeepsItBelow()
{
    SystemFixture fixture({.schedule = QByteArray(),
                           .settings = PlacedCalendarSettings + u"BottomView=True\nTransparency=True\n"_s});
    QVERIFY2(fixture.isReady(), qPrintable(fixture.error()));
    const XSession &session = fixture.session();
    DesktopHelper desktop(session);
    const QString other = desktop.showPattern(QRect(400, 300, 200, 200));
    QVERIFY(!other.isEmpty());
    QVERIFY2(fixture.startCalendar(), qPrintable(fixture.error()));
    const QString window = fixture.calendar();
    SCREEN_TRY_COMPARE(session.stackingOrder().value(0), window, 10000);
    QVERIFY(session.property(window, u"_NET_WM_STATE"_s).contains(u"_NET_WM_STATE_BELOW"_s));

    // Raised by another program, and another window raised: still below.
    session.xdotool({u"windowraise"_s, window});
    QVERIFY(desktop.command(u"raise"_s));
    // Nothing may lift it, and nothing tells that a refused raise was
    // handled: the window manager answers within milliseconds here, so the
    // order is read after a while.
    QTest::qWait(300);
    QCOMPARE(session.stackingOrder().value(0), window);

    // A fresh desktop copy hides and shows it: it comes back below. As in
    // the transparency test, the user's changes come once a copy the
    // start-up asked for has ended.
    XEventWatch events(session, window);
    QVERIFY(events.isWatching());
    QVERIFY(waitForCalm(events, [] { return true; }));
    QVERIFY(desktop.command(u"cover 90 40 150 150"_s));
    QTRY_VERIFY(events.count(u"VisibilityFullyObscured"_s) > 0);
    QVERIFY(desktop.command(u"uncover"_s));
    QTRY_VERIFY2_WITH_TIMEOUT(events.count(u"UnmapNotify"_s) > 0 && events.count(u"MapNotify"_s) > 0,
                              "no fresh copy hid and showed the calendar", ScreenSettleMs);
    SCREEN_TRY_COMPARE(session.stackingOrder().value(0), window, 10000);
    // Once back, it stays: no further copy hides it again.
    QVERIFY(staysMapped(session, window, 300));
    QCOMPARE(session.stackingOrder().value(0), window);
    QVERIFY(session.property(window, u"_NET_WM_STATE"_s).contains(u"_NET_WM_STATE_BELOW"_s));
    QVERIFY(fixture.program().endWith(SIGTERM));
}

void TestCalendarDesktop::sixRowMonthShowsEveryDayWhole()
{
    // The default colours on the desktop colour; today's mark in that colour
    // too, so that it adds nothing when the test runs in that month.
    const QRgb desktopColour = qRgb(0, 128, 128);
    QImage shot;
    // The pages are counted from the month of the day the program takes for
    // today, and a day that begins turns the calendar back to its month: a
    // run during which a day began is made again, on the new day.
    for (int run = 1;; ++run) {
        const TodaySpan today; // before the program reads its clock
        SystemFixture fixture(
            {.schedule = QByteArray(),
             .settings = u"[General]\nLeft=1500\nTop=750\nShowTitle=False\nCursorColor=%1\n"_s.arg(
                 128 * 256 + 128 * 65536)});
        QVERIFY2(fixture.startCalendar(), qPrintable(fixture.error()));
        const XSession &session = fixture.session();
        const QString window = fixture.calendar();
        SCREEN_TRY_COMPARE(session.geometry(window).topLeft(), QPoint(100, 50), ScreenSettleMs);
        const QRect place = session.geometry(window);
        SCREEN_TRY_VERIFY(whitePixelCount(grabScreen(session, place)) > 3, ScreenSettleMs);

        // January 2028 begins on a Saturday: its 30th and 31st are the Sunday
        // and the Monday of the sixth row.
        const int months = (2028 - today.first().year()) * 12 + (1 - today.first().month());
        for (int i = 0; i < std::abs(months); ++i)
            QVERIFY2(page(session, place, months > 0), qPrintable(u"page %1 of %2"_s.arg(i + 1).arg(months)));
        shot = grabScreen(session, place);
        QVERIFY(fixture.program().endWith(SIGTERM));
        if (!today.dayChanged())
            break;
        QVERIFY2(run < 2, "a day began during each of two runs");
    }
    QVERIFY(shot.save(QStringLiteral(SIX_ROW_SCREENSHOT_PATH)));

    // Below the header, the Sunday and Monday columns show five days each
    // (2 to 30, 3 to 31), one line of digits a row, every line as high as
    // the others: none is cut at the window's lower edge.
    const int headerTop = (400 - 16) / 15;
    for (const int column : {1, 2}) {
        const int left = (100 + 230 * (column - 1) - 16) / 15;
        QList<std::pair<int, int>> runs = inkRuns(shot, left, left + 230 / 15, headerTop, desktopColour);
        if (!runs.isEmpty())
            runs.removeFirst(); // the weekday
        QString seen;
        for (const auto &[top, height] : runs)
            seen += u" %1+%2"_s.arg(top).arg(height);
        QVERIFY2(runs.size() == 5, qPrintable(u"column %1:%2"_s.arg(column).arg(seen)));
        const int height = runs.first().second;
        for (const auto &run : runs)
            QVERIFY2(std::abs(run.second - height) <= 1, qPrintable(u"column %1:%2"_s.arg(column).arg(seen)));
        QVERIFY2(runs.last().first + runs.last().second < shot.height(),
                 qPrintable(u"column %1 reaches the edge:%2"_s.arg(column).arg(seen)));
    }
}

void TestCalendarDesktop::freshCopyKeepsItsPlaceInTheWindowOrder()
{
    SystemFixture fixture(
        {.schedule = QByteArray(),
         .settings = u"[General]\nLeft=1500\nTop=1500\nShowTitle=False\nTransparency=True\n"_s});
    QVERIFY2(fixture.startCalendar(), qPrintable(fixture.error()));
    XSession &session = fixture.session();
    const QString window = fixture.calendar();
    SCREEN_TRY_COMPARE(session.geometry(window).topLeft(), QPoint(100, 100), ScreenSettleMs);
    SCREEN_TRY_VERIFY(whitePixelCount(grabScreen(session, session.geometry(window))) > 3, ScreenSettleMs);

    // Another program's window over part of it, the active one.
    OtherProgram other(session, u"xmessage"_s,
                       {u"-geometry"_s, u"150x100+140+140"_s, u"over the calendar"_s});
    // xmessage tells no process id: found by its class.
    QString message;
    QVERIFY(XSession::waitFor([&] {
        message = session.xdotool({u"search"_s, u"--onlyvisible"_s, u"--class"_s, u"Xmessage"_s})
                      .split(u'\n', Qt::SkipEmptyParts)
                      .value(0);
        return !message.isEmpty();
    }));
    session.xdotool({u"windowactivate"_s, u"--sync"_s, message});
    const auto order = [&] {
        const QStringList stack = session.stackingOrder();
        return std::pair(stack.indexOf(window), stack.indexOf(message));
    };
    SCREEN_TRY_VERIFY(order().first >= 0 && order().first < order().second, 10000);

    // Moved a little, it uncovers a strip of the calendar, which takes a
    // fresh copy of the desktop: hidden and shown again, it comes back
    // below the window it lay below, not in front of it.
    XEventWatch events(session, window);
    QVERIFY(events.isWatching());
    session.xdotool({u"windowmove"_s, u"--sync"_s, message, u"160"_s, u"160"_s});
    QTRY_VERIFY2_WITH_TIMEOUT(events.count(u"UnmapNotify"_s) > 0 && events.count(u"MapNotify"_s) > 0,
                              "the uncovered calendar took no fresh copy", ScreenSettleMs);
    // Once back, and left alone.
    QVERIFY(waitForCalm(events, [&] { return isViewable(session, window); }));
    const auto [calendarAt, messageAt] = order();
    QVERIFY2(
        calendarAt >= 0 && calendarAt < messageAt,
        qPrintable(session.stackingOrder().join(u' ') + u" calendar "_s + window + u" message "_s + message));
    QCOMPARE(session.activeWindow(), message);
    QVERIFY(fixture.program().endWith(SIGTERM));
}

void TestCalendarDesktop::windowOrderAroundACopy_data()
{
    QTest::addColumn<bool>("tray");
    // The plain window there before the calendar starts, away from it;
    // otherwise opened over it once the calendar stands.
    QTest::addColumn<bool>("coverFirst");
    // Another program's window away from the calendar, opened last.
    QTest::addColumn<bool>("message");
    // What the plain window over the calendar does: "move" a little, which
    // uncovers a strip, or "lower" itself; nothing in the start-up's case.
    QTest::addColumn<QString>("action");
    // The windows bottom to top, once the copy has ended.
    QTest::addColumn<QStringList>("expected");

    const QStringList underCalendarOver{u"pattern"_s, u"calendar"_s, u"cover"_s};
    QTest::newRow("the window over it moves") << false << false << false << u"move"_s << underCalendarOver;
    QTest::newRow("the window over it moves, beside a tray")
        << true << false << false << u"move"_s << underCalendarOver;
    QTest::newRow("the window over it is lowered, another one above it")
        << false << false << true << u"lower"_s
        << QStringList{u"cover"_s, u"pattern"_s, u"calendar"_s, u"message"_s};
    QTest::newRow("started over the windows there, beside a tray")
        << true << true << false << QString() << QStringList{u"pattern"_s, u"cover"_s, u"calendar"_s};
}

void TestCalendarDesktop::windowOrderAroundACopy()
{
    QFETCH(bool, tray);
    QFETCH(bool, coverFirst);
    QFETCH(bool, message);
    QFETCH(QString, action);
    QFETCH(QStringList, expected);

    SystemFixture fixture({.schedule = QByteArray(),
                           .settings = PlacedCalendarSettings + u"Transparency=True\n"_s,
                           .tray = tray});
    QVERIFY2(fixture.isReady(), qPrintable(fixture.error()));
    XSession &session = fixture.session();
    DesktopHelper desktop(session);
    QMap<QString, QString> names; // window id, name
    const QString pattern = desktop.showPattern(QRect(40, 20, 400, 300));
    QVERIFY2(!pattern.isEmpty(), "the pattern window did not appear");
    names.insert(pattern, u"pattern"_s);
    if (coverFirst)
        QVERIFY(desktop.command(u"cover 600 400 100 100"_s));
    QVERIFY2(fixture.startCalendarAt(PlacedCalendar), qPrintable(fixture.error()));
    const QString window = fixture.calendar();
    names.insert(window, u"calendar"_s);
    names.insert(desktop.ask(u"coverid"_s), u"cover"_s);
    const auto order = [&] {
        QStringList named;
        for (const QString &id : session.stackingOrder()) {
            if (names.contains(id))
                named << names.value(id);
        }
        return named;
    };
    XEventWatch events(session, window);
    QVERIFY(events.isWatching());
    // The start-up's own copy has ended.
    QVERIFY(waitForCalm(events, [&] { return isViewable(session, window); }));

    if (!coverFirst) {
        // Over the lower right part of the calendar.
        QVERIFY(desktop.command(u"cover 150 100 150 150"_s));
        QTRY_VERIFY(events.count(u"VisibilityPartiallyObscured"_s) > 0);
    }
    std::unique_ptr<OtherProgram> other;
    if (message) {
        other = std::make_unique<OtherProgram>(
            session, u"xmessage"_s, QStringList{u"-geometry"_s, u"150x100+600+500"_s, u"elsewhere"_s});
        // xmessage tells no process id: found by its class.
        QString id;
        QVERIFY(XSession::waitFor([&] {
            id = session.xdotool({u"search"_s, u"--onlyvisible"_s, u"--class"_s, u"Xmessage"_s})
                     .split(u'\n', Qt::SkipEmptyParts)
                     .value(0);
            return !id.isEmpty();
        }));
        names.insert(id, u"message"_s);
    }
    if (!action.isEmpty()) {
        const QStringList before = order();
        QVERIFY2(before.indexOf(u"pattern"_s) < before.indexOf(u"calendar"_s) &&
                     before.indexOf(u"calendar"_s) < before.indexOf(u"cover"_s),
                 qPrintable(u"before: "_s + before.join(u' ')));
        const int unmaps = events.count(u"UnmapNotify"_s);
        QVERIFY(desktop.command(action == u"move"_s ? u"movecover 170 120"_s : u"lowercover"_s));
        QTRY_VERIFY2_WITH_TIMEOUT(events.count(u"UnmapNotify"_s) > unmaps,
                                  "the uncovered calendar took no copy", ScreenSettleMs);
        QVERIFY(waitForCalm(events, [&] { return isViewable(session, window); }));
    }
    QCOMPARE(order(), expected);
    // Nothing puts it elsewhere later.
    QTest::qWait(500);
    QCOMPARE(order(), expected);
    QVERIFY(fixture.program().endWith(SIGTERM));
}

void TestCalendarDesktop::ownShortLivedWindowsLeaveTheCopy_data()
{
    QTest::addColumn<bool>("menu"); // the popup menu, or a day's tool tip
    QTest::newRow("a tool tip") << false;
    QTest::newRow("the popup menu") << true;
}

void TestCalendarDesktop::ownShortLivedWindowsLeaveTheCopy()
{
    QFETCH(bool, menu);

    // An entry on the 10th of this month, for its tool tip, and one on the
    // day of the next month in the same cell: the program shows the next
    // month when this one ends before it reads its clock.
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    const QPoint tenth = dayLabelPoint(first.addDays(9));
    const QDate sameCellNextMonth = dayAtLabelPoint(tenth, first.addMonths(1));
    SystemFixture fixture(
        {.schedule = u"\"%1/%2/10\",\"会議\",9,\"\"\r\n\"%3/%4/%5\",\"会議\",9,\"\"\r\n"_s.arg(first.year())
                         .arg(first.month())
                         .arg(sameCellNextMonth.year())
                         .arg(sameCellNextMonth.month())
                         .arg(sameCellNextMonth.day())
                         .toUtf8(),
         .settings = u"[General]\nLeft=1500\nTop=1500\nShowTitle=False\nTransparency=True\n"_s});
    QVERIFY2(fixture.startCalendar(), qPrintable(fixture.error()));
    XSession &session = fixture.session();
    const QString window = fixture.calendar();
    SCREEN_TRY_COMPARE(session.geometry(window).topLeft(), QPoint(100, 100), ScreenSettleMs);
    const QRect place = session.geometry(window);
    SCREEN_TRY_VERIFY(whitePixelCount(grabScreen(session, place)) > 3, ScreenSettleMs);
    const qint64 pid = fixture.program().pid();
    const auto shownWindows = [&] { return session.visibleWindowsOfPid(pid).size(); };

    // A copy the start-up asked for may still be under way: the window has
    // been left alone for a second before the count begins.
    XEventWatch events(session, window);
    QVERIFY(events.isWatching());
    QVERIFY(waitForCalm(events, [&] { return shownWindows() == 1; }));
    const int unmapsBefore = events.count(u"UnmapNotify"_s);
    const auto pointerTo = [&](const QPoint &p) {
        session.xdotool({u"mousemove"_s, QString::number(p.x()), QString::number(p.y())});
    };
    if (menu) {
        // On the background left of "日", and closed again with Escape.
        pointerTo(place.topLeft() + QPoint(3, 30));
        session.xdotool({u"click"_s, u"3"_s});
        QVERIFY2(XSession::waitFor([&] { return shownWindows() > 1; }, ScreenSettleMs),
                 "no popup menu opened");
        session.xdotool({u"key"_s, u"Escape"_s});
    } else {
        // Over the number of the 10th until its tool tip shows, then away.
        pointerTo(place.topLeft() + tenth);
        QVERIFY2(XSession::waitFor([&] { return shownWindows() > 1; }, ScreenSettleMs), "no tool tip showed");
        pointerTo(QPoint(700, 600));
    }
    QVERIFY2(XSession::waitFor([&] { return shownWindows() == 1; }, ScreenSettleMs),
             "the short-lived window stayed");

    // Nothing but the program's own window lay over it: the calendar keeps
    // its copy, and is not hidden and shown for a new one.
    QTest::qWait(1000);
    QCOMPARE(events.count(u"UnmapNotify"_s), unmapsBefore);
    QVERIFY(fixture.program().endWith(SIGTERM));
}

QTEST_GUILESS_MAIN(TestCalendarDesktop)
#include "tst_calendar_desktop.moc"
