// The month list with the real program: a click on the calendar's title
// opens it for the shown month, a click on a row and Ctrl+N open the editor
// for that day, the saved entry shows in the list, and the list's exit ends
// the program with the entry in Cal.ini. The mouse wheel over the rows
// scrolls them as over the scroll bar; the tray menu's list command brings a
// minimised list back in front.
#include "ScreenGrab.h"
#include "support/MenuChoice.h"
#include "support/ScreenWait.h"
#include "support/SystemFixture.h"
#include "support/TodaySpan.h"

#include <QDate>
#include <QImage>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// The highlight is the only strongly blue colour of the list; the Saturday
// tint is pale and the blue texts are thin.
bool isHighlight(QRgb pixel)
{
    return qBlue(pixel) > qRed(pixel) + 60 && qBlue(pixel) > 120 && qGreen(pixel) > 60;
}

struct Band
{
    int top = -1;
    int bottom = -1;
    bool found() const { return top >= 0; }
    bool contains(int y) const { return found() && top <= y && y <= bottom; }
};

// The pixel rows of the highlighted row at column x of the image.
Band highlightedBand(const QImage &image, int x)
{
    Band band;
    for (int y = 0; y < image.height(); ++y) {
        if (isHighlight(image.pixel(x, y))) {
            if (!band.found())
                band.top = y;
            band.bottom = y;
        }
    }
    return band;
}

// Waits for the list window captioned with the month of a day the program
// may take for today; its id, and that day in listed.
QString waitForTodaysList(const XSession &session, qint64 pid, const TodaySpan &today, QDate &listed)
{
    return session.waitForWindowOf(pid, [&](const QString &window) {
        const QString name = session.windowName(window);
        for (const QDate &day : today.days()) {
            if (name == u"%1年 %2月"_s.arg(day.year()).arg(day.month())) {
                listed = day;
                return true;
            }
        }
        return false;
    });
}

int lightPixels(const QImage &image, const QRect &area)
{
    return countPixels(image, area, [](QRgb pixel) { return qGray(pixel) > 200; });
}

} // namespace

class TestMonthListFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void titleClickRowNewEntryAndExit();
    void wheelOverTheRowsScrollsAsOverTheBar();
    void listCommandRestoresAMinimisedList();
};

void TestMonthListFlow::titleClickRowNewEntryAndExit()
{
    SystemFixture fixture({.schedule = QByteArray(), .settings = PlacedCalendarSettings});
    QVERIFY2(fixture.startCalendarAt(PlacedCalendar), qPrintable(fixture.error()));
    const XSession &session = fixture.session();
    const qint64 pid = fixture.program().pid();
    const QRect place = fixture.calendarPlace();

    // The title lies along the top of the calendar, from 150 or 400 units in.
    const TodaySpan today;
    session.clickAt(place.topLeft() + QPoint(40, 8));
    // The list opens on the program's month: the days of it today may be.
    const auto captionOf = [](const QDate &day) { return u"%1年 %2月"_s.arg(day.year()).arg(day.month()); };
    QList<QDate> listedToday;
    const QString list = session.waitForWindowOf(pid, [&](const QString &window) {
        const QString name = session.windowName(window);
        listedToday.clear();
        for (const QDate &day : today.days()) {
            if (captionOf(day) == name)
                listedToday << day;
        }
        return !listedToday.isEmpty();
    });
    QVERIFY2(!list.isEmpty(), qPrintable(u"no window captioned "_s + captionOf(today.first())));

    // Today's row is highlighted; the next row down (or up, on the last
    // day) is pressed.
    const QRect listPlace = session.geometry(list);
    const int scheduleX = 60; // inside the schedule column
    QImage shot;
    SCREEN_TRY_VERIFY2(highlightedBand(shot = grabScreen(session, listPlace), scheduleX).found(),
                       "today's row is not highlighted", 10000);
    shot.save(QStringLiteral(SCREENSHOT_DIR "/monthlist-x11.png"));
    const Band todayRow = highlightedBand(shot, scheduleX);
    // The row above on a month's last day: whichever day the program took,
    // the pressed row is one of the month's.
    const bool lastDay = std::any_of(listedToday.cbegin(), listedToday.cend(),
                                     [](const QDate &day) { return day.day() == day.daysInMonth(); });
    // From one row to the next: the highlight and the border line below it
    // (203 units with a 220 line; more where the font needs taller lines).
    const int pitch = todayRow.bottom - todayRow.top + 2;
    const int clickY = (todayRow.top + todayRow.bottom) / 2 + (lastDay ? -pitch : pitch);
    session.clickAt(listPlace.topLeft() + QPoint(scheduleX, clickY));
    SCREEN_TRY_VERIFY2(highlightedBand(shot = grabScreen(session, listPlace), scheduleX).contains(clickY),
                       "the pressed row is not highlighted", 10000);
    const Band pressedRow = highlightedBand(shot, scheduleX);
    // Inside the schedule cell, which begins at 480 units (32 pixels) with
    // its border, clear of the weekday's white glyph to its left.
    const QRect rowText(scheduleX - 26, pressedRow.top + 2, 120, pressedRow.bottom - pressedRow.top - 3);
    QCOMPARE(lightPixels(shot, rowText), 0);

    session.xdotool({u"key"_s, u"ctrl+n"_s});
    const QString editor = session.waitForWindowNamed(pid, u"予定編集"_s);
    QVERIFY2(!editor.isEmpty(), "Ctrl+N opened no editor");
    session.xdotool({u"type"_s, u"--delay"_s, u"20"_s, u"kaigi"_s});
    session.xdotool({u"key"_s, u"alt+s"_s});
    QVERIFY2(XSession::waitFor([&] { return !session.visibleWindowsOfPid(pid).contains(editor); }, 5000),
             "保存(&S) did not close the editor");

    // The entry stands in the row, in the highlight's text colour.
    SCREEN_TRY_VERIFY2(lightPixels(shot = grabScreen(session, listPlace), rowText) > 5,
                       "the saved entry does not show in the list", 10000);
    shot.save(QStringLiteral(SCREENSHOT_DIR "/monthlist-x11-saved.png"));

    // "Kumomadoの終了(&X)" of the list's file menu ends the program.
    session.xdotool({u"windowactivate"_s, u"--sync"_s, list});
    session.xdotool({u"key"_s, u"--delay"_s, u"200"_s, u"alt+f"_s, u"x"_s});
    QVERIFY2(fixture.program().waitForExit(10000), "the list's exit did not end the program");
    QCOMPARE(fixture.program().process().exitCode(), 0);
    QStringList saved;
    for (const QDate &day : listedToday) {
        const QDate pressed = day.addDays(lastDay ? -1 : 1);
        saved << u"\"%1/%2/%3\",\"kaigi\",0,\"\"\r\n"_s.arg(pressed.year())
                     .arg(pressed.month())
                     .arg(pressed.day());
    }
    const QString written = QString::fromUtf8(fixture.world().readScheduleFile());
    QVERIFY2(saved.contains(written), qPrintable(written + u" is none of: "_s + saved.join(u' ')));
}

void TestMonthListFlow::wheelOverTheRowsScrollsAsOverTheBar()
{
    SystemFixture fixture({.schedule = QByteArray(), .settings = PlacedCalendarSettings});
    QVERIFY2(fixture.startCalendarAt(PlacedCalendar), qPrintable(fixture.error()));
    const XSession &session = fixture.session();
    const qint64 pid = fixture.program().pid();
    const TodaySpan today;
    session.clickAt(fixture.calendarPlace().topLeft() + QPoint(40, 8));
    QDate listed;
    const QString list = waitForTodaysList(session, pid, today, listed);
    QVERIFY2(!list.isEmpty(), "the list did not open");
    const QRect listPlace = session.geometry(list);

    // The list opens scrolled to today: in the month's second half it can
    // go back up, in the first half on down.
    const QString button = listed.day() > listed.daysInMonth() / 2 ? u"4"_s : u"5"_s;
    const QString undo = button == u"4"_s ? u"5"_s : u"4"_s;
    // The rows' area, clear of the scroll bar (from 4800 units, 320 pixels).
    const QRect rows(listPlace.topLeft() + QPoint(4, 80), QSize(280, 200));
    const QPoint overRows = listPlace.topLeft() + QPoint(150, 150);
    const QPoint overBar = listPlace.topLeft() + QPoint(328, 150);
    auto turnWheel = [&](const QPoint &at, const QString &which) {
        session.xdotool({u"mousemove"_s, QString::number(at.x()), QString::number(at.y())});
        session.xdotool({u"click"_s, which});
    };

    const QImage opened = settledGrab(session, rows);
    turnWheel(overRows, button);
    const QImage byRows = settledGrab(session, rows, opened);
    QVERIFY2(byRows != opened, "the wheel over the rows did not scroll them");
    turnWheel(overRows, undo);
    QVERIFY2(settledGrab(session, rows, byRows) == opened, "the wheel back did not scroll the rows back");
    turnWheel(overBar, button);
    QVERIFY2(settledGrab(session, rows, opened) == byRows, "the wheel over the bar scrolled otherwise");
    QVERIFY(fixture.program().endWith(SIGTERM));
}

void TestMonthListFlow::listCommandRestoresAMinimisedList()
{
    SystemFixture fixture({.schedule = QByteArray(), .settings = PlacedCalendarSettings, .tray = true});
    QVERIFY2(fixture.startCalendarAt(PlacedCalendar), qPrintable(fixture.error()));
    const XSession &session = fixture.session();
    const qint64 pid = fixture.program().pid();
    const QString icon = fixture.program().waitForTrayIcon();
    QVERIFY2(!icon.isEmpty(), "no tray icon appeared");

    // "####年##月の一覧(&M)" opens the list for the calendar's month.
    const TodaySpan today;
    QVERIFY2(MenuChoice::fromTray(session, pid, icon, u"m"_s), "the tray icon opened no menu");
    QDate listed;
    const QString list = waitForTodaysList(session, pid, today, listed);
    QVERIFY2(!list.isEmpty(), "the list did not open");

    session.xdotool({u"windowminimize"_s, u"--sync"_s, list});
    QVERIFY2(XSession::waitFor([&] { return !session.visibleWindowsOfPid(pid).contains(list); }, 10000),
             "the list did not minimise");

    // Chosen again while minimised: shown, no longer hidden, in front.
    QVERIFY2(MenuChoice::fromTray(session, pid, icon, u"m"_s), "the tray icon opened no menu");
    QVERIFY2(XSession::waitFor([&] { return session.visibleWindowsOfPid(pid).contains(list); }, 10000),
             "the list command left the list minimised");
    QVERIFY2(
        XSession::waitFor(
            [&] { return !session.property(list, u"_NET_WM_STATE"_s).contains(u"_NET_WM_STATE_HIDDEN"_s); },
            10000),
        qPrintable(session.property(list, u"_NET_WM_STATE"_s)));
    QVERIFY2(XSession::waitFor(
                 [&] {
                     const QStringList order = session.stackingOrder();
                     return order.indexOf(list) > order.indexOf(fixture.calendar());
                 },
                 10000),
             qPrintable(session.stackingOrder().join(u' ')));
    QVERIFY2(session.waitForActive(list, 10000), qPrintable(u"active: "_s + session.activeWindow()));
    QVERIFY(fixture.program().endWith(SIGTERM));
}

QTEST_GUILESS_MAIN(TestMonthListFlow)
#include "tst_month_list_flow.moc"
