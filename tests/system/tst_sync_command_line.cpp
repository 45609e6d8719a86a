// The real program's sync commands without a window: --sync-setup and --sync
// against a real Radicale, with the password in a real Secret Service on a
// private session bus, and python3-caldav as the other device.
#include "caldav/DavServer.h"
#include "platform/Keyring.h"
#include "platform/SingleInstanceLock.h"
#include "schedule/ScheduleFile.h"
#include "support/Entries.h"
#include "support/PrivateKeyring.h"
#include "support/TestWorld.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <memory>

using namespace TestEntries;

// The slots share one world, one keyring and one server, and Qt Test runs them in the order they
// are declared. The first finds nothing set up, the refusals must leave it so, the setup makes the
// calendar, and the later ones sync with it. A slot run alone, moved or inserted can therefore
// fail for lack of what an earlier one left behind.
class TestSyncCommandLine : public QObject
{
    Q_OBJECT

    struct Outcome
    {
        // Stays -1, with both texts empty, when the program did not start, crashed or ran past the
        // time limit. No test expects -1, so such a run fails at its first status check.
        int status = -1;
        QString out;
        QString err;
    };

    // Members are destroyed in reverse order, so the keyring, which is started on folders of this
    // world, goes before the world does.
    TestWorld m_world;
    PrivateKeyring m_keyring;
    std::unique_ptr<DavServer> m_server;

    // kumomado with these arguments and this standard input, with no display.
    Outcome kumomado(const QStringList &arguments, const QByteArray &input = {})
    {
        // The world's variables are laid over the system's and the keyring's over those. The
        // display variables are taken out last, so that none of the three layers can bring one
        // back; a command that needed a window would then fail here.
        QProcessEnvironment env =
            m_keyring.environment(m_world.environment(QProcessEnvironment::systemEnvironment()));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(qEnvironmentVariable("KUMOMADO_BINARY"), arguments);
        // QProcess buffers what is written before the child is running. Closing the channel gives
        // the child an end of input after these bytes, so with an empty input it meets the end at
        // once and does not wait for a password.
        process.write(input);
        process.closeWriteChannel();
        Outcome outcome;
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return outcome;
        outcome.status = process.exitCode();
        outcome.out = QString::fromUtf8(process.readAllStandardOutput());
        outcome.err = QString::fromUtf8(process.readAllStandardError());
        return outcome;
    }

    QString url() const { return m_server->root().toString(); }
    // The newline ends the password as a typed line would; the password itself does not include
    // it.
    QByteArray password() const { return m_server->password().toUtf8() + "\n"; }

    // Opens the settings anew at each call, because the child process writes them. Before a setup
    // has succeeded the value is empty and the QUrl is not valid.
    QUrl setUpCalendar() const
    {
        QSettings settings(m_world.settingsFile(), QSettings::IniFormat);
        return QUrl(settings.value(QStringLiteral("Sync/Calendar")).toString());
    }

    // Runs the script as command, calendar address, user, password, then the remaining arguments,
    // so {"list"} becomes list followed by those three. The arguments must not be empty, as
    // first() needs one, and the setup must have stored a calendar.
    QByteArray otherDevice(const QStringList &arguments, const QByteArray &input = {})
    {
        QProcess process;
        process.start(QStringLiteral(SYSTEM_PYTHON3),
                      QStringList{QStringLiteral(OTHER_DEVICE), arguments.first(), setUpCalendar().toString(),
                                  m_server->user(), m_server->password()} +
                          arguments.mid(1));
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return "FAILED";
        return process.readAllStandardOutput();
    }

    // Sorted by character code, so that comparisons do not depend on the order of the rows in
    // Cal.ini. That puts 会議 before 大掃除 and 記念日 last.
    QStringList calIniTexts() const
    {
        ScheduleTable table;
        ScheduleFile::loadFromBytes(table, m_world.readScheduleFile());
        QStringList texts;
        table.forEachUsed([&](int, const ScheduleEntry &e) { texts << e.text; });
        texts.sort();
        return texts;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_world.isValid());
        // Needs the world's folders, so the world is checked first.
        QVERIFY2(m_keyring.startKeyring(m_world.dataHome(), m_world.runtimeDir()),
                 qPrintable(m_keyring.error()));
        // This process reaches the same keyring, to spoil the password.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_keyring.busAddress().toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
        qunsetenv("DESKTOP_SESSION");
        m_server = std::make_unique<DavServer>(DavServer::Kind::Radicale);
        QVERIFY2(m_server->start(), qPrintable(m_server->error()));
    }

    // Also runs when initTestCase() failed before making the server; resetting an empty pointer
    // does nothing.
    void cleanupTestCase() { m_server.reset(); }

    // The order of these matters: each goes on from what the one before left.
    void syncBeforeSetupSaysHow()
    {
        const Outcome help = kumomado({QStringLiteral("--help")});
        QCOMPARE(help.status, 0);
        QVERIFY(help.out.contains(QStringLiteral("--sync-setup URL --user 名前")));
        // The trailing space keeps this from being satisfied by --sync-setup.
        QVERIFY(help.out.contains(QStringLiteral("--sync ")));

        const Outcome outcome = kumomado({QStringLiteral("--sync")});
        QCOMPARE(outcome.status, 1);
        QVERIFY2(outcome.err.contains(QStringLiteral("--sync-setup")), qPrintable(outcome.err));
        // A refused sync must not leave an empty Cal.ini behind. This can only be checked before a
        // later test writes one.
        QVERIFY(!QFileInfo::exists(m_world.scheduleFile()));
    }

    // URL is a placeholder that setupRefusals() replaces with the server's address. The rows with
    // status 64 have faulty arguments; those with status 1 have acceptable ones and fail later, at
    // the password or the calendar. password() can be used here because initTestCase() has already
    // started the server.
    void setupRefusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("no user") << QStringList{QStringLiteral("--sync-setup"), QStringLiteral("URL")}
                                 << password() << 64 << QStringLiteral("--user");
        // AB:CD is two bytes, where a SHA-256 fingerprint has 32.
        QTest::newRow("bad fingerprint") << QStringList{QStringLiteral("--sync-setup"),
                                                        QStringLiteral("URL"),
                                                        QStringLiteral("--user"),
                                                        QStringLiteral("alice"),
                                                        QStringLiteral("--accept-certificate"),
                                                        QStringLiteral("AB:CD")}
                                         << password() << 64 << QStringLiteral("SHA-256");
        QTest::newRow("no password") << QStringList{QStringLiteral("--sync-setup"), QStringLiteral("URL"),
                                                    QStringLiteral("--user"), QStringLiteral("alice")}
                                     << QByteArray() << 1 << QStringLiteral("標準入力");
        QTest::newRow("wrong password")
            << QStringList{QStringLiteral("--sync-setup"), QStringLiteral("URL"), QStringLiteral("--user"),
                           QStringLiteral("alice")}
            << QByteArray("wrong\n") << 1 << QStringLiteral("パスワードが違います");
        // This row and the next must get past the password, so alice has to be the server's user.
        // They also need a server without calendars, and so must run before the setup that makes
        // one.
        QTest::newRow("no calendar yet") << QStringList{QStringLiteral("--sync-setup"), QStringLiteral("URL"),
                                                        QStringLiteral("--user"), QStringLiteral("alice")}
                                         << password() << 1 << QStringLiteral("--calendar new");
        QTest::newRow("calendar not there")
            << QStringList{QStringLiteral("--sync-setup"), QStringLiteral("URL"),
                           QStringLiteral("--user"),       QStringLiteral("alice"),
                           QStringLiteral("--calendar"),   QStringLiteral("仕事")}
            << password() << 1 << QStringLiteral("「仕事」はありません");
    }

    void setupRefusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(int, status);
        QFETCH(QString, message);
        // Replaces the letters wherever they occur inside an argument, so no other argument of a
        // row may contain URL.
        arguments.replaceInStrings(QStringLiteral("URL"), url());
        const Outcome outcome = kumomado(arguments, input);
        QCOMPARE(outcome.status, status);
        QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
        // Checked after each row: a refusal at whatever stage must store neither settings nor
        // password, which also leaves the next row the same starting point.
        QVERIFY(!QFileInfo::exists(m_world.settingsFile()));
        QVERIFY(!Keyring::readPassword(m_server->user(), m_server->root()).ok);
    }

    void setupMakesTheCalendarAndKeepsThePasswordInTheKeyring()
    {
        const Outcome made = kumomado({QStringLiteral("--sync-setup"), url(), QStringLiteral("--user"),
                                       m_server->user(), QStringLiteral("--calendar"), QStringLiteral("new")},
                                      password());
        QCOMPARE(made.status, 0);
        QVERIFY2(made.out.contains(QStringLiteral("Kumomado")), qPrintable(made.out + made.err));
        QVERIFY(setUpCalendar().isValid());
        QSettings settings(m_world.settingsFile(), QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("Sync/Enabled")).toString(), QStringLiteral("True"));
        QCOMPARE(settings.value(QStringLiteral("Sync/IntervalMinutes")).toString(), QStringLiteral("15"));
        QCOMPARE(settings.value(QStringLiteral("Sync/CalendarName")).toString(), QStringLiteral("Kumomado"));
        // Read by the test process itself, which was pointed at the private bus in initTestCase().
        // User and server address together find the password, so both must match what the program
        // stored it under.
        QCOMPARE(Keyring::readPassword(m_server->user(), m_server->root()).password, m_server->password());

        // Set up again with the only calendar there, chosen without naming it.
        const Outcome again = kumomado(
            {QStringLiteral("--sync-setup"), url(), QStringLiteral("--user"), m_server->user()}, password());
        // The same arguments gave status 1 in the row without a calendar. Now there is exactly
        // one, so --calendar can be left out.
        QCOMPARE(again.status, 0);
        QCOMPARE(QSettings(m_world.settingsFile(), QSettings::IniFormat)
                     .value(QStringLiteral("Sync/Calendar"))
                     .toUrl(),
                 setUpCalendar());
    }

    void syncUploadsThenPullsWhatTheOtherDeviceMade()
    {
        ScheduleTable table;
        // Writes the entries from outside the program, through the same ScheduleFile code that
        // calIniTexts() reads with. The new calendar is still empty, so both entries count as
        // sent.
        table.resetToEmpty();
        table.append(oneOff(QStringLiteral("2026/12/24"), QStringLiteral("会議"), 3, QStringLiteral("9:30")));
        table.append(yearly(QStringLiteral("9999/3/14"), QStringLiteral("記念日"), 5));
        QVERIFY(m_world.writeScheduleFile(ScheduleFile::toBytes(table)));

        const Outcome up = kumomado({QStringLiteral("--sync")});
        QCOMPARE(up.status, 0);
        QVERIFY2(up.out.contains(QStringLiteral("送った予定 2 件")), qPrintable(up.out + up.err));
        const QJsonArray events = QJsonDocument::fromJson(otherDevice({QStringLiteral("list")})).array();
        QCOMPARE(events.size(), 2);

        // An all-day event, with a date and no time, put on the server without the program
        // knowing. The next sync has to find it and add it to the two entries already in Cal.ini.
        QVERIFY(otherDevice({QStringLiteral("add")},
                            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other Device//EN\r\n"
                            "BEGIN:VEVENT\r\nUID:phone-1\r\nDTSTAMP:20261201T000000Z\r\n"
                            "DTSTART;VALUE=DATE:20261230\r\nSUMMARY:大掃除\r\n"
                            "END:VEVENT\r\nEND:VCALENDAR\r\n") != "FAILED");
        const Outcome down = kumomado({QStringLiteral("--sync")});
        QCOMPARE(down.status, 0);
        QVERIFY2(down.out.contains(QStringLiteral("受け取った予定 1 件")), qPrintable(down.out + down.err));
        QCOMPARE(calIniTexts(),
                 (QStringList{QStringLiteral("会議"), QStringLiteral("大掃除"), QStringLiteral("記念日")}));

        // Nothing moves the second time.
        const Outcome still = kumomado({QStringLiteral("--sync")});
        // The entry just received must not be taken for a new local one; sent back, it would make
        // this count 1.
        QCOMPARE(still.status, 0);
        QVERIFY2(still.out.contains(QStringLiteral("送った予定 0 件")), qPrintable(still.out));
    }

    // Swaps the stored password for a wrong one, syncs, then restores it. Cal.ini is compared as
    // bytes after both runs, so neither the refusal nor the recovery may change even the order of
    // its rows.
    void wrongPasswordFailsAndLosesNothing()
    {
        const QByteArray calIni = m_world.readScheduleFile();
        QVERIFY(Keyring::storePassword(m_server->user(), m_server->root(), QStringLiteral("not-it")).ok);
        const Outcome refused = kumomado({QStringLiteral("--sync")});
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains(QStringLiteral("パスワードが違います")), qPrintable(refused.err));
        QCOMPARE(m_world.readScheduleFile(), calIni);

        // Only the password is put back. The sync must then work without another setup, so the
        // refusal may not have damaged the stored settings.
        QVERIFY(Keyring::storePassword(m_server->user(), m_server->root(), m_server->password()).ok);
        const Outcome again = kumomado({QStringLiteral("--sync")});
        QCOMPARE(again.status, 0);
        QCOMPARE(m_world.readScheduleFile(), calIni);
    }

    void refusedWhileTheCalendarHoldsTheLock()
    {
        SingleInstanceLock calendar(m_world.lockFile());
        QVERIFY(calendar.tryLock());
        // A true result from tryLock() is not enough here: without a lock really held, the
        // commands below would have nothing to refuse them.
        QCOMPARE(calendar.outcome(), SingleInstanceLock::Outcome::Locked);
        const QByteArray calIni = m_world.readScheduleFile();
        for (const QStringList &arguments : {QStringList{QStringLiteral("--sync")},
                                             QStringList{QStringLiteral("--sync-setup"), url(),
                                                         QStringLiteral("--user"), m_server->user()}}) {
            // The password is supplied to both commands, so that the setup cannot fail for want of
            // one. Status 2 sets the running calendar apart from the other failures, which give 1.
            const Outcome outcome = kumomado(arguments, password());
            QCOMPARE(outcome.status, 2);
            QVERIFY2(outcome.err.contains(QStringLiteral("起動中")), qPrintable(outcome.err));
        }
        QCOMPARE(m_world.readScheduleFile(), calIni);
    }

    void thePasswordIsInNoFileTheProgramWrote()
    {
        // The keyring was started on this world's data folder, so it is stopped before the files
        // are searched. Nothing after this can read or store a password, which is why this test
        // stands last.
        m_keyring.stopKeyring();
        QCOMPARE(m_world.filesHolding(m_server->password().toUtf8()), QStringList());
        // The settings and the sync state are there, without it.
        QVERIFY(QFileInfo::exists(m_world.settingsFile()));
        // SQLite keeps the text of its table definitions in the database file, so this finds the
        // sync state. It also shows that the search does look inside files, without which the
        // empty result for the password would mean little.
        QVERIFY(!m_world.filesHolding("CREATE TABLE").isEmpty());
        QCOMPARE(m_world.filesHolding("Sync/Password"), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestSyncCommandLine)
#include "tst_sync_command_line.moc"
