// The month list inside the whole program, offscreen: opened from the
// calendar's menu for the shown month, told of a new day, closed, and the
// program ended from the list's own menu, saving once.
#include "app/KumomadoApp.h"
#include "calendar/AlarmTimer.h"
#include "calendar/CalendarFrm.h"
#include "calendar/CalendarMenuFrm.h"
#include "monthlist/ListCell.h"
#include "monthlist/ListFrm.h"
#include "monthlist/MonthList.h"
#include "support/FakeDesktop.h"
#include "support/ManualClock.h"
#include "support/ScriptedMessageBox.h"
#include "support/TestWorld.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// Runs a whole KumomadoApp in each test, with messages, clock and desktop replaced through
// AppServices and the files kept in a TestWorld. init() builds the world and resets the shared
// helpers, services() hands their addresses to the app, and openList() goes through the calendar's
// menu as a user would. The helpers are members and the app is a local of the test, so they
// outlive it. The world must be there before Main() runs, as the listed entry comes from its
// schedule file.
class TestListInTheProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void openedFromTheCalendarsMenu();
    void aNewDayReachesTheStatusBar();
    void closingEnablesTheCalendar();
    void exitFromTheListSavesOnceAndEnds();

private:
    AppServices services();
    ListFrm *openList(KumomadoApp &app);

    std::unique_ptr<TestWorld> m_world;
    ScriptedMessageBox m_messages;
    ManualClock m_clock{QDateTime(QDate(2024, 5, 12), QTime(9, 0))};
    FakeDesktop m_desktop;
};

void TestListInTheProgram::init()
{
    // A new world for each test, so a schedule file removed or rewritten by one is not seen by the
    // next.
    m_world = std::make_unique<TestWorld>();
    QVERIFY(m_world->isValid());
    QVERIFY(m_world->writeScheduleFile("\"2024/5/3\",\"憲法記念日\",12,\"\"\r\n"));
    m_messages.clear();
    // One object serves all the tests, so the clock has to be put back to the 12th after the test
    // that moves it to the 13th.
    m_clock.set(QDateTime(QDate(2024, 5, 12), QTime(9, 0)));
    m_desktop.usableArea = QRect(0, 0, 1024, 768);
}

void TestListInTheProgram::cleanup()
{
    // Runs when the test's local app is already gone, so the world is not taken away from under
    // it.
    m_world.reset();
}

AppServices TestListInTheProgram::services()
{
    AppServices s;
    s.messages = &m_messages;
    s.clock = &m_clock;
    s.desktop = &m_desktop;
    s.watchExitSignals = false;
    return s;
}

ListFrm *TestListInTheProgram::openList(KumomadoApp &app)
{
    app.menuWindow()->listItem()->trigger();
    return app.monthList()->form();
}

void TestListInTheProgram::openedFromTheCalendarsMenu()
{
    KumomadoApp app(services());
    QVERIFY(app.Main());
    ListFrm *form = openList(app);
    QVERIFY(form);
    QVERIFY(form->isVisible());
    QCOMPARE(form->windowTitle(), u"2024年 5月"_s);
    QCOMPARE(app.state().ListMonth, app.state().DisplayedMonth);
    QCOMPARE(app.state().DaysInMonth, 31);
    QVERIFY(app.state().ListOpen);
    QVERIFY(!app.calendar()->isEnabled());
    // Today, the 12th, is highlighted; the table's entry is listed.
    QCOMPARE(app.state().ListSelectedRow, 12);
    QVERIFY(form->showsHighlight(12));
    QCOMPARE(form->row(3).schedule()->text(), u"憲法記念日"_s);
    QCOMPARE(form->todayPanel()->text(), u"24/05/12"_s);

    // The calendar's menu again, with the list open: the same window.
    QCOMPARE(openList(app), form);
}

void TestListInTheProgram::aNewDayReachesTheStatusBar()
{
    KumomadoApp app(services());
    QVERIFY(app.Main());
    ListFrm *form = openList(app);
    m_clock.set(QDateTime(QDate(2024, 5, 13), QTime(0, 0, 5)));
    // Called by hand, so no real time has to pass; at five seconds past midnight the clock's date
    // is already the 13th.
    app.alarmTimer()->tick();
    // Runs the event loop until the text arrives, so the update need not happen within tick()
    // itself.
    QTRY_COMPARE(form->todayPanel()->text(), u"24/05/13"_s);
    // The list is still open: the calendar stays disabled after its redraw.
    QVERIFY(!app.calendar()->isEnabled());
}

void TestListInTheProgram::closingEnablesTheCalendar()
{
    KumomadoApp app(services());
    QVERIFY(app.Main());
    ListFrm *form = openList(app);
    form->action(u"MNU_F_C"_s)->trigger();
    QVERIFY(!app.state().ListOpen);
    QVERIFY(app.calendar()->isEnabled());
    // The list gives up its form on closing, so the local pointer must not be used from here on.
    QCOMPARE(app.monthList()->form(), nullptr);
    QVERIFY(!app.hasSaved());
}

void TestListInTheProgram::exitFromTheListSavesOnceAndEnds()
{
    KumomadoApp app(services());
    QVERIFY(app.Main());
    // Made before the exit, since a spy counts only the signals sent after it is connected.
    QSignalSpy ended(&app, &KumomadoApp::ended);
    ListFrm *form = openList(app);
    // Where the platform has no system tray the icon need not show, and the check passes without
    // it.
    QVERIFY(app.menuWindow()->trayIcon()->isVisible() || !QSystemTrayIcon::isSystemTrayAvailable());
    // With the file gone, the bytes read back below can only come from the exit's own save.
    QFile::remove(m_world->scheduleFile());

    form->action(u"MNU_F_X"_s)->trigger();
    QCOMPARE(ended.size(), 1);
    QVERIFY(app.hasSaved());
    QVERIFY(!form->isVisible());
    QVERIFY(!app.calendar()->isVisible());
    QVERIFY(!app.menuWindow()->trayIcon()->isVisible());
    QCOMPARE(m_world->readScheduleFile(), QByteArray("\"2024/5/3\",\"憲法記念日\",12,\"\"\r\n"));

    // Saved once: later exits write nothing more.
    QFile::remove(m_world->scheduleFile());
    // The first exit hid the form but did not delete it, and this second use of its menu relies on
    // that.
    form->action(u"MNU_F_X"_s)->trigger();
    app.exitFromOutside();
    QVERIFY(!QFile::exists(m_world->scheduleFile()));
    QCOMPARE(ended.size(), 1);
    QVERIFY(m_messages.shown().isEmpty());
}

QTEST_MAIN(TestListInTheProgram)
#include "tst_list_in_the_program.moc"
