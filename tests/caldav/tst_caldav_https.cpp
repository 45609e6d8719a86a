/*
 * Runs discovery and the sync engine over TLS with no fingerprint, a wrong one and the right one.
 * initTestCase makes two certificates, starts the server with the first and creates the calendar
 * that the later tests look for or sync with. The trusted fingerprint reaches a client through
 * account(), so a test picks its case by the bytes it passes there. The server, the calendar and
 * the directory are shared by all tests; sync() keeps its state database in that directory too.
 */
#include "DavServer.h"
#include "caldav/CalDavDiscovery.h"
#include "caldav/CalDavSync.h"
#include "caldav/DavClient.h"
#include "caldav/SyncSetup.h"
#include "caldav/SyncStateStore.h"
#include "support/Entries.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace TestEntries;

// HTTPS to a real Radicale with a self-signed certificate made here: refused
// with its fingerprint, accepted only by that fingerprint.
class TestCalDavHttps : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed before the directory that holds its certificate and
    // key.
    std::unique_ptr<DavServer> m_server;
    QByteArray m_fingerprint;      // the server's certificate, as openssl computes it
    QByteArray m_otherFingerprint; // another certificate's
    QUrl m_calendar;

    // A self-signed certificate and its key; its SHA-256 as openssl gives it.
    QByteArray makeCertificate(const QString &name)
    {
        // One process object runs both commands in turn. Any failure gives an empty array, which
        // initTestCase catches by its size.
        QProcess openssl;
        // The key is written without a passphrase (-nodes), so the server can load it unattended.
        // Both files take their names from the argument: "server" gives server.key and server.pem.
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                       QStringLiteral("ec_paramgen_curve:P-256"), QStringLiteral("-nodes"),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=kumomado-test"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
                       m_dir.filePath(name + QStringLiteral(".key")), QStringLiteral("-out"),
                       m_dir.filePath(name + QStringLiteral(".pem"))});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            return {};
        // The expected fingerprint is computed by openssl, so the tests do not compare the
        // client's own hash with itself.
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("x509"), QStringLiteral("-noout"), QStringLiteral("-fingerprint"),
                       QStringLiteral("-sha256"), QStringLiteral("-in"),
                       m_dir.filePath(name + QStringLiteral(".pem"))});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            return {};
        // "sha256 Fingerprint=AB:CD:..."
        const QString line = QString::fromLatin1(openssl.readAllStandardOutput()).trimmed();
        // Everything after the first "=" is the fingerprint; its colon-separated hex becomes raw
        // bytes, 32 for SHA-256.
        return SyncSetupStore::fromFingerprint(line.section(QLatin1Char('='), 1));
    }

    // An empty array means that no certificate is trusted.
    DavAccount account(const QByteArray &trusted) const
    {
        return {m_server->root(), m_server->user(), m_server->password(), trusted};
    }

    CalDavSync::Report sync(const QByteArray &trusted, ScheduleTable &table)
    {
        DavClient client(account(trusted), 20000);
        SyncStateStore store;
        if (!store.open(m_dir.filePath(QStringLiteral("sync.sqlite"))))
            return {};
        CalDavSync engine(client, store, m_calendar);
        CalDavSync::Report report = engine.run(table);
        // run() changes the table, and this second step records in the store what was pulled. If
        // it fails, the whole sync counts as failed.
        if (report.ok && !engine.commitPulled())
            report.ok = false;
        return report;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_fingerprint = makeCertificate(QStringLiteral("server"));
        m_otherFingerprint = makeCertificate(QStringLiteral("other"));
        // Stops here if openssl failed; otherwise later tests would compare against empty
        // fingerprints.
        QCOMPARE(m_fingerprint.size(), 32);
        QCOMPARE(m_otherFingerprint.size(), 32);
        m_server = std::make_unique<DavServer>(DavServer::Kind::Radicale);
        m_server->useTls(m_dir.filePath(QStringLiteral("server.pem")),
                         m_dir.filePath(QStringLiteral("server.key")));
        QVERIFY2(m_server->start(), qPrintable(m_server->error()));
        QCOMPARE(m_server->root().scheme(), QStringLiteral("https"));

        // The server's own fingerprint has to be trusted already here, or the calendar could not
        // be created.
        DavClient client(account(m_fingerprint), 20000);
        const CalDavDiscovery::Result found = CalDavDiscovery::discover(client, m_server->root());
        QVERIFY2(found.ok, qPrintable(found.error));
        QString error;
        m_calendar = CalDavDiscovery::createCalendar(client, found.home, QStringLiteral("Kumomado"), &error);
        QVERIFY2(m_calendar.isValid(), qPrintable(error));
    }

    void cleanupTestCase() { m_server.reset(); }

    void discoveryIsRefusedUnlessTheFingerprintIsTrusted_data()
    {
        QTest::addColumn<bool>("trustTheServer");
        QTest::addColumn<bool>("trustAnother");
        QTest::newRow("nothing trusted") << false << false;
        // Tells a client that compares fingerprints from one that accepts any certificate once
        // some fingerprint is set.
        QTest::newRow("another certificate trusted") << false << true;
        QTest::newRow("the server's trusted") << true << false;
    }

    void discoveryIsRefusedUnlessTheFingerprintIsTrusted()
    {
        QFETCH(bool, trustTheServer);
        QFETCH(bool, trustAnother);
        const QByteArray trusted = trustTheServer ? m_fingerprint
                                   : trustAnother ? m_otherFingerprint
                                                  : QByteArray();
        DavClient client(account(trusted), 20000);
        const CalDavDiscovery::Result found = CalDavDiscovery::discover(client, m_server->root());
        if (trustTheServer) {
            QVERIFY2(found.ok, qPrintable(found.error));
            QVERIFY(found.untrustedCertificate.isEmpty());
            // Finding the calendar shows that discovery went through to the listing, not just past
            // the handshake.
            QVERIFY(std::any_of(found.calendars.cbegin(), found.calendars.cend(),
                                [&](const CalDavDiscovery::Calendar &c) { return c.url == m_calendar; }));
            return;
        }
        QVERIFY(!found.ok);
        // The certificate reported is the one the server presented, even where another one was
        // trusted.
        QCOMPARE(found.untrustedCertificate, m_fingerprint);
        QVERIFY2(found.error.contains(SyncSetupStore::fingerprintText(m_fingerprint)),
                 qPrintable(found.error));
        QVERIFY2(found.error.contains(QStringLiteral("証明書")), qPrintable(found.error));
        QVERIFY(found.calendars.isEmpty());
    }

    void syncStopsAtTheCertificateAndGoesOnOnceItIsTrusted()
    {
        ScheduleTable table;
        table.resetToEmpty();
        table.append(oneOff(QStringLiteral("2026/12/24"), QStringLiteral("会議"), 3));

        // Both runs share the table and the state database, so the second also shows that the
        // refused one left nothing behind that hinders the upload.
        const CalDavSync::Report refused = sync(m_otherFingerprint, table);
        QVERIFY(!refused.ok);
        QCOMPARE(refused.untrustedCertificate, m_fingerprint);
        QVERIFY(refused.error.contains(SyncSetupStore::fingerprintText(m_fingerprint)));
        QCOMPARE(refused.uploaded, 0);
        QCOMPARE(table.ScheduleCount(), 1);

        const CalDavSync::Report accepted = sync(m_fingerprint, table);
        QVERIFY2(accepted.ok, qPrintable(accepted.error));
        QVERIFY(accepted.untrustedCertificate.isEmpty());
        // Had the refused run marked the entry as sent, this would be 0.
        QCOMPARE(accepted.uploaded, 1);
    }
};

QTEST_GUILESS_MAIN(TestCalDavHttps)
#include "tst_caldav_https.moc"
