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

// The smallest rectangle holding every pixel of the shot that is not the
// pattern's own at its place.
QRect departureFromPattern(const QImage &shot, const QPoint &origin, int shift)
{
    QRect found;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y) != desktopPatternColor(origin.x() + x, origin.y() + y, shift))
                found |= QRect(x, y, 1, 1);
    return found.translated(origin);
}

// The share of the pixels in area that show the pattern as it lies there,
// darkened by as much as half: weston draws a shadow under an X11 window
// without decorations, and it shows through the transparent pixels. A
// black box, or a copy of another pattern, does not count.
double dimmedPatternShare(const QImage &shot, const QRect &area, const QPoint &origin, int shift)
{
    if (shot.isNull() || area.isEmpty())
        return 0;
    int same = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor seen = shot.pixelColor(x - origin.x(), y - origin.y());
            const QColor pattern = desktopPatternColor(x, y, shift);
            const int sum = pattern.red() + pattern.green() + pattern.blue();
            const double dim = sum ? double(seen.red() + seen.green() + seen.blue()) / sum : 0;
            const auto near = [dim](int s, int p) { return std::abs(s - dim * p) <= 4; };
            same += dim >= 0.5 && dim <= 1.02 && near(seen.red(), pattern.red()) &&
                    near(seen.green(), pattern.green()) && near(seen.blue(), pattern.blue());
        }
    return double(same) / (area.width() * area.height());
}

} // namespace

class TestCalendarComposited : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void desktopShowsThroughLive();
    void westonSessionShowsThrough();
    void opaqueUnderACompositor();
    void followsTheCompositorComingAndGoing();
    void highDpi_data();
    void highDpi();
};

void TestCalendarComposited::westonSessionShowsThrough()
{
    // A Wayland session that names the Wayland platform for Qt programs: the
    // calendar runs through Xwayland all the same.
    SystemFixture fixture({.schedule = QByteArray(),
                           .settings = TransparentSettings,
                           .wayland = true,
                           .environment = {{u"QT_QPA_PLATFORM"_s, u"wayland"_s}}});
    QVERIFY2(fixture.isReady(), qPrintable(fixture.error()));
    const XSession &session = fixture.session();
    DesktopHelper desktop(session);
    // Away from the corner: weston keeps the place of a window that asks
    // for one, and takes one at the corner as no place asked for.
    const QRect screen(10, 10, 1000, 740);
    QVERIFY2(!desktop.showPattern(screen).isEmpty(), "the pattern window did not appear");
    QVERIFY2(fixture.startCalendar(), qPrintable(fixture.error()));
    const QString window = fixture.calendar();
    XEventWatch events(session, window);
    QVERIFY(events.isWatching());

    // weston places the calendar as it likes, and its X11 window manager
    // does not tell the place through X: the calendar is where weston's own
    // picture departs from the pattern. There the pattern shows through.
    QImage shot;
    QRect place;
    const auto showsThrough = [&](int shift) {
        shot = grabScreen(session, screen);
        place = departureFromPattern(shot, screen.topLeft(), shift);
        return !shot.isNull() && place.width() >= CalendarSize.width() &&
               place.height() >= CalendarSize.height() && place.width() < 2 * CalendarSize.width() &&
               place.height() < 2 * CalendarSize.height() &&
               dimmedPatternShare(shot, place, screen.topLeft(), shift) > ShowsThrough;
    };
    const auto described = [&](int shift) {
        return u"the calendar departs from the pattern in %1,%2 %3x%4, %5 of it shows the pattern"_s
            .arg(place.x())
            .arg(place.y())
            .arg(place.width())
            .arg(place.height())
            .arg(dimmedPatternShare(shot, place, screen.topLeft(), shift));
    };
    SCREEN_TRY_VERIFY2(showsThrough(0), qPrintable(described(0)), ScreenSettleMs);
    QVERIFY(shot.copy(place.adjusted(-20, -20, 20, 20).translated(-screen.topLeft()))
                .save(QStringLiteral(SCREENSHOT_DIR "/calendar-weston.png")));

    // The wallpaper changes, a window goes over the calendar and away.
    QVERIFY(desktop.command(u"shift"_s));
    SCREEN_TRY_VERIFY2(showsThrough(101), qPrintable(described(101)), ScreenSettleMs);
    const QRect over(place.topLeft() - QPoint(20, 20), QSize(80, 80));
    QVERIFY(desktop.command(u"cover %1 %2 %3 %4"_s.arg(over.x()).arg(over.y()).arg(80).arg(80)));
    QVERIFY(desktop.command(u"cover %1 %2 %3 %4"_s.arg(over.x() + 60).arg(over.y() + 70).arg(80).arg(80)));
    QVERIFY(desktop.command(u"uncover"_s));
    SCREEN_TRY_VERIFY2(showsThrough(101), qPrintable(described(101)), ScreenSettleMs);

    QCOMPARE(events.count(u"UnmapNotify"_s), 0);
    QVERIFY(isViewable(session, window));
    QVERIFY(fixture.program().endWith(SIGTERM));
    // The place weston gave it is not the user's: the stored one stays.
    const QMap<QString, QString> saved = fixture.world().readSettings();
    QCOMPARE(saved.value(u"Left"_s), u"1500"_s);
    QCOMPARE(saved.value(u"Top"_s), u"750"_s);
}

void TestCalendarComposited::desktopShowsThroughLive()
{
    SystemFixture fixture({.schedule = QByteArray(), .settings = TransparentSettings, .compositor = true});
    QVERIFY2(fixture.isReady(), qPrintable(fixture.error()));
    const XSession &session = fixture.session();
    DesktopHelper desktop(session);
    QVERIFY2(!desktop.showPattern(QRect(40, 20, 400, 300)).isEmpty(), "the pattern window did not appear");
    QVERIFY2(fixture.startCalendar(), qPrintable(fixture.error()));
    const QString window = fixture.calendar();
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
    SCREEN_TRY_VERIFY2(patternShare(shot = grabScreen(session, place), place.topLeft(), 0) > ShowsThrough,
                       qPrintable(describeShare(shot, place.topLeft(), 0)), ScreenSettleMs);
    QVERIFY(shot.save(QStringLiteral(SCREENSHOT_DIR "/calendar-picom.png")));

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

    // A press on a transparent pixel of the background is the
    // calendar's: it drags the window.
    drag(session, place.topLeft() + QPoint(3, 100), QPoint(60, 40));
    const QRect moved(place.topLeft() + QPoint(60, 40), place.size());
    SCREEN_TRY_COMPARE(fixture.calendarPlace(), moved, ScreenSettleMs);
    SCREEN_TRY_VERIFY2(patternShare(shot = grabScreen(session, moved), moved.topLeft(), 101) > ShowsThrough,
                       qPrintable(describeShare(shot, moved.topLeft(), 101)), ScreenSettleMs);

    // Never hidden for a copy.
    QCOMPARE(events.count(u"UnmapNotify"_s), 0);
    QVERIFY(isViewable(session, window));
    QVERIFY(fixture.program().endWith(SIGTERM));
    // The drag's place is stored.
    const QMap<QString, QString> saved = fixture.world().readSettings();
    QCOMPARE(saved.value(u"Left"_s), u"2400"_s);
    QCOMPARE(saved.value(u"Top"_s), u"1350"_s);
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
