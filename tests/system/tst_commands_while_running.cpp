// The command line refuses to touch Cal.ini while the calendar runs, which
// would write its own table over it at exit; once the calendar has ended,
// the same command goes through.
#include "CommandRun.h"
#include "support/SystemFixture.h"

#include <QFileInfo>
#include <QTest>

#include <csignal>

using namespace CommandRun;

class TestCommandsWhileRunning : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusedWhileTheCalendarRuns();
};

void TestCommandsWhileRunning::refusedWhileTheCalendarRuns()
{
    const QByteArray calIni = "\"2024/5/12\",\"会議\",0,\"\"\r\n";
    SystemFixture fixture({.schedule = calIni});
    QVERIFY2(fixture.isReady(), qPrintable(fixture.error()));
    QVERIFY(fixture.startCalendar());
    const TestWorld &world = fixture.world();

    const QString ics = world.folder() + QStringLiteral("/out.ics");
    const QString holidays = QStringLiteral(ICAL_TEST_DATA "/holidays-jp.ics");
    for (const QStringList &arguments : {QStringList{QStringLiteral("--export-ics"), ics},
                                         QStringList{QStringLiteral("--import-ics"), holidays}}) {
        const Outcome outcome = runKumomado(world, arguments);
        QCOMPARE(outcome.status, 2);
        QVERIFY2(outcome.err.contains(QStringLiteral("カレンダーが起動中")), qPrintable(outcome.err));
    }
    QVERIFY(!QFileInfo::exists(ics));
    QCOMPARE(world.readScheduleFile(), calIni);

    // Once the calendar has ended, the same import goes through.
    QVERIFY(fixture.program().endWith(SIGTERM));
    QCOMPARE(runKumomado(world, {QStringLiteral("--import-ics"), holidays}).status, 0);
    QVERIFY(world.readScheduleFile().startsWith(calIni));
    QCOMPARE(world.readScheduleFile().count("\r\n"), 7);
}

QTEST_GUILESS_MAIN(TestCommandsWhileRunning)
#include "tst_commands_while_running.moc"
