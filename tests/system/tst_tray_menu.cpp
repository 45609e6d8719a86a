// The tray icon and the popup menu of the real program, under Xvfb with
// openbox and trayer, driven with xdotool as a user would.
#include "support/KumomadoProcess.h"

#include <QFileInfo>
#include <QTest>

#include <csignal>

namespace {

const QSize CalendarSize(111, 118);

// The program's tray icon: its small viewable window inside the tray.
QString waitForTrayIcon(const XSession &session, qint64 pid)
{
    QString found;
    XSession::waitFor(
        [&] {
            for (const QString &id : session.visibleWindowsOfPid(pid)) {
                const QSize size = session.geometry(id).size();
                if (size != CalendarSize && size.width() <= 64 && size.height() <= 64) {
                    found = id;
                    return true;
                }
            }
            return false;
        },
        15000);
    return found;
}

int viewableWindowCount(const XSession &session, qint64 pid)
{
    return session.visibleWindowsOfPid(pid).size();
}

void click(const XSession &session, const QString &window, int button)
{
    session.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                            QStringLiteral("8"), QStringLiteral("8")});
    session.run(QStringLiteral("xdotool"), {QStringLiteral("click"), QString::number(button)});
}

void key(const XSession &session, const QString &name)
{
    session.run(QStringLiteral("xdotool"), {QStringLiteral("key"), name});
}

} // namespace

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
    XSession session(XSession::Options{true, true, QSize(1024, 768)});
    QVERIFY2(session.isReady(), qPrintable(session.error()));
    TestWorld home;
    const QByteArray one = "\"2024/5/12\",\"会議\",12,\"\"\r\n";
    QVERIFY(home.writeScheduleFile(one));
    KumomadoProcess program(session, home);
    QVERIFY(program.start());
    QVERIFY(!program.waitForWindow(CalendarSize).isEmpty());
    const QString icon = waitForTrayIcon(session, program.pid());
    QVERIFY2(!icon.isEmpty(), "no tray icon appeared");

    const int before = viewableWindowCount(session, program.pid());
    click(session, icon, 3);
    QVERIFY2(XSession::waitFor([&] { return viewableWindowCount(session, program.pid()) > before; }, 5000),
             "a right click on the tray icon opened no menu");
    QFile::remove(home.scheduleFile());
    key(session, QStringLiteral("x"));
    QVERIFY2(program.waitForExit(), "\"Kumomadoの終了(&X)\" did not end the program");
    QCOMPARE(home.readScheduleFile(), one);
    QVERIFY(QFileInfo::exists(home.settingsFile()));
}

void TestTrayMenu::leftClickOpensNothing()
{
    XSession session(XSession::Options{true, true, QSize(1024, 768)});
    QVERIFY2(session.isReady(), qPrintable(session.error()));
    TestWorld home;
    KumomadoProcess program(session, home);
    QVERIFY(program.start());
    QVERIFY(!program.waitForWindow(CalendarSize).isEmpty());
    const QString icon = waitForTrayIcon(session, program.pid());
    QVERIFY(!icon.isEmpty());
    const int before = viewableWindowCount(session, program.pid());
    click(session, icon, 1);
    session.run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("--repeat"),
                                            QStringLiteral("2"), QStringLiteral("1")});
    QTest::qWait(1000);
    QCOMPARE(viewableWindowCount(session, program.pid()), before);
    QVERIFY(program.endWith(SIGTERM));
}

void TestTrayMenu::rightClickOnTheCalendarOpensTheMenu()
{
    XSession session(XSession::Options{true, true, QSize(1024, 768)});
    QVERIFY2(session.isReady(), qPrintable(session.error()));
    TestWorld home;
    QVERIFY(home.writeScheduleFile(QByteArray()));
    QVERIFY(home.writeSettings(QStringLiteral("[General]\nLeft=1500\nTop=750\nShowTitle=False\n")));
    KumomadoProcess program(session, home);
    QVERIFY(program.start());
    const QString calendar = program.waitForWindow(CalendarSize);
    QVERIFY(!calendar.isEmpty());
    QVERIFY(!waitForTrayIcon(session, program.pid()).isEmpty());

    // The background below the title, left of the header.
    const int before = viewableWindowCount(session, program.pid());
    session.run(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QStringLiteral("102"), QStringLiteral("70"),
                 QStringLiteral("click"), QStringLiteral("3")});
    QVERIFY2(XSession::waitFor([&] { return viewableWindowCount(session, program.pid()) > before; }, 5000),
             "a right click on the calendar opened no menu");
    key(session, QStringLiteral("Escape"));
    QVERIFY(XSession::waitFor([&] { return viewableWindowCount(session, program.pid()) == before; }, 5000));
    QVERIFY(program.endWith(SIGTERM));
}

void TestTrayMenu::trayIconShowsItsToolTip()
{
    XSession session(XSession::Options{true, true, QSize(1024, 768)});
    QVERIFY2(session.isReady(), qPrintable(session.error()));
    TestWorld home;
    KumomadoProcess program(session, home);
    QVERIFY(program.start());
    QVERIFY(!program.waitForWindow(CalendarSize).isEmpty());
    const QString icon = waitForTrayIcon(session, program.pid());
    QVERIFY(!icon.isEmpty());
    const int before = viewableWindowCount(session, program.pid());
    session.run(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QStringLiteral("--window"), icon, QStringLiteral("6"),
                 QStringLiteral("6"), QStringLiteral("sleep"), QStringLiteral("0.2"),
                 QStringLiteral("mousemove"), QStringLiteral("--window"), icon, QStringLiteral("8"),
                 QStringLiteral("8")});
    QString tip;
    QVERIFY2(XSession::waitFor(
                 [&] {
                     for (const QString &id : session.visibleWindowsOfPid(program.pid())) {
                         if (id != icon && session.geometry(id).size() != CalendarSize)
                             tip = id;
                     }
                     return viewableWindowCount(session, program.pid()) > before && !tip.isEmpty();
                 },
                 5000),
             "no tool tip on the tray icon");
    QVERIFY(program.endWith(SIGTERM));
}

void TestTrayMenu::bottomViewFromTheTrayMenu()
{
    XSession session(XSession::Options{true, true, QSize(1024, 768)});
    QVERIFY2(session.isReady(), qPrintable(session.error()));
    TestWorld home;
    QVERIFY(home.writeSettings(QStringLiteral("[General]\nBottomView=False\n")));
    KumomadoProcess program(session, home);
    QVERIFY(program.start());
    const QString calendar = program.waitForWindow(CalendarSize);
    QVERIFY(!calendar.isEmpty());
    const QString icon = waitForTrayIcon(session, program.pid());
    QVERIFY(!icon.isEmpty());

    const int before = viewableWindowCount(session, program.pid());
    click(session, icon, 3);
    QVERIFY(XSession::waitFor([&] { return viewableWindowCount(session, program.pid()) > before; }, 5000));
    key(session, QStringLiteral("t"));
    QVERIFY(XSession::waitFor([&] { return viewableWindowCount(session, program.pid()) == before; }, 5000));
    QVERIFY2(XSession::waitFor(
                 [&] {
                     return session.property(calendar, QStringLiteral("_NET_WM_STATE"))
                         .contains(QStringLiteral("_NET_WM_STATE_BELOW"));
                 },
                 5000),
             "the calendar was not kept below the others");
    QVERIFY(XSession::waitFor([&] { return session.stackingOrder().value(0) == calendar; }, 5000));
    QVERIFY(program.endWith(SIGTERM));
    QCOMPARE(home.readSettings().value(QStringLiteral("BottomView")), QStringLiteral("True"));
}

QTEST_GUILESS_MAIN(TestTrayMenu)
#include "tst_tray_menu.moc"
