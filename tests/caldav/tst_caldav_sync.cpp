/*
 * Syncs a local table with a real server and compares both sides afterwards. For each test init()
 * starts a fresh server, creates a calendar and deletes the state database. A test changes the
 * table directly and the calendar through otherDevice(), calls sync(), then checks the report's
 * counts, the table's texts and serverEvents(). Many tests sync once more and expect no movement,
 * which shows that the state kept from the run before matches both sides. The client's beforeSend
 * hook lets a test step in between two requests of one run.
 */
#include "DavServer.h"
#include "SyncTestKit.h"
#include "caldav/CalDavDiscovery.h"
#include "caldav/CalDavSync.h"
#include "caldav/DavClient.h"
#include "caldav/SyncStateStore.h"
#include "support/Entries.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace TestEntries;
using SyncTestKit::indexOf;
using SyncTestKit::tableOf;
using SyncTestKit::texts;

// The sync engine against each real server in turn, with python3-caldav as
// the other device that sees and changes the same calendar.
class TestCalDavSync : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DavServer> m_server;
    std::unique_ptr<DavClient> m_client;
    // Lives as long as the test object, unlike the server and the client, which are made anew for
    // each test.
    QTemporaryDir m_home;
    // sync(), otherDevice() and through it serverEvents() and uidOf() all act on this calendar.
    // Assigning another address redirects all of them at once.
    QUrl m_calendar;

    // The password can be replaced to make a client that the server turns away; the default has to
    // be one it accepts, since init() connects with it.
    DavAccount account(const QString &password = QStringLiteral("secret")) const
    {
        return {m_server->root(), m_server->user(), password};
    }

    // The syncs of one test must share this file, as it carries what one run remembers for the
    // next.
    QString storePath() const { return m_home.filePath(QStringLiteral("sync.sqlite")); }

    // The answer is "FAILED" when the command did not succeed, so callers compare with that. The
    // input carries the iCalendar text for "add".
    QByteArray otherDevice(const QStringList &arguments, const QByteArray &input = {})
    {
        return SyncTestKit::otherDevice(m_calendar, m_server->user(), m_server->password(), arguments, input);
    }

    QJsonArray serverEvents()
    {
        // Text that is not JSON, such as "FAILED", becomes an empty array here, so a failed
        // listing looks like an empty calendar. The checks that expect a number of events catch
        // it.
        return QJsonDocument::fromJson(otherDevice({QStringLiteral("list")})).array();
    }

    // Finds the UID of an event that the engine created, which a test cannot know beforehand. The
    // first match wins, so the summary should be unique; without a match the result is empty.
    QString uidOf(const QString &summary)
    {
        for (const QJsonValue &event : serverEvents()) {
            if (event[QStringLiteral("summary")].toString() == summary)
                return event[QStringLiteral("uid")].toString();
        }
        return {};
    }

    // Uses the shared client, so a beforeSend hook set on m_client also works inside this call.
    CalDavSync::Report sync(ScheduleTable &table)
    {
        return SyncTestKit::syncOnce(*m_client, storePath(), m_calendar, table);
    }

    // Wraps the given property lines in a complete calendar object. Each line must end with CRLF,
    // because END:VEVENT follows directly. The time zone is defined in every event, so lines may
    // use TZID=Europe/Berlin: +01:00 in winter, +02:00 from the last Sunday of March to the last
    // Sunday of October.
    static QByteArray event(const QByteArray &uid, const QByteArray &lines)
    {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other Device//EN\r\n"
               "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"
               "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
               "END:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nTZOFFSETFROM:+0100\r\n"
               "TZOFFSETTO:+0200\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
               "END:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:" +
               uid + "\r\nDTSTAMP:20261201T000000Z\r\n" + lines + "END:VEVENT\r\nEND:VCALENDAR\r\n";
    }

private Q_SLOTS:
    // Global data: Qt Test runs every test function once per row, so each runs against both
    // servers. init() reads the row with QFETCH_GLOBAL.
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
        m_client = std::make_unique<DavClient>(account(), 20000);
        const CalDavDiscovery::Result found = CalDavDiscovery::discover(*m_client, m_server->root());
        QVERIFY2(found.ok, qPrintable(found.error));
        QString error;
        // The calendar goes under the home that discovery found, so the tests need not know how
        // each server lays out its addresses.
        m_calendar =
            CalDavDiscovery::createCalendar(*m_client, found.home, QStringLiteral("Kumomado"), &error);
        QVERIFY2(m_calendar.isValid(), qPrintable(error));
        // The directory outlives the test, so the previous test's database may still be here. Its
        // marks belong to a calendar on a server that is gone.
        QFile::remove(storePath());
    }

    void cleanup()
    {
        // The client goes first, while the server it talks to still exists.
        m_client.reset();
        m_server.reset();
    }

    void discoveryListsEventCalendarsByNameAndColour()
    {
        // Eight digits, the last two for opacity. They must come back in full; only the case of
        // the letters may differ.
        QVERIFY(otherDevice({QStringLiteral("color"), QStringLiteral("#3366CCFF")}) != "FAILED");
        const CalDavDiscovery::Result found = CalDavDiscovery::discover(*m_client, m_server->root());
        QVERIFY2(found.ok, qPrintable(found.error));
        QVERIFY(found.principal.isValid());
        // Looked up by address, since the server may offer other calendars besides this one.
        const auto made =
            std::find_if(found.calendars.cbegin(), found.calendars.cend(),
                         [&](const CalDavDiscovery::Calendar &c) { return c.url == m_calendar; });
        QVERIFY(made != found.calendars.cend());
        QCOMPARE(made->displayName, QStringLiteral("Kumomado"));
        QCOMPARE(made->color.toUpper(), QStringLiteral("#3366CCFF"));
        // Xandikos's default address book is no calendar of events.
        for (const CalDavDiscovery::Calendar &calendar : found.calendars)
            QVERIFY2(!calendar.url.path().contains(QLatin1String("contacts")),
                     qPrintable(calendar.url.toString()));

        // A principal's address leads to the same home and calendars.
        const CalDavDiscovery::Result fromPrincipal = CalDavDiscovery::discover(*m_client, found.principal);
        QVERIFY2(fromPrincipal.ok, qPrintable(fromPrincipal.error));
        QCOMPARE(fromPrincipal.home, found.home);
        QVERIFY(std::any_of(fromPrincipal.calendars.cbegin(), fromPrincipal.calendars.cend(),
                            [&](const CalDavDiscovery::Calendar &c) { return c.url == m_calendar; }));
        QCOMPARE(fromPrincipal.calendars.size(), found.calendars.size());

        // A calendar's own address gives that calendar alone.
        const CalDavDiscovery::Result direct = CalDavDiscovery::discover(*m_client, m_calendar);
        QVERIFY2(direct.ok, qPrintable(direct.error));
        // Discovery has to notice that the address is itself a calendar and not go on to list its
        // neighbours.
        QCOMPARE(direct.calendars.size(), 1);
        QCOMPARE(direct.calendars.first().url, m_calendar);
    }

    void firstUploadShowsEveryKindToTheOtherDeviceAndThenNothingMoves()
    {
        // One entry of each kind. The date keys use 9999 for every year and 99 for every month, so
        // 9999/99/25 is the 25th of each month.
        ScheduleTable table = tableOf({
            oneOff(QStringLiteral("2026/12/24"), QStringLiteral("会議"), 3, QStringLiteral("9:30")),
            yearly(QStringLiteral("9999/3/14"), QStringLiteral("記念日"), 5),
            monthly(QStringLiteral("9999/99/25"), QStringLiteral("給料日")),
            yearlyNth(QStringLiteral("9999/11/4thu"), 4, 5, QStringLiteral("感謝祭")),
        });
        const QStringList before = texts(table);
        const CalDavSync::Report first = sync(table);
        QVERIFY2(first.ok, qPrintable(first.error));
        QCOMPARE(first.uploaded, 4);
        // Uploading must not alter the entries here.
        QCOMPARE(texts(table), before);

        const QJsonArray events = serverEvents();
        QCOMPARE(events.size(), 4);
        // Keyed by summary, so the checks do not depend on the order in which the server lists its
        // events.
        QHash<QString, QJsonObject> bySummary;
        for (const QJsonValue &e : events)
            bySummary.insert(e[QStringLiteral("summary")].toString(), e.toObject());
        // The entry was given 9:30, yet its start is a bare date: it goes up as an all-day event
        // with one alarm.
        QCOMPARE(bySummary.value(QStringLiteral("会議"))[QStringLiteral("start")].toString(),
                 QStringLiteral("2026-12-24"));
        QCOMPARE(bySummary.value(QStringLiteral("会議"))[QStringLiteral("alarms")].toInt(), 1);
        QVERIFY(bySummary.value(QStringLiteral("記念日"))[QStringLiteral("rrule")].toString().contains(
            QLatin1String("YEARLY")));
        QVERIFY(bySummary.value(QStringLiteral("給料日"))[QStringLiteral("rrule")].toString().contains(
            QLatin1String("MONTHLY")));
        // In a recurrence rule 4TH is the fourth Thursday, which is what the key 9999/11/4thu
        // says.
        QVERIFY(bySummary.value(QStringLiteral("感謝祭"))[QStringLiteral("rrule")].toString().contains(
            QLatin1String("4TH")));

        // Nothing changed on either side: nothing moves, and once the
        // marks have settled an unchanged calendar costs one request.
        const CalDavSync::Report second = sync(table);
        QVERIFY2(second.ok, qPrintable(second.error));
        QCOMPARE(second.uploaded + second.pulled + second.deletedThere + second.removedHere, 0);
        // The number of requests is checked only from the third run on, because the second may
        // still need more than one to bring its marks up to date.
        const CalDavSync::Report third = sync(table);
        QVERIFY2(third.ok, qPrintable(third.error));
        QCOMPARE(third.requests, 1);
        QCOMPARE(texts(table), before);
        QCOMPARE(serverEvents().size(), 4);
    }

    void eventsFromTheOtherDeviceArriveAndAWeeklyOneStaysUntouched()
    {
        QVERIFY(otherDevice({QStringLiteral("add")},
                            event("allday@other", "DTSTART;VALUE=DATE:20270105\r\nSUMMARY:歯医者\r\n")) !=
                "FAILED");
        // January is winter time, so this starts at 22:30 UTC. The entry must land on the local
        // day, 2027/1/11, and not on the 10th that is written in the event.
        QVERIFY(otherDevice({QStringLiteral("add")},
                            event("timed@other", "DTSTART;TZID=Europe/Berlin:20270110T233000\r\n"
                                                 "DTEND;TZID=Europe/Berlin:20270111T003000\r\n"
                                                 "SUMMARY:電話\r\nLOCATION:Berlin\r\n")) != "FAILED");
        // The year of the first occurrence is dropped: 2020-07-07 repeated yearly becomes the key
        // 9999/7/7.
        QVERIFY(otherDevice({QStringLiteral("add")},
                            event("yearly@other",
                                  "DTSTART;VALUE=DATE:20200707\r\nRRULE:FREQ=YEARLY\r\nSUMMARY:七夕\r\n")) !=
                "FAILED");
        // The table has no kind of entry for a weekly event, so this one must be reported and
        // otherwise left alone.
        QVERIFY(
            otherDevice({QStringLiteral("add")},
                        event("weekly@other",
                              "DTSTART;VALUE=DATE:20270104\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:ごみの日\r\n")) !=
            "FAILED");

        ScheduleTable table = tableOf({});
        const CalDavSync::Report first = sync(table);
        QVERIFY2(first.ok, qPrintable(first.error));
        // Four events were added, but the weekly one makes no entry. The texts below come in
        // string order, hence 2027/1/11 before 2027/1/5.
        QCOMPARE(first.pulled, 3);
        QCOMPARE(first.uploaded, 0);
        // 23:30 in Berlin is 7:30 the next morning in Tokyo.
        QCOMPARE(texts(table),
                 (QStringList{QStringLiteral("2027/1/11 電話"), QStringLiteral("2027/1/5 歯医者"),
                              QStringLiteral("9999/7/7 七夕")}));
        const ScheduleEntry &yearlyEntry = table.at(indexOf(table, QStringLiteral("七夕")));
        QVERIFY(yearlyEntry.everyYear && !yearlyEntry.everyMonth);
        QCOMPARE(first.untouched.size(), 1);
        QVERIFY2(first.untouched.first().contains(QStringLiteral("ごみの日")),
                 qPrintable(first.untouched.first()));

        // Listed once; the weekly event stays on the server as it was.
        const CalDavSync::Report second = sync(table);
        QVERIFY2(second.ok, qPrintable(second.error));
        QVERIFY(second.untouched.isEmpty());
        QCOMPARE(second.pulled + second.uploaded + second.deletedThere, 0);
        QCOMPARE(serverEvents().size(), 4);
        QVERIFY(!uidOf(QStringLiteral("ごみの日")).isEmpty());
    }

    void anEventChangedThereIntoAWeeklyOneLeavesTheTableAndStaysThere()
    {
        ScheduleTable table = tableOf({oneOff(QStringLiteral("2027/9/6"), QStringLiteral("ヨガ"))});
        // The first sync ties the entry to its event; the change to a weekly rule then hits an
        // event the engine already knows.
        QVERIFY(sync(table).ok);
        QVERIFY(otherDevice({QStringLiteral("weekly"), uidOf(QStringLiteral("ヨガ"))}) != "FAILED");

        const CalDavSync::Report report = sync(table);
        QVERIFY2(report.ok, qPrintable(report.error));
        QCOMPARE(report.untouched.size(), 1);
        // The entry goes because it can no longer stand for the event. This removal is the
        // engine's own and must not reach the server as a deletion.
        QCOMPARE(report.removedHere, 1);
        QVERIFY(texts(table).isEmpty());
        const CalDavSync::Report after = sync(table);
        QVERIFY2(after.ok, qPrintable(after.error));
        // The event now has no entry here. The next run must neither read that as a deletion by
        // the user nor pull the event again.
        QCOMPARE(after.uploaded + after.deletedThere + after.pulled, 0);
        QVERIFY(after.untouched.isEmpty());
        const QJsonArray events = serverEvents();
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first()[QStringLiteral("rrule")].toString(), QStringLiteral("FREQ=WEEKLY"));
    }

    void editsAndDeletionsOnEachSideReachTheOther()
    {
        ScheduleTable table = tableOf({oneOff(QStringLiteral("2027/2/1"), QStringLiteral("打合せ")),
                                       oneOff(QStringLiteral("2027/2/2"), QStringLiteral("散髪")),
                                       oneOff(QStringLiteral("2027/2/3"), QStringLiteral("旅行"))});
        QVERIFY(sync(table).ok);
        QCOMPARE(serverEvents().size(), 3);

        // There: one renamed, one deleted. Here: one removed.
        QVERIFY(otherDevice({QStringLiteral("summary"), uidOf(QStringLiteral("打合せ")),
                             QStringLiteral("打合せ（延期）")}) != "FAILED");
        QVERIFY(otherDevice({QStringLiteral("delete"), uidOf(QStringLiteral("散髪"))}) != "FAILED");
        table.remove(indexOf(table, QStringLiteral("旅行")));

        const CalDavSync::Report report = sync(table);
        QVERIFY2(report.ok, qPrintable(report.error));
        // One change of each sort: the renamed event is pulled, the one deleted there leaves the
        // table, and the entry removed here is deleted there.
        QCOMPARE(report.pulled, 1);
        QCOMPARE(report.removedHere, 1);
        QCOMPARE(report.deletedThere, 1);
        // Nobody changed the removed entry's event there, so its deletion simply goes through.
        // removedHereButChangedThereIsBroughtBack covers the other case.
        QVERIFY(report.broughtBack.isEmpty());
        QCOMPARE(texts(table), QStringList{QStringLiteral("2027/2/1 打合せ（延期）")});
        const QJsonArray events = serverEvents();
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first()[QStringLiteral("summary")].toString(), QStringLiteral("打合せ（延期）"));
    }

    // A timed event of the other device with what no entry holds.
    void addMeeting()
    {
        // August is summer time, so 10:00 in Berlin is 08:00 UTC and 17:00 in Tokyo, still
        // 2027/8/2. The fixed UID lets tests address the event without looking it up.
        QVERIFY(otherDevice({QStringLiteral("add")},
                            event("meeting@other", "DTSTART;TZID=Europe/Berlin:20270802T100000\r\n"
                                                   "DTEND;TZID=Europe/Berlin:20270802T113000\r\n"
                                                   "SUMMARY:会食\r\nLOCATION:Berlin Mitte\r\n"
                                                   "ATTENDEE;CN=Hanna:mailto:hanna@example.org\r\n")) !=
                "FAILED");
    }

    void anEditHereChangesOnlyWhatTheEntryHolds_data()
    {
        QTest::addColumn<bool>("moveDate");
        QTest::addColumn<QString>("expectedStart");
        QTest::newRow("text") << false << QStringLiteral("2027-08-02T10:00:00+02:00");
        // Only the day moves, from the 2nd to the 4th; the time of day and the offset stay as the
        // other device set them.
        QTest::newRow("date") << true << QStringLiteral("2027-08-04T10:00:00+02:00");
    }

    void anEditHereChangesOnlyWhatTheEntryHolds()
    {
        QFETCH(bool, moveDate);
        QFETCH(QString, expectedStart);
        addMeeting();
        ScheduleTable table = tableOf({});
        QVERIFY(sync(table).ok);
        QCOMPARE(texts(table), QStringList{QStringLiteral("2027/8/2 会食")});
        const int index = indexOf(table, QStringLiteral("会食"));
        if (moveDate) {
            // The date is changed by putting an altered copy in place of the entry, and the copy
            // has to be taken before the removal. It must still count as the same entry: the run
            // below expects one update, not a deletion and an upload.
            ScheduleEntry moved = table.at(index);
            moved.dateKey = QStringLiteral("2027/8/4");
            table.remove(index);
            table.append(moved);
        } else {
            table.setTextAndColor(index, QStringLiteral("会食（二名）"), 4);
        }

        const CalDavSync::Report report = sync(table);
        QVERIFY2(report.ok, qPrintable(report.error));
        // An update in place. Deleting the event and uploading a new one would lose the location
        // and the attendee checked below.
        QCOMPARE(report.updatedThere, 1);
        QCOMPARE(report.uploaded + report.deletedThere, 0);
        const QJsonArray events = serverEvents();
        QCOMPARE(events.size(), 1);
        const QJsonObject meeting = events.first().toObject();
        QCOMPARE(meeting[QStringLiteral("uid")].toString(), QStringLiteral("meeting@other"));
        QCOMPARE(meeting[QStringLiteral("summary")].toString(),
                 moveDate ? QStringLiteral("会食") : QStringLiteral("会食（二名）"));
        QCOMPARE(meeting[QStringLiteral("start")].toString(), expectedStart);
        QCOMPARE(meeting[QStringLiteral("location")].toString(), QStringLiteral("Berlin Mitte"));
        QCOMPARE(meeting[QStringLiteral("attendees")].toInt(), 1);
        const CalDavSync::Report after = sync(table);
        QVERIFY2(after.ok, qPrintable(after.error));
        // The engine's own write gave the event a new version on the server, which must not come
        // back as a change made there.
        QCOMPARE(after.uploaded + after.updatedThere + after.pulled + after.deletedThere + after.removedHere,
                 0);
    }

    void anEditHereAgainstAChangeOrDeletionThereLosesNeither_data()
    {
        QTest::addColumn<bool>("deletedThere");
        QTest::newRow("changed there") << false;
        QTest::newRow("deleted there") << true;
    }

    void anEditHereAgainstAChangeOrDeletionThereLosesNeither()
    {
        QFETCH(bool, deletedThere);
        addMeeting();
        ScheduleTable table = tableOf({});
        QVERIFY(sync(table).ok);
        // The edit here comes after the last sync and is not sent yet when the other device acts,
        // so the next run meets changes on both sides.
        table.setTextAndColor(indexOf(table, QStringLiteral("会食")), QStringLiteral("会食（ここ）"), 0);
        if (deletedThere)
            QVERIFY(otherDevice({QStringLiteral("delete"), QStringLiteral("meeting@other")}) != "FAILED");
        else
            QVERIFY(otherDevice({QStringLiteral("summary"), QStringLiteral("meeting@other"),
                                 QStringLiteral("会食（あちら）")}) != "FAILED");

        const CalDavSync::Report report = sync(table);
        QVERIFY2(report.ok, qPrintable(report.error));
        // One upload in both cases. If the event was deleted there, the edited entry goes up
        // again; if it was changed there, that version stays and the edit here becomes a second
        // event.
        QCOMPARE(report.uploaded, 1);
        QStringList summaries;
        for (const QJsonValue &e : serverEvents())
            summaries.append(e[QStringLiteral("summary")].toString());
        summaries.sort();
        if (deletedThere) {
            // An edit against a deletion is no conflict to report: the edited entry survives and
            // nothing of the other side is left to keep.
            QVERIFY(report.conflicts.isEmpty());
            QCOMPARE(texts(table), QStringList{QStringLiteral("2027/8/2 会食（ここ）")});
            QCOMPARE(summaries, QStringList{QStringLiteral("会食（ここ）")});
        } else {
            // The report names the other side's version by text and date, so the user can find the
            // pair.
            QCOMPARE(report.conflicts, QStringList{QStringLiteral("「会食（あちら）」（2027/8/2）")});
            QCOMPARE(texts(table), (QStringList{QStringLiteral("2027/8/2 会食（あちら）"),
                                                QStringLiteral("2027/8/2 会食（ここ）")}));
            QCOMPARE(summaries,
                     (QStringList{QStringLiteral("会食（あちら）"), QStringLiteral("会食（ここ）")}));
        }
        const CalDavSync::Report after = sync(table);
        QVERIFY2(after.ok, qPrintable(after.error));
        QCOMPARE(after.uploaded + after.updatedThere + after.pulled + after.deletedThere + after.removedHere,
                 0);
    }

    void removedHereButChangedThereIsBroughtBack_data()
    {
        QTest::addColumn<bool>("changedDuringTheRun");
        // Changed before the run: the listing shows it. Changed between the
        // run's listing and its DELETE: the server answers 412.
        QTest::newRow("before the run") << false;
        // 412 is Precondition Failed: the event is no longer the version that the DELETE was meant
        // for.
        QTest::newRow("412 race") << true;
    }

    void removedHereButChangedThereIsBroughtBack()
    {
        QFETCH(bool, changedDuringTheRun);
        ScheduleTable table = tableOf({oneOff(QStringLiteral("2027/3/3"), QStringLiteral("ひな祭り"))});
        QVERIFY(sync(table).ok);
        const QString uid = uidOf(QStringLiteral("ひな祭り"));
        table.remove(indexOf(table, QStringLiteral("ひな祭り")));
        const QStringList change{QStringLiteral("summary"), uid, QStringLiteral("ひな祭り（実家）")};
        if (changedDuringTheRun) {
            // Runs just before each request is sent. The change slips in ahead of the DELETE, when
            // the run has already read the listing and takes the event for unchanged.
            m_client->beforeSend = [&](const QByteArray &verb, const QUrl &) {
                if (verb == "DELETE")
                    QVERIFY(otherDevice(change) != "FAILED");
            };
        } else {
            QVERIFY(otherDevice(change) != "FAILED");
        }

        const CalDavSync::Report report = sync(table);
        // The hook refers to local variables of this test, while the client lives on until
        // cleanup().
        m_client->beforeSend = nullptr;
        QVERIFY2(report.ok, qPrintable(report.error));
        // The deletion did not take place, neither skipped nor refused, so it must not be counted.
        QCOMPARE(report.deletedThere, 0);
        QCOMPARE(report.broughtBack, QStringList{QStringLiteral("「ひな祭り（実家）」（2027/3/3）")});
        QCOMPARE(texts(table), QStringList{QStringLiteral("2027/3/3 ひな祭り（実家）")});
        QCOMPARE(serverEvents().size(), 1);
        const CalDavSync::Report after = sync(table);
        QVERIFY2(after.ok, qPrintable(after.error));
        QCOMPARE(after.uploaded + after.pulled + after.deletedThere + after.removedHere, 0);
    }

    void aCrashBeforeCalIniIsSavedPullsTheSameEventsAgain()
    {
        QVERIFY(otherDevice({QStringLiteral("add")},
                            event("new@other", "DTSTART;VALUE=DATE:20270401\r\nSUMMARY:入学式\r\n")) !=
                "FAILED");
        // Stands for Cal.ini on disk. Both runs start from it, the first on a copy that is thrown
        // away.
        const ScheduleTable saved = tableOf({oneOff(QStringLiteral("2027/4/2"), QStringLiteral("花見"))});
        {
            // The run takes the event into the table, and the program ends
            // before Cal.ini is saved: the store is never told.
            ScheduleTable inMemory = saved;
            SyncStateStore store;
            QVERIFY(store.open(storePath()));
            // The engine is driven by hand to stop after run(), without the commitPulled() that
            // would record the pulled event.
            CalDavSync engine(*m_client, store, m_calendar);
            const CalDavSync::Report report = engine.run(inMemory);
            QVERIFY2(report.ok, qPrintable(report.error));
            QCOMPARE(report.pulled, 1);
        }
        ScheduleTable table = saved;
        const CalDavSync::Report report = sync(table);
        QVERIFY2(report.ok, qPrintable(report.error));
        // The event is pulled a second time because the store does not list it as taken in. Had it
        // been recorded before the table was saved, its absence here would look like a deletion by
        // the user.
        QCOMPARE(report.pulled, 1);
        QCOMPARE(report.deletedThere, 0);
        QCOMPARE(texts(table),
                 (QStringList{QStringLiteral("2027/4/1 入学式"), QStringLiteral("2027/4/2 花見")}));
        // Two events mean that 花見 is there once, although both runs had it in their table.
        QCOMPARE(serverEvents().size(), 2);
    }

    void theServerKilledDuringTheUploadLosesAndDoublesNothing()
    {
        QList<ScheduleEntry> entries;
        for (int day = 1; day <= 12; ++day)
            entries.append(oneOff(QStringLiteral("2027/5/%1").arg(day), QStringLiteral("日課 %1").arg(day)));
        ScheduleTable table = tableOf(entries);
        int puts = 0;
        m_client->beforeSend = [&](const QByteArray &verb, const QUrl &) {
            // The counter rises for PUT alone, since the verb is tested first. At the sixth the
            // server dies before the request goes out, so five uploads have been sent and seven of
            // the twelve entries are still to come.
            if (verb == "PUT" && ++puts == 6)
                m_server->kill();
        };
        const CalDavSync::Report broken = sync(table);
        m_client->beforeSend = nullptr;
        QVERIFY(!broken.ok);
        QVERIFY(!broken.error.isEmpty());

        // The storage is not wiped, so what was uploaded before the kill is still there. The
        // client is not rebuilt either; it has to find the server at the same address.
        QVERIFY2(m_server->start(), qPrintable(m_server->error()));
        const CalDavSync::Report report = sync(table);
        QVERIFY2(report.ok, qPrintable(report.error));
        // Entries whose upload the first run could not finish must not be taken for events deleted
        // on the server.
        QCOMPARE(report.removedHere, 0);
        QCOMPARE(table.ScheduleCount(), 12);
        const QJsonArray events = serverEvents();
        QStringList summaries;
        for (const QJsonValue &e : events)
            summaries.append(e[QStringLiteral("summary")].toString());
        summaries.sort();
        QStringList expected;
        for (const ScheduleEntry &entry : entries)
            expected.append(entry.text);
        // Both lists are sorted as strings, so 日課 10 comes before 日課 2 in each. Comparing them
        // whole shows a missing event as well as a doubled one.
        expected.sort();
        QCOMPARE(summaries, expected);
    }

    void anotherCalendarChosenIsAFirstSyncWithIt()
    {
        // The calendar synced so far, with an event of the other device.
        ScheduleTable table = tableOf({oneOff(QStringLiteral("2027/7/1"), QStringLiteral("山開き")),
                                       yearly(QStringLiteral("9999/7/7"), QStringLiteral("七夕"), 3)});
        QVERIFY(otherDevice({QStringLiteral("add")},
                            event("first@other", "DTSTART;VALUE=DATE:20270720\r\nSUMMARY:海の日\r\n")) !=
                "FAILED");
        const CalDavSync::Report first = sync(table);
        QVERIFY2(first.ok, qPrintable(first.error));
        // The two entries from here and the one pulled from the other device.
        QCOMPARE(texts(table).size(), 3);

        // The user chooses another calendar, the same state beside Cal.ini.
        const QUrl before = m_calendar;
        const CalDavDiscovery::Result found = CalDavDiscovery::discover(*m_client, m_server->root());
        QVERIFY2(found.ok, qPrintable(found.error));
        QString error;
        m_calendar = CalDavDiscovery::createCalendar(*m_client, found.home, QStringLiteral("Zweite"), &error);
        QVERIFY2(m_calendar.isValid(), qPrintable(error));
        const CalDavSync::Report moved = sync(table);
        QVERIFY2(moved.ok, qPrintable(moved.error));
        // All three go up, even 海の日, which came from the old calendar. With the old calendar's
        // links still in force they would pass for synced already.
        QCOMPARE(moved.uploaded, 3);
        // The new calendar is empty, and that must not be read as three deletions.
        QCOMPARE(moved.removedHere, 0);
        QCOMPARE(texts(table).size(), 3);
        QCOMPARE(serverEvents().size(), 3);
        const CalDavSync::Report again = sync(table);
        QVERIFY2(again.ok, qPrintable(again.error));
        QCOMPARE(again.uploaded + again.pulled + again.deletedThere + again.removedHere, 0);

        // The calendar left behind keeps all it had.
        m_calendar = before;
        QCOMPARE(serverEvents().size(), 3);
    }

    void aWrongPasswordIsReportedAndChangesNothing()
    {
        QFETCH_GLOBAL(DavServer::Kind, kind);
        if (kind != DavServer::Kind::Radicale)
            QSKIP("this server asks for no password");
        // A client of its own, since sync() would use m_client with the right password.
        DavClient wrong(account(QStringLiteral("wrong")), 20000);
        const CalDavDiscovery::Result found = CalDavDiscovery::discover(wrong, m_server->root());
        QVERIFY(!found.ok);
        // The message has to speak of the password (パスワード), so the user knows what to correct.
        QVERIFY2(found.error.contains(QStringLiteral("パスワード")), qPrintable(found.error));

        ScheduleTable table = tableOf({oneOff(QStringLiteral("2027/6/1"), QStringLiteral("衣替え"))});
        SyncStateStore store;
        QVERIFY(store.open(storePath()));
        CalDavSync engine(wrong, store, m_calendar);
        const CalDavSync::Report report = engine.run(table);
        QVERIFY(!report.ok);
        QVERIFY2(report.error.contains(QStringLiteral("パスワード")), qPrintable(report.error));
        QCOMPARE(texts(table), QStringList{QStringLiteral("2027/6/1 衣替え")});
        // The failed run must not record the entry as synced; otherwise a later run with the right
        // password could take it for deleted on the server.
        QVERIFY(store.load().events.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCalDavSync)
#include "tst_caldav_sync.moc"
