// The real program against what may lie at Cal.ini's place and against ends
// that come at awkward moments: it never hangs, never follows a device, and
// never keeps the user waiting once it is ending.
#include "support/SystemFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <csignal>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

class TestFileFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void endDuringStartUpEnds_data();
    void endDuringStartUpEnds();
    void notARegularFileIsKeptAside_data();
    void notARegularFileIsKeptAside();
    void endWhileAStartUpMessageIsOpen_data();
    void endWhileAStartUpMessageIsOpen();
    void endingRingsNoMoreAlarms();
    void refusedCopyEndsOnSignal();
};

namespace {

// Whether the process has a handler of its own for the signal, as the
// kernel tells in the caught-signals mask of /proc/PID/status.
bool catchesSignal(qint64 pid, int signalNumber)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signalNumber - 1)) & 1;
    }
    return false;
}

QByteArray manyEntries(int count, bool pastAlarms)
{
    QByteArray bytes;
    bytes.reserve(count * 40);
    for (int i = 0; i < count; ++i) {
        bytes += "\"2001/" + QByteArray::number(i % 12 + 1) + '/' + QByteArray::number(i % 28 + 1) +
                 "\",\"予定 " + QByteArray::number(i) + "\",9,\"" + (pastAlarms ? "9:00" : "") + "\"\r\n";
    }
    return bytes;
}

} // namespace

void TestFileFaults::endDuringStartUpEnds_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("entries");
    for (int delay : {0, 30, 80, 150, 300, 500})
        QTest::addRow("%d ms into a large file", delay) << delay << 100000;
    QTest::newRow("30 ms into one record") << 30 << 1;
}

void TestFileFaults::endDuringStartUpEnds()
{
    QFETCH(int, delayMs);
    QFETCH(int, entries);
    const QByteArray schedule = manyEntries(entries, false);
    SystemFixture fixture({.schedule = schedule, .settings = u"[General]\nShowTitle=True\n"_s});
    QVERIFY2(fixture.isReady(), qPrintable(fixture.error()));
    QVERIFY(fixture.start());
    QTest::qWait(delayMs); // the point of the test: a signal at this moment of the start-up
    const bool caught = catchesSignal(fixture.program().pid(), SIGTERM);
    ::kill(pid_t(fixture.program().pid()), SIGTERM);
    QProcess &process = fixture.program().process();
    QVERIFY2(process.waitForFinished(30000), "the program did not end after SIGTERM during its start");
    QCOMPARE(fixture.world().readScheduleFile(), schedule);
    // A signal before the program's first line ends it as the system ends
    // any program (it has read nothing; how soon that line comes depends on
    // the machine's load); from there on the program ends by itself at
    // once, having written nothing before its table was in, and the table
    // it read after.
    if (process.exitStatus() == QProcess::CrashExit) {
        QCOMPARE(process.exitCode(), SIGTERM);
        QVERIFY2(!caught, "SIGTERM killed the program in the middle of its start");
    } else {
        QCOMPARE(process.exitCode(), 0);
    }
}

void TestFileFaults::notARegularFileIsKeptAside_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a pipe") << u"fifo"_s;
    QTest::newRow("a link to an endless device") << u"zero"_s;
}

void TestFileFaults::notARegularFileIsKeptAside()
{
    QFETCH(QString, kind);
    SystemFixture fixture;
    QVERIFY2(fixture.isReady(), qPrintable(fixture.error()));
    const QString path = fixture.world().scheduleFile();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    if (kind == u"fifo")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(u"/dev/zero"_s, path));

    QVERIFY(fixture.start());
    // Told at once: the start neither blocks on the pipe nor reads the device.
    const QString message = fixture.program().waitForMessageBox();
    QVERIFY2(!message.isEmpty(), "no message about the unreadable Cal.ini");
    // Without a parent, the box stands in the middle of the screen.
    const QRect box = fixture.session().geometry(message);
    const QPoint offCentre = box.center() - QRect(QPoint(0, 0), QSize(1024, 768)).center();
    QVERIFY2(offCentre.manhattanLength() < 40, qPrintable(u"message at %1,%2"_s.arg(box.x()).arg(box.y())));

    QVERIFY(fixture.session().pressKeyIn(message, u"Return"_s));
    QVERIFY2(!fixture.program().waitForCalendar().isEmpty(), "start-up did not go on after the message");
    QVERIFY(fixture.program().endWith(SIGTERM));

    // Named by the time of the start.
    const QStringList aside = QDir(QFileInfo(path).absolutePath())
                                  .entryList({u"Cal.ini.unreadable-*"_s}, QDir::AllEntries | QDir::System);
    QCOMPARE(aside.size(), 1);
    const QFileInfo kept(QFileInfo(path).absolutePath() + u'/' + aside.first());
    if (kind == u"fifo") {
        struct stat st
        {
        };
        QCOMPARE(lstat(QFile::encodeName(kept.filePath()).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
    } else {
        QVERIFY(kept.isSymLink());
        QCOMPARE(kept.symLinkTarget(), u"/dev/zero"_s);
    }
    QVERIFY(QFileInfo(path).isFile());
}

void TestFileFaults::endWhileAStartUpMessageIsOpen_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("unreadable Cal.ini, SIGTERM") << u"unreadable"_s << int(SIGTERM);
    QTest::newRow("unreadable Cal.ini, SIGHUP") << u"unreadable"_s << int(SIGHUP);
    QTest::newRow("fifth-week entry, SIGINT") << u"fifth week"_s << int(SIGINT);
}

void TestFileFaults::endWhileAStartUpMessageIsOpen()
{
    QFETCH(QString, kind);
    QFETCH(int, signalNumber);
    const QByteArray kept = "\"2024/5/12\",\"会議\",0,\"\"\r\n\"9999/1/1\",\"元日\",12,\"\"\r\n";
    SystemFixture fixture(
        kind == u"fifth week"
            ? SystemFixture::Options{.schedule = "\"9999/99/5fri\",\"第五金曜\",0,\"\"\r\n" + kept}
            : SystemFixture::Options{});
    QVERIFY2(fixture.isReady(), qPrintable(fixture.error()));
    const QString path = fixture.world().scheduleFile();
    if (kind == u"unreadable")
        QVERIFY(QDir().mkpath(path + u"/inside"_s));

    QVERIFY(fixture.start());
    QVERIFY2(!fixture.program().waitForMessageBox().isEmpty(), "no message at the start");
    QElapsedTimer ending;
    ending.start();
    ::kill(pid_t(fixture.program().pid()), signalNumber);
    // No one answers the message.
    QVERIFY2(fixture.program().waitForExit(10000), "the program waited for the message to be answered");
    qInfo("ended %lld ms after the signal", ending.elapsed());
    // The table was in: saved as at any later exit, the unreadable file
    // kept aside and the fifth-week entry dropped.
    if (kind == u"unreadable") {
        QVERIFY(QFileInfo(path).isFile());
        const QStringList aside =
            QDir(QFileInfo(path).absolutePath()).entryList({u"Cal.ini.unreadable-*"_s}, QDir::Dirs);
        QCOMPARE(aside.size(), 1);
        QVERIFY(QFileInfo::exists(QFileInfo(path).absolutePath() + u'/' + aside.first() + u"/inside"_s));
    } else {
        QCOMPARE(fixture.world().readScheduleFile(), kept);
    }
    QVERIFY(QFileInfo::exists(fixture.world().settingsFile()));
}

void TestFileFaults::endingRingsNoMoreAlarms()
{
    // Past alarms are due at the first tick, ten seconds after the start.
    const QByteArray schedule = manyEntries(2000, true);
    SystemFixture fixture({.schedule = schedule});
    QVERIFY2(fixture.startCalendar(), qPrintable(fixture.error()));
    const QString alarm = fixture.session().waitForWindowOf(
        fixture.program().pid(),
        [&](const QString &id) { return fixture.session().windowName(id).startsWith(u"アラーム - "_s); },
        30000);
    QVERIFY2(!alarm.isEmpty(), "the first alarm did not ring");

    QElapsedTimer ending;
    ending.start();
    ::kill(pid_t(fixture.program().pid()), SIGTERM);
    QVERIFY2(fixture.program().waitForExit(10000), "the program kept ringing after SIGTERM");
    QVERIFY2(ending.elapsed() < 5000, qPrintable(u"ending took %1 ms"_s.arg(ending.elapsed())));
    // Saved before anything more rang: every alarm is still in the file.
    QCOMPARE(fixture.world().readScheduleFile().count("\"9:00\""), 2000);
}

void TestFileFaults::refusedCopyEndsOnSignal()
{
    SystemFixture fixture({.schedule = "\"2024/5/12\",\"会議\",0,\"\"\r\n"});
    QVERIFY2(fixture.startCalendar(), qPrintable(fixture.error()));
    KumomadoProcess second(fixture.session(), fixture.world());
    QVERIFY(second.start());
    QVERIFY2(!second.waitForMessageBox().isEmpty(), "the second copy showed no message");
    ::kill(pid_t(second.pid()), SIGTERM);
    // Ended by itself, with nothing to save, while its message was open.
    QVERIFY(second.waitForExit(5000));
    QCOMPARE(fixture.world().readScheduleFile(), QByteArray("\"2024/5/12\",\"会議\",0,\"\"\r\n"));
    QVERIFY(fixture.program().endWith(SIGTERM));
}

QTEST_GUILESS_MAIN(TestFileFaults)
#include "tst_file_faults.moc"
