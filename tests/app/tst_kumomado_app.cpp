// Start-up and shut-down in one process, offscreen: what Main refuses, that
// every exit saves exactly once, and what the user is told when saving or
// reading fails.
#include "app/KumomadoApp.h"
#include "calendar/CalendarFrm.h"
#include "platform/DesktopWindowing.h"
#include "support/ManualClock.h"
#include "support/ScriptedMessageBox.h"
#include "support/TestWorld.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTest>

#include <memory>

// Each test works in a TestWorld of its own, made in init() and dropped in cleanup(). The message
// box, clock and desktop last for the whole run, so init() also clears the messages; otherwise the
// counts of shown messages would include those of earlier tests.
class TestKumomadoApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void secondCopyTouchesNothing();
    void everyExitSavesOnce();
    void failedSaveIsReported_data();
    void failedSaveIsReported();
    void unreadableFileIsKeptAside();
    void unreadableStartsInARowKeepEveryFile();

private:
    AppServices services();
    QString calIni() const { return m_world->scheduleFile(); }
    QString settingsFile() const { return m_world->settingsFile(); }

    std::unique_ptr<TestWorld> m_world;
    ScriptedMessageBox m_messages;
    // Nothing here moves this clock, so the names of files kept aside can be written out in
    // advance: 2024-05-12 at 9:00 becomes the suffix 20240512-090000.
    ManualClock m_clock{QDateTime(QDate(2024, 5, 12), QTime(9, 0))};
    std::unique_ptr<DesktopWindowing> m_desktop = DesktopWindowing::create();
};

void TestKumomadoApp::init()
{
    m_world = std::make_unique<TestWorld>();
    QVERIFY(m_world->isValid());
    m_messages.clear();
}

void TestKumomadoApp::cleanup()
{
    // A test's KumomadoApp is a local and has already been destroyed by now, so the world outlives
    // the program that used its files.
    m_world.reset();
}

// The result holds bare pointers to the fixture's members, which outlive the KumomadoApp a test
// builds from it. A test may change the copy before using it, as failedSaveIsReported() does with
// the schedule's path.
AppServices TestKumomadoApp::services()
{
    AppServices s;
    s.messages = &m_messages;
    s.clock = &m_clock;
    s.desktop = m_desktop.get();
    // The program's own paths: the world holds them.
    s.watchExitSignals = false;
    return s;
}

void TestKumomadoApp::secondCopyTouchesNothing()
{
    // Holding the lock file plays the part of a copy already running. The lock is a local of the
    // whole function, so it is still held while the inner scope destroys the app.
    QLockFile running(m_world->lockFile());
    QVERIFY(running.tryLock());
    {
        KumomadoApp app(services());
        QVERIFY(!app.Main());
        QCOMPARE(m_messages.shown().size(), 1);
        QCOMPARE(m_messages.shown().first().text, QStringLiteral("既に起動されています"));
        QCOMPARE(m_messages.shown().first().title, QStringLiteral("Kumomado"));
        QCOMPARE(m_messages.shown().first().icon, MessageBox::Icon::Information);
        // Even when called after Main has refused, saving and leaving must write nothing. The
        // files are looked for only after the scope has closed, so the destructor is covered as
        // well.
        app.SaveAll(true);
        app.exitFromMenu();
    }
    QVERIFY(!QFile::exists(calIni()));
    QVERIFY(!QFile::exists(settingsFile()));
}

void TestKumomadoApp::everyExitSavesOnce()
{
    KumomadoApp app(services());
    QVERIFY(app.Main());
    QVERIFY(app.calendar()->isVisible());
    app.exitFromMenu();
    QVERIFY(QFile::exists(calIni()));
    QVERIFY(QFile::exists(settingsFile()));

    // Later exits (the window closing, a signal, the application's quit)
    // find everything saved and write nothing more.
    QFile::remove(calIni());
    // With both files gone, a second save would show itself by bringing one back, which needs no
    // comparing of times or contents.
    QFile::remove(settingsFile());
    app.exitFromOutside();
    app.SaveAll(false);
    app.calendar()->close();
    QVERIFY(!QFile::exists(calIni()));
    QVERIFY(!QFile::exists(settingsFile()));
    QVERIFY(m_messages.shown().isEmpty());
}

void TestKumomadoApp::failedSaveIsReported_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("exit from the menu") << true;
    QTest::newRow("exit from outside") << false;
}

void TestKumomadoApp::failedSaveIsReported()
{
    QFETCH(bool, fromMenu);
    AppServices s = services();
    // Cal.ini's folder is a plain file: the save cannot create the file.
    QFile blocker(m_world->folder() + QStringLiteral("/blocked"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    s.scheduleFilePath = m_world->folder() + QStringLiteral("/blocked/Cal.ini");

    KumomadoApp app(s);
    QVERIFY(app.Main());
    if (fromMenu)
        app.exitFromMenu();
    else
        app.exitFromOutside();
    // The same failed save is told only on the way out through the menu; an exit from outside must
    // stay silent, so its row ends here.
    if (!fromMenu) {
        QVERIFY(m_messages.shown().isEmpty());
        return;
    }
    QCOMPARE(m_messages.shown().size(), 1);
    QCOMPARE(m_messages.shown().first().icon, MessageBox::Icon::Warning);
    QVERIFY2(m_messages.shown().first().text.contains(QStringLiteral("保存できませんでした")),
             qPrintable(m_messages.shown().first().text));
}

void TestKumomadoApp::unreadableFileIsKeptAside()
{
    // A Cal.ini that exists but cannot be read as a file.
    QVERIFY(QDir().mkpath(calIni()));
    // The file inside lets the last check see that the directory was moved with its contents and
    // not merely replaced.
    QFile inside(calIni() + QStringLiteral("/kept"));
    QVERIFY(inside.open(QIODevice::WriteOnly));
    inside.close();

    KumomadoApp app(services());
    QVERIFY(app.Main());
    QCOMPARE(m_messages.shown().size(), 1);
    QCOMPARE(m_messages.shown().first().icon, MessageBox::Icon::Warning);
    app.exitFromMenu();
    // A plain file can stand here only because the directory was moved out of the way before the
    // save.
    QVERIFY(QFileInfo(calIni()).isFile());
    QVERIFY(QFile::exists(calIni() + QStringLiteral(".unreadable-20240512-090000/kept")));
}

void TestKumomadoApp::unreadableStartsInARowKeepEveryFile()
{
    // A file kept aside by an earlier version, under the name it used.
    QByteArray earlier;
    // The day runs from 1 to 28 and starts over (i = 27 gives 28, i = 28 gives 1), so every line
    // has a valid January date. The same bytes later prove both the legacy file and the start of
    // the large one unchanged.
    for (int i = 0; i < 1000; ++i)
        earlier += "\"2001/1/" + QByteArray::number(i % 28 + 1) + "\",\"予定" + QByteArray::number(i) +
                   "\",0,\"\"\r\n";
    QVERIFY(QDir().mkpath(QFileInfo(calIni()).absolutePath()));
    const QString legacy = calIni() + QStringLiteral(".unreadable");
    QFile legacyFile(legacy);
    QVERIFY(legacyFile.open(QIODevice::WriteOnly));
    legacyFile.write(earlier);
    legacyFile.close();

    // Too large to be read (sparse, so it costs no disk), then a folder: two
    // starts in the same second, each told where its file goes.
    QFile large(calIni());
    QVERIFY(large.open(QIODevice::WriteOnly));
    large.write(earlier);
    // One byte over the limit is the smallest size that must be refused; growing the file leaves
    // the text at its start in place.
    QVERIFY(large.resize(ScheduleFile::MaxFileBytes + 1));
    large.close();
    const QString first = calIni() + QStringLiteral(".unreadable-20240512-090000");
    const QString second = first + QStringLiteral("-2");
    // The first pass moves the large file aside and its exit writes a new Cal.ini; the second
    // swaps that for a folder. As the clock stands still, the dated name is already taken, and the
    // folder has to get the one ending in -2.
    for (const QString &aside : {first, second}) {
        m_messages.clear();
        if (aside == second)
            QVERIFY(QFile::remove(calIni()) && QDir().mkpath(calIni() + QStringLiteral("/inside")));
        KumomadoApp app(services());
        QVERIFY(app.Main());
        QCOMPARE(m_messages.shown().size(), 1);
        QVERIFY2(m_messages.shown().first().text.contains(QFileInfo(aside).fileName()),
                 qPrintable(m_messages.shown().first().text));
        app.exitFromMenu();
        QVERIFY(QFileInfo(calIni()).isFile());
    }
    // The first name is also the beginning of the second, so the message alone could not tell them
    // apart in the first pass. Size, leading bytes and the folder's content settle which went
    // where.
    QCOMPARE(QFileInfo(first).size(), ScheduleFile::MaxFileBytes + 1);
    QFile firstFile(first);
    QVERIFY(firstFile.open(QIODevice::ReadOnly));
    QCOMPARE(firstFile.read(earlier.size()), earlier);
    QVERIFY(QFileInfo::exists(second + QStringLiteral("/inside")));
    QVERIFY(legacyFile.open(QIODevice::ReadOnly));
    QCOMPARE(legacyFile.readAll(), earlier);
}

// The calendar window is really shown, so the runner has to create a GUI application.
QTEST_MAIN(TestKumomadoApp)
#include "tst_kumomado_app.moc"
