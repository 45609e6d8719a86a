// The tray icon and the popup menu of the real program, under Xvfb with
// openbox and trayer, driven with xdotool as a user would.
#include "support/ScreenWait.h"
#include "support/SystemFixture.h"

#include <QFileInfo>
#include <QTest>

#include <csignal>

namespace {

// Callers take this count before an action and compare it afterwards, so the windows already on
// screen need not be known.
int viewableWindowCount(const XSession &session, qint64 pid)
{
    return int(session.visibleWindowsOfPid(pid).size());
}

void click(const XSession &session, const QString &window, int button)
{
    // xdotool's click presses wherever the pointer is, so the move has to come first; 8,8 is
    // measured from the window's own top left corner.
    session.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("8"),
                     QStringLiteral("8")});
    session.xdotool({QStringLiteral("click"), QString::number(button)});
}

void key(const XSession &session, const QString &name)
{
    // No window is named, so the key goes to whatever holds the keyboard; callers first wait until
    // the menu is up.
    session.xdotool({QStringLiteral("key"), name});
}

// Works on a copy and overrides whatever the caller set for the tray, so a TrayFixture can't be
// built without one.
SystemFixture::Options withTray(SystemFixture::Options options)
{
    options.tray = true;
    return options;
}

// The program under a tray host, with its calendar and its tray icon shown.
class TrayFixture : public SystemFixture
{
public:
    explicit TrayFixture(const SystemFixture::Options &options = {}) : SystemFixture(withTray(options)) {}

    // The icon is waited for only once the calendar is up. On either failure m_icon stays empty,
    // which failure() relies on to choose its message.
    bool startWithIcon()
    {
        if (!startCalendar())
            return false;
        m_icon = program().waitForTrayIcon();
        return !m_icon.isEmpty();
    }
    QString failure() const
    {
        // A ready fixture without an icon means that only the tray step failed; in the other cases
        // the base class's error is passed on.
        return m_icon.isEmpty() && isReady() ? QStringLiteral("no tray icon appeared") : error();
    }
    QString icon() const { return m_icon; }
    int viewableWindows() { return viewableWindowCount(session(), program().pid()); }

private:
    QString m_icon;
};

} // namespace

// Each test builds its own TrayFixture, so no menu, setting or schedule carries over from one to
// the next.
class TestTrayMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rightClickOpensTheMenuAndExitSavesOnce();
    void leftClickOpensNothing();
    void rightClickOnTheCalendarOpensTheMenu();
    void trayIconShowsItsToolTip();
    void bottomViewFromTheTrayMenu();
};

void TestTrayMenu::rightClickOpensTheMenuAndExitSavesOnce()
{
    const QByteArray one = "\"2024/5/12\",\"会議\",12,\"\"\r\n";
    TrayFixture fixture({.schedule = one});
    QVERIFY2(fixture.startWithIcon(), qPrintable(fixture.failure()));

    const int before = fixture.viewableWindows();
    click(fixture.session(), fixture.icon(), 3);
    QVERIFY2(XSession::waitFor([&] { return fixture.viewableWindows() > before; }, 5000),
             "a right click on the tray icon opened no menu");
    // The schedule put there at the start is removed while the menu is open, so the bytes compared
    // below can only have been written afterwards, on exit.
    QFile::remove(fixture.world().scheduleFile());
    key(fixture.session(), QStringLiteral("x"));
    QVERIFY2(fixture.program().waitForExit(), "\"Kumomadoの終了(&X)\" did not end the program");
    QCOMPARE(fixture.world().readScheduleFile(), one);
    QVERIFY(QFileInfo::exists(fixture.world().settingsFile()));
}

void TestTrayMenu::leftClickOpensNothing()
{
    TrayFixture fixture;
    QVERIFY2(fixture.startWithIcon(), qPrintable(fixture.failure()));
    const int before = fixture.viewableWindows();
    click(fixture.session(), fixture.icon(), 1);
    // The pointer is still on the icon from click(), so these two presses follow the first and
    // cover a double click as well.
    fixture.session().xdotool(
        {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")});
    // Nothing may open: a right click opens the menu within a few hundred
    // milliseconds here, so a second is time enough for anything to show.
    QTest::qWait(1000);
    QCOMPARE(fixture.viewableWindows(), before);
    QVERIFY(fixture.program().endWith(SIGTERM));
}

void TestTrayMenu::rightClickOnTheCalendarOpensTheMenu()
{
    TrayFixture fixture({.schedule = QByteArray(), .settings = PlacedCalendarSettings});
    QVERIFY2(fixture.startWithIcon(), qPrintable(fixture.failure()));
    // The click below uses screen coordinates, so the window must first have reached its
    // configured place.
    SCREEN_TRY_COMPARE(fixture.calendarPlace().topLeft(), PlacedCalendar, 10000);

    // The background below the title, left of the header.
    const int before = fixture.viewableWindows();
    fixture.session().clickAt(PlacedCalendar + QPoint(2, 20), 3);
    QVERIFY2(XSession::waitFor([&] { return fixture.viewableWindows() > before; }, 5000),
             "a right click on the calendar opened no menu");
    key(fixture.session(), QStringLiteral("Escape"));
    // The count must return to exactly its earlier value, which shows that Escape closed the menu
    // and left the calendar open.
    QVERIFY(XSession::waitFor([&] { return fixture.viewableWindows() == before; }, 5000));
    QVERIFY(fixture.program().endWith(SIGTERM));
}

void TestTrayMenu::trayIconShowsItsToolTip()
{
    TrayFixture fixture;
    QVERIFY2(fixture.startWithIcon(), qPrintable(fixture.failure()));
    const QString icon = fixture.icon();
    const int before = fixture.viewableWindows();
    // Two moves with a pause of 0.2 seconds, from 6,6 to 8,8, make the pointer move within the
    // icon instead of merely arriving there.
    fixture.session().xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), icon,
                               QStringLiteral("6"), QStringLiteral("6"), QStringLiteral("sleep"),
                               QStringLiteral("0.2"), QStringLiteral("mousemove"), QStringLiteral("--window"),
                               icon, QStringLiteral("8"), QStringLiteral("8")});
    // The tip is found by elimination: a window of the program that is neither the icon nor of the
    // calendar's size.
    const QString tip = fixture.session().waitForWindowOf(
        fixture.program().pid(),
        [&](const QString &id) {
            return id != icon && fixture.session().geometry(id).size() != CalendarSize;
        },
        5000);
    QVERIFY2(!tip.isEmpty(), "no tool tip on the tray icon");
    // Guards the elimination above: the match must be an additional window, not one that was
    // already showing.
    QVERIFY(fixture.viewableWindows() > before);
    QVERIFY(fixture.program().endWith(SIGTERM));
}

void TestTrayMenu::bottomViewFromTheTrayMenu()
{
    // Starting from False means that the True read at the end must come from the menu choice.
    TrayFixture fixture({.settings = QStringLiteral("[General]\nBottomView=False\n")});
    QVERIFY2(fixture.startWithIcon(), qPrintable(fixture.failure()));
    const XSession &session = fixture.session();
    const QString calendar = fixture.calendar();

    const int before = fixture.viewableWindows();
    click(session, fixture.icon(), 3);
    QVERIFY(XSession::waitFor([&] { return fixture.viewableWindows() > before; }, 5000));
    key(session, QStringLiteral("t"));
    // Waits for the menu to go, so that it can't disturb the window checks that follow.
    QVERIFY(XSession::waitFor([&] { return fixture.viewableWindows() == before; }, 5000));
    QVERIFY2(XSession::waitFor(
                 [&] {
                     // The state is polled because it changes some time after the key press, not
                     // together with it.
                     return session.property(calendar, QStringLiteral("_NET_WM_STATE"))
                         .contains(QStringLiteral("_NET_WM_STATE_BELOW"));
                 },
                 5000),
             "the calendar was not kept below the others");
    // The stacking order is read from the bottom up, so index 0 is the lowest window; value(0) on
    // an empty list gives an empty string, and the wait simply goes on.
    QVERIFY(XSession::waitFor([&] { return session.stackingOrder().value(0) == calendar; }, 5000));
    QVERIFY(fixture.program().endWith(SIGTERM));
    // Read only after the program has ended, so a setting saved on the way out is counted too.
    QCOMPARE(fixture.world().readSettings().value(QStringLiteral("BottomView")), QStringLiteral("True"));
}

// The test process opens no window itself and needs only an event loop; the windows it counts
// belong to the program it starts.
QTEST_GUILESS_MAIN(TestTrayMenu)
#include "tst_tray_menu.moc"
