/*
 * Runs SyncSetupStore against a real INI file in a temporary directory: a full save and load,
 * defaults for missing or unusable values, the text form of a certificate fingerprint, and the
 * path of the state store. The tests share one file path, so init() deletes the file before each
 * of them. Where a test writes through QSettings, that object goes out of scope before another one
 * reads.
 */
#include "caldav/SyncSetup.h"

#include <QtTest>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

// The account settings in the [Sync] group of the settings file.
class TestSyncSetup : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString confPath() const { return m_dir.filePath(QStringLiteral("Kumomado.conf")); }

    // Gives 32 different bytes, 0xA0 for i = 0 up to 0xBF for i = 31, so a lost or swapped byte
    // shows. Each has a letter as its first hex digit, which makes the lower case row below a real
    // change.
    static QByteArray fingerprint()
    {
        QByteArray bytes;
        for (int i = 0; i < 32; ++i)
            bytes.append(char(0xA0 + i));
        return bytes;
    }

private Q_SLOTS:
    // QtTest calls this before each data row too, so a value stored by one row cannot reach the
    // next.
    void init() { QFile::remove(confPath()); }

    void savedSetupReadsBackAndLeavesTheOtherSettings()
    {
        QFile file(confPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // QSettings reads keys of the [General] group without a prefix, which is why they are
        // looked up below by their bare names.
        file.write("[General]\nDayFontName=Noto Sans CJK JP\nTransparency=True\n");
        file.close();

        SyncSetup setup;
        setup.server = QUrl(QStringLiteral("https://dav.example.org/"));
        setup.user = QStringLiteral("alice");
        setup.calendar = QUrl(QStringLiteral("https://dav.example.org/alice/%E4%BA%88%E5%AE%9A/"));
        // The comma matters: QSettings splits an unquoted INI value at commas into a string list,
        // and the name has to come back as one string.
        setup.calendarName = QStringLiteral("予定, 家族");
        // Differs from the default of 15, so a load that fell back to the default would fail.
        setup.intervalMinutes = 60;
        setup.enabled = true;
        setup.trustedCertificate = fingerprint();
        {
            // Leaving the inner scope destroys this object, which writes its pending changes to
            // the file before the next one loads them.
            QSettings store(confPath(), QSettings::IniFormat);
            SyncSetupStore::save(store, setup);
        }
        QSettings store(confPath(), QSettings::IniFormat);
        const SyncSetup back = SyncSetupStore::load(store);
        QCOMPARE(back.server, setup.server);
        QCOMPARE(back.user, setup.user);
        QCOMPARE(back.calendar, setup.calendar);
        QCOMPARE(back.calendarName, setup.calendarName);
        QCOMPARE(back.intervalMinutes, 60);
        QVERIFY(back.enabled);
        QCOMPARE(back.trustedCertificate, fingerprint());
        QVERIFY(back.isComplete());
        QCOMPARE(store.value(QStringLiteral("DayFontName")).toString(), QStringLiteral("Noto Sans CJK JP"));
        QCOMPARE(store.value(QStringLiteral("Transparency")).toString(), QStringLiteral("True"));
        // The fingerprint is written as the user is shown it.
        QCOMPARE(store.value(QStringLiteral("Sync/TrustedCertificate")).toString(),
                 SyncSetupStore::fingerprintText(fingerprint()));
    }

    void noSyncGroupGivesTheDefaultsAndWritesNothing()
    {
        QFile file(confPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray before = "[General]\nTransparency=False\n";
        file.write(before);
        file.close();
        {
            QSettings store(confPath(), QSettings::IniFormat);
            const SyncSetup setup = SyncSetupStore::load(store);
            QVERIFY(!setup.enabled);
            QVERIFY(!setup.isComplete());
            QCOMPARE(setup.intervalMinutes, 15);
            QVERIFY(setup.trustedCertificate.isEmpty());
        }
        // Read only after the store is destroyed, so a write made at its end would show up in the
        // byte comparison as well.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    void oddStoredValuesTakeDefaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::newRow("interval zero") << QStringLiteral("IntervalMinutes") << QStringLiteral("0");
        // One more than the 1440 minutes of a day.
        QTest::newRow("interval over a day") << QStringLiteral("IntervalMinutes") << QStringLiteral("1441");
        QTest::newRow("interval text") << QStringLiteral("IntervalMinutes") << QStringLiteral("often");
        QTest::newRow("enabled lower case") << QStringLiteral("Enabled") << QStringLiteral("true");
        QTest::newRow("fingerprint short") << QStringLiteral("TrustedCertificate") << QStringLiteral("AB:CD");
        // 32 times "ZZ" makes 64 characters, as many as 32 bytes have in hex, so the length alone
        // cannot reject it.
        QTest::newRow("fingerprint not hex")
            << QStringLiteral("TrustedCertificate") << QStringLiteral("ZZ").repeated(32);
        QTest::newRow("calendar relative") << QStringLiteral("Calendar") << QStringLiteral("/alice/cal/");
    }

    void oddStoredValuesTakeDefaults()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        {
            QSettings store(confPath(), QSettings::IniFormat);
            // User and calendar make the setup complete, leaving the odd value as the one thing
            // wrong. In the "Calendar" row the last setValue overwrites the good URL.
            store.setValue(QStringLiteral("Sync/User"), QStringLiteral("alice"));
            store.setValue(QStringLiteral("Sync/Calendar"), QStringLiteral("https://dav.example.org/c/"));
            store.setValue(QStringLiteral("Sync/") + key, stored);
        }
        QSettings store(confPath(), QSettings::IniFormat);
        const SyncSetup setup = SyncSetupStore::load(store);
        const SyncSetup defaults;
        QCOMPARE(setup.intervalMinutes, defaults.intervalMinutes);
        QCOMPARE(setup.enabled, defaults.enabled);
        QCOMPARE(setup.trustedCertificate, defaults.trustedCertificate);
        // An odd interval, switch or fingerprint leaves the setup complete; a calendar URL without
        // scheme and host does not.
        QCOMPARE(setup.isComplete(), key != QLatin1String("Calendar"));
    }

    void fingerprintsAreReadAsTheUserMayTypeThem_data()
    {
        QTest::addColumn<QString>("typed");
        const QString shown = SyncSetupStore::fingerprintText(fingerprint());
        QTest::newRow("as shown") << shown;
        QTest::newRow("lower case") << shown.toLower();
        // Works on a copy because remove() changes the string in place.
        QTest::newRow("no colons") << QString(shown).remove(QLatin1Char(':'));
        QTest::newRow("spaces around") << QStringLiteral("  ") + shown + QStringLiteral("\n");
    }

    void fingerprintsAreReadAsTheUserMayTypeThem()
    {
        QFETCH(QString, typed);
        QCOMPARE(SyncSetupStore::fromFingerprint(typed), fingerprint());
        // 32 pairs of digits and the 31 colons between them: 64 + 31 = 95.
        QCOMPARE(SyncSetupStore::fingerprintText(fingerprint()).size(), 32 * 3 - 1);
    }

    void stateStoreLiesBesideTheSchedule()
    {
        QCOMPARE(
            SyncSetupStore::stateStorePath(QStringLiteral("/home/a/.local/share/Sorano/Kumomado/Cal.ini")),
            QStringLiteral("/home/a/.local/share/Sorano/Kumomado/CalSync.sqlite"));
    }
};

QTEST_GUILESS_MAIN(TestSyncSetup)
#include "tst_sync_setup.moc"
