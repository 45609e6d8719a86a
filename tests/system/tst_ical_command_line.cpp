// The real program's command line: iCalendar export and import on Cal.ini
// without a window and without a display. The refusal while the calendar
// runs is a system test of its own, as it needs the calendar on a screen.
#include "CommandRun.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <csignal>

using namespace CommandRun;

class TestIcalCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void helpListsTheCommands();
    void versionIsTheProjects();
    void wrongArgumentsAreRefused_data();
    void wrongArgumentsAreRefused();
    void exportToStandardOutput();
    void exportAndImportGiveTheSameCalIni();
    void importingTwiceAddsNothing();
    void whatCannotBeRepresentedIsListed();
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
    QVERIFY(!QFileInfo::exists(world.scheduleFile()));
}

void TestIcalCommandLine::versionIsTheProjects()
{
    TestWorld world;
    const Outcome version = runKumomado(world, {QStringLiteral("--version")});
    QCOMPARE(version.status, 0);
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
    QTest::newRow("empty file") << QStringList{"--import-ics="} << "--import-ics にはファイル名が要ります";
    QTest::newRow("two commands") << QStringList{"--export-ics", "a.ics", "--import-ics", "b.ics"}
                                  << "一度に一つだけ";
}

void TestIcalCommandLine::wrongArgumentsAreRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    TestWorld world;
    QVERIFY(world.writeScheduleFile(fixture("every-form.ini")));
    const Outcome outcome = runKumomado(world, arguments);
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
    QCOMPARE(outcome.out.count("BEGIN:VEVENT\r\n"), 22);
    QVERIFY2(outcome.err.contains(QStringLiteral("予定 24 件を書き出しました。")), qPrintable(outcome.err));
    // Exporting reads Cal.ini and leaves it alone.
    QCOMPARE(world.readScheduleFile(), fixture("every-form.ini"));
}

void TestIcalCommandLine::exportAndImportGiveTheSameCalIni()
{
    TestWorld from;
    QVERIFY(from.writeScheduleFile(fixture("every-form.ini")));
    const QString ics = from.folder() + QStringLiteral("/予定.ics");
    const Outcome exported = runKumomado(from, {QStringLiteral("--export-ics=") + ics});
    QCOMPARE(exported.status, 0);
    QVERIFY2(QString::fromUtf8(exported.out).contains(QStringLiteral("予定 24 件を書き出しました。")),
             exported.out.constData());
    QVERIFY(readFile(ics).startsWith("BEGIN:VCALENDAR\r\n"));

    TestWorld to;
    const Outcome imported = runKumomado(to, {QStringLiteral("--import-ics"), ics});
    QCOMPARE(imported.status, 0);
    QVERIFY2(QString::fromUtf8(imported.out).contains(QStringLiteral("予定 24 件を取り込みました。")),
             imported.out.constData());
    QVERIFY(imported.err.isEmpty());
    QCOMPARE(to.readScheduleFile(), fixture("every-form.saved.ini"));
}

void TestIcalCommandLine::importingTwiceAddsNothing()
{
    TestWorld world;
    const QString ics = QStringLiteral(ICAL_TEST_DATA "/holidays-jp.ics");
    QCOMPARE(runKumomado(world, {QStringLiteral("--import-ics"), ics}).status, 0);
    const QByteArray once = world.readScheduleFile();
    QCOMPARE(once.count("\r\n"), 6);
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
    QVERIFY(QString::fromUtf8(outcome.out).contains(QStringLiteral("予定 37 件を取り込みました。")));
    QVERIFY2(outcome.err.contains(QStringLiteral("Kumomado の予定として表せなかったもの 10 件:")),
             qPrintable(outcome.err));
    QVERIFY(outcome.err.contains(QStringLiteral("・「週例会」（2024/5/6）: 毎週の繰り返しは表せません")));
    QCOMPARE(outcome.err.count(QStringLiteral("\n・")), 10);
}

void TestIcalCommandLine::badInputChangesNothing_data()
{
    QTest::addColumn<QString>("ics");
    QTest::addColumn<bool>("calIniReadable");
    QTest::addColumn<QString>("message");
    QTest::newRow("not iCalendar") << QStringLiteral(ICAL_TEST_DATA "/every-form.ini") << true
                                   << "iCalendar のファイルではありません";
    QTest::newRow("cut short") << QStringLiteral(ICAL_TEST_DATA "/truncated.ics") << true
                               << "途中で終わっている";
    QTest::newRow("missing file") << QStringLiteral("/nonexistent/none.ics") << true
                                  << "ファイルがありません";
    QTest::newRow("a folder") << QStringLiteral(ICAL_TEST_DATA) << true << "通常のファイルではありません";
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
    if (calIniReadable)
        QCOMPARE(world.readScheduleFile(), before);
    else
        QVERIFY(QFileInfo(world.scheduleFile()).isDir());
}

QTEST_GUILESS_MAIN(TestIcalCommandLine)
#include "tst_ical_command_line.moc"
