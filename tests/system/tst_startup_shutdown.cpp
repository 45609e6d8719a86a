// The real program under Xvfb and openbox: what it reads at start, what it
// writes at exit, and the ways it refuses or survives odd starts.
#include "support/KumomadoProcess.h"

#include <QFileInfo>
#include <QTest>

#include <csignal>

namespace {

const QSize CalendarSize(111, 118);

// Every stored key form, texts with commas, a line break, a doubled quote
// and Japanese, and a key with leading zeros.
const QByteArray FixtureSchedule = "\"2024/5/12\",\"会議, 本社\",12,\"9:30\"\r\n"
                                   "\"9999/1/1\",\"元日\",12,\"\"\r\n"
                                   "\"9999/5/2sun\",\"母の日\",13,\"\"\r\n"
                                   "\"9999/99/15\",\"給料日\",9,\"\"\r\n"
                                   "\"9999/99/2tue\",\"定例\r\n二行目\",0,\"\"\r\n"
                                   "\"1999/07/04\",\"引用 \"\"x\"\"\",14,\"\"\r\n";

const char *FixtureSettings = "[General]\n"
                              "Left=1500\n"
                              "Top=750\n"
                              "ShowTitle=False\n"
                              "FontName=\\x30e1\\x30a4\\x30ea\\x30aa\n"
                              "DayFontSize=12.5\n"
                              "CursorColor=255\n";

// A message box of the given process that is not the calendar, or empty.
QString waitForMessageBox(const XSession &session, qint64 pid, int timeoutMs = 15000)
{
    QString found;
    XSession::waitFor(
        [&] {
            for (const QString &id : session.visibleWindowsOfPid(pid)) {
                if (session.geometry(id).size() != CalendarSize &&
                    session.windowName(id) == QStringLiteral("Kumomado")) {
                    found = id;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

void answerWithReturn(const XSession &session, const QString &windowId)
{
    session.run(QStringLiteral("xdotool"),
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId});
    session.run(QStringLiteral("xdotool"),
                {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("Return")});
}

} // namespace

class TestStartupShutdown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesWhatItReadAtExit();
    void everyExitSignalSaves_data();
    void everyExitSignalSaves();
    void firstStartWithoutFiles();
    void endOfTheXServerStillSaves();
    void fifthWeekEntryIsAnnouncedAndDropped();
    void secondCopyIsRefused();
    void staleLockDoesNotBlock();
};

void TestStartupShutdown::writesWhatItReadAtExit()
{
    XSession session;
    QVERIFY2(session.isReady(), qPrintable(session.error()));
    TestWorld home;
    QVERIFY(home.writeScheduleFile(FixtureSchedule));
    QVERIFY(home.writeSettings(QString::fromLatin1(FixtureSettings)));

    KumomadoProcess program(session, home);
    QVERIFY(program.start());
    const QString window = program.waitForWindow(CalendarSize);
    QVERIFY2(!window.isEmpty(), "the calendar window did not appear");
    QCOMPARE(session.geometry(window).topLeft(), QPoint(100, 50));
    QVERIFY(program.endWith(SIGTERM));

    QCOMPARE(home.readScheduleFile(), FixtureSchedule);
    const QMap<QString, QString> saved = home.readSettings();
    QCOMPARE(saved.size(), 23);
    QCOMPARE(saved.value(QStringLiteral("Left")), QStringLiteral("1500"));
    QCOMPARE(saved.value(QStringLiteral("Top")), QStringLiteral("750"));
    QCOMPARE(saved.value(QStringLiteral("ShowTitle")), QStringLiteral("False"));
    QCOMPARE(saved.value(QStringLiteral("MonthIcon")), QStringLiteral("True"));
    QCOMPARE(saved.value(QStringLiteral("FontName")), QStringLiteral("メイリオ"));
    QCOMPARE(saved.value(QStringLiteral("DayFontSize")), QStringLiteral("12"));
    QCOMPARE(saved.value(QStringLiteral("CursorColor")), QStringLiteral("255"));
    QCOMPARE(saved.value(QStringLiteral("CalendarBackColor")), QStringLiteral("-2147483647"));
}

void TestStartupShutdown::everyExitSignalSaves_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestStartupShutdown::everyExitSignalSaves()
{
    QFETCH(int, signalNumber);
    XSession session;
    QVERIFY2(session.isReady(), qPrintable(session.error()));
    TestWorld home;
    const QByteArray one = "\"2024/5/12\",\"会議\",0,\"\"\r\n";
    QVERIFY(home.writeScheduleFile(one));

    KumomadoProcess program(session, home);
    QVERIFY(program.start());
    QVERIFY(!program.waitForWindow(CalendarSize).isEmpty());
    QFile::remove(home.scheduleFile());
    QVERIFY(program.endWith(signalNumber));
    QCOMPARE(home.readScheduleFile(), one);
    QVERIFY(QFileInfo::exists(home.settingsFile()));
}

void TestStartupShutdown::firstStartWithoutFiles()
{
    XSession session;
    QVERIFY2(session.isReady(), qPrintable(session.error()));
    TestWorld home;
    // A stored place is not used when Cal.ini is missing: a first start
    // shows the calendar in the top left corner.
    QVERIFY(home.writeSettings(QStringLiteral("[General]\nLeft=3000\nTop=3000\n")));
    QFile::remove(home.scheduleFile());

    KumomadoProcess program(session, home);
    QVERIFY(program.start());
    const QString window = program.waitForWindow(CalendarSize);
    QVERIFY(!window.isEmpty());
    QCOMPARE(session.geometry(window).topLeft(), QPoint(0, 0));
    QVERIFY(program.endWith(SIGTERM));

    QVERIFY(QFileInfo::exists(home.scheduleFile()));
    QCOMPARE(home.readScheduleFile(), QByteArray());
    QCOMPARE(home.readSettings().value(QStringLiteral("Left")), QStringLiteral("3000"));
}

void TestStartupShutdown::endOfTheXServerStillSaves()
{
    XSession session;
    QVERIFY2(session.isReady(), qPrintable(session.error()));
    TestWorld home;
    const QByteArray one = "\"9999/99/15\",\"給料日\",9,\"\"\r\n";
    QVERIFY(home.writeScheduleFile(one));
    KumomadoProcess program(session, home);
    QVERIFY(program.start());
    QVERIFY(!program.waitForWindow(CalendarSize).isEmpty());
    QFile::remove(home.scheduleFile());

    session.endServer();
    QVERIFY(program.process().waitForFinished(10000));
    QCOMPARE(home.readScheduleFile(), one);
    QVERIFY(QFileInfo::exists(home.settingsFile()));
}

void TestStartupShutdown::fifthWeekEntryIsAnnouncedAndDropped()
{
    XSession session;
    QVERIFY2(session.isReady(), qPrintable(session.error()));
    TestWorld home;
    QVERIFY(home.writeScheduleFile("\"2024/5/12\",\"前\",0,\"\"\r\n"
                                   "\"9999/99/5fri\",\"第五金曜\",0,\"\"\r\n"
                                   "\"2024/5/13\",\"後\",0,\"\"\r\n"));
    KumomadoProcess program(session, home);
    QVERIFY(program.start());

    const QString message = waitForMessageBox(session, program.pid());
    QVERIFY2(!message.isEmpty(), "the fifth-week message did not appear");
    answerWithReturn(session, message);
    QVERIFY2(!program.waitForWindow(CalendarSize).isEmpty(), "start-up did not go on after the message");
    QVERIFY(program.endWith(SIGTERM));
    QCOMPARE(home.readScheduleFile(),
             QByteArray("\"2024/5/12\",\"前\",0,\"\"\r\n\"2024/5/13\",\"後\",0,\"\"\r\n"));
}

void TestStartupShutdown::secondCopyIsRefused()
{
    XSession session;
    QVERIFY2(session.isReady(), qPrintable(session.error()));
    TestWorld home;
    QVERIFY(home.writeScheduleFile("\"2024/5/12\",\"会議\",0,\"\"\r\n"));
    KumomadoProcess first(session, home);
    QVERIFY(first.start());
    QVERIFY(!first.waitForWindow(CalendarSize).isEmpty());

    // Changes the second copy might make would show in the files' times.
    QFile::remove(home.settingsFile());
    const QDateTime scheduleTime = QFileInfo(home.scheduleFile()).lastModified();

    KumomadoProcess second(session, home);
    QVERIFY(second.start());
    const QString message = waitForMessageBox(session, second.pid());
    QVERIFY2(!message.isEmpty(), "the second copy showed no message");
    for (const QString &id : session.visibleWindowsOfPid(second.pid()))
        QVERIFY2(session.geometry(id).size() != CalendarSize, "the second copy showed a calendar");
    answerWithReturn(session, message);
    QVERIFY(second.waitForExit());

    QVERIFY(!QFileInfo::exists(home.settingsFile()));
    QCOMPARE(QFileInfo(home.scheduleFile()).lastModified(), scheduleTime);
    QCOMPARE(first.process().state(), QProcess::Running);
    QVERIFY(first.endWith(SIGTERM));
}

void TestStartupShutdown::staleLockDoesNotBlock()
{
    XSession session;
    QVERIFY2(session.isReady(), qPrintable(session.error()));
    TestWorld home;
    {
        KumomadoProcess killed(session, home);
        QVERIFY(killed.start());
        QVERIFY(!killed.waitForWindow(CalendarSize).isEmpty());
        killed.endWith(SIGKILL);
    }
    KumomadoProcess next(session, home);
    QVERIFY(next.start());
    QVERIFY2(!next.waitForWindow(CalendarSize).isEmpty(), "a stale lock blocked the next start");
    QVERIFY(next.endWith(SIGTERM));
}

QTEST_GUILESS_MAIN(TestStartupShutdown)
#include "tst_startup_shutdown.moc"
