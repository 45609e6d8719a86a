// The real program's command line: iCalendar export and import on Cal.ini
// without a window and without a display. The refusal while the calendar
// runs is a system test of its own, as it needs the calendar on a screen.
#include "CommandRun.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <csignal>

using namespace CommandRun;

// Each test gives the program a TestWorld of its own, runs it to its end through runKumomado and
// judges the Outcome: exit status, standard output, standard error. What Cal.ini holds afterwards
// is then compared, mostly byte for byte, so a command that reports the right thing but touches
// the file still fails. The tests share no state and can run in any order.
class TestIcalCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots as tests in this order; a slot ending in _data only supplies
    // the rows for the slot of the same name without it.
    void helpListsTheCommands();
    void versionIsTheProjects();
    void wrongArgumentsAreRefused_data();
    void wrongArgumentsAreRefused();
    void exportToStandardOutput();
    void exportAndImportGiveTheSameCalIni();
    void importingTwiceAddsNothing();
    void whatCannotBeRepresentedIsListed();
    void fifthWeekEntriesAreKeptAndToldAsWhatEachCommandDoes();
    void importAfterARecordLeftOpenWritesTheTableWhole();
    void badInputChangesNothing_data();
    void badInputChangesNothing();
};

void TestIcalCommandLine::helpListsTheCommands()
{
    TestWorld world;
    const Outcome help = runKumomado(world, {QStringLiteral("--help")});
    QCOMPARE(help.status, 0);
    const QString text = QString::fromUtf8(help.out);
    QVERIFY(text.contains(QStringLiteral("--export-ics FILE")));
    QVERIFY(text.contains(QStringLiteral("--import-ics FILE")));
    QVERIFY(text.contains(world.scheduleFile()));
    // No schedule file was put in this world, so one found here would have been made by merely
    // asking for help.
    QVERIFY(!QFileInfo::exists(world.scheduleFile()));
}

void TestIcalCommandLine::versionIsTheProjects()
{
    TestWorld world;
    const Outcome version = runKumomado(world, {QStringLiteral("--version")});
    QCOMPARE(version.status, 0);
    // PROJECT_VERSION must be a string literal, as it is joined to its neighbours at compile time.
    // Comparing the whole output also catches any extra line.
    QCOMPARE(version.out, QByteArray("kumomado " PROJECT_VERSION "\n"));
    QVERIFY(version.err.isEmpty());
    QVERIFY(!QFileInfo::exists(world.scheduleFile()));
}

void TestIcalCommandLine::wrongArgumentsAreRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown") << QStringList{"--bogus"} << "分からない引数です: --bogus";
    QTest::newRow("no file") << QStringList{"--export-ics"} << "--export-ics にはファイル名が要ります";
    // The form with an equals sign and nothing after it must be refused like a missing argument,
    // not taken as a file with an empty name.
    QTest::newRow("empty file") << QStringList{"--import-ics="} << "--import-ics にはファイル名が要ります";
    // Both commands have their file here, so only their number can be the reason for the refusal.
    QTest::newRow("two commands") << QStringList{"--export-ics", "a.ics", "--import-ics", "b.ics"}
                                  << "一度に一つだけ";
}

void TestIcalCommandLine::wrongArgumentsAreRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    TestWorld world;
    // Starting from a filled Cal.ini makes any write by a refused command visible in the last
    // comparison.
    QVERIFY(world.writeScheduleFile(fixture("every-form.ini")));
    const Outcome outcome = runKumomado(world, arguments);
    // A wrong command line ends with 64, while a command that was understood but failed ends with
    // 1, as badInputChangesNothing expects. Scripts can tell the two apart.
    QCOMPARE(outcome.status, 64);
    QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
    QVERIFY(outcome.err.contains(QStringLiteral("--help")));
    QCOMPARE(world.readScheduleFile(), fixture("every-form.ini"));
}

void TestIcalCommandLine::exportToStandardOutput()
{
    TestWorld world;
    QVERIFY(world.writeScheduleFile(fixture("every-form.ini")));
    const Outcome outcome = runKumomado(world, {QStringLiteral("--export-ics"), QStringLiteral("-")});
    QCOMPARE(outcome.status, 0);
    QVERIFY(outcome.out.startsWith("BEGIN:VCALENDAR\r\n"));
    QVERIFY(outcome.out.endsWith("END:VCALENDAR\r\n"));
    // Events and entries are counted separately: 22 VEVENT blocks here against the 24 entries of
    // the message below.
    QCOMPARE(outcome.out.count("BEGIN:VEVENT\r\n"), 22);
    // With "-" the calendar itself goes to standard output, so the message has to come on standard
    // error; mixed in, it would break the stream checked above. An export to a file reports on
    // standard output instead.
    QVERIFY2(outcome.err.contains(QStringLiteral("予定 24 件を書き出しました。")), qPrintable(outcome.err));
    // Exporting reads Cal.ini and leaves it alone.
    QCOMPARE(world.readScheduleFile(), fixture("every-form.ini"));
}

void TestIcalCommandLine::exportAndImportGiveTheSameCalIni()
{
    TestWorld from;
    QVERIFY(from.writeScheduleFile(fixture("every-form.ini")));
    // The Japanese file name also takes the path through the argument decoding. Export gets it
    // after an equals sign, the import below as a separate argument, so both spellings are
    // exercised.
    const QString ics = from.folder() + QStringLiteral("/予定.ics");
    const Outcome exported = runKumomado(from, {QStringLiteral("--export-ics=") + ics});
    QCOMPARE(exported.status, 0);
    QVERIFY2(QString::fromUtf8(exported.out).contains(QStringLiteral("予定 24 件を書き出しました。")),
             exported.out.constData());
    QVERIFY(readFile(ics).startsWith("BEGIN:VCALENDAR\r\n"));

    // The import goes into a second world without a Cal.ini, so every record compared at the end
    // came through the .ics file.
    TestWorld to;
    const Outcome imported = runKumomado(to, {QStringLiteral("--import-ics"), ics});
    QCOMPARE(imported.status, 0);
    QVERIFY2(QString::fromUtf8(imported.out).contains(QStringLiteral("予定 24 件を取り込みました。")),
             imported.out.constData());
    QVERIFY(imported.err.isEmpty());
    // Less the two alarms that are no time of day, which the export leaves
    // out and says so.
    QVERIFY2(QString::fromUtf8(exported.out)
                 .contains(QStringLiteral("時刻でないアラーム 2 件は書き出していません。")),
             exported.out.constData());
    // The expected file is the saved form of the fixture with the two alarm texts "x" and "abc"
    // emptied. QByteArray::replace does nothing when its pattern is absent, so these patterns must
    // follow any change to those records in the fixture.
    QByteArray saved = fixture("every-form.saved.ini");
    saved.replace("\"無い日\",8,\"x\"", "\"無い日\",8,\"\"");
    saved.replace("アラーム\",99,\"abc\"", "アラーム\",99,\"\"");
    QCOMPARE(to.readScheduleFile(), saved);
}

void TestIcalCommandLine::importingTwiceAddsNothing()
{
    TestWorld world;
    const QString ics = QStringLiteral(ICAL_TEST_DATA "/holidays-jp.ics");
    QCOMPARE(runKumomado(world, {QStringLiteral("--import-ics"), ics}).status, 0);
    const QByteArray once = world.readScheduleFile();
    // One line per record: the six entries that the second run must recognise as already there.
    QCOMPARE(once.count("\r\n"), 6);
    // The time is taken between the two runs, since equal contents alone would not show whether
    // the file had been rewritten.
    const QDateTime written = QFileInfo(world.scheduleFile()).lastModified();

    const Outcome again = runKumomado(world, {QStringLiteral("--import-ics"), ics});
    QCOMPARE(again.status, 0);
    QVERIFY2(QString::fromUtf8(again.out).contains(
                 QStringLiteral("予定 0 件を取り込みました。既にある 6 件は加えませんでした。")),
             again.out.constData());
    QCOMPARE(world.readScheduleFile(), once);
    // Nothing added, nothing written.
    QCOMPARE(QFileInfo(world.scheduleFile()).lastModified(), written);
}

void TestIcalCommandLine::whatCannotBeRepresentedIsListed()
{
    TestWorld world;
    const Outcome outcome =
        runKumomado(world, {QStringLiteral("--import-ics"), QStringLiteral(ICAL_TEST_DATA "/rules.ics")});
    QCOMPARE(outcome.status, 0);
    QVERIFY(QString::fromUtf8(outcome.out)
                .contains(QStringLiteral("予定 38 件を取り込みました。取り込まなかったもの 8 件。"
                                         "取り込んだ予定から落としたもの 2 件。")));
    QVERIFY2(outcome.err.contains(QStringLiteral("取り込まなかったもの 8 件:")), qPrintable(outcome.err));
    QVERIFY2(outcome.err.contains(QStringLiteral("取り込んだ予定から落としたもの 2 件:")),
             qPrintable(outcome.err));
    QVERIFY(outcome.err.contains(QStringLiteral("・「週例会」（2024/5/6）: 毎週の繰り返しは表せません")));
    // Each item stands on a line of its own under its heading: 8 not imported and 2 dropped from
    // imported entries make 10.
    QCOMPARE(outcome.err.count(QStringLiteral("\n・")), 10);
}

// Loading in the calendar drops a fifth-week entry with its message; the
// commands only read Cal.ini or add to it, and say so.
void TestIcalCommandLine::fifthWeekEntriesAreKeptAndToldAsWhatEachCommandDoes()
{
    TestWorld world;
    // A fifth-week record next to an ordinary one: the export must leave out the first and still
    // succeed.
    const QByteArray calIni = "\"9999/99/5sun\",\"定例会\",0,\"\"\r\n\"2024/5/12\",\"会議\",12,\"9:30\"\r\n";
    QVERIFY(world.writeScheduleFile(calIni));

    const Outcome exported = runKumomado(world, {QStringLiteral("--export-ics"), QStringLiteral("-")});
    QCOMPARE(exported.status, 0);
    QVERIFY2(!exported.err.contains(QStringLiteral("削除されます")), qPrintable(exported.err));
    QVERIFY2(exported.err.contains(QStringLiteral("第５週の予定 1 件は表せないため、書き出していません")),
             qPrintable(exported.err));
    QCOMPARE(world.readScheduleFile(), calIni);

    const Outcome imported = runKumomado(
        world, {QStringLiteral("--import-ics"), QStringLiteral(ICAL_TEST_DATA "/holidays-jp.ics")});
    QCOMPARE(imported.status, 0);
    QVERIFY2(!imported.err.contains(QStringLiteral("削除されます")), qPrintable(imported.err));
    const QByteArray after = world.readScheduleFile();
    // The old bytes must stand unchanged at the front, which proves that the import appends
    // instead of writing the table anew.
    QVERIFY2(after.startsWith(calIni), after.constData());
    // The 2 records from before and the 6 imported ones.
    QCOMPARE(after.count("\r\n"), 8);
    QVERIFY(after.endsWith("\"2025/3/20\",\"春分の日\",0,\"\"\r\n"));
}

// A last record whose text is left open would take in the records added
// after it: the file is then written whole from the table, and the
// fifth-week entry that loading dropped is told as deleted.
void TestIcalCommandLine::importAfterARecordLeftOpenWritesTheTableWhole()
{
    TestWorld world;
    // The text of the second record has no closing quote, so bytes appended after it would be read
    // as part of that text.
    QVERIFY(world.writeScheduleFile("\"9999/99/5sun\",\"定例会\",0,\"\"\r\n\"2024/6/1\",\"abc\r\n"));
    const Outcome imported =
        runKumomado(world, {QStringLiteral("--import-ics"), QStringLiteral(ICAL_TEST_DATA "/shift-jis.ics")});
    QCOMPARE(imported.status, 0);
    QVERIFY2(imported.err.contains(QStringLiteral("『定例会』は\n削除されますので")),
             qPrintable(imported.err));
    const QByteArray after = world.readScheduleFile();
    QVERIFY2(!after.contains("5sun"), after.constData());
    // The leading line break shows that the imported record begins a line of its own and was not
    // swallowed by the open text.
    QVERIFY2(after.endsWith("\r\n\"2025/9/15\",\"敬老の日～①\",0,\"\"\r\n"), after.constData());
}

void TestIcalCommandLine::badInputChangesNothing_data()
{
    QTest::addColumn<QString>("ics");
    QTest::addColumn<bool>("calIniReadable");
    QTest::addColumn<QString>("message");
    // The input exists and can be read, but it is a schedule file, so the refusal has to come from
    // its contents.
    QTest::newRow("not iCalendar") << QStringLiteral(ICAL_TEST_DATA "/every-form.ini") << true
                                   << "iCalendar のファイルではありません";
    QTest::newRow("cut short") << QStringLiteral(ICAL_TEST_DATA "/truncated.ics") << true
                               << "途中で終わっている";
    QTest::newRow("missing file") << QStringLiteral("/nonexistent/none.ics") << true
                                  << "ファイルがありません";
    QTest::newRow("a folder") << QStringLiteral(ICAL_TEST_DATA) << true << "通常のファイルではありません";
    // The .ics file is the one that imports well in other tests, which leaves Cal.ini as the only
    // cause of failure.
    QTest::newRow("Cal.ini unreadable")
        << QStringLiteral(ICAL_TEST_DATA "/holidays-jp.ics") << false << "予定ファイル";
}

void TestIcalCommandLine::badInputChangesNothing()
{
    QFETCH(QString, ics);
    QFETCH(bool, calIniReadable);
    QFETCH(QString, message);
    TestWorld world;
    QByteArray before;
    if (calIniReadable) {
        QVERIFY(world.writeScheduleFile(fixture("every-form.ini")));
        before = world.readScheduleFile();
    } else {
        // A folder where Cal.ini should be cannot be read; it must stay.
        QVERIFY(QDir().mkpath(world.scheduleFile()));
    }
    const Outcome outcome = runKumomado(world, {QStringLiteral("--import-ics"), ics});
    QCOMPARE(outcome.status, 1);
    QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
    // The folder case has no contents to compare, so it checks that the folder was not replaced by
    // a file.
    if (calIniReadable)
        QCOMPARE(world.readScheduleFile(), before);
    else
        QVERIFY(QFileInfo(world.scheduleFile()).isDir());
}

// The guiless main creates a QCoreApplication, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestIcalCommandLine)
#include "tst_ical_command_line.moc"
