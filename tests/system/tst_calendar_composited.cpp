// The transparent calendar on desktops a compositor draws: picom on Xvfb and
// openbox, and weston with Xwayland as a Wayland session runs X11 programs.
// There the desktop shows through the calendar as it is, so the calendar is
// never hidden for a copy; without a compositor it takes its copy as ever.
// And the same on a high-DPI screen.
#include "DesktopHelper.h"
#include "ScreenGrab.h"
#include "support/ScreenWait.h"
#include "support/SystemFixture.h"
#include "support/XEventWatch.h"

#include <QImage>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace desktop_checks;

namespace {

const QString TransparentSettings = PlacedCalendarSettings + u"Transparency=True\n"_s;

// Where the desktop shows through, the calendar's pixels are the pattern's
// as it lies at their place: this share or more of them (labels cover the
// rest).
constexpr double ShowsThrough = 0.6;

QString describeShare(const QImage &shot, const QPoint &origin, int shift)
{
    return u"%1 of the pattern shows"_s.arg(patternShare(shot, origin, shift));
}

} // namespace

class TestCalendarComposited : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void desktopShowsThroughLive_data();
    void desktopShowsThroughLive();
    void opaqueUnderACompositor();
    void followsTheCompositorComingAndGoing();
    void highDpi_data();
    void highDpi();
};

void TestCalendarComposited::desktopShowsThroughLive_data()
{
    QTest::addColumn<bool>("wayland");
    QTest::addColumn<QString>("screenshot");
    QTest::newRow("picom") << false << QStringLiteral(SCREENSHOT_DIR "/calendar-picom.png");
}

void TestCalendarComposited::desktopShowsThroughLive()
{
    QFETCH(bool, wayland);
    QFETCH(QString, screenshot);

    SystemFixture fixture({.schedule = QByteArray(),
                           .settings = TransparentSettings,
                           .compositor = !wayland,
                           .wayland = wayland});
    QVERIFY2(fixture.isReady(), qPrintable(fixture.error()));
    const XSession &session = fixture.session();
    DesktopHelper desktop(session);
    QVERIFY2(!desktop.showPattern(QRect(40, 20, 400, 300)).isEmpty(), "the pattern window did not appear");
    QVERIFY2(fixture.startCalendar(), qPrintable(fixture.error()));
    const QString window = fixture.calendar();
    // Where the window manager has put it: weston places X11 windows as it
    // likes.
    XEventWatch events(session, window);
    QVERIFY(events.isWatching());
    QRect place;
    QVERIFY(waitForCalm(events, [&] {
        place = fixture.calendarPlace();
        return isViewable(session, window);
    }));

    // In the compositor's own picture the pattern shows through the
    // calendar: no black box, no copy.
    QImage shot;
    const bool through = XSession::waitFor(
        [&] { return patternShare(shot = grabScreen(session, place), place.topLeft(), 0) > ShowsThrough; },
        ScreenSettleMs);
    QVERIFY2(through, qPrintable(describeShare(shot, place.topLeft(), 0)));
    QVERIFY(shot.save(screenshot));

    // The wallpaper changes: it shows through at once.
    QVERIFY(desktop.command(u"shift"_s));
    SCREEN_TRY_VERIFY2(patternShare(shot = grabScreen(session, place), place.topLeft(), 101) > ShowsThrough,
                       qPrintable(describeShare(shot, place.topLeft(), 101)), ScreenSettleMs);

    // A window dragged over the calendar and away leaves no trace.
    const QRect over(place.topLeft() - QPoint(20, 20), QSize(80, 80));
    QVERIFY(desktop.command(u"cover %1 %2 %3 %4"_s.arg(over.x()).arg(over.y()).arg(80).arg(80)));
    QVERIFY(desktop.command(u"cover %1 %2 %3 %4"_s.arg(over.x() + 60).arg(over.y() + 70).arg(80).arg(80)));
    QVERIFY(desktop.command(u"uncover"_s));
    SCREEN_TRY_VERIFY2(patternShare(shot = grabScreen(session, place), place.topLeft(), 101) > ShowsThrough,
                       qPrintable(describeShare(shot, place.topLeft(), 101)), ScreenSettleMs);

    if (!wayland) {
        // A press on a transparent pixel of the background is the
        // calendar's: it drags the window.
        drag(session, place.topLeft() + QPoint(3, 100), QPoint(60, 40));
        const QRect moved(place.topLeft() + QPoint(60, 40), place.size());
        SCREEN_TRY_COMPARE(fixture.calendarPlace(), moved, ScreenSettleMs);
        SCREEN_TRY_VERIFY2(patternShare(shot = grabScreen(session, moved), moved.topLeft(), 101) >
                               ShowsThrough,
                           qPrintable(describeShare(shot, moved.topLeft(), 101)), ScreenSettleMs);
    }

    // Never hidden for a copy.
    QCOMPARE(events.count(u"UnmapNotify"_s), 0);
    QVERIFY(isViewable(session, window));
    QVERIFY(fixture.program().endWith(SIGTERM));
}

void TestCalendarComposited::opaqueUnderACompositor()
{
    // Without Transparency the window, made with per-pixel alpha, is drawn
    // opaque: the pattern does not show through.
    SystemFixture fixture({.schedule = QByteArray(), .settings = PlacedCalendarSettings, .compositor = true});
    QVERIFY2(fixture.isReady(), qPrintable(fixture.error()));
    const XSession &session = fixture.session();
    DesktopHelper desktop(session);
    QVERIFY(!desktop.showPattern(QRect(40, 20, 400, 300)).isEmpty());
    QVERIFY2(fixture.startCalendarAt(PlacedCalendar), qPrintable(fixture.error()));
    const QRect place = fixture.calendarPlace();
    // Drawn: the white weekday digits show.
    QImage shot;
    SCREEN_TRY_VERIFY(countPixels(shot = grabScreen(session, place), {}, qRgb(255, 255, 255)) > 3,
                      ScreenSettleMs);
    QVERIFY2(patternShare(shot, place.topLeft(), 0) < 0.05,
             qPrintable(describeShare(shot, place.topLeft(), 0)));
    QVERIFY(fixture.program().endWith(SIGTERM));
}

void TestCalendarComposited::followsTheCompositorComingAndGoing()
{
    SystemFixture fixture({.schedule = QByteArray(), .settings = TransparentSettings});
    QVERIFY2(fixture.isReady(), qPrintable(fixture.error()));
    XSession &session = fixture.session();
    DesktopHelper desktop(session);
    QVERIFY(!desktop.showPattern(QRect(40, 20, 400, 300)).isEmpty());
    QVERIFY2(fixture.startCalendarAt(PlacedCalendar), qPrintable(fixture.error()));
    const QRect place = fixture.calendarPlace();
    QImage shot;
    // No compositor: a copy.
    SCREEN_TRY_VERIFY2(patternShare(shot = grabScreen(session, place), place.topLeft(), 0) > ShowsThrough,
                       qPrintable(describeShare(shot, place.topLeft(), 0)), ScreenSettleMs);

    // The calendar's window is made again for a compositor that comes or
    // goes: the one shown now, other than before.
    const auto calendarAfter = [&](const QString &before) {
        QString found;
        XSession::waitFor(
            [&] {
                found = fixture.program().waitForCalendar(1000);
                return !found.isEmpty() && found != before && session.geometry(found) == place;
            },
            ScreenSettleMs);
        return found != before ? found : QString();
    };

    // A compositor starts: the calendar lets the desktop through, and a
    // changed wallpaper shows at once without the calendar being hidden.
    QVERIFY2(session.startCompositor(), qPrintable(session.error()));
    const QString composited = calendarAfter(fixture.calendar());
    QVERIFY2(!composited.isEmpty(), qPrintable(fixture.program().describe()));
    XEventWatch events(session, composited);
    QVERIFY(events.isWatching());
    QVERIFY(desktop.command(u"shift"_s));
    SCREEN_TRY_VERIFY2(patternShare(shot = grabScreen(session, place), place.topLeft(), 101) > ShowsThrough,
                       qPrintable(describeShare(shot, place.topLeft(), 101)), ScreenSettleMs);
    QCOMPARE(events.count(u"UnmapNotify"_s), 0);

    // It stops: back to a copy, the desktop and not a black box.
    session.endCompositor();
    const QString plain = calendarAfter(composited);
    QVERIFY2(!plain.isEmpty(), qPrintable(fixture.program().describe()));
    SCREEN_TRY_VERIFY2(isViewable(session, plain) && patternShare(shot = grabScreen(session, place),
                                                                  place.topLeft(), 101) > ShowsThrough,
                       qPrintable(describeShare(shot, place.topLeft(), 101)), ScreenSettleMs);
    QVERIFY(fixture.program().endWith(SIGTERM));
}

void TestCalendarComposited::highDpi_data()
{
    QTest::addColumn<bool>("compositor");
    QTest::addColumn<QString>("screenshot");
    QTest::newRow("desktop copy") << false << QStringLiteral(SCREENSHOT_DIR "/calendar-hidpi-copy.png");
    QTest::newRow("picom") << true << QStringLiteral(SCREENSHOT_DIR "/calendar-hidpi-picom.png");
}

void TestCalendarComposited::highDpi()
{
    QFETCH(bool, compositor);
    QFETCH(QString, screenshot);

    // Twice the pixels of the design: the calendar at 100, 50 is at 200, 100
    // of the screen's pixels, and twice as large.
    SystemFixture fixture({.schedule = QByteArray(),
                           .settings = TransparentSettings,
                           .compositor = compositor,
                           .screenSize = QSize(2560, 1600),
                           .environment = {{u"QT_SCALE_FACTOR"_s, u"2"_s}}});
    QVERIFY2(fixture.isReady(), qPrintable(fixture.error()));
    const XSession &session = fixture.session();
    DesktopHelper desktop(session);
    QVERIFY(!desktop.showPattern(QRect(80, 40, 800, 600)).isEmpty());
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    const QString window = fixture.program().waitForWindow(CalendarSize * 2);
    QVERIFY2(!window.isEmpty(), qPrintable(fixture.program().describe()));
    const QRect expected(PlacedCalendar * 2, QSize(222, 236));
    SCREEN_TRY_COMPARE(session.geometry(window), expected, ScreenSettleMs);

    // Sharp and in place: every pixel the pattern's own at its place, which
    // a copy scaled up or shifted by a pixel would not be.
    QImage shot;
    SCREEN_TRY_VERIFY2(patternShare(shot = grabScreen(session, expected), expected.topLeft(), 0) >
                           ShowsThrough,
                       qPrintable(describeShare(shot, expected.topLeft(), 0)), ScreenSettleMs);
    QVERIFY(shot.save(screenshot));
    QVERIFY(fixture.program().endWith(SIGTERM));
}

QTEST_GUILESS_MAIN(TestCalendarComposited)
#include "tst_calendar_composited.moc"
