// The real program under Xvfb and openbox: what it reads at start, what it
// writes at exit, and the ways it refuses or survives odd starts.
#include "ScreenGrab.h"
#include "support/ScreenWait.h"
#include "support/SystemFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <csignal>

namespace {

// Every stored key form, texts with commas, a line break, a doubled quote
// and Japanese, and a key with leading zeros.
const QByteArray FixtureSchedule = "\"2024/5/12\",\"会議, 本社\",12,\"9:30\"\r\n"
                                   "\"9999/1/1\",\"元日\",12,\"\"\r\n"
                                   "\"9999/5/2sun\",\"母の日\",13,\"\"\r\n"
                                   "\"9999/99/15\",\"給料日\",9,\"\"\r\n"
                                   "\"9999/99/2tue\",\"定例\r\n二行目\",0,\"\"\r\n"
                                   "\"1999/07/04\",\"引用 \"\"x\"\"\",14,\"\"\r\n";

// Left and Top are in units of which 15 make a pixel, so 1500 and 750 put the window at (100, 50).
// The doubled backslashes leave single ones in the file, where they start the INI escapes of the
// font name. DayFontSize has a fraction because the saved value is expected without it.
const QString FixtureSettings = QStringLiteral("[General]\n"
                                               "Left=1500\n"
                                               "Top=750\n"
                                               "ShowTitle=False\n"
                                               "FontName=\\x30e1\\x30a4\\x30ea\\x30aa\n"
                                               "DayFontSize=12.5\n"
                                               "CursorColor=255\n");

} // namespace

// Each test builds its own SystemFixture, so a file removed or blocked in one does not reach the
// next. The usual course is to prepare the files, start the program, end it, and only then read
// the files back, since the exit is what writes them.
class TestStartupShutdown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesWhatItReadAtExit();
    void everyExitSignalSaves_data();
    void everyExitSignalSaves();
    void startWithoutCalIniKeepsTheStoredPlace_data();
    void startWithoutCalIniKeepsTheStoredPlace();
    void endOfTheXServerStillSaves();
    void fifthWeekEntryIsAnnouncedAndDropped();
    void secondCopyIsRefused();
    void staleLockDoesNotBlock();
};

// Reads both files in, ends the program with no edit in between, and compares. The schedule has to
// match byte for byte, so a date such as 1999/07/04 must keep its leading zeros and the doubled
// quotes and line break must survive.
void TestStartupShutdown::writesWhatItReadAtExit()
{
    SystemFixture fixture({.schedule = FixtureSchedule, .settings = FixtureSettings});
    QVERIFY2(fixture.startCalendar(), qPrintable(fixture.error()));
    // Polled for up to ten seconds, as a window can be visible before it has reached its place.
    SCREEN_TRY_COMPARE(fixture.session().geometry(fixture.calendar()).topLeft(), QPoint(100, 50), 10000);
    QVERIFY(fixture.program().endWith(SIGTERM));

    QCOMPARE(fixture.world().readScheduleFile(), FixtureSchedule);
    const QMap<QString, QString> saved = fixture.world().readSettings();
    // Only seven keys were read, so the rest are written from the program's own defaults,
    // MonthIcon=True among them. A new setting that is saved changes this count.
    QCOMPARE(saved.size(), 25);
    QCOMPARE(saved.value(QStringLiteral("Left")), QStringLiteral("1500"));
    QCOMPARE(saved.value(QStringLiteral("Top")), QStringLiteral("750"));
    QCOMPARE(saved.value(QStringLiteral("ShowTitle")), QStringLiteral("False"));
    QCOMPARE(saved.value(QStringLiteral("MonthIcon")), QStringLiteral("True"));
    QCOMPARE(saved.value(QStringLiteral("FontName")), QStringLiteral("メイリオ"));
    // 12.5 was read; the fraction is gone after one start and exit.
    QCOMPARE(saved.value(QStringLiteral("DayFontSize")), QStringLiteral("12"));
    QCOMPARE(saved.value(QStringLiteral("CursorColor")), QStringLiteral("255"));
    QCOMPARE(saved.value(QStringLiteral("CalendarBackColor")), QStringLiteral("-2147483647"));
}

void TestStartupShutdown::everyExitSignalSaves_data()
{
    // The column's name and type must match the QFETCH in the test, or the test fails when it
    // runs, not when it is built.
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestStartupShutdown::everyExitSignalSaves()
{
    QFETCH(int, signalNumber);
    const QByteArray one = "\"2024/5/12\",\"会議\",0,\"\"\r\n";
    SystemFixture fixture({.schedule = one});
    QVERIFY2(fixture.startCalendar(), qPrintable(fixture.error()));
    // With the file gone while the program runs, the bytes compared below can only come from what
    // the exit wrote out of memory. Left in place, the old file would pass even if nothing were
    // saved.
    QFile::remove(fixture.world().scheduleFile());
    QVERIFY(fixture.program().endWith(signalNumber));
    QCOMPARE(fixture.world().readScheduleFile(), one);
    QVERIFY(QFileInfo::exists(fixture.world().settingsFile()));
}

void TestStartupShutdown::startWithoutCalIniKeepsTheStoredPlace_data()
{
    QTest::addColumn<bool>("dataFolderWritable");
    QTest::newRow("first start") << true;
    // Its place taken by a plain file, so that Cal.ini can be neither read
    // nor written (a file's permissions would not stop root).
    QTest::newRow("data folder cannot be written") << false;
}

void TestStartupShutdown::startWithoutCalIniKeepsTheStoredPlace()
{
    QFETCH(bool, dataFolderWritable);
    SystemFixture fixture({.settings = QStringLiteral("[General]\nLeft=3000\nTop=3000\nShowTitle=False\n")});
    QVERIFY2(fixture.isReady(), qPrintable(fixture.error()));
    const QString dataFolder = QFileInfo(fixture.world().scheduleFile()).path();
    if (!dataFolderWritable) {
        // This is the parent of the data folder. Opening it for writing creates an empty plain
        // file, which stays after the QFile closes, so no folder can be made beneath that path.
        QFile blocker(QFileInfo(dataFolder).path());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    // The case depends on this: a fixture given no schedule must leave Cal.ini absent, or the
    // start below would be an ordinary one.
    QVERIFY(!QFileInfo::exists(fixture.world().scheduleFile()));
    QVERIFY2(fixture.startCalendar(), qPrintable(fixture.error()));
    // 3000 units at 15 to the pixel are 200 pixels each way.
    SCREEN_TRY_COMPARE(fixture.session().geometry(fixture.calendar()).topLeft(), QPoint(200, 200), 10000);
    // And stays there once the start-up has ended.
    QTest::qWait(1000);
    QCOMPARE(fixture.session().geometry(fixture.calendar()).topLeft(), QPoint(200, 200));
    QVERIFY(fixture.program().endWith(SIGTERM));

    // Checked in both rows: the settings are saved even where Cal.ini cannot be.
    QCOMPARE(fixture.world().readSettings().value(QStringLiteral("Left")), QStringLiteral("3000"));
    if (!dataFolderWritable)
        return;
    // The exit creates Cal.ini, even with no entries.
    QVERIFY(QFileInfo::exists(fixture.world().scheduleFile()));
    QCOMPARE(fixture.world().readScheduleFile(), QByteArray());
}

// Sends no signal; the loss of the display connection alone has to end the program. As in
// everyExitSignalSaves(), Cal.ini is removed first so that only a fresh save can satisfy the
// comparison.
void TestStartupShutdown::endOfTheXServerStillSaves()
{
    const QByteArray one = "\"9999/99/15\",\"給料日\",9,\"\"\r\n";
    SystemFixture fixture({.schedule = one});
    QVERIFY2(fixture.startCalendar(), qPrintable(fixture.error()));
    QFile::remove(fixture.world().scheduleFile());

    fixture.session().endServer();
    QVERIFY(fixture.program().process().waitForFinished(10000));
    QCOMPARE(fixture.world().readScheduleFile(), one);
    QVERIFY(QFileInfo::exists(fixture.world().settingsFile()));
}

// A key such as 9999/99/5fri asks for the fifth Friday of a month. The entry stands between two
// ordinary ones, so the final comparison shows that it alone is dropped and that its neighbours
// keep their order.
void TestStartupShutdown::fifthWeekEntryIsAnnouncedAndDropped()
{
    SystemFixture fixture({.schedule = "\"2024/5/12\",\"前\",0,\"\"\r\n"
                                       "\"9999/99/5fri\",\"第五金曜\",0,\"\"\r\n"
                                       "\"2024/5/13\",\"後\",0,\"\"\r\n"});
    // start() and not startCalendar(), because the message has to be answered before the calendar
    // is waited for.
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));

    const QString message = fixture.program().waitForMessageBox();
    QVERIFY2(!message.isEmpty(), "the fifth-week message did not appear");
    // The splash (ShowTitle is on by default), centred like the message,
    // keeps out of its way: none of its desktop colour shows over the box.
    const QImage box = settledGrab(fixture.session(), fixture.session().geometry(message));
    // A failed grab has no pixels to count and would pass the next check.
    QVERIFY(!box.isNull());
    QCOMPARE(countPixels(box, {}, qRgb(0, 128, 128)), 0);
    QVERIFY(fixture.session().pressKeyIn(message, QStringLiteral("Return")));
    QVERIFY2(!fixture.program().waitForCalendar().isEmpty(), "start-up did not go on after the message");
    QVERIFY(fixture.program().endWith(SIGTERM));
    QCOMPARE(fixture.world().readScheduleFile(),
             QByteArray("\"2024/5/12\",\"前\",0,\"\"\r\n\"2024/5/13\",\"後\",0,\"\"\r\n"));
}

void TestStartupShutdown::secondCopyIsRefused()
{
    SystemFixture fixture({.schedule = "\"2024/5/12\",\"会議\",0,\"\"\r\n"});
    QVERIFY2(fixture.startCalendar(), qPrintable(fixture.error()));
    const XSession &session = fixture.session();
    const TestWorld &world = fixture.world();

    // Changes the second copy might make would show in the files' times.
    QFile::remove(world.settingsFile());
    const QDateTime scheduleTime = QFileInfo(world.scheduleFile()).lastModified();

    // Shares the display and the world with the running copy, so both compete for the same lock
    // file.
    KumomadoProcess second(session, world);
    QVERIFY(second.start());
    const QString message = second.waitForMessageBox();
    QVERIFY2(!message.isEmpty(), "the second copy showed no message");
    // Looked at while the message still stands, since the second copy has no windows left once
    // Return has ended it.
    for (const QString &id : session.visibleWindowsOfPid(second.pid()))
        QVERIFY2(session.geometry(id).size() != CalendarSize, "the second copy showed a calendar");
    QVERIFY(session.pressKeyIn(message, QStringLiteral("Return")));
    QVERIFY(second.waitForExit());

    // Must come before the first copy is ended, because that exit writes the settings file again.
    QVERIFY(!QFileInfo::exists(world.settingsFile()));
    QCOMPARE(QFileInfo(world.scheduleFile()).lastModified(), scheduleTime);
    QCOMPARE(fixture.program().process().state(), QProcess::Running);
    QVERIFY(fixture.program().endWith(SIGTERM));
}

void TestStartupShutdown::staleLockDoesNotBlock()
{
    SystemFixture fixture;
    QVERIFY2(fixture.startCalendar(), qPrintable(fixture.error()));
    // SIGKILL cannot be caught, so the program gets no chance to remove its lock file.
    fixture.program().endWith(SIGKILL);
    QVERIFY(QFileInfo::exists(fixture.world().lockFile())); // left behind by the killed copy

    KumomadoProcess next(fixture.session(), fixture.world());
    QVERIFY(next.start());
    QVERIFY2(!next.waitForCalendar().isEmpty(), "a stale lock blocked the next start");
    QVERIFY(next.endWith(SIGTERM));
}

QTEST_GUILESS_MAIN(TestStartupShutdown)
#include "tst_startup_shutdown.moc"
