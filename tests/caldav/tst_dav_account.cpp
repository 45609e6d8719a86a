/*
 * Checks with a table of URLs which servers a DavAccount lets Basic credentials go to, then that
 * DavClient keeps to the same answer. Refused rows also go through send(), which must hand back
 * status 0 and an error text that mentions the password.
 */
#include "caldav/DavClient.h"

#include <QtTest>

// The password goes in clear with Basic authentication: only over HTTPS, or
// over plain HTTP to this machine.
class TestDavAccount : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void basicAuthenticationOnlyWhereThePasswordStaysPrivate_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << QStringLiteral("https://dav.example.org/") << true;
        QTest::newRow("http elsewhere") << QStringLiteral("http://dav.example.org/") << false;
        QTest::newRow("localhost") << QStringLiteral("http://localhost:5232/") << true;
        QTest::newRow("loopback v4") << QStringLiteral("http://127.0.0.1:5232/") << true;
        QTest::newRow("loopback v6") << QStringLiteral("http://[::1]:5232/") << true;
        // The host merely begins with the loopback digits and is an ordinary DNS name, so matching
        // on a prefix would let the password out.
        QTest::newRow("named like loopback") << QStringLiteral("http://127.0.0.1.example.org/") << false;
        QTest::newRow("private network") << QStringLiteral("http://192.168.1.10/") << false;
    }

    void basicAuthenticationOnlyWhereThePasswordStaysPrivate()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        const DavAccount account{QUrl(url), QStringLiteral("alice"), QStringLiteral("secret")};
        QCOMPARE(account.mayAuthenticate(), allowed);
        // Allowed rows stop at mayAuthenticate(), so this test sends nothing for them.
        if (!allowed) {
            // Refused before anything goes out: no answer, a reason.
            DavClient client(account, 2000);
            const DavResponse response = client.send("PROPFIND", QUrl(url));
            QCOMPARE(response.status, 0);
            QVERIFY(response.error.contains(QStringLiteral("パスワード")));
        }
    }
};

QTEST_GUILESS_MAIN(TestDavAccount)
#include "tst_dav_account.moc"
