#include "DavProxy.h"
#include "DavServer.h"
#include "SyncTestKit.h"
#include "caldav/CalDavDiscovery.h"
#include "caldav/CalDavSync.h"
#include "caldav/DavClient.h"
#include "caldav/DavXml.h"
#include "caldav/SyncStateStore.h"
#include "support/Entries.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace TestEntries;
using SyncTestKit::indexOf;
using SyncTestKit::texts;

// The sync engine where the server lets it down: a sync token it no longer
// takes, no sync-collection report at all, and a connection that drops in
// the middle of an answer. Each time the next sync must end with both sides
// holding the same entries, none lost and none twice.
class TestCalDavRecovery : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DavServer> m_server;
    std::unique_ptr<DavProxy> m_proxy;
    std::unique_ptr<DavClient> m_client;
    QTemporaryDir m_home;
    QUrl m_calendar; // as the engine reaches it, through the relay

    QString storePath() const { return m_home.filePath(QStringLiteral("sync.sqlite")); }

    // The other device talks to the server itself, never through the relay.
    QByteArray otherDevice(const QStringList &arguments, const QByteArray &input = {})
    {
        QUrl direct = m_calendar;
        direct.setPort(m_server->root().port());
        return SyncTestKit::otherDevice(direct, m_server->user(), m_server->password(), arguments, input);
    }

    // "date text" of each event on the server, sorted; a doubled event
    // shows twice.
    QStringList serverTexts()
    {
        QStringList list;
        for (const QJsonValue &e : QJsonDocument::fromJson(otherDevice({QStringLiteral("list")})).array()) {
            const QDate day = QDate::fromString(e[QStringLiteral("start")].toString().left(10), Qt::ISODate);
            list.append(QStringLiteral("%1/%2/%3 ").arg(day.year()).arg(day.month()).arg(day.day()) +
                        e[QStringLiteral("summary")].toString());
        }
        list.sort();
        return list;
    }

    QString uidOf(const QString &summary)
    {
        for (const QJsonValue &e : QJsonDocument::fromJson(otherDevice({QStringLiteral("list")})).array()) {
            if (e[QStringLiteral("summary")].toString() == summary)
                return e[QStringLiteral("uid")].toString();
        }
        return {};
    }

    CalDavSync::Report sync(ScheduleTable &table)
    {
        return SyncTestKit::syncOnce(*m_client, storePath(), m_calendar, table);
    }

    static int moved(const CalDavSync::Report &r)
    {
        return r.uploaded + r.updatedThere + r.deletedThere + r.pulled + r.removedHere +
               static_cast<int>(r.broughtBack.size() + r.conflicts.size());
    }

    bool addThere(const QByteArray &uid, const QByteArray &date, const QString &summary)
    {
        return otherDevice({QStringLiteral("add")},
                           "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other Device//EN\r\nBEGIN:VEVENT\r\n"
                           "UID:" +
                               uid + "\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:" + date +
                               "\r\nSUMMARY:" + summary.toUtf8() + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n") !=
               "FAILED";
    }

    // Three entries synced, then changes on both sides since: there one
    // renamed, one deleted and one added; here one edited, one removed and
    // one added. Returns what both sides hold once all of it has moved.
    QStringList changeBothSides(ScheduleTable &table)
    {
        table.resetToEmpty();
        for (const auto &[date, text] : {std::pair{"2027/7/1", "朝会"},
                                         {"2027/7/2", "通院"},
                                         {"2027/7/3", "出張"},
                                         {"2027/7/4", "面談"},
                                         {"2027/7/5", "棚卸"}})
            table.append(oneOff(QString::fromLatin1(date), QString::fromUtf8(text)));
        const CalDavSync::Report first = sync(table);
        if (!first.ok) {
            qWarning() << first.error;
            return {};
        }
        if (otherDevice({QStringLiteral("summary"), uidOf(QStringLiteral("朝会")),
                         QStringLiteral("朝会（中止）")}) == "FAILED" ||
            otherDevice({QStringLiteral("delete"), uidOf(QStringLiteral("通院"))}) == "FAILED" ||
            !addThere("added@other", "20270706", QStringLiteral("花火")))
            return {};
        table.setTextAndColor(indexOf(table, QStringLiteral("出張")), QStringLiteral("出張（大阪）"), 2);
        table.remove(indexOf(table, QStringLiteral("面談")));
        table.append(oneOff(QStringLiteral("2027/7/7"), QStringLiteral("七夕会")));
        return {QStringLiteral("2027/7/1 朝会（中止）"), QStringLiteral("2027/7/3 出張（大阪）"),
                QStringLiteral("2027/7/5 棚卸"), QStringLiteral("2027/7/6 花火"),
                QStringLiteral("2027/7/7 七夕会")};
    }

private Q_SLOTS:
    void initTestCase_data()
    {
        QTest::addColumn<DavServer::Kind>("kind");
        QTest::newRow("radicale") << DavServer::Kind::Radicale;
        QTest::newRow("xandikos") << DavServer::Kind::Xandikos;
    }

    void init()
    {
        QFETCH_GLOBAL(DavServer::Kind, kind);
        m_server = std::make_unique<DavServer>(kind);
        QVERIFY2(m_server->start(), qPrintable(m_server->error()));
        m_proxy = std::make_unique<DavProxy>(static_cast<quint16>(m_server->root().port()));
        QVERIFY(m_proxy->listen());
        m_client = std::make_unique<DavClient>(
            DavAccount{m_proxy->relayed(m_server->root()), m_server->user(), m_server->password()}, 20000);
        const CalDavDiscovery::Result found =
            CalDavDiscovery::discover(*m_client, m_proxy->relayed(m_server->root()));
        QVERIFY2(found.ok, qPrintable(found.error));
        QString error;
        m_calendar =
            CalDavDiscovery::createCalendar(*m_client, found.home, QStringLiteral("Kumomado"), &error);
        QVERIFY2(m_calendar.isValid(), qPrintable(error));
        QFile::remove(storePath());
    }

    void cleanup()
    {
        m_client.reset();
        m_proxy.reset();
        m_server.reset();
    }

    void aTokenTheServerRejectsFallsBackToAFullListing_data()
    {
        QTest::addColumn<bool>("wellFormed");
        // A token of the server's own form that it does not know, as after
        // its storage was reset, and one garbled in the store.
        QTest::newRow("unknown to the server") << true;
        QTest::newRow("garbled") << false;
    }

    void aTokenTheServerRejectsFallsBackToAFullListing()
    {
        QFETCH(bool, wellFormed);
        ScheduleTable table;
        const QStringList expected = changeBothSides(table);
        QVERIFY(!expected.isEmpty());
        {
            SyncStateStore store;
            QVERIFY(store.open(storePath()));
            const SyncState state = store.load();
            QVERIFY2(!state.syncToken.isEmpty(), "the first sync keeps the server's token");
            QString bad = state.syncToken;
            if (wellFormed) {
                // The last characters of a token are its server's count or hash.
                for (int i = bad.size() - 1; i >= 0 && i >= bad.size() - 6; --i) {
                    if (bad.at(i).isLetterOrNumber())
                        bad[i] = bad.at(i) == QLatin1Char('1') ? QLatin1Char('2') : QLatin1Char('1');
                }
            } else {
                bad = QStringLiteral("not a token \"<&>\"");
            }
            QVERIFY(store.setMarks(state.calendarUrl, bad, state.ctag));
        }

        const CalDavSync::Report report = sync(table);
        QVERIFY2(report.ok, qPrintable(report.error));
        QCOMPARE(texts(table), expected);
        QCOMPARE(serverTexts(), expected);
        const CalDavSync::Report after = sync(table);
        QVERIFY2(after.ok, qPrintable(after.error));
        QCOMPARE(moved(after), 0);
        QCOMPARE(texts(table), expected);
        QCOMPARE(serverTexts(), expected);
    }

    void aServerThatLostItsStorageGetsTheEntriesAgain()
    {
        ScheduleTable table;
        table.resetToEmpty();
        table.append(oneOff(QStringLiteral("2027/8/1"), QStringLiteral("納涼会")));
        table.append(oneOff(QStringLiteral("2027/8/11"), QStringLiteral("山の日")));
        QVERIFY(sync(table).ok);
        const QStringList before = texts(table);

        // The server comes back with nothing: not the events, not the
        // history its token stood for. The calendar is made again where it
        // was, as its owner would.
        m_server->kill();
        m_server->wipeStorage();
        QVERIFY2(m_server->start(), qPrintable(m_server->error()));
        QCOMPARE(m_client
                     ->send("MKCALENDAR", m_calendar, DavXml::mkcalendar(QStringLiteral("Kumomado")),
                            {{"Content-Type", "application/xml; charset=utf-8"}})
                     .status,
                 201);

        const CalDavSync::Report report = sync(table);
        QVERIFY2(report.ok, qPrintable(report.error));
        QCOMPARE(report.removedHere, 0);
        QCOMPARE(report.uploaded, 2);
        QCOMPARE(texts(table), before);
        QCOMPARE(serverTexts(),
                 (QStringList{QStringLiteral("2027/8/1 納涼会"), QStringLiteral("2027/8/11 山の日")}));
        const CalDavSync::Report after = sync(table);
        QVERIFY2(after.ok, qPrintable(after.error));
        QCOMPARE(moved(after), 0);
    }

    void withoutSyncCollectionTheListingOfETagsKeepsBothSides_data()
    {
        QTest::addColumn<bool>("offeredAtFirst");
        QTest::newRow("never offered") << false;
        QTest::newRow("withdrawn after the first sync") << true;
    }

    void withoutSyncCollectionTheListingOfETagsKeepsBothSides()
    {
        QFETCH(bool, offeredAtFirst);
        m_proxy->hideSyncCollection = !offeredAtFirst;
        ScheduleTable table;
        const QStringList expected = changeBothSides(table);
        QVERIFY(!expected.isEmpty());
        {
            SyncStateStore store;
            QVERIFY(store.open(storePath()));
            QCOMPARE(store.load().syncToken.isEmpty(), !offeredAtFirst);
        }
        m_proxy->hideSyncCollection = true;

        const CalDavSync::Report report = sync(table);
        QVERIFY2(report.ok, qPrintable(report.error));
        QCOMPARE(texts(table), expected);
        QCOMPARE(serverTexts(), expected);
        const CalDavSync::Report after = sync(table);
        QVERIFY2(after.ok, qPrintable(after.error));
        QCOMPARE(moved(after), 0);
        // Once the calendar's ctag is known, an unchanged calendar costs
        // one request.
        const CalDavSync::Report unchanged = sync(table);
        QVERIFY2(unchanged.ok, qPrintable(unchanged.error));
        QCOMPARE(unchanged.requests, 1);

        // A change there shows in the ctag and comes in.
        QVERIFY(addThere("late@other", "20270708", QStringLiteral("夏祭り")));
        const CalDavSync::Report late = sync(table);
        QVERIFY2(late.ok, qPrintable(late.error));
        QCOMPARE(late.pulled, 1);
        QCOMPARE(texts(table), QStringList(expected) << QStringLiteral("2027/7/8 夏祭り"));
    }

    void anAnswerCutOffLosesAndDoublesNothing_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QByteArray>("marker");
        QTest::addColumn<int>("afterBytes");
        // The connection drops while an answer comes: the listing of
        // changes, the fetch of the changed events, and the answers to the
        // writes, which the server carried out.
        QTest::addColumn<int>("times");
        QTest::addColumn<bool>("fails");
        // The connection drops while an answer comes: the listing of
        // changes (the engine then lists every event instead and carries
        // on), the fetch of the changed events, and the answers to the
        // writes, which the server carried out. Qt Network sends a request
        // whose answer never began once more, and the server then finds it
        // done already; the second time the run fails.
        QTest::newRow("sync-collection")
            << QByteArray("REPORT") << QByteArray("sync-collection") << 300 << 1 << false;
        QTest::newRow("multiget") << QByteArray("REPORT") << QByteArray("calendar-multiget") << 400 << 1
                                  << true;
        QTest::newRow("update, answer lost")
            << QByteArray("PUT") << QByteArray("出張（大阪）") << 0 << 1 << false;
        QTest::newRow("update, connection lost")
            << QByteArray("PUT") << QByteArray("出張（大阪）") << 0 << 2 << true;
        QTest::newRow("delete, answer lost") << QByteArray("DELETE") << QByteArray() << 0 << 1 << false;
        QTest::newRow("delete, connection lost") << QByteArray("DELETE") << QByteArray() << 0 << 2 << true;
        QTest::newRow("create, answer lost") << QByteArray("PUT") << QByteArray("七夕会") << 0 << 1 << false;
        QTest::newRow("create, connection lost")
            << QByteArray("PUT") << QByteArray("七夕会") << 0 << 2 << true;
    }

    void anAnswerCutOffLosesAndDoublesNothing()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QByteArray, marker);
        QFETCH(int, afterBytes);
        QFETCH(int, times);
        QFETCH(bool, fails);
        ScheduleTable table;
        const QStringList expected = changeBothSides(table);
        QVERIFY(!expected.isEmpty());
        const QStringList before = texts(table);
        QVERIFY(before != expected);

        m_proxy->cutNextAnswers(verb, marker, afterBytes, times);
        const CalDavSync::Report broken = sync(table);
        QCOMPARE(m_proxy->cutsDone(), times);
        QCOMPARE(broken.ok, !fails);
        if (fails) {
            QVERIFY(!broken.error.isEmpty());
            // The run failed: the table is as it was, nothing half taken in.
            QCOMPARE(texts(table), before);
        }

        const CalDavSync::Report report = sync(table);
        QVERIFY2(report.ok, qPrintable(report.error));
        QCOMPARE(texts(table), expected);
        QCOMPARE(serverTexts(), expected);
        QVERIFY2(report.conflicts.isEmpty(), qPrintable(report.conflicts.join(QLatin1Char(' '))));
        const CalDavSync::Report after = sync(table);
        QVERIFY2(after.ok, qPrintable(after.error));
        QCOMPARE(moved(after), 0);
        QCOMPARE(texts(table), expected);
        QCOMPARE(serverTexts(), expected);
    }
};

QTEST_GUILESS_MAIN(TestCalDavRecovery)
#include "tst_caldav_recovery.moc"
