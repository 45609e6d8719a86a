#include "platform/Keyring.h"
#include "support/PrivateKeyring.h"
#include "support/TestWorld.h"

#include <QtTest>

#include <QDirIterator>
#include <QThread>

// The password in a real Secret Service (gnome-keyring-daemon) on a private
// session bus, and what the keyring says when there is none.
class TestKeyring : public QObject
{
    Q_OBJECT

    TestWorld m_world;
    PrivateKeyring m_keyring;
    const QUrl m_server{QStringLiteral("https://dav.example.org/")};
    const QString m_user = QStringLiteral("alice");

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_world.isValid());
        QVERIFY2(m_keyring.startBus(), qPrintable(m_keyring.error()));
        // This process talks to the private bus only, as a desktop of no name.
        const QProcessEnvironment env = m_keyring.environment(QProcessEnvironment());
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_keyring.busAddress().toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
        qunsetenv("DESKTOP_SESSION");
        qunsetenv("KDE_FULL_SESSION");
        qunsetenv("DISPLAY");
    }

    void noKeyringOnTheBusIsAClearError()
    {
        for (const Keyring::Result &result :
             {Keyring::readPassword(m_user, m_server),
              Keyring::storePassword(m_user, m_server, QStringLiteral("never-stored-4417"))}) {
            QVERIFY(!result.ok);
            QVERIFY2(result.error.contains(QStringLiteral("キーリング")), qPrintable(result.error));
            QVERIFY(!result.error.contains(QStringLiteral("never-stored-4417")));
        }
        QVERIFY(m_world.filesHolding("never-stored-4417").isEmpty());
    }

    void passwordStoredReadRemovedAndInNoFile()
    {
        QVERIFY2(m_keyring.startKeyring(m_world.dataHome(), m_world.runtimeDir()),
                 qPrintable(m_keyring.error()));
        const QString password = QStringLiteral("Sekret-パス-7731");
        const QString other = QStringLiteral("Andere-パス-2290");

        Keyring::Result stored = Keyring::storePassword(m_user, m_server, password);
        QVERIFY2(stored.ok, qPrintable(stored.error));
        Keyring::Result read = Keyring::readPassword(m_user, m_server);
        QVERIFY2(read.ok, qPrintable(read.error));
        QCOMPARE(read.password, password);

        // Another account on the same server is another entry.
        QVERIFY(Keyring::storePassword(QStringLiteral("bob"), m_server, other).ok);
        QCOMPARE(Keyring::readPassword(m_user, m_server).password, password);

        // The sync reads it from a worker thread.
        Keyring::Result fromWorker;
        QThread *worker =
            QThread::create([&] { fromWorker = Keyring::readPassword(QStringLiteral("bob"), m_server); });
        worker->start();
        QVERIFY(worker->wait(Keyring::TimeoutMs + 5000));
        delete worker;
        QVERIFY2(fromWorker.ok, qPrintable(fromWorker.error));
        QCOMPARE(fromWorker.password, other);

        // A new password replaces the old one.
        QVERIFY(Keyring::storePassword(QStringLiteral("bob"), m_server, password + QStringLiteral("x")).ok);
        QCOMPARE(Keyring::readPassword(QStringLiteral("bob"), m_server).password,
                 password + QStringLiteral("x"));

        const Keyring::Result removed = Keyring::removePassword(m_user, m_server);
        QVERIFY2(removed.ok, qPrintable(removed.error));
        read = Keyring::readPassword(m_user, m_server);
        QVERIFY(!read.ok);
        QVERIFY(read.password.isEmpty());
        QVERIFY2(read.error.contains(QStringLiteral("パスワードがありません")), qPrintable(read.error));
        // Removing what is not there is no failure.
        QVERIFY(Keyring::removePassword(m_user, m_server).ok);
        QVERIFY(Keyring::removePassword(QStringLiteral("bob"), m_server).ok);

        m_keyring.stopKeyring();
        // The keyring kept its own files here, and none holds the password.
        QVERIFY(!QDir(m_world.dataHome() + QStringLiteral("/keyrings")).entryList(QDir::Files).isEmpty());
        for (const QString &secret : {password, other}) {
            QCOMPARE(m_world.filesHolding(secret.toUtf8()), QStringList());
            QCOMPARE(m_world.filesHolding(
                         QByteArray(reinterpret_cast<const char *>(secret.utf16()), secret.size() * 2)),
                     QStringList());
        }
    }
};

QTEST_GUILESS_MAIN(TestKeyring)
#include "tst_keyring.moc"
