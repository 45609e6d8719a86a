/*
 * Sets argument lists beside the verdict CommandLine::isCommand must give for them. A row holds
 * only what follows the program name; the test puts a name in front, turns the list into a C-style
 * argc and argv and compares the answer.
 */
#include "app/CommandLine.h"

#include <QTest>

#include <vector>

// Which starts are commands: the program's long options (and a mistyped
// one, to be told), never the toolkit's own one-dash options, with which a
// restored desktop session starts the calendar.
class TestCommandLineMode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandOrCalendar_data();
    void commandOrCalendar();
};

void TestCommandLineMode::commandOrCalendar_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("command");
    QTest::newRow("no arguments") << QStringList{} << false;
    QTest::newRow("restored session") << QStringList{"-session", "10d2f3a"} << false;
    QTest::newRow("toolkit platform") << QStringList{"-platform", "xcb"} << false;
    QTest::newRow("export") << QStringList{"--export-ics", "-"} << true;
    QTest::newRow("import") << QStringList{"--import-ics=a.ics"} << true;
    QTest::newRow("help") << QStringList{"--help"} << true;
    // One dash alone does not settle it: -h counts as a command, while -session and -platform
    // above do not.
    QTest::newRow("short help") << QStringList{"-h"} << true;
    QTest::newRow("version") << QStringList{"--version"} << true;
    QTest::newRow("mistyped long option") << QStringList{"--exprot-ics", "a.ics"} << true;
}

void TestCommandLineMode::commandOrCalendar()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, command);
    std::vector<QByteArray> storage{QByteArray("kumomado")};
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    // storage owns the bytes these pointers lead to, so it has to outlive the call. The loop below
    // takes references because data() on a copy would detach and leave a dangling pointer.
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    QCOMPARE(CommandLine::isCommand(int(argv.size()), argv.data()), command);
}

QTEST_GUILESS_MAIN(TestCommandLineMode)
#include "tst_command_line_mode.moc"
