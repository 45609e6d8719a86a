// The jump dialog and the options dialog with the real program, opened from
// the calendar's popup menu and driven with the mouse and keys as a user
// would: the month jumped to is the one the calendar then titles, and the
// options applied show on the calendar and reach Kumomado.conf at the end.
#include "ScreenGrab.h"
#include "support/MenuChoice.h"
#include "support/ScreenWait.h"
#include "support/SystemFixture.h"
#include "support/TodaySpan.h"

#include <QFileInfo>
#include <QImage>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

const QColor DesktopTeal(0, 128, 128);

// Pixels of the image within a few steps of a colour.
int pixelsNear(const QImage &image, const QRect &area, const QColor &colour)
{
    return countPixels(image, area, [&](QRgb pixel) {
        return qAbs(qRed(pixel) - colour.red()) < 24 && qAbs(qGreen(pixel) - colour.green()) < 24 &&
               qAbs(qBlue(pixel) - colour.blue()) < 24;
    });
}

} // namespace

class TestDialogsFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jumpShowsTheChosenMonth();
    void optionsShowOnTheCalendarAndAreSaved();
    void transparencyFromTheOptions();
    void aboutBoxOpensAndCloses_data();
    void aboutBoxOpensAndCloses();
    void endWhileADialogIsOpen_data();
    void endWhileADialogIsOpen();
};

void TestDialogsFlow::jumpShowsTheChosenMonth()
{
    // A day that begins turns the calendar back to its month from the one
    // jumped to: a run during which a day began and whose list opened on
    // another month is made again, on the new day.
    for (int run = 1;; ++run) {
        const TodaySpan today;
        SystemFixture fixture({.schedule = QByteArray(), .settings = PlacedCalendarSettings});
        QVERIFY2(fixture.startCalendarAt(PlacedCalendar), qPrintable(fixture.error()));
        const XSession &session = fixture.session();
        const qint64 pid = fixture.program().pid();
        const QRect calendar = fixture.calendarPlace();

        QVERIFY2(MenuChoice::fromCalendar(session, pid, calendar, u"j"_s), "no popup menu on the calendar");
        const QString jump = session.waitForWindowNamed(pid, u"ジャンプ指定"_s);
        QVERIFY2(!jump.isEmpty(), "ジャンプ指定(&J) opened no jump dialog");
        // The year box has the focus with its text selected: typing replaces it.
        session.xdotool({u"windowactivate"_s, u"--sync"_s, jump});
        grabScreen(session, session.geometry(jump))
            .save(QStringLiteral(SCREENSHOT_DIR "/jump-dialog-x11.png"));
        session.xdotool({u"type"_s, u"--delay"_s, u"30"_s, u"x2031"_s});
        session.xdotool({u"key"_s, u"Tab"_s});
        session.xdotool({u"type"_s, u"--delay"_s, u"30"_s, u"7"_s});
        session.xdotool({u"key"_s, u"alt+o"_s});
        QVERIFY2(XSession::waitFor([&] { return !session.visibleWindowsOfPid(pid).contains(jump); }, 30000),
                 "&OK did not close the jump dialog");

        // The month list takes the calendar's title as its caption.
        session.clickAt(calendar.topLeft() + QPoint(40, 8), 1);
        const QString list = session.waitForWindowNamed(pid, u"2031年 7月"_s);
        if (list.isEmpty() && today.dayChanged() && run == 1) {
            QVERIFY(fixture.program().endWith(SIGTERM));
            continue;
        }
        QVERIFY2(!list.isEmpty(), "the calendar does not show July 2031");
        grabScreen(session, calendar).save(QStringLiteral(SCREENSHOT_DIR "/jump-x11.png"));

        // From the open list the jump moves the list.
        session.xdotool({u"windowactivate"_s, u"--sync"_s, list});
        session.xdotool({u"key"_s, u"--delay"_s, u"200"_s, u"alt+v"_s, u"j"_s});
        const QString again = session.waitForWindowNamed(pid, u"ジャンプ指定"_s);
        QVERIFY2(!again.isEmpty(), "the list's ジャンプ指定(&J) opened no jump dialog");
        session.xdotool({u"windowactivate"_s, u"--sync"_s, again});
        session.xdotool({u"type"_s, u"--delay"_s, u"30"_s, u"1951"_s});
        session.xdotool({u"key"_s, u"Tab"_s});
        session.xdotool({u"type"_s, u"--delay"_s, u"30"_s, u"1"_s});
        session.xdotool({u"key"_s, u"alt+o"_s});
        QVERIFY2(XSession::waitFor([&] { return session.windowName(list) == u"1951年 1月"_s; }, 30000),
                 qPrintable(u"the list is captioned "_s + session.windowName(list)));
        QVERIFY(fixture.program().endWith(SIGTERM));
        break;
    }
}

void TestDialogsFlow::optionsShowOnTheCalendarAndAreSaved()
{
    // Saturdays green before; the colour defaults make them blue again and
    // switch the frame on.
    SystemFixture fixture(
        {.schedule = QByteArray(), .settings = PlacedCalendarSettings + u"SaturdayColor=65280\n"_s});
    QVERIFY2(fixture.startCalendarAt(PlacedCalendar), qPrintable(fixture.error()));
    const XSession &session = fixture.session();
    const qint64 pid = fixture.program().pid();
    const QRect calendar = fixture.calendarPlace();
    // The Saturday column, day rows only: shadows at 1480 units, rows from 600.
    const QRect saturdays(96, 38, 15, 80);
    QImage before;
    SCREEN_TRY_VERIFY(pixelsNear(before = grabScreen(session, calendar), saturdays, QColor(0, 255, 0)) > 10,
                      10000);

    QVERIFY2(MenuChoice::fromCalendar(session, pid, calendar, u"o"_s), "no popup menu on the calendar");
    const QString options = session.waitForWindowNamed(pid, u"オプション設定"_s);
    QVERIFY2(!options.isEmpty(), "オプション設定(&O) opened no options dialog");
    session.xdotool({u"windowactivate"_s, u"--sync"_s, options});
    const QPoint dialog = session.geometry(options).topLeft();
    const QImage firstPage = settledGrab(session, session.geometry(options));
    firstPage.save(QStringLiteral(SCREENSHOT_DIR "/options-x11.png"));

    // The first tab, then one to the right, "フォント", and another:
    // "カラー"; its "標準設定" lies at 2280, 2100 units of the panel, which
    // lies at 240, 480 or a little lower.
    session.clickAt(dialog + QPoint(20, 20), 1);
    session.xdotool({u"key"_s, u"Right"_s});
    const QImage fontPage = settledGrab(session, session.geometry(options), firstPage);
    QVERIFY2(fontPage != firstPage, "the font page did not show");
    fontPage.save(QStringLiteral(SCREENSHOT_DIR "/options-x11-fonts.png"));
    session.xdotool({u"key"_s, u"Right"_s});
    const QImage colourPage = settledGrab(session, session.geometry(options), fontPage);
    QVERIFY2(colourPage != firstPage && colourPage != fontPage, "the colour page did not show");
    colourPage.save(QStringLiteral(SCREENSHOT_DIR "/options-x11-colours.png"));
    session.clickAt(dialog + QPoint(16 + 152 + 40, 32 + 140 + 10), 1);
    // Back on "表示": "[前月][次月]アイコンの表示" at 120, 720 of the panel.
    session.clickAt(dialog + QPoint(20, 20), 1);
    QVERIFY2(settledGrab(session, session.geometry(options), colourPage) != colourPage,
             "the first page did not show again");
    session.clickAt(dialog + QPoint(16 + 8 + 8, 32 + 48 + 12), 1);
    session.xdotool({u"key"_s, u"alt+o"_s});
    QVERIFY2(XSession::waitFor([&] { return !session.visibleWindowsOfPid(pid).contains(options); }, 30000),
             "&OK did not close the options dialog");

    QImage after;
    SCREEN_TRY_VERIFY2(pixelsNear(after = grabScreen(session, calendar), saturdays, QColor(0, 150, 255)) > 10,
                       "the Saturdays did not turn blue", 10000);
    after.save(QStringLiteral(SCREENSHOT_DIR "/options-x11-calendar.png"));
    QCOMPARE(pixelsNear(after, saturdays, QColor(0, 255, 0)), 0);
    // The frame along the top and the left edge, in the window background.
    const QColor frame = after.pixelColor(50, 1);
    QVERIFY2(frame != DesktopTeal && frame.lightness() > 200, qPrintable(frame.name()));
    QCOMPARE(after.pixelColor(1, 60), frame);

    session.xdotool({u"windowactivate"_s, u"--sync"_s, fixture.calendar()});
    QVERIFY2(MenuChoice::fromCalendar(session, pid, calendar, u"x"_s), "no popup menu on the calendar");
    QVERIFY2(fixture.program().waitForExit(30000), "the menu's exit did not end the program");
    const QMap<QString, QString> saved = fixture.world().readSettings();
    QCOMPARE(saved.value(u"SaturdayColor"_s), u"16750080"_s);
    QCOMPARE(saved.value(u"CalendarBox"_s), u"True"_s);
    QCOMPARE(saved.value(u"MonthIcon"_s), u"False"_s);
    QCOMPARE(saved.value(u"BoxColor"_s), u"-2147483643"_s);
    QCOMPARE(saved.value(u"CalendarBackColor"_s), u"-2147483647"_s);
}

void TestDialogsFlow::transparencyFromTheOptions()
{
    SystemFixture fixture({.schedule = QByteArray(), .settings = PlacedCalendarSettings});
    QVERIFY2(fixture.startCalendarAt(PlacedCalendar), qPrintable(fixture.error()));
    const XSession &session = fixture.session();
    const qint64 pid = fixture.program().pid();
    const QRect calendar = fixture.calendarPlace();
    const QRect whole(QPoint(), calendar.size());
    QImage shot;
    SCREEN_TRY_VERIFY(pixelsNear(shot = grabScreen(session, calendar), whole, DesktopTeal) > 5000, 30000);

    QVERIFY2(MenuChoice::fromCalendar(session, pid, calendar, u"o"_s), "no popup menu on the calendar");
    const QString options = session.waitForWindowNamed(pid, u"オプション設定"_s);
    QVERIFY2(!options.isEmpty(), "オプション設定(&O) opened no options dialog");
    session.xdotool({u"windowactivate"_s, u"--sync"_s, options});
    // "カレンダの透明化" at 120, 0 of the panel "表示".
    session.clickAt(session.geometry(options).topLeft() + QPoint(16 + 8 + 8, 32 + 12), 1);
    session.xdotool({u"key"_s, u"alt+o"_s});
    QVERIFY2(XSession::waitFor([&] { return !session.visibleWindowsOfPid(pid).contains(options); }, 30000),
             "&OK did not close the options dialog");

    // What lay under the calendar shows through: the teal is gone.
    SCREEN_TRY_VERIFY2(pixelsNear(shot = grabScreen(session, calendar), whole, DesktopTeal) < 50,
                       "the calendar still shows its plain background", 10000);
    shot.save(QStringLiteral(SCREENSHOT_DIR "/options-x11-transparent.png"));
    QVERIFY(fixture.program().endWith(SIGTERM));
    QCOMPARE(fixture.world().readSettings().value(u"Transparency"_s), u"True"_s);
}

void TestDialogsFlow::aboutBoxOpensAndCloses_data()
{
    // The box opens with its OK button focused.
    QTest::addColumn<QString>("key");
    QTest::newRow("&OK") << u"alt+o"_s;
    QTest::newRow("Enter") << u"Return"_s;
    QTest::newRow("Escape") << u"Escape"_s;
}

void TestDialogsFlow::aboutBoxOpensAndCloses()
{
    QFETCH(QString, key);

    SystemFixture fixture({.schedule = QByteArray(), .settings = PlacedCalendarSettings});
    QVERIFY2(fixture.startCalendarAt(PlacedCalendar), qPrintable(fixture.error()));
    const XSession &session = fixture.session();
    const qint64 pid = fixture.program().pid();

    QVERIFY2(MenuChoice::fromCalendar(session, pid, fixture.calendarPlace(), u"a"_s),
             "no popup menu on the calendar");
    const QString about = session.waitForWindowNamed(pid, u"Kumomadoのバージョン情報"_s);
    QVERIFY2(!about.isEmpty(), "バージョン情報(&A) opened no about box");
    session.xdotool({u"windowactivate"_s, u"--sync"_s, about});
    if (key == u"alt+o"_s)
        settledGrab(session, session.geometry(about)).save(QStringLiteral(SCREENSHOT_DIR "/about-x11.png"));
    session.xdotool({u"key"_s, key});
    QVERIFY2(XSession::waitFor([&] { return !session.visibleWindowsOfPid(pid).contains(about); }, 30000),
             qPrintable(key + u" did not close the about box"_s));
    QVERIFY(fixture.program().endWith(SIGTERM));
}

void TestDialogsFlow::endWhileADialogIsOpen_data()
{
    QTest::addColumn<QString>("key");   // the popup menu's access key
    QTest::addColumn<QString>("title"); // the dialog it opens
    QTest::newRow("jump") << u"j"_s << u"ジャンプ指定"_s;
    QTest::newRow("options") << u"o"_s << u"オプション設定"_s;
    QTest::newRow("about box") << u"a"_s << u"Kumomadoのバージョン情報"_s;
}

void TestDialogsFlow::endWhileADialogIsOpen()
{
    QFETCH(QString, key);
    QFETCH(QString, title);
    const QByteArray schedule = "\"2024/5/12\",\"会議\",0,\"\"\r\n";
    SystemFixture fixture({.schedule = schedule, .settings = PlacedCalendarSettings});
    QVERIFY2(fixture.startCalendarAt(PlacedCalendar), qPrintable(fixture.error()));
    const XSession &session = fixture.session();
    const qint64 pid = fixture.program().pid();
    QVERIFY2(MenuChoice::fromCalendar(session, pid, fixture.calendarPlace(), key),
             "no popup menu on the calendar");
    QVERIFY2(!session.waitForWindowNamed(pid, title).isEmpty(), qPrintable(u"no window "_s + title));
    // Ended from outside with the dialog still open: saved and gone.
    QVERIFY(fixture.program().endWith(SIGTERM));
    QCOMPARE(fixture.world().readScheduleFile(), schedule);
    QVERIFY(QFileInfo::exists(fixture.world().settingsFile()));
}

QTEST_GUILESS_MAIN(TestDialogsFlow)
#include "tst_dialogs_flow.moc"
